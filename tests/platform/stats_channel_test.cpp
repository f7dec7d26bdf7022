// The channel behind GetIfEntry against the real kernel, in a network
// namespace of the test's own: exact counts, interfaces that go, a late reply
// to an earlier request, and a socket that fails.
#include "platform/linux/link_stats_channel.h"
#include "platform/linux/route_socket.h"
#include "tests/platform/net_tools.h"
#include "tests/platform/netns_fixture.h"

#include <deque>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace tidewell::testing;
using tidewell::platform::CountersResult;
using tidewell::platform::LinkCounters;
using tidewell::platform::LinkRecord;
using tidewell::platform::LinkStatsChannel;
using tidewell::platform::LinkStatsRequest;
using tidewell::platform::OpenRouteSocket;
using tidewell::platform::PrepareLinkStatsRequest;
using tidewell::platform::SendAll;

// What the channel is given each time it opens its socket: the test's own
// sockets (or -1, an open that fails) first, in order, then real ones.
std::deque<int> g_nextSockets;
int g_opens = 0;

int OpenTheTestsSocketsFirst() {
    ++g_opens;
    if (g_nextSockets.empty()) return OpenRouteSocket();
    const int fd = g_nextSockets.front();
    g_nextSockets.pop_front();
    return fd;
}

class StatsChannel : public OwnNetworkNamespace {
protected:
    void SetUp() override {
        OwnNetworkNamespace::SetUp();
        if (HasFatalFailure()) return;
        loopback_ = if_nametoindex("lo");
        ASSERT_NE(loopback_, 0u);
        g_nextSockets.clear();
        g_opens = 0;
    }
    void TearDown() override {
        for (int fd : g_nextSockets) {
            if (fd >= 0) close(fd);
        }
        g_nextSockets.clear();
        OwnNetworkNamespace::TearDown();
    }

    // The channel has read `before`; `count` datagrams of `payload` bytes are
    // sent over loopback, and the next read must show exactly them.
    void ExpectExactlyTheDatagrams(LinkStatsChannel* channel, const LinkCounters& before, int count,
                                   std::uint32_t payload) {
        ASSERT_TRUE(SendLoopbackDatagrams(count, payload));
        LinkCounters after;
        ASSERT_EQ(channel->Read(loopback_, &after), CountersResult::Ok);
        EXPECT_EQ(after.rxBytes - before.rxBytes, count * (payload + kUdpOverIpv4));
        EXPECT_EQ(after.txBytes - before.txBytes, count * (payload + kUdpOverIpv4));
    }

    std::uint32_t loopback_ = 0;
};

constexpr std::uint32_t kNoSuchIndex = 0x7FFFFFF0u;

TEST_F(StatsChannel, CountsLoopbackTrafficToTheByte) {
    LinkStatsChannel channel;
    LinkCounters before;
    ASSERT_EQ(channel.Read(loopback_, &before), CountersResult::Ok);
    ExpectExactlyTheDatagrams(&channel, before, 12, 700);
}

TEST_F(StatsChannel, AnInterfaceThatIsGoneIsReportedAsGone) {
    AddVethPair();
    const std::uint32_t tw0 = if_nametoindex("tw0");
    LinkStatsChannel channel;
    LinkCounters counters;
    ASSERT_EQ(channel.Read(tw0, &counters), CountersResult::Ok);
    ASSERT_TRUE(Shell("ip link del tw0"));

    for (std::uint32_t index : {tw0, kNoSuchIndex}) {
        LinkCounters untouched{111, 222};
        EXPECT_EQ(channel.Read(index, &untouched), CountersResult::Gone);
        EXPECT_EQ(untouched.rxBytes, 111u);
        EXPECT_EQ(untouched.txBytes, 222u);
    }
}

