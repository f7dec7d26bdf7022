/*
 * Builds the two rtnetlink requests this layer sends, one asking for an interface index's
 * statistics and one asking for a link by name, and turns the kernel's replies into LinkCounters
 * or a LinkRecord. Each reply reader first checks the netlink header against the bytes received
 * and turns NLMSG_ERROR into Error with a positive errno. It then walks the attributes that follow
 * the aligned fixed body. Headers and records are copied out with memcpy, so nothing is read in
 * place from a buffer that may be unaligned.
 */
#include "platform/linux/link_messages.h"

#include <cstring>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace tidewell::platform {

namespace {

// Walks the attributes in the `size` bytes at `begin`, calling visit(type, payload, size) for
// each. False when an attribute runs past the end.
template <typename Visit>
bool ForEachAttribute(const unsigned char* begin, std::size_t size, Visit visit) {
    std::size_t offset = 0;
    while (offset < size) {
        // Fewer bytes left than one attribute header means the attribute was cut short, so the
        // walk stops with false.
        if (size - offset < NLA_HDRLEN) return false;
        nlattr attribute;
        std::memcpy(&attribute, begin + offset, sizeof attribute);
        // nla_len includes its own header. Below NLA_HDRLEN the attribute cannot be valid, and
        // above the remaining bytes it would run past the message.
        if (attribute.nla_len < NLA_HDRLEN || attribute.nla_len > size - offset) return false;
        // NLA_TYPE_MASK clears the nested and byte-order flag bits, leaving only the attribute
        // type number.
        visit(attribute.nla_type & NLA_TYPE_MASK, begin + offset + NLA_HDRLEN, attribute.nla_len - NLA_HDRLEN);
        // Aligning can push offset past size without any harm. For example, a last attribute of 18
        // bytes in 18 remaining gives offset 20, and the loop test then ends the walk.
        offset += NLA_ALIGN(attribute.nla_len);  // the last one may come without its padding
    }
    return true;
}

// Copies the two byte counters out of a statistics record of either width,
// taken from an attribute that may be unaligned and shorter than the record.
template <typename Stats>
bool CopyCounters(const unsigned char* payload, std::size_t size, LinkCounters* counters) {
    Stats stats;
    // The payload must reach at least through tx_bytes. A shorter record is zero-filled past its
    // end, and a longer one has its extra tail ignored.
    if (size < offsetof(Stats, tx_bytes) + sizeof stats.tx_bytes) return false;
    std::memset(&stats, 0, sizeof stats);
    std::memcpy(&stats, payload, size < sizeof stats ? size : sizeof stats);
    counters->rxBytes = stats.rx_bytes;
    counters->txBytes = stats.tx_bytes;
    return true;
}

bool FitsHeader(const nlmsghdr* message, std::size_t length, std::size_t body) {
    // The body must fit both in the bytes received and in the message's own length, and that
    // length must not claim more than was received.
    return length >= NLMSG_HDRLEN + body && message->nlmsg_len >= NLMSG_HDRLEN + body &&
           message->nlmsg_len <= length;
}

// The kernel's NLMSG_ERROR: Error with its errno (positive), or Malformed.
ReplyStatus ReadError(const nlmsghdr* message, std::size_t length, int* error) {
    if (!FitsHeader(message, length, sizeof(nlmsgerr))) return ReplyStatus::Malformed;
    nlmsgerr failure;
    std::memcpy(&failure, reinterpret_cast<const unsigned char*>(message) + NLMSG_HDRLEN, sizeof failure);
    *error = -failure.error;
    return ReplyStatus::Error;
}

}  // namespace

void PrepareLinkStatsRequest(LinkStatsRequest* request, std::uint32_t ifIndex, std::uint32_t sequence) {
    std::memset(request, 0, sizeof *request);
    // The request is the header plus the stats body only, with no attributes.
    request->header.nlmsg_len = NLMSG_LENGTH(sizeof(if_stats_msg));
    request->header.nlmsg_type = RTM_GETSTATS;
    request->header.nlmsg_flags = NLM_F_REQUEST;
    request->header.nlmsg_seq = sequence;
    request->body.family = AF_UNSPEC;
    request->body.ifindex = ifIndex;
    // Asks only for the 64-bit link statistics group, so only IFLA_STATS_LINK_64 is looked for
    // below.
    request->body.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
}

