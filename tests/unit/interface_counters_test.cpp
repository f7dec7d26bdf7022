// Loading the IP Helper library, listing the interfaces and reading one
// interface's counters, over the platform double.

#include "host/interface_counters.h"
#include "tests/fake_platform/fake_platform.h"
#include "tests/support/heap_probe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;
using fakeplat::Interface;

// Builds a row with the given index, description and counters; every other field keeps Interface's
// defaults.
Interface iface(DWORD index, std::string descr, DWORD in = 0, DWORD out = 0) {
    Interface i;
    i.index = index;
    i.descr = std::move(descr);
    i.inOctets = in;
    i.outOctets = out;
    return i;
}

// Indices run 10, 13, 16 and so on, never equal to the position, so reading a row by position
// instead of by index would show. Counters are multiples of 1000 and 2000.
std::vector<Interface> numberedInterfaces(int n) {
    std::vector<Interface> rows;
    for (int i = 0; i < n; ++i) {
        rows.push_back(iface(static_cast<DWORD>(10 + 3 * i), "Adapter " + std::to_string(i), 1000u * i, 2000u * i));
    }
    return rows;
}

// The journal entry of a GetIfTable call made with the order flag FALSE.
std::string tableCall(unsigned long size) { return "GetIfTable(size=" + std::to_string(size) + ",order=0)"; }
// The 4-byte count plus 860 bytes per row: one row gives 864, three give 2584.
constexpr unsigned long tableSize(unsigned long rows) { return 4 + rows * 860; }

// What one GetIfTable call was given, and how many mallocs came before it.
struct TableCall {
    // The pointers are kept so the tests can tell whether both calls got the same buffer and the
    // same size variable; mallocsBefore counts the watched requests made up to that call.
    MIB_IFTABLE* table;
    PULONG size;
    std::size_t mallocsBefore;
};

class InterfaceCountersTest : public ::testing::Test {
protected:
    void SetUp() override { fakeplat::reset(); }

    void TearDown() override {
        // Watching stops before the test's own frees so they stay out of the records; TearDown
        // also runs after a failed assertion.
        heapprobe::stop();
        freeDescriptions();
    }

    // A loaded library and an empty journal, ready for ListInterfaces.
    void load() {
        // 1 means the library and all its entry points were found. The journal is then cleared so
        // a test sees only the listing's calls.
        ASSERT_EQ(LoadIpHelper(), 1);
        fakeplat::state().journal.clear();
    }

    // The listing returns its result and writes the description array and its length through the
    // two pointers.
    std::int32_t list() { return ListInterfaces(&descriptions, &count); }

    // Lists the given interfaces and expects all of them.
    void listAll(const std::vector<Interface>& rows) {
        fakeplat::state().interfaces = rows;
        // A full listing returns the number of rows.
        ASSERT_EQ(list(), static_cast<std::int32_t>(rows.size()));
        ASSERT_EQ(count, static_cast<std::int32_t>(rows.size()));
        fakeplat::state().journal.clear();
    }

    // The next GetIfTable call is recorded in calls and answered with status,
    // or as the system would answer it when status is empty.
    void answerNext(std::optional<DWORD> status) {
        // The lambda captures this so each call it answers is appended to calls.
        fakeplat::state().ifTableAnswers.push_back([this, status](MIB_IFTABLE* table, PULONG size, BOOL) {
            calls.push_back({table, size, heapprobe::requests().size()});
            // With no status it answers as the double would unscripted, from the current
            // interfaces.
            return status ? *status : fakeplat::fillTable(fakeplat::state().interfaces, table, size);
        });
    }

    void freeDescriptions() {
        // Nothing was written, so nothing is freed. Otherwise each description and then the array
        // go back through std::free.
        if (descriptions == sentinel) return;
        for (std::int32_t i = 0; i < count; ++i) std::free(descriptions[i]);
        std::free(descriptions);
        descriptions = sentinel;
    }

    // The sentinel points at storage of the fixture's own, so no listing can hand back the same
    // address.
    char* sentinelStorage[1] = {nullptr};
    char** const sentinel = sentinelStorage;  // stands for "not written"
    char** descriptions = sentinel;
    // -1 shows whether the listing wrote the count at all.
    std::int32_t count = -1;
    std::vector<TableCall> calls;
};