TEST_F(StatsChannel, FindsAnInterfaceByItsNameAlone) {
    AddVethPair();
    LinkStatsChannel channel;
    LinkRecord lo;
    ASSERT_EQ(channel.ReadNamed("lo", &lo), CountersResult::Ok);
    EXPECT_EQ(lo.index, loopback_);
    EXPECT_STREQ(lo.name, "lo");
    ExpectExactlyTheDatagrams(&channel, lo.counters, 4, 500);

    ASSERT_TRUE(SendFrames("tw0", 3, 200));
    LinkRecord tw0;
    ASSERT_EQ(channel.ReadNamed("tw0", &tw0), CountersResult::Ok);
    EXPECT_EQ(tw0.index, if_nametoindex("tw0"));
    EXPECT_EQ(tw0.counters.txBytes, 600u);

    ASSERT_TRUE(Shell("ip link del tw0"));
    // Gone, never there, and names no interface can have.
    for (const char* name : {"tw0", "tw9", "", "sixteen-letters!"}) {
        SCOPED_TRACE(name);
        LinkRecord untouched;
        untouched.index = 77;
        EXPECT_EQ(channel.ReadNamed(name, &untouched), CountersResult::Gone);
        EXPECT_EQ(untouched.index, 77u);
    }
    LinkCounters after;
    EXPECT_EQ(channel.Read(loopback_, &after), CountersResult::Ok) << "out of step after the lookups";
}

TEST_F(StatsChannel, StaysInStepOverManyReads) {
    // Many reads, answers and errors mixed, each checked against what it must
    // be to the byte: a reply read for the wrong request shows here.
    LinkStatsChannel channel;
    LinkCounters first;
    ASSERT_EQ(channel.Read(loopback_, &first), CountersResult::Ok);
    const std::uint32_t payload = 10;
    std::uint64_t sent = 0;
    for (int i = 0; i < 2000; ++i) {
        if (i % 3 == 2) {
            LinkCounters none;
            ASSERT_EQ(channel.Read(kNoSuchIndex, &none), CountersResult::Gone) << "read " << i;
            continue;
        }
        if (i % 100 == 0) {
            ASSERT_TRUE(SendLoopbackDatagrams(1, payload));
            ++sent;
        }
        LinkCounters now;
        ASSERT_EQ(channel.Read(loopback_, &now), CountersResult::Ok) << "read " << i;
        ASSERT_EQ(now.rxBytes - first.rxBytes, sent * (payload + kUdpOverIpv4)) << "read " << i;
        ASSERT_EQ(now.txBytes - first.txBytes, sent * (payload + kUdpOverIpv4)) << "read " << i;
    }
}

TEST_F(StatsChannel, SkipsALateReplyToAnEarlierRequest) {
    // The answer to a request that was never read waits on the socket ahead of
    // the next one; whichever it is (old counters, or an error), the read
    // must pass over it to its own.
    for (std::uint32_t staleIndex : {loopback_, kNoSuchIndex}) {
        SCOPED_TRACE(staleIndex);
        g_opens = 0;
        const int fd = OpenRouteSocket();
        ASSERT_GE(fd, 0);
        g_nextSockets = {fd};
        LinkStatsChannel channel(OpenTheTestsSocketsFirst);
        LinkCounters before;
        ASSERT_EQ(channel.Read(loopback_, &before), CountersResult::Ok);  // request 1

        LinkStatsRequest late;
        PrepareLinkStatsRequest(&late, staleIndex, 1);
        ASSERT_TRUE(SendAll(fd, &late, late.header.nlmsg_len));
        ExpectExactlyTheDatagrams(&channel, before, 3, 400);
        EXPECT_EQ(g_opens, 1) << "the socket with the late reply was given up";
    }
}

int UnconnectedUdpSocket() {
    return socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

TEST_F(StatsChannel, ASocketThatFailsIsOpenedAgainOnTheNextRead) {
    struct Case {
        const char* what;
        int (*badSocket)();
        int badOpens;
    };
    const Case cases[] = {
        {"no socket at start nor at the first read", [] { return -1; }, 2},
        {"a socket that cannot send", UnconnectedUdpSocket, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_opens = 0;
        g_nextSockets.clear();
        for (int i = 0; i < c.badOpens; ++i) g_nextSockets.push_back(c.badSocket());
        LinkStatsChannel channel(OpenTheTestsSocketsFirst);
        LinkCounters before{111, 222};
        EXPECT_EQ(channel.Read(loopback_, &before), CountersResult::Failed);
        EXPECT_EQ(before.rxBytes, 111u);
        ASSERT_EQ(channel.Read(loopback_, &before), CountersResult::Ok);
        EXPECT_EQ(g_opens, c.badOpens + 1);
        ExpectExactlyTheDatagrams(&channel, before, 2, 300);
    }
}

}  // namespace
