/*
 * Sends one netlink request and receives its reply in a single io_uring_enter call. Open creates a
 * two-entry ring, checks that SEND and RECV are supported, maps the shared rings and registers the
 * caller's socket as file 0. Exchange writes a linked send and receive, submits both and waits for
 * two completions, then reads both results. Any half-finished exchange closes the ring, and IsOpen
 * then reports false.
 */
#include "platform/linux/netlink_ring.h"

#include <cerrno>
#include <cstring>
#include <linux/io_uring.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tidewell::platform {

namespace {

// Tags carried in user_data that tell the two completions apart.
enum : unsigned long long { kSend = 1, kReceive = 2 };

int Setup(unsigned entries, io_uring_params* params) {
    return static_cast<int>(syscall(__NR_io_uring_setup, entries, params));
}

// With IORING_ENTER_GETEVENTS the call submits `submit` entries and waits until `wait` completions
// are in.
int Enter(int ring, unsigned submit, unsigned wait) {
    return static_cast<int>(syscall(__NR_io_uring_enter, ring, submit, wait, IORING_ENTER_GETEVENTS, nullptr, 0));
}

int Register(int ring, unsigned opcode, void* argument, unsigned count) {
    return static_cast<int>(syscall(__NR_io_uring_register, ring, opcode, argument, count));
}

// Whether this kernel's io_uring has the send and receive operations (5.6 on).
bool CanSendAndReceive(int ring) {
    constexpr unsigned kOps = 256;
    // Room for 256 opcodes; the kernel fills in as many as it knows and says how many in ops_len.
    alignas(io_uring_probe) unsigned char buffer[sizeof(io_uring_probe) + kOps * sizeof(io_uring_probe_op)] = {};
    auto* probe = reinterpret_cast<io_uring_probe*>(buffer);
    if (Register(ring, IORING_REGISTER_PROBE, probe, kOps) != 0) return false;
    auto supported = [&](unsigned op) {
        // An opcode at or past ops_len is one this kernel does not know.
        return op < probe->ops_len && (probe->ops[op].flags & IO_URING_OP_SUPPORTED);
    };
    return supported(IORING_OP_SEND) && supported(IORING_OP_RECV);
}

template <typename T>
T* At(void* base, unsigned offset) {
    return reinterpret_cast<T*>(static_cast<unsigned char*>(base) + offset);
}

}  // namespace

bool NetlinkRing::Open(int socketFd) {
    Close();
    io_uring_params params{};
    ringFd_ = Setup(2, &params);
    if (ringFd_ < 0) {
        ringFd_ = -1;
        return false;
    }
    // Only one mapping is made below for both rings, so a kernel without IORING_FEAT_SINGLE_MMAP
    // cannot be used.
    if (!(params.features & IORING_FEAT_SINGLE_MMAP) || !CanSendAndReceive(ringFd_)) {
        Close();
        return false;
    }
    // Both rings share one mapping (5.4 on), big enough for the larger.
    const std::size_t sqSize = params.sq_off.array + params.sq_entries * sizeof(unsigned);
    const std::size_t cqSize = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
    ringsSize_ = sqSize > cqSize ? sqSize : cqSize;
    entriesSize_ = params.sq_entries * sizeof(io_uring_sqe);
    void* rings = mmap(nullptr, ringsSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ringFd_,
                       IORING_OFF_SQ_RING);
    void* entries = mmap(nullptr, entriesSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ringFd_,
                         IORING_OFF_SQES);
    // Failed mappings become nullptr so that Close unmaps only what was mapped.
    rings_ = rings == MAP_FAILED ? nullptr : rings;
    entries_ = entries == MAP_FAILED ? nullptr : entries;
    // The socket goes in as registered file 0, which spares the kernel looking
    // it up on every call.
    int files[1] = {socketFd};
    // Close here also releases whichever mapping did succeed.
    if (rings_ == nullptr || entries_ == nullptr || Register(ringFd_, IORING_REGISTER_FILES, files, 1) != 0) {
        Close();
        return false;
    }
    // These point into the shared mapping and stay valid only until Close.
    sqTail_ = At<unsigned>(rings_, params.sq_off.tail);
    sqMask_ = At<unsigned>(rings_, params.sq_off.ring_mask);
    sqArray_ = At<unsigned>(rings_, params.sq_off.array);
    cqHead_ = At<unsigned>(rings_, params.cq_off.head);
    cqTail_ = At<unsigned>(rings_, params.cq_off.tail);
    cqMask_ = At<unsigned>(rings_, params.cq_off.ring_mask);
    cqes_ = At<void>(rings_, params.cq_off.cqes);
    return true;
}

