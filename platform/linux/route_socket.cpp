/*
 * Opens a NETLINK_ROUTE socket connected to the kernel and wraps send and recv so that a call
 * interrupted by a signal is retried. OpenRouteSocket comes first, and the descriptor it returns
 * is what SendAll and ReceiveOne take.
 */
#include "platform/linux/route_socket.h"

#include <cerrno>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace tidewell::platform {

namespace {
// A reply that has not come within this long will not come.
constexpr timeval kReceiveTimeout = {1, 0};
}  // namespace

int OpenRouteSocket() {
    int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return -1;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    // A zeroed sockaddr_nl with nl_pid 0 addresses the kernel. If connecting or setting the
    // receive timeout fails, the descriptor is closed before returning -1.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &kReceiveTimeout, sizeof kReceiveTimeout) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const void* request, std::size_t length) {
    ssize_t sent;
    do {
        sent = send(fd, request, length, 0);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(length);
}

ssize_t ReceiveOne(int fd, void* buffer, std::size_t capacity, int flags) {
    ssize_t received;
    do {
        received = recv(fd, buffer, capacity, flags);
    } while (received < 0 && errno == EINTR);
    return received;
}

}  // namespace tidewell::platform