// ---- LoadIpHelper ----------------------------------------------------------

struct LoadCase {
    const char* name;
    bool loadable, hasGetAdaptersInfo, hasGetIfTable, hasGetIfEntry;
    int result;
};
// Lets the test output name a case by its name instead of its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// With the library loaded all three entry points are looked up, in this order, whether or not an
// earlier one is missing.
const Journal kAllLookups = {
    "LoadLibraryA(iphlpapi.dll)",
    "GetProcAddress(iphlpapi.dll,GetAdaptersInfo)",
    "GetProcAddress(iphlpapi.dll,GetIfTable)",
    "GetProcAddress(iphlpapi.dll,GetIfEntry)",
};

class LoadIpHelperTest : public InterfaceCountersTest, public ::testing::WithParamInterface<LoadCase> {};

// No case journals a FreeLibrary, even one where LoadIpHelper returns 0 after the library loaded.
TEST_P(LoadIpHelperTest, LooksUpAllThreeEntryPointsAndNeverReleasesTheLibrary) {
    const LoadCase& c = GetParam();
    fakeplat::State& s = fakeplat::state();
    s.ipHelperLoadable = c.loadable;
    s.hasGetAdaptersInfo = c.hasGetAdaptersInfo;
    s.hasGetIfTable = c.hasGetIfTable;
    s.hasGetIfEntry = c.hasGetIfEntry;

    // Only the complete case returns 1; any missing library or entry point gives 0.
    EXPECT_EQ(LoadIpHelper(), c.result);
    // No lookup without the library; with it, all three lookups (none released).
    EXPECT_EQ(s.journal, c.loadable ? kAllLookups : Journal{"LoadLibraryA(iphlpapi.dll)"});
}

