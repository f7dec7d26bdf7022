#include "platform/linux/link_stats_channel.h"

#include "platform/linux/route_socket.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tidewell::platform {

LinkStatsChannel::LinkStatsChannel(Transport wanted) : fd_(OpenRouteSocket()) {
    if (fd_ >= 0 && wanted == Transport::Ring) ring_.Open(fd_);
}

LinkStatsChannel::~LinkStatsChannel() {
    ring_.Close();
    if (fd_ >= 0) close(fd_);
}

CountersResult LinkStatsChannel::Read(std::uint32_t ifIndex, LinkCounters* counters) {
    std::lock_guard<std::mutex> hold(lock_);
    if (fd_ < 0) return CountersResult::Failed;

    LinkStatsRequest request;
    const std::uint32_t sequence = ++sequence_;
    PrepareLinkStatsRequest(&request, ifIndex, sequence);

    // The reply is about 240 bytes.
    alignas(nlmsghdr) unsigned char reply[1024];
    ssize_t received = -EAGAIN;
    if (ring_.IsOpen()) {
        // The ring fills the buffer out of sight of memory checkers such as
        // valgrind, which would take every byte for uninitialised; clearing
        // it first costs a few nanoseconds.
        std::memset(reply, 0, sizeof reply);
        received = ring_.Exchange(&request, request.header.nlmsg_len, reply, sizeof reply);
        if (received < 0 && received != -EAGAIN) return CountersResult::Failed;
    } else if (!SendAll(fd_, &request, request.header.nlmsg_len)) {
        return CountersResult::Failed;
    }

    // A late answer to an earlier request that gave up waiting is skipped by
    // its sequence number.
    for (int skipped = 0; skipped < 16; ++skipped) {
        if (received < 0) received = ReceiveOne(fd_, reply, sizeof reply, MSG_TRUNC);
        if (received < static_cast<ssize_t>(NLMSG_HDRLEN)) return CountersResult::Failed;
        const auto* message = reinterpret_cast<const nlmsghdr*>(reply);
        if (message->nlmsg_seq != sequence) {
            received = -1;
            continue;
        }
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
    return CountersResult::Failed;
}

}  // namespace tidewell::platform
