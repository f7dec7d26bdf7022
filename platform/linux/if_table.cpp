// The interface table of the IP Helper library: GetIfTable lists the kernel's
// interfaces, GetIfEntry refreshes one row's counters.
#include "platform/linux/if_row_at.h"
#include "platform/linux/last_error.h"
#include "platform/linux/netlink_links.h"
#include "platform/winapi.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace tidewell::platform;

namespace {

void StoreCounters(const LinkCounters& counters, MIB_IFROW* row) {
    row->dwInOctets = RowOctets(counters.rxBytes);
    row->dwOutOctets = RowOctets(counters.txBytes);
}

void FillRow(const LinkRecord& link, MIB_IFROW* row) {
    std::memset(row, 0, sizeof *row);
    row->dwIndex = link.index;
    // Interface names are at most 15 bytes, well inside szName and bDescr;
    // the description here is the name.
    std::size_t length = strnlen(link.name, sizeof link.name);
    std::memcpy(row->szName, link.name, length);
    std::memcpy(row->bDescr, link.name, length);
    row->dwDescrLen = static_cast<DWORD>(length);
    StoreCounters(link.counters, row);
}

// The interface the row names by its index has gone. Links that come and go
// with a connection (ppp0, tun0, wg0, a tethered phone's usb0) come back under
// the same name with a new index: the one that has the row's name now is read
// instead, and its index kept for the next refreshes.
DWORD RefreshByName(MIB_IFROW* row) {
    LinkRecord link;
    switch (ReadNamedLink(row->szName, &link)) {
    case CountersResult::Ok:
        row->dwIndex = link.index;
        StoreCounters(link.counters, row);
        return NO_ERROR;
    case CountersResult::Gone:
        return ERROR_FILE_NOT_FOUND;
    case CountersResult::Failed:
        break;
    }
    return ERROR_CAN_NOT_COMPLETE;
}

}  // namespace

// `order` TRUE sorts the rows by interface index; FALSE keeps the kernel's order.
DWORD GetIfTable(MIB_IFTABLE* table, PULONG size, BOOL order) {
    if (size == nullptr) return ERROR_INVALID_PARAMETER;
    std::vector<LinkRecord> links;
    if (!ListLinks(&links)) return ERROR_CAN_NOT_COMPLETE;

    const std::size_t needed = offsetof(MIB_IFTABLE, table) + links.size() * sizeof(MIB_IFROW);
    if (table == nullptr || *size < needed) {
        *size = static_cast<ULONG>(needed);
        return ERROR_INSUFFICIENT_BUFFER;
    }
    if (order) {
        std::stable_sort(links.begin(), links.end(),
                         [](const LinkRecord& a, const LinkRecord& b) { return a.index < b.index; });
    }
    table->dwNumEntries = static_cast<DWORD>(links.size());
    for (std::size_t i = 0; i < links.size(); ++i) FillRow(links[i], IfRowAt(table, i));
    return NO_ERROR;
}

// Refreshes the two counters of the interface that row->dwIndex names and
// leaves every other member as it is. When that index has gone, the interface
// that now has the row's szName is read and its index stored in dwIndex; when
// there is none either, the row is left untouched.
DWORD GetIfEntry(MIB_IFROW* row) {
    if (row == nullptr) return ERROR_INVALID_PARAMETER;
    LinkCounters counters;
    switch (ReadLinkCounters(row->dwIndex, &counters)) {
    case CountersResult::Ok:
        StoreCounters(counters, row);
        return NO_ERROR;
    case CountersResult::Gone:
        return RefreshByName(row);
    case CountersResult::Failed:
        break;
    }
    return ERROR_CAN_NOT_COMPLETE;
}

// Adapter details are not offered here; the library only has to provide it.
DWORD GetAdaptersInfo(void*, PULONG) {
    return kErrorNotSupported;
}
