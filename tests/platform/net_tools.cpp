/*
 * Helpers the platform tests use to make and watch network activity: shell commands, a link
 * listing parsed from `ip -o link show`, IPv6 turned off through /proc, a wait for a link to come
 * up, UDP datagrams over loopback and raw Ethernet frames on a named interface. Each returns false
 * on the first failed step instead of stopping the test. Fd closes every socket on all return
 * paths.
 */
#include "tests/platform/net_tools.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tidewell::testing {

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd;
    explicit Fd(int value) : fd(value) {}
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

bool WriteFile(const std::string& path, const char* text) {
    std::ofstream file(path);
    file << text;
    // Closed before the check so an error from the final flush also counts.
    file.close();
    return !file.fail();
}

}  // namespace

bool Shell(const std::string& command) {
    int status = std::system(command.c_str());
    // -1 means no shell could be started; a command ended by a signal or with a nonzero status
    // also counts as failure.
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ListWithIp(std::vector<KernelLink>* links) {
    links->clear();
    FILE* pipe = popen("ip -o link show", "r");
    if (pipe == nullptr) return false;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        // "3: tw0@tw1: <BROADCAST,..." -- the name ends at '@' or ':'.
        char* colon = std::strchr(line, ':');
        // Lines without a ": " after the first colon are skipped.
        if (colon == nullptr || colon[1] != ' ') continue;
        KernelLink link;
        // strtoul stops at the first colon: "3: tw0@tw1: ..." gives index 3, and the name runs up
        // to '@' or ':', giving tw0.
        link.index = static_cast<std::uint32_t>(std::strtoul(line, nullptr, 10));
        const char* name = colon + 2;
        link.name.assign(name, std::strcspn(name, "@:"));
        links->push_back(link);
    }
    // Fails when ip exits with an error or lists no links.
    return pclose(pipe) == 0 && !links->empty();
}

bool DisableIpv6() {
    // Without /proc/sys/net/ipv6 there is nothing to turn off, so that counts as success.
    if (access("/proc/sys/net/ipv6", F_OK) != 0) return true;  // no IPv6 at all
    return WriteFile("/proc/sys/net/ipv6/conf/all/disable_ipv6", "1") &&
           WriteFile("/proc/sys/net/ipv6/conf/default/disable_ipv6", "1");
}

bool WaitUntilRunning(const std::string& name) {
    Fd probe(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (probe.fd < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Checked at least once, then every 10 ms for up to two seconds; the link must be both up and
    // running.
    do {
        ifreq request{};
        std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
        if (ioctl(probe.fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) &&
            (request.ifr_flags & IFF_RUNNING)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool SendLoopbackDatagrams(int count, std::size_t payload) {
    Fd receiver(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    Fd sender(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (receiver.fd < 0 || sender.fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    timeval wait = {2, 0};
    // Binding with port 0 lets the kernel choose one; getsockname writes it back into address,
    // which then becomes the send target.
    if (bind(receiver.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(receiver.fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        setsockopt(receiver.fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0) {
        return false;
    }
    std::vector<char> data(payload, 'x');
    // One byte larger than the payload, so a longer datagram would show as a wrong length.
    std::vector<char> incoming(payload + 1);
    for (int i = 0; i < count; ++i) {
        if (sendto(sender.fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address) !=
            static_cast<ssize_t>(payload)) {
            return false;
        }
        if (recv(receiver.fd, incoming.data(), incoming.size(), 0) != static_cast<ssize_t>(payload)) return false;
    }
    return true;
}

bool SendFrames(const std::string& interfaceName, int count, std::size_t length) {
    unsigned index = if_nametoindex(interfaceName.c_str());
    Fd raw(socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, 0));
    // A frame must hold at least the 14-byte Ethernet header; the socket is closed by Fd even when
    // the name is unknown.
    if (index == 0 || raw.fd < 0 || length < ETH_HLEN) return false;
    sockaddr_ll link{};
    link.sll_family = AF_PACKET;
    link.sll_ifindex = static_cast<int>(index);
    // Bytes past the header are filler of 0x5a, so length is the frame's full size on the wire.
    std::vector<unsigned char> frame(length, 0x5a);
    std::memset(frame.data(), 0xff, ETH_ALEN);         // to: broadcast
    std::memset(frame.data() + ETH_ALEN, 0x02, ETH_ALEN);  // from: a local address
    frame[12] = 0x88;                                   // EtherType 0x88B5, local experimental
    frame[13] = 0xb5;
    for (int i = 0; i < count; ++i) {
        if (sendto(raw.fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&link), sizeof link) !=
            static_cast<ssize_t>(length)) {
            return false;
        }
    }
    return true;
}

}  // namespace tidewell::testing
