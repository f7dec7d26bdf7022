// One interface's byte counters from the kernel: an RTM_GETSTATS request for
// the 64-bit link counters alone, on a netlink socket opened once and kept,
// into stack buffers; nothing is allocated per read. The request and its
// reply go through an io_uring in one system call where the kernel offers
// one, otherwise as a send and a recv.
#pragma once

#include "platform/linux/link_messages.h"
#include "platform/linux/netlink_ring.h"

#include <cstdint>
#include <mutex>

namespace tidewell::platform {

enum class CountersResult { Ok, Gone, Failed };

class LinkStatsChannel {
public:
    enum class Transport { Ring, Socket };

    // Ring asks for the io_uring and settles for the socket when there is none.
    explicit LinkStatsChannel(Transport wanted = Transport::Ring);
    ~LinkStatsChannel();
    LinkStatsChannel(const LinkStatsChannel&) = delete;
    LinkStatsChannel& operator=(const LinkStatsChannel&) = delete;

    // Gone when no interface has this index (any more); `counters` is written
    // only on Ok.
    CountersResult Read(std::uint32_t ifIndex, LinkCounters* counters);

    bool UsesRing() const { return ring_.IsOpen(); }

private:
    std::mutex lock_;
    int fd_ = -1;
    std::uint32_t sequence_ = 0;
    NetlinkRing ring_;
};

}  // namespace tidewell::platform
