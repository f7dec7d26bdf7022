// GetIfTable and GetIfEntry against the real kernel, in a network namespace of
// the test's own, where the test alone makes traffic.
#include "platform/linux/if_row_at.h"
#include "platform/winapi.h"
#include "tests/platform/net_tools.h"
#include "tests/platform/netns_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <net/if.h>
#include <thread>
#include <vector>

namespace {

using namespace tidewell::testing;
using tidewell::platform::IfRowAt;

// Runs each test in the namespace the base fixture sets up; the helpers read interfaces through
// the same GetIfTable and GetIfEntry calls the tests check.
class InterfaceTable : public OwnNetworkNamespace {
protected:
    // The whole table, through the size query and the fill the host makes.
    static std::vector<MIB_IFROW> ReadTable() {
        ULONG size = 0;
        // A null table must fail with ERROR_INSUFFICIENT_BUFFER and set size; the DWORD storage
        // keeps the table aligned for its DWORD fields, and the extra element covers a size that
        // is not a multiple of four.
        EXPECT_EQ(GetIfTable(nullptr, &size, FALSE), ERROR_INSUFFICIENT_BUFFER);
        std::vector<DWORD> storage(size / sizeof(DWORD) + 1);
        auto* table = reinterpret_cast<MIB_IFTABLE*>(storage.data());
        if (GetIfTable(table, &size, FALSE) != NO_ERROR) {
            ADD_FAILURE() << "GetIfTable failed";
            return {};
        }
        std::vector<MIB_IFROW> rows;
        // Rows are copied out so they outlive storage, which is freed on return.
        for (DWORD i = 0; i < table->dwNumEntries; ++i) rows.push_back(*IfRowAt(table, i));
        return rows;
    }

    static MIB_IFROW RowNamed(const char* name) {
        for (const MIB_IFROW& row : ReadTable()) {
            // Matched on bDescr, which the listing test shows holds the kernel's interface name.
            if (std::strcmp(reinterpret_cast<const char*>(row.bDescr), name) == 0) return row;
        }
        ADD_FAILURE() << "no row for " << name;
        // A zeroed row lets the test go on after the failure has been recorded.
        return MIB_IFROW{};
    }

