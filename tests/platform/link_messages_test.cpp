// Reading the kernel's rtnetlink replies, from messages laid out byte by byte
// the way the kernel sends them.
#include "platform/linux/link_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <linux/rtnetlink.h>
#include <vector>

namespace {

using tidewell::platform::LinkCounters;
using tidewell::platform::LinkRecord;
using tidewell::platform::ReadLinkRecord;
using tidewell::platform::ReadLinkStatsReply;
using tidewell::platform::ReplyStatus;
using tidewell::platform::RowOctets;

// Builds one netlink message: header, fixed body, then attributes.
class Message {
public:
    // The header's space is reserved before the body goes in; the body is padded to NLMSG_ALIGN so
    // the first attribute starts aligned, and nlmsg_len is left for Finish.
    Message(std::uint16_t type, const void* body, std::size_t bodySize) {
        bytes_.resize(NLMSG_HDRLEN);
        Append(body, bodySize);
        Pad();
        Header()->nlmsg_type = type;
    }

    Message& Attribute(std::uint16_t type, const void* payload, std::size_t size) {
        // nla_len counts the header and the unpadded payload; the padding after it is outside the
        // length, so a zero-size payload gives nla_len NLA_HDRLEN and no payload bytes.
        nlattr attribute{static_cast<std::uint16_t>(NLA_HDRLEN + size), type};
        Append(&attribute, sizeof attribute);
        Append(payload, size);
        Pad();
        return *this;
    }

    // Declares the last attribute longer than it is, as a damaged message would.
    Message& StretchLastAttribute(std::size_t offset, std::uint16_t by) {
        nlattr attribute;
        std::memcpy(&attribute, bytes_.data() + offset, sizeof attribute);
        attribute.nla_len = static_cast<std::uint16_t>(attribute.nla_len + by);
        std::memcpy(bytes_.data() + offset, &attribute, sizeof attribute);
        return *this;
    }

    std::size_t size() const { return bytes_.size(); }

    // Must come after the last attribute; the returned pointer is valid only until the message
    // grows again.
    const nlmsghdr* Finish() {
        Header()->nlmsg_len = static_cast<std::uint32_t>(bytes_.size());
        return Header();
    }

private:
    // Looked up on each call, because insert and resize may move the bytes.
    nlmsghdr* Header() { return reinterpret_cast<nlmsghdr*>(bytes_.data()); }
    void Append(const void* data, std::size_t size) {
        const auto* from = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), from, from + size);
    }
    void Pad() { bytes_.resize(NLMSG_ALIGN(bytes_.size())); }

    std::vector<unsigned char> bytes_;
};

Message StatsReply() {
    if_stats_msg body{};
    body.ifindex = 7;
    // Marks the reply as carrying the 64-bit link counters.
    body.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    return Message(RTM_NEWSTATS, &body, sizeof body);
}

Message LinkMessage(int index) {
    ifinfomsg body{};
    body.ifi_index = index;
    return Message(RTM_NEWLINK, &body, sizeof body);
}

rtnl_link_stats64 Stats64(std::uint64_t rx, std::uint64_t tx) {
    rtnl_link_stats64 stats{};
    // Packet counts sit next to the byte counts in the struct, so a reader taking the wrong field
    // gets 111 or 222 instead.
    stats.rx_packets = 111;  // neighbours of the byte counters, never to be taken for them
    stats.tx_packets = 222;
    stats.rx_bytes = rx;
    stats.tx_bytes = tx;
    return stats;
}

TEST(LinkStatsReply, CarriesTheFull64BitCountersAndRowsKeepTheirLow32Bits) {
    struct Case {
        std::uint64_t kernel;
        DWORD row;
    };
    const Case cases[] = {
        {0, 0},
        {0xFFFFFFFFull, 0xFFFFFFFFu},
        {0x100000000ull, 0},
        {0x100000005ull, 5},
        {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernel);
        const std::uint32_t padding = 0;
        // The XOR flips bits 32 and 0, so tx differs from rx in both halves and a swap would show:
        // 0 gives tx 0x100000001.
        const rtnl_link_stats64 stats = Stats64(c.kernel, c.kernel ^ 0x0000000100000001ull);
        // The kernel puts a padding attribute before a 64-bit payload when needed.
        Message message = StatsReply();
        // A zero-length IFLA_STATS_UNSPEC attribute takes up just its 4-byte header; the reader
        // must step over it to reach the counters.
        message.Attribute(IFLA_STATS_UNSPEC, &padding, 0).Attribute(IFLA_STATS_LINK_64, &stats, sizeof stats);
        const nlmsghdr* header = message.Finish();

        LinkCounters counters;
        int error = 0;
        ASSERT_EQ(ReadLinkStatsReply(header, message.size(), &counters, &error), ReplyStatus::Counters);
        EXPECT_EQ(counters.rxBytes, c.kernel);
        EXPECT_EQ(counters.txBytes, c.kernel ^ 0x0000000100000001ull);
        EXPECT_EQ(RowOctets(counters.rxBytes), c.row);
    }
}

