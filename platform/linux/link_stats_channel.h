// One interface's byte counters from the kernel: an RTM_GETSTATS request for
// the 64-bit link counters alone, sent and answered on a netlink socket opened
// once and kept, into a stack buffer; nothing is allocated per read. An
// interface whose index has gone can be looked up by its name on the same
// socket. Used from one thread only (the GUI's, once a second), so it takes no
// lock.
#pragma once

#include "platform/linux/link_messages.h"
#include "platform/linux/route_socket.h"

#include <cstddef>
#include <cstdint>

namespace tidewell::platform {

enum class CountersResult { Ok, Gone, Failed };

class LinkStatsChannel {
public:
    // Where the channel gets its route socket from; -1 when there is none.
    using SocketOpener = int (*)();

    // The socket comes from `openSocket`, now and again on the next read
    // whenever there is none: a socket that could not be made, or one given
    // up after a failed send or receive, never stops the counters for good.
    explicit LinkStatsChannel(SocketOpener openSocket = OpenRouteSocket);
    ~LinkStatsChannel();
    LinkStatsChannel(const LinkStatsChannel&) = delete;
    LinkStatsChannel& operator=(const LinkStatsChannel&) = delete;

    // Gone when no interface has this index (any more); `counters` is written
    // only on Ok.
    CountersResult Read(std::uint32_t ifIndex, LinkCounters* counters);

    // The interface that has this name now, its index and counters with it,
    // in one RTM_GETLINK; for finding an interface again after its index has
    // gone. Gone when no interface has the name; `link` is written only on Ok.
    CountersResult ReadNamed(const char* name, LinkRecord* link);

private:
    // Sends `request` and receives the answer that carries `sequence` into
    // `reply`, its length into `length`. False when no whole answer came.
    bool Exchange(const nlmsghdr* request, std::uint32_t sequence, unsigned char* reply, std::size_t capacity,
                  std::size_t* length);
    void CloseSocket();

    SocketOpener openSocket_;
    int fd_ = -1;
    std::uint32_t sequence_ = 0;
};

}  // namespace tidewell::platform
