#include "platform/linux/link_stats_channel.h"

#include <cerrno>
#include <unistd.h>

namespace tidewell::platform {

LinkStatsChannel::LinkStatsChannel(SocketOpener openSocket) : openSocket_(openSocket), fd_(openSocket_()) {}

LinkStatsChannel::~LinkStatsChannel() {
    CloseSocket();
}

void LinkStatsChannel::CloseSocket() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

CountersResult LinkStatsChannel::Read(std::uint32_t ifIndex, LinkCounters* counters) {
    if (fd_ < 0) fd_ = openSocket_();
    if (fd_ < 0) return CountersResult::Failed;
    return Exchange(ifIndex, counters);
}

CountersResult LinkStatsChannel::Exchange(std::uint32_t ifIndex, LinkCounters* counters) {
    LinkStatsRequest request;
    const std::uint32_t sequence = ++sequence_;
    PrepareLinkStatsRequest(&request, ifIndex, sequence);
    if (!SendAll(fd_, &request, request.header.nlmsg_len)) {
        CloseSocket();
        return CountersResult::Failed;
    }

    // The reply is about 240 bytes.
    alignas(nlmsghdr) unsigned char reply[1024];
    // A late answer to an earlier request that gave up waiting is skipped by
    // its sequence number.
    for (int skipped = 0; skipped < 16; ++skipped) {
        const ssize_t received = ReceiveOne(fd_, reply, sizeof reply, MSG_TRUNC);
        if (received < 0) {
            // Nothing came in time, or the socket failed: a fresh one on the
            // next read also leaves behind whatever might still arrive here.
            CloseSocket();
            return CountersResult::Failed;
        }
        if (received < static_cast<ssize_t>(NLMSG_HDRLEN)) return CountersResult::Failed;
        const auto* message = reinterpret_cast<const nlmsghdr*>(reply);
        if (message->nlmsg_seq != sequence) continue;
        if (received > static_cast<ssize_t>(sizeof reply)) return CountersResult::Failed;

        int error = 0;
        switch (ReadLinkStatsReply(message, static_cast<std::size_t>(received), counters, &error)) {
        case ReplyStatus::Counters:
            return CountersResult::Ok;
        case ReplyStatus::Error:
            return error == ENODEV ? CountersResult::Gone : CountersResult::Failed;
        case ReplyStatus::Malformed:
            return CountersResult::Failed;
        }
    }
    // A socket this full of stale answers is better started afresh.
    CloseSocket();
    return CountersResult::Failed;
}

}  // namespace tidewell::platform