TEST(LinkStatsReply, ReportsTheKernelsError) {
    nlmsgerr failure{};
    failure.error = -ENODEV;
    Message message(NLMSG_ERROR, &failure, sizeof failure);
    const nlmsghdr* header = message.Finish();
    // Preset counters must survive an error reply; the kernel's negative -ENODEV comes back
    // positive.
    LinkCounters counters{5, 6};
    int error = 0;
    EXPECT_EQ(ReadLinkStatsReply(header, message.size(), &counters, &error), ReplyStatus::Error);
    EXPECT_EQ(error, ENODEV);
    EXPECT_EQ(counters.rxBytes, 5u);
}

TEST(LinkStatsReply, RejectsRepliesItCannotTrust) {
    const rtnl_link_stats64 stats = Stats64(1, 2);
    const rtnl_link_stats narrow{};

    Message noLinkCounters = StatsReply();
    // Only the extended-stats attribute, with no IFLA_STATS_LINK_64 at all.
    noLinkCounters.Attribute(IFLA_STATS_LINK_XSTATS, &narrow, sizeof narrow);

    Message overrun = StatsReply();
    const std::size_t last = overrun.size();
    // The attribute's declared length runs 8 bytes past the end of the message.
    overrun.Attribute(IFLA_STATS_LINK_64, &stats, sizeof stats).StretchLastAttribute(last, 8);

    Message cutShort = StatsReply();
    // 16 bytes cover only rx_packets and tx_packets.
    cutShort.Attribute(IFLA_STATS_LINK_64, &stats, 16);  // ends before tx_bytes

    for (Message* message : {&noLinkCounters, &overrun, &cutShort}) {
        const nlmsghdr* header = message->Finish();
        LinkCounters counters;
        int error = 0;
        EXPECT_EQ(ReadLinkStatsReply(header, message->size(), &counters, &error), ReplyStatus::Malformed);
    }
    // A buffer that holds less than the message claims.
    Message whole = StatsReply();
    whole.Attribute(IFLA_STATS_LINK_64, &stats, sizeof stats);
    const nlmsghdr* header = whole.Finish();
    LinkCounters counters;
    int error = 0;
    // nlmsg_len still claims the whole message, but the reader is told 8 bytes fewer.
    EXPECT_EQ(ReadLinkStatsReply(header, whole.size() - 8, &counters, &error), ReplyStatus::Malformed);
}

TEST(LinkRecord, TakesNameIndexAndThe64BitCountersOverThe32BitOnes) {
    const rtnl_link_stats64 wide = Stats64(0x1234567890ull, 0x2345678901ull);
    rtnl_link_stats narrow{};
    narrow.rx_bytes = 1;
    narrow.tx_bytes = 2;
    Message message = LinkMessage(42);
    // The 32-bit stats come before the 64-bit ones, so the 64-bit values must win whatever the
    // order.
    message.Attribute(IFLA_STATS, &narrow, sizeof narrow)
        .Attribute(IFLA_IFNAME, "tw0", 4)
        .Attribute(IFLA_STATS64, &wide, sizeof wide);
    const nlmsghdr* header = message.Finish();

    LinkRecord record;
    ASSERT_TRUE(ReadLinkRecord(header, message.size(), &record));
    EXPECT_EQ(record.index, 42u);
    EXPECT_STREQ(record.name, "tw0");
    EXPECT_EQ(record.counters.rxBytes, 0x1234567890ull);
    EXPECT_EQ(record.counters.txBytes, 0x2345678901ull);
}

TEST(LinkRecord, FallsBackToThe32BitCountersWhenThatIsAllThereIs) {
    rtnl_link_stats narrow{};
    narrow.rx_packets = 9;
    narrow.rx_bytes = 1000;
    narrow.tx_bytes = 2000;
    Message message = LinkMessage(3);
    message.Attribute(IFLA_IFNAME, "eth0", 5).Attribute(IFLA_STATS, &narrow, sizeof narrow);
    const nlmsghdr* header = message.Finish();

    LinkRecord record;
    ASSERT_TRUE(ReadLinkRecord(header, message.size(), &record));
    EXPECT_EQ(record.counters.rxBytes, 1000u);
    EXPECT_EQ(record.counters.txBytes, 2000u);
}

TEST(LinkRecord, KeepsAnOverlongOrUnterminatedNameInsideItsField) {
    // 26 letters with no terminator in the attribute.
    const char name[] = "abcdefghijklmnopqrstuvwxyz";  // sent without its NUL
    Message message = LinkMessage(5);
    message.Attribute(IFLA_IFNAME, name, sizeof name - 1);
    const nlmsghdr* header = message.Finish();

    LinkRecord record;
    ASSERT_TRUE(ReadLinkRecord(header, message.size(), &record));
    // The name is cut to fit: sizeof record.name − 1 characters, then a NUL.
    EXPECT_EQ(std::string(record.name), std::string(name, sizeof record.name - 1));
}

TEST(LinkRecord, RejectsOtherMessagesAndNamelessLinks) {
    Message nameless = LinkMessage(5);
    const rtnl_link_stats64 wide = Stats64(1, 2);
    nameless.Attribute(IFLA_STATS64, &wide, sizeof wide);
    Message stats = StatsReply();
    // A link without IFLA_IFNAME and a stats reply, which is not a link message, are both refused.
    for (Message* message : {&nameless, &stats}) {
        const nlmsghdr* header = message->Finish();
        LinkRecord record;
        EXPECT_FALSE(ReadLinkRecord(header, message->size(), &record));
    }
}

}  // namespace