INSTANTIATE_TEST_SUITE_P(Libraries, LoadIpHelperTest,
                         ::testing::Values(LoadCase{"complete", true, true, true, true, 1},
                                           LoadCase{"notLoadable", false, true, true, true, 0},
                                           LoadCase{"withoutGetAdaptersInfo", true, false, true, true, 0},
                                           LoadCase{"withoutGetIfTable", true, true, false, true, 0},
                                           LoadCase{"withoutGetIfEntry", true, true, true, false, 0},
                                           LoadCase{"withNoEntryPoint", true, false, false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- ListInterfaces: table sizes -------------------------------------------

class TableSizeTest : public InterfaceCountersTest, public ::testing::WithParamInterface<int> {};

// The first call always offers 864 bytes. A table of at most one row fits and is read again at
// 864; a longer one is read again at its reported size, for 5 rows 4 + 5 * 860 = 4304 bytes.
TEST_P(TableSizeTest, ReadsTheTableTwiceFirstWithRoomForOneRow) {
    const int rows = GetParam();
    load();
    fakeplat::state().interfaces = numberedInterfaces(rows);
    answerNext(std::nullopt);
    answerNext(std::nullopt);
    // Watching starts after the answers are queued, so only the listing's own mallocs are counted.
    heapprobe::Scope heap;
    const std::size_t sameBufferMallocs = 1;  // only the 864-byte buffer

    EXPECT_EQ(list(), rows);
    EXPECT_EQ(count, rows);

    const unsigned long second = rows <= 1 ? 864 : tableSize(rows);
    EXPECT_EQ(fakeplat::state().journal, (Journal{tableCall(864), tableCall(second)}));
    ASSERT_EQ(calls.size(), 2u);
    // The same PULONG, so the size written back by the first call is the one the second call gets.
    EXPECT_EQ(calls[0].size, calls[1].size) << "both calls share one size variable";
    if (rows <= 1) {
        EXPECT_EQ(calls[0].table, calls[1].table) << "a table that fits is read again into the same buffer";
        EXPECT_EQ(calls[1].mallocsBefore, sameBufferMallocs) << "no new buffer between the calls";
        EXPECT_EQ(heapprobe::blockSize(calls[1].table), 864u);
    } else {
        // The grown buffer is exactly the size the first call reported, for 40 rows 34404 bytes.
        EXPECT_EQ(heapprobe::blockSize(calls[1].table), tableSize(rows)) << "exactly the size reported";
    }

    if (rows == 0) {
        // Zero rows returns 0 and writes neither the array nor, beyond that count, anything else.
        EXPECT_EQ(descriptions, sentinel) << "an empty table leaves the caller's variable alone";
        return;
    }
    ASSERT_NE(descriptions, sentinel);
    // The array holds exactly one pointer per row.
    EXPECT_EQ(heapprobe::blockSize(descriptions), rows * sizeof(char*));
    for (int i = 0; i < rows; ++i) EXPECT_STREQ(descriptions[i], ("Adapter " + std::to_string(i)).c_str());
}

// 0 and 1 rows fit the first buffer; 2, 5 and 40 make it grow.
INSTANTIATE_TEST_SUITE_P(Rows, TableSizeTest, ::testing::Values(0, 1, 2, 5, 40),
                         [](const auto& info) { return std::to_string(info.param) + "rows"; });

// ---- ListInterfaces: the statuses of the two calls -------------------------

struct StatusCase {
    const char* name;
    int rows;
    std::optional<DWORD> first, second;  // empty: answered as the system would
    std::int32_t result;
    Journal journal;
    bool sameBuffer;  // the second call reads into the first call's buffer
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class TableStatusTest : public InterfaceCountersTest, public ::testing::WithParamInterface<StatusCase> {};

// Whatever the first call answers, the listing returns the second call's status when that fails,
// and the number of rows when it succeeds.
TEST_P(TableStatusTest, TheSecondCallAloneDecides) {
    const StatusCase& c = GetParam();
    load();
    fakeplat::state().interfaces = numberedInterfaces(c.rows);
    answerNext(c.first);
    answerNext(c.second);
    heapprobe::Scope heap;

    EXPECT_EQ(list(), c.result);
    // The count is the number of rows only when the listing returned that number, and 0 otherwise.
    const std::int32_t listed = c.result == c.rows ? c.rows : 0;
    EXPECT_EQ(count, listed);
    EXPECT_EQ(fakeplat::state().journal, c.journal);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].size, calls[1].size);
    // The 864-byte buffer is the only malloc before the first call.
    EXPECT_EQ(calls[0].mallocsBefore, 1u);
    // Reading again into the first buffer takes no new one (a new one may
    // well have the old one's address, so the count is what tells).
    EXPECT_EQ(calls[1].mallocsBefore, c.sameBuffer ? 1u : 2u);
    if (c.sameBuffer) {
        EXPECT_EQ(calls[0].table, calls[1].table);
    }
    if (listed == 0) {
        EXPECT_EQ(descriptions, sentinel);
    } else {
        ASSERT_NE(descriptions, sentinel);
    }
}

// The second call offers 864 again unless the first reported a larger size; three rows grow it to
// 2584.
const Journal kOneBuffer = {tableCall(864), tableCall(864)};
const Journal kGrownBuffer = {tableCall(864), tableCall(tableSize(3))};

// A first call that fails for any reason but too small a buffer reports no size, so the second
// reads again into the 864 bytes, and with three rows it then finds them too small.
INSTANTIATE_TEST_SUITE_P(
    Statuses, TableStatusTest,
    ::testing::Values(
        StatusCase{"firstFailsSecondSucceeds", 1, ERROR_CAN_NOT_COMPLETE, std::nullopt, 1, kOneBuffer, true},
        StatusCase{"firstFailsSecondFindsBufferTooSmall", 3, ERROR_INVALID_PARAMETER, std::nullopt,
                   ERROR_INSUFFICIENT_BUFFER, kOneBuffer, true},
        StatusCase{"bothFail", 1, ERROR_CAN_NOT_COMPLETE, ERROR_INVALID_PARAMETER, ERROR_INVALID_PARAMETER,
                   kOneBuffer, true},
        StatusCase{"firstSucceedsSecondFails", 1, std::nullopt, ERROR_CAN_NOT_COMPLETE, ERROR_CAN_NOT_COMPLETE,
                   kOneBuffer, true},
        StatusCase{"firstTooSmallSecondFails", 3, std::nullopt, ERROR_CAN_NOT_COMPLETE, ERROR_CAN_NOT_COMPLETE,
                   kGrownBuffer, false},
        StatusCase{"firstTooSmallSecondSucceeds", 3, std::nullopt, std::nullopt, 3, kGrownBuffer, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The first answer reports room for 3 rows, 2584 bytes, while the second fills from 4 rows, which
// need 3444, so it finds the buffer too small.
TEST_F(InterfaceCountersTest, ATableThatGrowsBetweenTheTwoCallsListsNothing) {
    load();
    const std::vector<Interface> before = numberedInterfaces(3);
    fakeplat::state().interfaces = numberedInterfaces(4);
    // Capturing by reference holds because before lives until the listing returns.
    fakeplat::state().ifTableAnswers.push_back(
        [&before](MIB_IFTABLE* table, PULONG size, BOOL) { return fakeplat::fillTable(before, table, size); });

    EXPECT_EQ(list(), static_cast<std::int32_t>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(descriptions, sentinel);
    EXPECT_EQ(fakeplat::state().journal, kGrownBuffer);
}

// ---- ListInterfaces: the descriptions ---------------------------------------

std::string everyNonNulByte() {
    std::string bytes;
    for (int b = 1; b <= 255; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;  // 255 bytes: the longest description, its NUL the field's last byte
}

// Each description is copied byte for byte into a malloc block of its own length plus the NUL, in
// the order of the table.
TEST_F(InterfaceCountersTest, DescriptionsAreByteCopiesInTableOrderEachInABlockOfItsOwnLength) {
    struct Row {
        std::string descr;     // as the system holds it
        std::string expected;  // as listed
    };
    const std::vector<Row> rows = {
        {"Realtek PCIe GbE Family Controller", "Realtek PCIe GbE Family Controller"},
        {"", ""},
        {"  padded\twith blanks  ", "  padded\twith blanks  "},
        {"\xd3\xd0\xcf\xdf\xcd\xf8\xbf\xa8 #2", "\xd3\xd0\xcf\xdf\xcd\xf8\xbf\xa8 #2"},  // code-page bytes
        {std::string("cut\0after the NUL", 17), "cut"},
        {everyNonNulByte(), everyNonNulByte()},
    };
    std::vector<Interface> interfaces;
    // The indices fall from 100, so table order differs from index order.
    for (std::size_t i = 0; i < rows.size(); ++i) interfaces.push_back(iface(static_cast<DWORD>(100 - i), rows[i].descr));
    load();
    fakeplat::state().interfaces = interfaces;
    heapprobe::Scope heap;

    ASSERT_EQ(list(), static_cast<std::int32_t>(rows.size()));
    ASSERT_EQ(count, static_cast<std::int32_t>(rows.size()));
    EXPECT_EQ(heapprobe::blockSize(descriptions), rows.size() * sizeof(char*));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& expected = rows[i].expected;
        SCOPED_TRACE("row " + std::to_string(i));
        // For "cut" the block is 4 bytes.
        ASSERT_EQ(heapprobe::blockSize(descriptions[i]), expected.size() + 1) << "length plus the NUL";
        EXPECT_EQ(std::memcmp(descriptions[i], expected.c_str(), expected.size() + 1), 0);
    }
}

// The answer fills all 256 bytes of the description with 'A' and no NUL, and the bytes after it
// with 'B', so a read past the field would show as 'B's in the copy.
TEST_F(InterfaceCountersTest, ADescriptionWithoutNulIsReadNoFurtherThanItsField) {
    load();
    const fakeplat::IfTableAnswer unterminated = [](MIB_IFTABLE* table, PULONG, BOOL) {
        table->dwNumEntries = 1;
        std::memset(table->table[0].bDescr, 'A', sizeof table->table[0].bDescr);
        std::memset(table->table[0].reserved, 'B', sizeof table->table[0].reserved);
        return NO_ERROR;
    };
    // The same answer serves both calls, so the second read also finds the unterminated field.
    fakeplat::state().ifTableAnswers = {unterminated, unterminated};
    heapprobe::Scope heap;

    ASSERT_EQ(list(), 1);
    // 256 bytes of the field plus the NUL the listing adds.
    EXPECT_EQ(heapprobe::blockSize(descriptions[0]), 257u);
    EXPECT_EQ(std::string(descriptions[0]), std::string(256, 'A'));
}

// ---- ListInterfaces: listing again and failed allocations ------------------

TEST_F(InterfaceCountersTest, ListingAgainReplacesTheTableAndReleasesTheEarlierOne) {
    load();
    heapprobe::Scope heap;
    listAll(numberedInterfaces(3));
    // The caller's parts are freed here, so what stays live is what the module keeps: the table
    // and the row pointers.
    freeDescriptions();
    const std::vector<long> firstListing = heapprobe::live();  // the table and the row pointers
    EXPECT_EQ(firstListing.size(), 2u);

    listAll({iface(77, "only", 5, 6)});
    // Ids, not addresses, are compared because a new block can reuse an old one's address.
    for (long id : heapprobe::live()) {
        for (long old : firstListing) EXPECT_NE(id, old) << "a block of the first listing is still held";
    }
    std::uint32_t in = 0, out = 0;
    // Position 0 now refers to the one row of the second listing, index 77.
    ReadInterfaceCounters(0, &in, &out);
    EXPECT_EQ(in, 5u);
    EXPECT_EQ(out, 6u);
    // Only the refresh is journaled, since listAll cleared the journal.
    EXPECT_EQ(fakeplat::state().journal, Journal{"GetIfEntry(index=77)"});
}

// With three rows the listing allocates, in order: the 864-byte table, the
// table of the reported size, the row pointers, the description array and the
// three descriptions.
struct AllocationCase {
    int failAt;
    Journal journal;
};
void PrintTo(const AllocationCase& c, std::ostream* os) { *os << "failing allocation " << c.failAt; }

class FailedAllocationTest : public InterfaceCountersTest, public ::testing::WithParamInterface<AllocationCase> {};

TEST_P(FailedAllocationTest, ListsNothingAndLeaksNothing) {
    const AllocationCase& c = GetParam();
    load();
    fakeplat::state().interfaces = numberedInterfaces(3);
    heapprobe::Scope heap(c.failAt);

    // Whichever malloc fails, the listing returns 0, sets the count to 0 and leaves the caller's
    // array alone.
    EXPECT_EQ(list(), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(descriptions, sentinel);
    EXPECT_EQ(fakeplat::state().journal, c.journal);
    // At least failAt + 1 requests were made, so the failing ordinal was actually reached.
    ASSERT_GT(heapprobe::requests().size(), static_cast<std::size_t>(c.failAt)) << "the failure was not reached";

    // What the failed listing still holds belongs to the module, which
    // releases it when it lists again (the later allocations do not fail).
    const std::vector<long> held = heapprobe::live();
    EXPECT_LE(held.size(), 2u) << "at most the table and the row pointers";
    // Only the one ordinal fails and later requests have higher ordinals, so this listing
    // succeeds.
    ASSERT_EQ(list(), 3);
    for (long id : heapprobe::live()) {
        for (long old : held) EXPECT_NE(id, old) << "a block of the failed listing is still held";
    }
}

// Failing request 0 is the 864-byte buffer, so no GetIfTable call is made; request 1 is the grown
// buffer, after the first call only; from request 2 on, both calls have already been made.
INSTANTIATE_TEST_SUITE_P(Allocations, FailedAllocationTest,
                         ::testing::Values(AllocationCase{0, {}}, AllocationCase{1, {tableCall(864)}},
                                           AllocationCase{2, kGrownBuffer}, AllocationCase{3, kGrownBuffer},
                                           AllocationCase{4, kGrownBuffer}, AllocationCase{5, kGrownBuffer},
                                           AllocationCase{6, kGrownBuffer}),
                         [](const auto& info) { return "failing" + std::to_string(info.param.failAt); });

// ---- ReadInterfaceCounters ---------------------------------------------------

TEST_F(InterfaceCountersTest, RefreshesTheRowOfTheGivenIndexAndReturnsItsCurrentCounters) {
    load();
    listAll({iface(11, "a", 1, 2), iface(3, "b", 30, 40), iface(42, "c", 500, 600)});
    // The counters change after the listing, so only a refresh can return the new values.
    fakeplat::state().interfaces[1].inOctets = 31;
    fakeplat::state().interfaces[1].outOctets = 41;

    std::uint32_t in = 0, out = 0;
    ReadInterfaceCounters(1, &in, &out);
    EXPECT_EQ(in, 31u);
    EXPECT_EQ(out, 41u);
    ReadInterfaceCounters(2, &in, &out);
    EXPECT_EQ(in, 500u);
    EXPECT_EQ(out, 600u);
    ReadInterfaceCounters(0, &in, &out);
    EXPECT_EQ(in, 1u);
    EXPECT_EQ(out, 2u);
    EXPECT_EQ(fakeplat::state().journal,
              (Journal{"GetIfEntry(index=3)", "GetIfEntry(index=42)", "GetIfEntry(index=11)"}));
}

// The 32-bit counters come back as the system gives them, with no adjustment when they wrap past
// 0xFFFFFFFF.
TEST_F(InterfaceCountersTest, CountersPastTwoToTheThirtySecondAreReturnedAsTheSystemGivesThem) {
    load();
    listAll({iface(1, "wan", 0xFFFFFFF0u, 0x7FFFFFFFu)});
    const std::vector<std::pair<DWORD, DWORD>> samples = {
        {0xFFFFFFFFu, 0x80000000u}, {0x0000000Fu, 0xFFFFFFFFu}, {0u, 0u}, {0xFFFFFFFEu, 1u}};
    for (const auto& [wantIn, wantOut] : samples) {
        fakeplat::state().interfaces[0].inOctets = wantIn;
        fakeplat::state().interfaces[0].outOctets = wantOut;
        // Starting at 1 shows that a sample of 0 is actually written.
        std::uint32_t in = 1, out = 1;
        ReadInterfaceCounters(0, &in, &out);
        EXPECT_EQ(in, wantIn);
        EXPECT_EQ(out, wantOut);
    }
}

TEST_F(InterfaceCountersTest, ReadingAllocatesNothing) {
    load();
    listAll(numberedInterfaces(2));
    heapprobe::Scope heap;
    std::uint32_t in = 0, out = 0;
    // i % 2 alternates between the two rows.
    for (int i = 0; i < 10; ++i) ReadInterfaceCounters(i % 2, &in, &out);
    EXPECT_TRUE(heapprobe::requests().empty());
}

// A refresh that fails, for either reason the system has.
enum class RefreshFailure { everyRefreshFails, interfaceGone };
void PrintTo(RefreshFailure r, std::ostream* os) {
    *os << (r == RefreshFailure::everyRefreshFails ? "everyRefreshFails" : "interfaceGone");
}

class FailedRefreshTest : public InterfaceCountersTest, public ::testing::WithParamInterface<RefreshFailure> {
protected:
    // The refresh fails either because every GetIfEntry fails or because the second interface is
    // gone.
    void failRefresh(bool fail) {
        if (GetParam() == RefreshFailure::everyRefreshFails) fakeplat::state().ifEntryFails = fail;
        else fakeplat::state().interfaces[1].present = !fail;
    }
    void expectRead(std::uint32_t wantIn, std::uint32_t wantOut) {
        std::uint32_t in = 0, out = 0;
        ReadInterfaceCounters(1, &in, &out);
        EXPECT_EQ(in, wantIn);
        EXPECT_EQ(out, wantOut);
    }
};

// A failed refresh leaves the counters of the last successful read; before any, those of the
// listing. Every read still tries the refresh, so four reads journal four calls for index 8.
TEST_P(FailedRefreshTest, CountersStandStillAtTheLastValuesRead) {
    load();
    listAll({iface(4, "lo", 9, 9), iface(8, "eth0", 100, 200)});
    fakeplat::State& s = fakeplat::state();

    failRefresh(true);
    s.interfaces[1].inOctets = 150;
    s.interfaces[1].outOctets = 250;
    expectRead(100, 200);  // before any refresh: the values of the listing
    expectRead(100, 200);

    failRefresh(false);
    expectRead(150, 250);

    failRefresh(true);
    s.interfaces[1].inOctets = 999;
    s.interfaces[1].outOctets = 888;
    expectRead(150, 250);
    EXPECT_EQ(s.journal, Journal(4, "GetIfEntry(index=8)")) << "the refresh is tried on every read";
}

INSTANTIATE_TEST_SUITE_P(Reasons, FailedRefreshTest,
                         ::testing::Values(RefreshFailure::everyRefreshFails, RefreshFailure::interfaceGone),
                         [](const auto& info) {
                             // Names each case by the reason it stands for.
                             return info.param == RefreshFailure::everyRefreshFails ? "everyRefreshFails"
                                                                                    : "interfaceGone";
                         });

}  // namespace