void NetlinkRing::Close() {
    if (entries_ != nullptr) munmap(entries_, entriesSize_);
    if (rings_ != nullptr) munmap(rings_, ringsSize_);
    if (ringFd_ >= 0) close(ringFd_);
    ringFd_ = -1;
    // Reset so that a second Close, or the destructor after one, does nothing.
    rings_ = entries_ = nullptr;
}

ssize_t NetlinkRing::Exchange(const void* request, std::size_t length, void* reply, std::size_t capacity) {
    auto* sqes = static_cast<io_uring_sqe*>(entries_);
    const unsigned tail = *sqTail_;  // only this side writes it
    // Slot indices wrap by the mask: with a mask of 1 and a tail of 5, the send takes slot 1 and
    // the receive takes slot 0.
    const unsigned first = tail & *sqMask_;
    const unsigned second = (tail + 1) & *sqMask_;

    io_uring_sqe& send = sqes[first];
    std::memset(&send, 0, sizeof send);
    send.opcode = IORING_OP_SEND;
    // With IOSQE_IO_LINK, a failed send cancels the linked receive instead of letting it run.
    send.flags = IOSQE_FIXED_FILE | IOSQE_IO_LINK;  // the receive runs once the send is done
    // With IOSQE_FIXED_FILE this is the index of the registered socket, not a descriptor.
    send.fd = 0;
    send.addr = reinterpret_cast<unsigned long long>(request);
    send.len = static_cast<unsigned>(length);
    send.msg_flags = MSG_DONTWAIT;
    send.user_data = kSend;

    io_uring_sqe& receive = sqes[second];
    std::memset(&receive, 0, sizeof receive);
    receive.opcode = IORING_OP_RECV;
    receive.flags = IOSQE_FIXED_FILE;
    receive.fd = 0;
    receive.addr = reinterpret_cast<unsigned long long>(reply);
    receive.len = static_cast<unsigned>(capacity);
    receive.msg_flags = MSG_DONTWAIT | MSG_TRUNC;  // never wait; report the whole length
    receive.user_data = kReceive;

    // The array maps ring positions to entry indices; here each maps to itself.
    sqArray_[first] = first;
    sqArray_[second] = second;
    // The release store makes both entries visible before the kernel sees the new tail.
    __atomic_store_n(sqTail_, tail + 2, __ATOMIC_RELEASE);

    int entered;
    do {
        entered = Enter(ringFd_, 2, 2);
    } while (entered < 0 && errno == EINTR);
    const int enterError = entered < 0 ? errno : 0;

    // Collect both completions. Neither operation waits, so both are in by
    // the time the call returns.
    ssize_t sent = 0;
    ssize_t received = 0;
    int completed = 0;
    unsigned head = *cqHead_;
    // The acquire load pairs with the kernel's tail update, so the completion contents read below
    // are current.
    const unsigned end = __atomic_load_n(cqTail_, __ATOMIC_ACQUIRE);
    for (; head != end; ++head) {
        const io_uring_cqe& done = static_cast<const io_uring_cqe*>(cqes_)[head & *cqMask_];
        if (done.user_data == kSend) sent = done.res;
        if (done.user_data == kReceive) received = done.res;
        ++completed;
    }
    // Moving the head gives the completion slots back to the kernel.
    __atomic_store_n(cqHead_, head, __ATOMIC_RELEASE);

    // `entered` is the number of entries submitted; anything other than two of each means the ring
    // may still hold work.
    if (entered != 2 || completed != 2) {
        // Something left half-done in the ring would upset every later call:
        // give the ring up, and the caller does without it from now on.
        Close();
        return enterError != 0 ? -enterError : -EIO;
    }
    if (sent < 0) return sent;
    // A short send means the kernel did not get the whole request.
    if (sent != static_cast<ssize_t>(length)) return -EIO;
    // Because of MSG_TRUNC this can be larger than `capacity`, or a negative errno such as
    // -EAGAIN.
    return received;
}

}  // namespace tidewell::platform
