/*
 * Lists every interface with an RTM_GETLINK dump and hands single-interface counter reads to one
 * process-wide LinkStatsChannel. ListLinks opens a fresh route socket for each attempt, clears the
 * list and lets DumpLinksOnce send the dump and read datagrams until NLMSG_DONE. A dump the kernel
 * flagged as interrupted is asked again, at most three times. Messages that ReadLinkRecord rejects
 * are left out without failing the dump.
 */
#include "platform/linux/netlink_links.h"

#include "platform/linux/route_socket.h"

#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tidewell::platform {

namespace {

enum class DumpOutcome { Done, Interrupted, Failed };

DumpOutcome DumpLinksOnce(int fd, std::vector<LinkRecord>* links) {
    struct {
        nlmsghdr header;
        ifinfomsg body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof request.body);
    request.header.nlmsg_type = RTM_GETLINK;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    // A fixed sequence is enough because each socket is new and carries only this dump; anything
    // with another sequence is stepped over below.
    request.header.nlmsg_seq = 1;
    request.body.ifi_family = AF_UNSPEC;
    if (!SendAll(fd, &request, request.header.nlmsg_len)) return DumpOutcome::Failed;

    bool interrupted = false;
    std::vector<unsigned char> buffer(32768);
    for (;;) {
        // Peek first so that a datagram larger than the buffer is never cut.
        ssize_t size = ReceiveOne(fd, buffer.data(), buffer.size(), MSG_PEEK | MSG_TRUNC);
        if (size < 0) return DumpOutcome::Failed;
        // The buffer only ever grows, so a large datagram once seen keeps room for the rest of the
        // dump.
        if (static_cast<std::size_t>(size) > buffer.size()) buffer.resize(static_cast<std::size_t>(size));
        size = ReceiveOne(fd, buffer.data(), buffer.size(), 0);
        if (size < 0) return DumpOutcome::Failed;

        std::size_t offset = 0;
        const auto total = static_cast<std::size_t>(size);
        while (offset < total && total - offset >= NLMSG_HDRLEN) {
            const auto* message = reinterpret_cast<const nlmsghdr*>(buffer.data() + offset);
            // A length shorter than a header or running past the datagram would send the walk out
            // of bounds, so the whole dump fails.
            if (message->nlmsg_len < NLMSG_HDRLEN || message->nlmsg_len > total - offset) {
                return DumpOutcome::Failed;
            }
            if (message->nlmsg_seq == request.header.nlmsg_seq) {
                // The flag can sit on any part of the dump, so it is kept until NLMSG_DONE decides
                // the outcome.
                if (message->nlmsg_flags & NLM_F_DUMP_INTR) interrupted = true;
                if (message->nlmsg_type == NLMSG_DONE) {
                    return interrupted ? DumpOutcome::Interrupted : DumpOutcome::Done;
                }
                if (message->nlmsg_type == NLMSG_ERROR) return DumpOutcome::Failed;
                LinkRecord record;
                if (ReadLinkRecord(message, message->nlmsg_len, &record)) links->push_back(record);
            }
            // Messages start on aligned offsets; the loop ends once fewer than a header's bytes
            // remain.
            offset += NLMSG_ALIGN(message->nlmsg_len);
        }
    }
}

}  // namespace

bool ListLinks(std::vector<LinkRecord>* links) {
    // A dump that raced with an interface coming or going is flagged by the
    // kernel; ask again a few times for a consistent list.
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = OpenRouteSocket();
        if (fd < 0) return false;
        // Without this, a retry would keep the records of the interrupted attempt.
        links->clear();
        DumpOutcome outcome = DumpLinksOnce(fd, links);
        close(fd);
        // Only Interrupted is retried; Failed returns false at once.
        if (outcome != DumpOutcome::Interrupted) return outcome == DumpOutcome::Done;
    }
    return false;
}

namespace {

LinkStatsChannel& Channel() {
    // Built on the first call and kept; the channel itself takes no lock.
    static LinkStatsChannel channel;
    return channel;
}

}  // namespace

CountersResult ReadLinkCounters(std::uint32_t ifIndex, LinkCounters* counters) {
    return Channel().Read(ifIndex, counters);
}

CountersResult ReadNamedLink(const char* name, LinkRecord* link) {
    return Channel().ReadNamed(name, link);
}

}  // namespace tidewell::platform
