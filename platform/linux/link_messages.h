// The rtnetlink messages behind the interface table: building the one-link
// statistics request and the one-link lookup by name, and reading the kernel's
// replies. No I/O here.
#pragma once

#include "platform/winapi.h"

#include <cstddef>
#include <cstdint>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

namespace tidewell::platform {

// The kernel keeps 64-bit byte counters; an interface row holds the low 32 bits,
// so a row's counter wraps to 0 after 2^32 - 1 like the system's own.
constexpr DWORD RowOctets(std::uint64_t octets) {
    return static_cast<DWORD>(octets & 0xFFFFFFFFu);
}

struct LinkCounters {
    std::uint64_t rxBytes = 0;
    std::uint64_t txBytes = 0;
};

struct LinkRecord {
    std::uint32_t index = 0;
    char name[IF_NAMESIZE] = {};
    LinkCounters counters;
};

// RTM_GETSTATS for one interface, asking for the 64-bit link counters only.
struct LinkStatsRequest {
    nlmsghdr header;
    if_stats_msg body;
};

void PrepareLinkStatsRequest(LinkStatsRequest* request, std::uint32_t ifIndex, std::uint32_t sequence);

// RTM_GETLINK for the one interface that has this name.
struct LinkByNameRequest {
    nlmsghdr header;
    ifinfomsg body;
    nlattr nameHeader;  // IFLA_IFNAME
    char name[IF_NAMESIZE];
};

// Reads at most IF_NAMESIZE bytes of `name`. False, with nothing to send, for
// a name no interface can have (empty, or longer than IF_NAMESIZE - 1 bytes).
bool PrepareLinkByNameRequest(LinkByNameRequest* request, const char* name, std::uint32_t sequence);

enum class ReplyStatus {
    Counters,  // the answer, with the link counters
    Error,     // the kernel's NLMSG_ERROR; *error holds its errno (positive)
    Malformed, // not a reply this code understands
};

// Reads one message of `length` bytes (the message and nothing after it) that
// answers PrepareLinkStatsRequest.
ReplyStatus ReadLinkStatsReply(const nlmsghdr* message, std::size_t length, LinkCounters* counters,
                               int* error);

// Reads one message of `length` bytes that answers PrepareLinkByNameRequest:
// the interface's record, or the kernel's error.
ReplyStatus ReadLinkByNameReply(const nlmsghdr* message, std::size_t length, LinkRecord* record, int* error);

// Reads one RTM_NEWLINK message of a link dump. False when it is not one or is
// cut short. Counters come from IFLA_STATS64, or IFLA_STATS when that is all
// the kernel sent.
bool ReadLinkRecord(const nlmsghdr* message, std::size_t length, LinkRecord* record);

}  // namespace tidewell::platform
