// The channel behind GetIfEntry, over both of its ways to the kernel: the
// io_uring that sends and receives in one system call, and the plain socket.
#include "platform/linux/link_stats_channel.h"
#include "tests/platform/net_tools.h"
#include "tests/platform/netns_fixture.h"

#include <cerrno>
#include <ostream>
#include <linux/io_uring.h>
#include <net/if.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tidewell::platform {
void PrintTo(LinkStatsChannel::Transport transport, std::ostream* out) {
    *out << (transport == LinkStatsChannel::Transport::Ring ? "Ring" : "Socket");
}
}  // namespace tidewell::platform

namespace {

using namespace tidewell::testing;
using tidewell::platform::CountersResult;
using tidewell::platform::LinkCounters;
using tidewell::platform::LinkStatsChannel;
using Transport = LinkStatsChannel::Transport;

// Whether this kernel lets a process set up an io_uring at all.
bool KernelOffersIoUring() {
    io_uring_params params{};
    int ring = static_cast<int>(syscall(__NR_io_uring_setup, 2, &params));
    if (ring < 0) return false;
    close(ring);
    return true;
}

class StatsChannel : public OwnNetworkNamespace, public ::testing::WithParamInterface<Transport> {
protected:
    void SetUp() override {
        OwnNetworkNamespace::SetUp();
        if (HasFatalFailure()) return;
        loopback_ = if_nametoindex("lo");
        ASSERT_NE(loopback_, 0u);
    }
    std::uint32_t loopback_ = 0;
};

TEST_P(StatsChannel, TakesTheRingExactlyWhenAskedAndTheKernelHasOne) {
    LinkStatsChannel channel(GetParam());
    EXPECT_EQ(channel.UsesRing(), GetParam() == Transport::Ring && KernelOffersIoUring());
}

TEST_P(StatsChannel, CountsLoopbackTrafficToTheByte) {
    LinkStatsChannel channel(GetParam());
    LinkCounters before;
    ASSERT_EQ(channel.Read(loopback_, &before), CountersResult::Ok);
    const int count = 12;
    const std::uint32_t payload = 700;
    ASSERT_TRUE(SendLoopbackDatagrams(count, payload));
    LinkCounters after;
    ASSERT_EQ(channel.Read(loopback_, &after), CountersResult::Ok);
    EXPECT_EQ(after.rxBytes - before.rxBytes, count * (payload + kUdpOverIpv4));
    EXPECT_EQ(after.txBytes - before.txBytes, count * (payload + kUdpOverIpv4));
}

TEST_P(StatsChannel, AnInterfaceThatIsGoneIsReportedAsGone) {
    AddVethPair();
    const std::uint32_t tw0 = if_nametoindex("tw0");
    LinkStatsChannel channel(GetParam());
    LinkCounters counters;
    ASSERT_EQ(channel.Read(tw0, &counters), CountersResult::Ok);
    ASSERT_TRUE(Shell("ip link del tw0"));

    for (std::uint32_t index : {tw0, 0x7FFFFFF0u}) {
        LinkCounters untouched{111, 222};
        EXPECT_EQ(channel.Read(index, &untouched), CountersResult::Gone);
        EXPECT_EQ(untouched.rxBytes, 111u);
        EXPECT_EQ(untouched.txBytes, 222u);
    }
}

TEST_P(StatsChannel, StaysInStepOverManyReads) {
    // Far more reads than the ring has entries, answers and errors mixed, each
    // checked against what it must be: a ring whose positions drift, or a
    // reply read for the wrong request, shows here.
    LinkStatsChannel channel(GetParam());
    const bool ring = channel.UsesRing();
    LinkCounters last;
    ASSERT_EQ(channel.Read(loopback_, &last), CountersResult::Ok);
    for (int i = 0; i < 2000; ++i) {
        if (i % 3 == 2) {
            LinkCounters none;
            ASSERT_EQ(channel.Read(0x7FFFFFF0u, &none), CountersResult::Gone) << "read " << i;
            continue;
        }
        if (i % 100 == 0) {
            ASSERT_TRUE(SendLoopbackDatagrams(1, 10));
        }
        LinkCounters now;
        ASSERT_EQ(channel.Read(loopback_, &now), CountersResult::Ok) << "read " << i;
        ASSERT_GE(now.rxBytes, last.rxBytes) << "read " << i;
        last = now;
    }
    EXPECT_EQ(channel.UsesRing(), ring) << "the ring gave up on the way";
}

INSTANTIATE_TEST_SUITE_P(Transports, StatsChannel, ::testing::Values(Transport::Ring, Transport::Socket),
                         [](const auto& info) { return info.param == Transport::Ring ? "Ring" : "Socket"; });

}  // namespace
