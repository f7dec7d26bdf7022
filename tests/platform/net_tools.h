// Setting up and exercising the network of the test's own namespace: running
// iproute2, listing interfaces the way `ip` sees them, and making traffic of a
// known size on loopback or out of one interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tidewell::testing {

// Runs a shell command; true when it exits with status 0.
bool Shell(const std::string& command);

struct KernelLink {
    std::uint32_t index;
    std::string name;
};

// The interfaces in the order `ip -o link` prints them.
bool ListWithIp(std::vector<KernelLink>* links);

// Switches IPv6 off for all interfaces, present and future, so that none
// sends anything of its own (router solicitations, neighbour discovery).
bool DisableIpv6();

// Waits up to two seconds for the interface to be up with its carrier on.
bool WaitUntilRunning(const std::string& name);

// IPv4 and UDP headers: what a datagram adds to its payload in the loopback
// counters (the Ethernet header is taken off before loopback counts).
constexpr std::uint32_t kUdpOverIpv4 = 20 + 8;

// Sends `count` UDP datagrams of `payload` bytes from 127.0.0.1 to a socket
// bound on 127.0.0.1 and receives every one of them.
bool SendLoopbackDatagrams(int count, std::size_t payload);

// Sends `count` Ethernet frames of `length` bytes (header included) out of the
// interface, to the broadcast address with a local experimental EtherType.
bool SendFrames(const std::string& interfaceName, int count, std::size_t length);

}  // namespace tidewell::testing
