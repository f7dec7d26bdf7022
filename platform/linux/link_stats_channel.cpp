#include "platform/linux/link_stats_channel.h"

#include <cerrno>
#include <unistd.h>

namespace tidewell::platform {

namespace {

CountersResult Outcome(ReplyStatus status, int error) {
    switch (status) {
    case ReplyStatus::Counters:
        return CountersResult::Ok;
    case ReplyStatus::Error:
        return error == ENODEV ? CountersResult::Gone : CountersResult::Failed;
    case ReplyStatus::Malformed:
        break;
    }
    return CountersResult::Failed;
}

}  // namespace

LinkStatsChannel::LinkStatsChannel(SocketOpener openSocket) : openSocket_(openSocket), fd_(openSocket_()) {}

LinkStatsChannel::~LinkStatsChannel() {
    CloseSocket();
}

void LinkStatsChannel::CloseSocket() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

CountersResult LinkStatsChannel::Read(std::uint32_t ifIndex, LinkCounters* counters) {
    LinkStatsRequest request;
    const std::uint32_t sequence = ++sequence_;
    PrepareLinkStatsRequest(&request, ifIndex, sequence);
    // The reply is about 240 bytes.
    alignas(nlmsghdr) unsigned char reply[1024];
    std::size_t length = 0;
    if (!Exchange(&request.header, sequence, reply, sizeof reply, &length)) return CountersResult::Failed;
    int error = 0;
    const ReplyStatus status = ReadLinkStatsReply(reinterpret_cast<const nlmsghdr*>(reply), length, counters, &error);
    return Outcome(status, error);
}

CountersResult LinkStatsChannel::ReadNamed(const char* name, LinkRecord* link) {
    LinkByNameRequest request;
    const std::uint32_t sequence = ++sequence_;
    if (!PrepareLinkByNameRequest(&request, name, sequence)) return CountersResult::Gone;
    // The whole description of one link: under 2 KB for the kinds tried
    // (loopback, veth, tun, bridge, vxlan), with room for far longer ones.
    alignas(nlmsghdr) unsigned char reply[16384];
    std::size_t length = 0;
    if (!Exchange(&request.header, sequence, reply, sizeof reply, &length)) return CountersResult::Failed;
    LinkRecord record;
    int error = 0;
    const ReplyStatus status = ReadLinkByNameReply(reinterpret_cast<const nlmsghdr*>(reply), length, &record, &error);
    if (status == ReplyStatus::Counters) *link = record;
    return Outcome(status, error);
}

bool LinkStatsChannel::Exchange(const nlmsghdr* request, std::uint32_t sequence, unsigned char* reply,
                                std::size_t capacity, std::size_t* length) {
    if (fd_ < 0) fd_ = openSocket_();
    if (fd_ < 0) return false;
    if (!SendAll(fd_, request, request->nlmsg_len)) {
        CloseSocket();
        return false;
    }

    // A late answer to an earlier request that gave up waiting is skipped by
    // its sequence number.
    for (int skipped = 0; skipped < 16; ++skipped) {
        const ssize_t received = ReceiveOne(fd_, reply, capacity, MSG_TRUNC);
        if (received < 0) {
            // Nothing came in time, or the socket failed: a fresh one on the
            // next read also leaves behind whatever might still arrive here.
            CloseSocket();
            return false;
        }
        if (received < static_cast<ssize_t>(NLMSG_HDRLEN)) return false;
        if (reinterpret_cast<const nlmsghdr*>(reply)->nlmsg_seq != sequence) continue;
        if (received > static_cast<ssize_t>(capacity)) return false;
        *length = static_cast<std::size_t>(received);
        return true;
    }
    // A socket this full of stale answers is better started afresh.
    CloseSocket();
    return false;
}

}  // namespace tidewell::platform
