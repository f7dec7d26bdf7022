// Small helpers for rtnetlink sockets.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace tidewell::platform {

// A NETLINK_ROUTE socket connected to the kernel, whose receives give up after
// a second. -1 when it cannot be made.
int OpenRouteSocket();

// send and recv, carrying on through interruptions.
bool SendAll(int fd, const void* request, std::size_t length);
ssize_t ReceiveOne(int fd, void* buffer, std::size_t capacity, int flags);

}  // namespace tidewell::platform
