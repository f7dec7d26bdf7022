// One netlink request and its reply in a single system call. The send and the
// receive go to the kernel together, linked, through a two-entry io_uring; a
// system call is the dearest part of reading a counter, and the plain way
// (send, then recv) takes two.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace tidewell::platform {

class NetlinkRing {
public:
    NetlinkRing() = default;
    ~NetlinkRing() { Close(); }
    NetlinkRing(const NetlinkRing&) = delete;
    NetlinkRing& operator=(const NetlinkRing&) = delete;

    // Sets the ring up for `socketFd` (which stays the caller's). False when
    // the kernel offers no io_uring, or none that can send and receive; the
    // caller then does without.
    bool Open(int socketFd);
    void Close();
    bool IsOpen() const { return ringFd_ >= 0; }

    // Sends `request` and receives one datagram into `reply`, neither of them
    // waiting: the kernel answers a netlink request while taking it, so the
    // reply is there by the time the receive runs. Returns the datagram's
    // full length (which may exceed `capacity`: it is then cut), -EAGAIN when
    // nothing had arrived, or another -errno. A ring that fails as a whole
    // closes itself (IsOpen() turns false).
    ssize_t Exchange(const void* request, std::size_t length, void* reply, std::size_t capacity);

private:
    int ringFd_ = -1;
    void* rings_ = nullptr;  // submission and completion rings, one mapping
    std::size_t ringsSize_ = 0;
    void* entries_ = nullptr;  // the submission entries
    std::size_t entriesSize_ = 0;
    unsigned* sqTail_ = nullptr;
    unsigned* sqMask_ = nullptr;
    unsigned* sqArray_ = nullptr;
    unsigned* cqHead_ = nullptr;
    unsigned* cqTail_ = nullptr;
    unsigned* cqMask_ = nullptr;
    void* cqes_ = nullptr;
};

}  // namespace tidewell::platform