    // Refreshes the row until its counters reach what is expected or a second
    // has passed (the peer of a veth may count a moment later).
    static void Settle(MIB_IFROW* row, DWORD in, DWORD out) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        // Refreshes the row in place; the loop stops on a GetIfEntry error, on a match, or at the
        // deadline, and the caller's own checks then report any mismatch.
        while (GetIfEntry(row) == NO_ERROR && (row->dwInOctets != in || row->dwOutOctets != out) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

// Compared position by position with `ip -o link show`, so the unsorted table must keep the
// kernel's order; the last byte of bDescr must be 0 so the name always ends inside the field.
TEST_F(InterfaceTable, ListsTheKernelsInterfacesInItsOrder) {
    AddVethPair();
    std::vector<KernelLink> links;
    ASSERT_TRUE(ListWithIp(&links));
    const std::vector<MIB_IFROW> rows = ReadTable();
    ASSERT_EQ(rows.size(), links.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const char* descr = reinterpret_cast<const char*>(rows[i].bDescr);
        SCOPED_TRACE(links[i].name);
        EXPECT_EQ(rows[i].dwIndex, links[i].index);
        EXPECT_EQ(std::string(descr), links[i].name);
        EXPECT_EQ(rows[i].dwDescrLen, links[i].name.size());
        EXPECT_EQ(rows[i].bDescr[MAXLEN_IFDESCR - 1], 0);
    }
}

TEST_F(InterfaceTable, SortsByIndexOnlyWhenAsked) {
    // Indexes chosen so that the newest interface has the lowest one.
    ASSERT_TRUE(Shell("ip link add tw0 index 300 type veth peer name tw1 index 200"));
    ASSERT_TRUE(Shell("ip link add tw2 index 100 type veth peer name tw3 index 250"));
    ULONG size = 0;
    // With sorting asked for, a fresh namespace's lo (index 1) comes first, then the four veth
    // ends by index, although tw0 and tw1 were made first.
    ASSERT_EQ(GetIfTable(nullptr, &size, TRUE), ERROR_INSUFFICIENT_BUFFER);
    std::vector<DWORD> storage(size / sizeof(DWORD) + 1);
    auto* table = reinterpret_cast<MIB_IFTABLE*>(storage.data());
    ASSERT_EQ(GetIfTable(table, &size, TRUE), NO_ERROR);
    std::vector<DWORD> indexes;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) indexes.push_back(IfRowAt(table, i)->dwIndex);
    EXPECT_EQ(indexes, (std::vector<DWORD>{1, 100, 200, 250, 300}));

    std::vector<KernelLink> links;
    ASSERT_TRUE(ListWithIp(&links));
    // Without sorting, the same interfaces must come in the order ip lists them.
    std::vector<DWORD> kernelOrder;
    for (const MIB_IFROW& row : ReadTable()) kernelOrder.push_back(row.dwIndex);
    std::vector<DWORD> ipOrder;
    for (const KernelLink& link : links) ipOrder.push_back(link.index);
    EXPECT_EQ(kernelOrder, ipOrder);
}

TEST_F(InterfaceTable, NeedsFourBytesPlus860PerRowAndSaysSoWhenGivenLess) {
    AddVethPair();  // three interfaces: lo, tw0, tw1
    // 4 bytes for dwNumEntries and 860 per row: 2584 bytes for three rows.
    const ULONG needed = 4 + 3 * 860;
    constexpr unsigned char kGuard = 0xAB;
    struct Case {
        ULONG given;
        DWORD status;
        ULONG sizeAfter;
    };
    const Case cases[] = {
        {0, ERROR_INSUFFICIENT_BUFFER, needed},
        {864, ERROR_INSUFFICIENT_BUFFER, needed},  // room for one row, as the host first offers
        {needed - 1, ERROR_INSUFFICIENT_BUFFER, needed},
        {needed, NO_ERROR, needed},
        {needed + 860, NO_ERROR, needed + 860},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // A buffer of exactly the size given, followed by guard bytes.
        std::vector<DWORD> storage((c.given + 64) / sizeof(DWORD) + 1);
        auto* bytes = reinterpret_cast<unsigned char*>(storage.data());
        std::memset(bytes, kGuard, storage.size() * sizeof(DWORD));
        ULONG size = c.given;
        EXPECT_EQ(GetIfTable(reinterpret_cast<MIB_IFTABLE*>(bytes), &size, FALSE), c.status);
        // size is rewritten only when too small: a buffer 860 bytes larger succeeds and keeps its
        // size of needed + 860.
        EXPECT_EQ(size, c.sizeAfter);
        // After a failure no byte may be written, even inside the given size; after success only
        // the first needed bytes may change.
        const std::size_t untouchedFrom = c.status == NO_ERROR ? needed : 0;
        for (std::size_t i = untouchedFrom; i < storage.size() * sizeof(DWORD); ++i) {
            ASSERT_EQ(bytes[i], kGuard) << "byte " << i << " written";
        }
        if (c.status == NO_ERROR) {
            EXPECT_EQ(reinterpret_cast<MIB_IFTABLE*>(bytes)->dwNumEntries, 3u);
        }
    }
    ULONG size = needed;
    // A null table fails as too small even when size is large enough, and a null size pointer is
    // an invalid parameter.
    EXPECT_EQ(GetIfTable(nullptr, &size, FALSE), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(GetIfTable(reinterpret_cast<MIB_IFTABLE*>(&size), nullptr, FALSE), ERROR_INVALID_PARAMETER);
}

TEST_F(InterfaceTable, LoopbackCountsEveryDatagramSentAndReceived) {
    MIB_IFROW lo = RowNamed("lo");
    ASSERT_EQ(GetIfEntry(&lo), NO_ERROR);
    const DWORD in = lo.dwInOctets;
    const DWORD out = lo.dwOutOctets;

    const int count = 20;
    const std::uint32_t payload = 1000;
    ASSERT_TRUE(SendLoopbackDatagrams(count, payload));
    // kUdpOverIpv4 is added to each payload; on loopback every datagram is counted once going out
    // and once coming in, so both counters grow by 20 × (1000 + kUdpOverIpv4).
    const DWORD expected = count * (payload + kUdpOverIpv4);
    Settle(&lo, in + expected, out + expected);
    EXPECT_EQ(lo.dwInOctets - in, expected);
    EXPECT_EQ(lo.dwOutOctets - out, expected);

    // A fresh listing shows the same figures as the refreshed row.
    const MIB_IFROW listed = RowNamed("lo");
    EXPECT_EQ(listed.dwInOctets, lo.dwInOctets);
    EXPECT_EQ(listed.dwOutOctets, lo.dwOutOctets);
}

TEST_F(InterfaceTable, VethCountsFramesOnTheRightEndAndDirection) {
    AddVethPair();
    MIB_IFROW tw0 = RowNamed("tw0");
    MIB_IFROW tw1 = RowNamed("tw1");
    // The veth pair must start at zero so the absolute counts below can be checked exactly.
    ASSERT_EQ(tw0.dwInOctets + tw0.dwOutOctets + tw1.dwInOctets + tw1.dwOutOctets, 0u) << "traffic of its own";

    ASSERT_TRUE(SendFrames("tw0", 7, 100));
    ASSERT_TRUE(SendFrames("tw1", 3, 250));
    // A veth hands each frame to its peer: tw0 sends 7 × 100 = 700 and receives tw1's 3 × 250 =
    // 750, and tw1 the mirror image.
    Settle(&tw0, 750, 700);
    Settle(&tw1, 700, 750);
    EXPECT_EQ(tw0.dwOutOctets, 700u);
    EXPECT_EQ(tw0.dwInOctets, 750u);
    EXPECT_EQ(tw1.dwOutOctets, 750u);
    EXPECT_EQ(tw1.dwInOctets, 700u);
}

TEST_F(InterfaceTable, RowOfAGoneInterfaceStandsStillAndRefreshFails) {
    AddVethPair();
    ASSERT_TRUE(SendFrames("tw0", 5, 120));
    MIB_IFROW tw0 = RowNamed("tw0");
    Settle(&tw0, 0, 600);
    ASSERT_EQ(tw0.dwOutOctets, 600u);
    MIB_IFROW lo = RowNamed("lo");

    ASSERT_TRUE(Shell("ip link del tw0"));
    MIB_IFROW never = tw0;
    // An index far above any the test creates, so this row never matched a live interface.
    never.dwIndex = 0x7FFFFFF0;
    for (MIB_IFROW* row : {&tw0, &never}) {
        const MIB_IFROW before = *row;
        EXPECT_NE(GetIfEntry(row), NO_ERROR);
        // A failed refresh must leave every byte of the row as it was.
        EXPECT_EQ(std::memcmp(row, &before, sizeof before), 0) << "row changed";
    }
    EXPECT_EQ(GetIfEntry(&lo), NO_ERROR);  // the others carry on
    EXPECT_EQ(GetIfEntry(nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(InterfaceTable, RowFollowsItsInterfaceMadeAgainUnderTheSameName) {
    AddVethPair();
    ASSERT_TRUE(SendFrames("tw0", 5, 120));
    MIB_IFROW tw0 = RowNamed("tw0");
    Settle(&tw0, 0, 600);
    ASSERT_EQ(tw0.dwOutOctets, 600u);
    // 5 frames × 120 bytes = 600 out on the old tw0.
    const DWORD oldIndex = tw0.dwIndex;

    // Gone and back under its name, as a VPN or modem link is on reconnecting.
    ASSERT_TRUE(Shell("ip link del tw0"));
    AddVethPair();
    const DWORD newIndex = if_nametoindex("tw0");
    ASSERT_NE(newIndex, oldIndex);
    ASSERT_TRUE(SendFrames("tw0", 2, 350));
    MIB_IFROW expected = tw0;
    // The old index is gone, so the refresh must find tw0 by name and take over the new index and
    // its counters: 2 × 350 = 700 out, nothing in.
    Settle(&tw0, 0, 700);
    EXPECT_EQ(tw0.dwIndex, newIndex);
    EXPECT_EQ(tw0.dwInOctets, 0u);
    EXPECT_EQ(tw0.dwOutOctets, 700u);
    expected.dwIndex = newIndex;
    expected.dwOutOctets = 700;
    EXPECT_EQ(std::memcmp(&tw0, &expected, sizeof tw0), 0) << "more than index and counters changed";

    // From now on the row is refreshed by the new index: the interface is
    // still found once it no longer has the row's name.
    ASSERT_TRUE(Shell("ip link set tw0 down && ip link set tw0 name tw5 && ip link set tw5 up"));
    ASSERT_TRUE(WaitUntilRunning("tw5"));
    ASSERT_TRUE(SendFrames("tw5", 1, 100));
    // Found by the index taken over before, now under the name tw5: 700 + 100 = 800 out.
    Settle(&tw0, 0, 800);
    EXPECT_EQ(tw0.dwOutOctets, 800u);
    EXPECT_EQ(tw0.dwIndex, newIndex);
}

TEST_F(InterfaceTable, RefreshTouchesOnlyTheCounters) {
    // Sends one datagram so lo's counters cannot be zero.
    ASSERT_TRUE(SendLoopbackDatagrams(1, 10));
    MIB_IFROW lo = RowNamed("lo");
    std::memset(lo.szName, 0x11, sizeof lo.szName);
    // 14 bytes: the 13 characters of "caller's text" and its NUL.
    std::memcpy(lo.bDescr, "caller's text", 14);
    lo.dwDescrLen = 99;
    lo.dwInOctets = lo.dwOutOctets = 0;
    MIB_IFROW expected = lo;

    ASSERT_EQ(GetIfEntry(&lo), NO_ERROR);
    EXPECT_NE(lo.dwInOctets, 0u);
    EXPECT_NE(lo.dwOutOctets, 0u);
    expected.dwInOctets = lo.dwInOctets;
    expected.dwOutOctets = lo.dwOutOctets;
    // Name, description and length set by the caller must come back unchanged; only the two octet
    // counters may differ.
    EXPECT_EQ(std::memcmp(&lo, &expected, sizeof lo), 0);
}

}  // namespace
