// The IP Helper library, loaded at run time, and the interface table read
// through it: listed once, then refreshed one row at a time.

#include "host/interface_counters.h"

#include "platform/winapi.h"

#include <cstdlib>
#include <cstring>

namespace {

// Module state, for the life of the process.
HMODULE ipHelperModule = nullptr;  // never released
GetAdaptersInfoFn pGetAdaptersInfo = nullptr;
GetIfTableFn pGetIfTable = nullptr;
GetIfEntryFn pGetIfEntry = nullptr;
MIB_IFTABLE* ifTableBuffer = nullptr;  // the table of the last listing
MIB_IFROW** ifRows = nullptr;          // ifCount pointers into ifTableBuffer
std::int32_t ifCount = 0;

// Row i of a table: the rows follow the count directly, one after another.
MIB_IFROW* rowAt(MIB_IFTABLE* table, std::size_t i) {
    return reinterpret_cast<MIB_IFROW*>(reinterpret_cast<BYTE*>(table) + offsetof(MIB_IFTABLE, table) +
                                        i * sizeof(MIB_IFROW));
}

// A heap copy of a row's description, read up to its first NUL, or null when
// the block cannot be allocated.
char* copyDescription(const MIB_IFROW* row) {
    const void* nul = std::memchr(row->bDescr, 0, sizeof row->bDescr);
    const std::size_t length =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const BYTE*>(nul) - row->bDescr) : sizeof row->bDescr;
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, row->bDescr, length);
    copy[length] = '\0';
    return copy;
}

// The caller's copies: one string per row of ifRows, in table order, or null
// (with nothing left allocated) when any block cannot be allocated.
char** copyDescriptions() {
    char** copies = static_cast<char**>(std::malloc(static_cast<std::size_t>(ifCount) * sizeof(char*)));
    if (copies == nullptr) return nullptr;
    for (std::int32_t i = 0; i < ifCount; ++i) {
        copies[i] = copyDescription(ifRows[i]);
        if (copies[i] == nullptr) {
            while (i > 0) std::free(copies[--i]);
            std::free(copies);
            return nullptr;
        }
    }
    return copies;
}

}  // namespace

int LoadIpHelper() {
    ipHelperModule = LoadLibraryA("iphlpapi.dll");
    if (ipHelperModule == nullptr) return 0;
    pGetAdaptersInfo = reinterpret_cast<GetAdaptersInfoFn>(GetProcAddress(ipHelperModule, "GetAdaptersInfo"));
    pGetIfTable = reinterpret_cast<GetIfTableFn>(GetProcAddress(ipHelperModule, "GetIfTable"));
    pGetIfEntry = reinterpret_cast<GetIfEntryFn>(GetProcAddress(ipHelperModule, "GetIfEntry"));
    if (pGetAdaptersInfo == nullptr || pGetIfTable == nullptr || pGetIfEntry == nullptr) return 0;
    return 1;
}

std::int32_t ListInterfaces(char*** descriptions, std::int32_t* count) {
    *count = 0;

    // The earlier table goes, and with it the row pointers into it.
    std::free(ifTableBuffer);
    ifTableBuffer = nullptr;
    std::free(ifRows);
    ifRows = nullptr;
    ifCount = 0;

    // First try with room for exactly one row.
    ULONG size = sizeof(MIB_IFTABLE);
    ifTableBuffer = static_cast<MIB_IFTABLE*>(std::malloc(size));
    if (ifTableBuffer == nullptr) return 0;
    DWORD status = pGetIfTable(ifTableBuffer, &size, FALSE);
    if (status == ERROR_INSUFFICIENT_BUFFER) {
        std::free(ifTableBuffer);
        ifTableBuffer = static_cast<MIB_IFTABLE*>(std::malloc(size));
        if (ifTableBuffer == nullptr) return 0;
    }
    // The second call decides, whatever the first one answered.
    status = pGetIfTable(ifTableBuffer, &size, FALSE);
    if (status != NO_ERROR) return static_cast<std::int32_t>(status);

    const std::int32_t rows = static_cast<std::int32_t>(ifTableBuffer->dwNumEntries);
    if (rows == 0) return 0;
    ifRows = static_cast<MIB_IFROW**>(std::malloc(static_cast<std::size_t>(rows) * sizeof(MIB_IFROW*)));
    if (ifRows == nullptr) {
        // Rows that cannot be reached are of no use: keep nothing.
        std::free(ifTableBuffer);
        ifTableBuffer = nullptr;
        return 0;
    }
    for (std::int32_t i = 0; i < rows; ++i) ifRows[i] = rowAt(ifTableBuffer, static_cast<std::size_t>(i));
    ifCount = rows;

    char** copies = copyDescriptions();
    if (copies == nullptr) return 0;
    *descriptions = copies;
    *count = ifCount;
    return ifCount;
}

void ReadInterfaceCounters(std::int32_t rowIndex, std::uint32_t* inOctets, std::uint32_t* outOctets) {
    MIB_IFROW* row = ifRows[rowIndex];
    pGetIfEntry(row);  // a failed refresh leaves the row's earlier values
    *inOctets = row->dwInOctets;
    *outOctets = row->dwOutOctets;
}