ReplyStatus ReadLinkStatsReply(const nlmsghdr* message, std::size_t length, LinkCounters* counters,
                               int* error) {
    // The length checks come before nlmsg_type is read, so a short buffer is never inspected.
    if (length < NLMSG_HDRLEN || message->nlmsg_len > length) return ReplyStatus::Malformed;
    if (message->nlmsg_type == NLMSG_ERROR) return ReadError(message, length, error);
    const auto* bytes = reinterpret_cast<const unsigned char*>(message);
    if (message->nlmsg_type != RTM_NEWSTATS || !FitsHeader(message, length, sizeof(if_stats_msg))) {
        return ReplyStatus::Malformed;
    }
    bool found = false;
    // Attributes begin after the header and the body rounded up to netlink alignment.
    const std::size_t start = NLMSG_LENGTH(NLMSG_ALIGN(sizeof(if_stats_msg)));
    if (message->nlmsg_len < start) return ReplyStatus::Malformed;
    bool whole = ForEachAttribute(bytes + start, message->nlmsg_len - start,
                                  [&](unsigned type, const unsigned char* payload, std::size_t size) {
                                      if (type == IFLA_STATS_LINK_64) {
                                          found = CopyCounters<rtnl_link_stats64>(payload, size, counters);
                                      }
                                  });
    // Counters is returned only when every attribute parsed cleanly and the 64-bit record held
    // both counters.
    return whole && found ? ReplyStatus::Counters : ReplyStatus::Malformed;
}

// The name attribute must sit right after the link body, so nlmsg_len can cover header, body and
// name as one block.
static_assert(offsetof(LinkByNameRequest, nameHeader) == NLMSG_LENGTH(sizeof(ifinfomsg)),
              "the name attribute follows the link header directly");

bool PrepareLinkByNameRequest(LinkByNameRequest* request, const char* name, std::uint32_t sequence) {
    const std::size_t length = strnlen(name, sizeof request->name);
    // An empty name is rejected, and so is one that fills the buffer with no room left for its
    // NUL.
    if (length == 0 || length == sizeof request->name) return false;
    // Zeroing first leaves the name's NUL and the attribute padding as zero bytes. Worked example:
    // "eth0" gives nla_len 4+4+1=9, aligned to 12, so nlmsg_len is 32+12=44.
    std::memset(request, 0, sizeof *request);
    request->nameHeader.nla_type = IFLA_IFNAME;
    request->nameHeader.nla_len = static_cast<std::uint16_t>(NLA_HDRLEN + length + 1);
    std::memcpy(request->name, name, length);
    request->header.nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg)) + NLA_ALIGN(request->nameHeader.nla_len);
    request->header.nlmsg_type = RTM_GETLINK;
    request->header.nlmsg_flags = NLM_F_REQUEST;
    request->header.nlmsg_seq = sequence;
    request->body.ifi_family = AF_UNSPEC;
    return true;
}

ReplyStatus ReadLinkByNameReply(const nlmsghdr* message, std::size_t length, LinkRecord* record, int* error) {
    if (length < NLMSG_HDRLEN || message->nlmsg_len > length) return ReplyStatus::Malformed;
    if (message->nlmsg_type == NLMSG_ERROR) return ReadError(message, length, error);
    // Here Counters means a complete record was read, name included.
    return ReadLinkRecord(message, length, record) ? ReplyStatus::Counters : ReplyStatus::Malformed;
}

bool ReadLinkRecord(const nlmsghdr* message, std::size_t length, LinkRecord* record) {
    if (length < NLMSG_HDRLEN || message->nlmsg_type != RTM_NEWLINK ||
        !FitsHeader(message, length, sizeof(ifinfomsg))) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(message);
    ifinfomsg info;
    std::memcpy(&info, bytes + NLMSG_HDRLEN, sizeof info);
    *record = LinkRecord{};
    record->index = static_cast<std::uint32_t>(info.ifi_index);

    bool named = false;
    bool have64 = false;
    LinkCounters narrow;
    bool haveNarrow = false;
    const std::size_t start = NLMSG_LENGTH(NLMSG_ALIGN(sizeof(ifinfomsg)));
    if (message->nlmsg_len < start) return false;
    bool whole = ForEachAttribute(bytes + start, message->nlmsg_len - start,
                                  [&](unsigned type, const unsigned char* payload, std::size_t size) {
                                      if (type == IFLA_IFNAME && size > 0) {
                                          std::size_t n = strnlen(reinterpret_cast<const char*>(payload), size);
                                          // A name that is too long is cut to leave room for the
                                          // terminating NUL.
                                          if (n >= sizeof record->name) n = sizeof record->name - 1;
                                          std::memcpy(record->name, payload, n);
                                          record->name[n] = '\0';
                                          named = true;
                                      } else if (type == IFLA_STATS64) {
                                          have64 = CopyCounters<rtnl_link_stats64>(payload, size, &record->counters);
                                      } else if (type == IFLA_STATS) {
                                          haveNarrow = CopyCounters<rtnl_link_stats>(payload, size, &narrow);
                                      }
                                  });
    // The 64-bit counters win. The 32-bit ones are used only when the 64-bit record was absent or
    // too short.
    if (!have64 && haveNarrow) record->counters = narrow;
    // Counters are optional, but a record without a name is refused.
    return whole && named;
}

}  // namespace tidewell::platform
