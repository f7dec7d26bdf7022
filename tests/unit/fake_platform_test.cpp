// The platform double itself: the host tests and the window tests rely on it
// answering as the system does.

#include "tests/fake_platform/fake_platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

class FakePlatformTest : public ::testing::Test {
protected:
    // Every test starts from the double's defaults: an empty journal, no interfaces, and every
    // library and entry point available.
    void SetUp() override { fakeplat::reset(); }
};

// Names match whole and without regard to case, so the name without ".dll" fails. Every load,
// failed or not, is journaled as the caller spelled it.
TEST_F(FakePlatformTest, LoadsItsTwoLibrariesByNameWithoutRegardToCase) {
    HMODULE ipHelper = LoadLibraryA("IPHLPAPI.DLL");
    HMODULE powrProf = LoadLibraryA("powrprof.dll");
    EXPECT_NE(ipHelper, nullptr);
    EXPECT_NE(powrProf, nullptr);
    EXPECT_NE(ipHelper, powrProf);
    EXPECT_EQ(LoadLibraryA("iphlpapi.dll"), ipHelper);
    EXPECT_EQ(LoadLibraryA("kernel32.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("iphlpapi"), nullptr);

    // Clearing the flags affects only later loads; the handles already obtained stay valid.
    fakeplat::state().ipHelperLoadable = false;
    fakeplat::state().powrProfLoadable = false;
    EXPECT_EQ(LoadLibraryA("iphlpapi.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA("PowrProf.dll"), nullptr);

    // The free is journaled with the library's own spelling, not the caller's, so "powrprof.dll"
    // becomes "PowrProf.dll".
    EXPECT_EQ(FreeLibrary(powrProf), TRUE);
    EXPECT_EQ(fakeplat::state().journal,
              (Journal{"LoadLibraryA(IPHLPAPI.DLL)", "LoadLibraryA(powrprof.dll)", "LoadLibraryA(iphlpapi.dll)",
                       "LoadLibraryA(kernel32.dll)", "LoadLibraryA(iphlpapi)", "LoadLibraryA(iphlpapi.dll)",
                       "LoadLibraryA(PowrProf.dll)", "FreeLibrary(PowrProf.dll)"}));
}

TEST_F(FakePlatformTest, HandsOutItsOwnEntryPointsAsTheFlagsSay) {
    HMODULE ipHelper = LoadLibraryA("iphlpapi.dll");
    HMODULE powrProf = LoadLibraryA("PowrProf.dll");
    // The addresses handed out are the double's own functions, so code calling through them
    // reaches the double.
    EXPECT_EQ(GetProcAddress(ipHelper, "GetIfTable"), reinterpret_cast<FARPROC>(&GetIfTable));
    EXPECT_EQ(GetProcAddress(ipHelper, "GetIfEntry"), reinterpret_cast<FARPROC>(&GetIfEntry));
    EXPECT_EQ(GetProcAddress(ipHelper, "GetAdaptersInfo"), reinterpret_cast<FARPROC>(&GetAdaptersInfo));
    EXPECT_EQ(GetProcAddress(powrProf, "SetSuspendState"), reinterpret_cast<FARPROC>(&SetSuspendState));
    EXPECT_EQ(GetProcAddress(ipHelper, "SetSuspendState"), nullptr) << "each library has its own";
    EXPECT_EQ(GetProcAddress(ipHelper, "getiftable"), nullptr) << "entry points match with case";

    fakeplat::State& s = fakeplat::state();
    // The chained assignment clears all four flags at once.
    s.hasGetIfTable = s.hasGetIfEntry = s.hasGetAdaptersInfo = s.hasSetSuspendState = false;
    EXPECT_EQ(GetProcAddress(ipHelper, "GetIfTable"), nullptr);
    EXPECT_EQ(GetProcAddress(ipHelper, "GetIfEntry"), nullptr);
    EXPECT_EQ(GetProcAddress(ipHelper, "GetAdaptersInfo"), nullptr);
    EXPECT_EQ(GetProcAddress(powrProf, "SetSuspendState"), nullptr);
    // Entries 0 and 1 are the two loads, so entries 2 to 5 are the four lookups made before the
    // flags were cleared, each naming the library in its own spelling.
    EXPECT_EQ(s.journal[2], "GetProcAddress(iphlpapi.dll,GetIfTable)");
    EXPECT_EQ(s.journal[5], "GetProcAddress(PowrProf.dll,SetSuspendState)");
}

TEST_F(FakePlatformTest, FillsATableOnlyWhenItFitsAndOtherwiseSaysWhatIsNeeded) {
    // The fields run index, description, in octets, out octets, present; the second description is
    // longer than the 256-byte field.
    const std::vector<fakeplat::Interface> rows = {{7, "first", 1, 2, true}, {9, std::string(300, 'x'), 3, 4, true}};
    // The 0xAA pattern shows any byte the fill writes; 2000 DWORDs is room enough for both rows.
    std::vector<DWORD> storage(2000, 0xAAAAAAAAu);
    auto* table = reinterpret_cast<MIB_IFTABLE*>(storage.data());

    // 864 is the 4-byte count plus one 860-byte row; two rows need 4 + 2 * 860 = 1724, which is
    // written back into size.
    ULONG size = 864;
    EXPECT_EQ(fakeplat::fillTable(rows, table, &size), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 4u + 2 * 860);
    EXPECT_EQ(storage[0], 0xAAAAAAAAu) << "a buffer too small is not written";
    // The size reported by the failed call is passed in again, so now the table fits.
    EXPECT_EQ(fakeplat::fillTable(rows, table, &size), NO_ERROR);
    ASSERT_EQ(table->dwNumEntries, 2u);
    // Rows lie 860 bytes apart after the 4-byte count, computed by hand so the check does not rest
    // on the struct's own layout.
    const auto* second = reinterpret_cast<const MIB_IFROW*>(reinterpret_cast<const BYTE*>(table) + 4 + 860);
    EXPECT_EQ(table->table[0].dwIndex, 7u);
    EXPECT_EQ(table->table[0].dwInOctets, 1u);
    EXPECT_EQ(table->table[0].dwOutOctets, 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(table->table[0].bDescr), "first");
    // The length counts the NUL: "first" is 5 bytes plus 1.
    EXPECT_EQ(table->table[0].dwDescrLen, 6u);
    EXPECT_EQ(second->dwIndex, 9u);
    EXPECT_EQ(second->dwOutOctets, 4u);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(second->bDescr)), 255u) << "at most 255 bytes and the NUL";

    // Four bytes hold the count alone, which is enough for an empty list.
    ULONG empty = 4;
    EXPECT_EQ(fakeplat::fillTable({}, table, &empty), NO_ERROR);
    EXPECT_EQ(table->dwNumEntries, 0u);
    EXPECT_EQ(fakeplat::fillTable(rows, table, nullptr), ERROR_INVALID_PARAMETER);
}

// Scripted answers are used one per call, first to last; once they run out the table is filled
// from the interfaces. The journal records the size as it was on entry and the order flag.
TEST_F(FakePlatformTest, GetIfTableAnswersFromTheScriptFirstThenFromTheInterfaces) {
    fakeplat::state().interfaces = {{5, "eth0", 10, 20, true}};
    fakeplat::state().ifTableAnswers.push_back([](MIB_IFTABLE*, PULONG, BOOL) { return ERROR_CAN_NOT_COMPLETE; });
    MIB_IFTABLE table{};
    // One MIB_IFTABLE holds one row, so this size is 864.
    ULONG size = sizeof table;
    EXPECT_EQ(GetIfTable(&table, &size, FALSE), ERROR_CAN_NOT_COMPLETE);
    EXPECT_EQ(GetIfTable(&table, &size, TRUE), NO_ERROR);
    EXPECT_EQ(table.dwNumEntries, 1u);
    EXPECT_EQ(table.table[0].dwIndex, 5u);
    size = 100;
    // 100 bytes is less than the 864 one row needs.
    EXPECT_EQ(GetIfTable(&table, &size, FALSE), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(fakeplat::state().journal, (Journal{"GetIfTable(size=864,order=0)", "GetIfTable(size=864,order=1)",
                                                  "GetIfTable(size=100,order=0)"}));
}

// The row is found by its dwIndex and only its counters are refreshed; a failed call leaves every
// field as it was.
TEST_F(FakePlatformTest, GetIfEntryRefreshesARowByItsIndexOrLeavesItAlone) {
    fakeplat::State& s = fakeplat::state();
    s.interfaces = {{3, "a", 1, 2, true}, {8, "b", 30, 40, true}};
    MIB_IFROW row{};
    row.dwIndex = 8;
    EXPECT_EQ(GetIfEntry(&row), NO_ERROR);
    EXPECT_EQ(row.dwInOctets, 30u);
    EXPECT_EQ(row.dwOutOctets, 40u);

    s.interfaces[1].inOctets = 31;
    // ifEntryFails fails the call even for an interface that is present, and the call is still
    // journaled.
    s.ifEntryFails = true;
    EXPECT_NE(GetIfEntry(&row), NO_ERROR);
    EXPECT_EQ(row.dwInOctets, 30u);
    s.ifEntryFails = false;
    // An interface marked not present answers as one that is gone.
    s.interfaces[1].present = false;
    EXPECT_NE(GetIfEntry(&row), NO_ERROR);
    EXPECT_EQ(row.dwInOctets, 30u);
    row.dwIndex = 99;
    EXPECT_NE(GetIfEntry(&row), NO_ERROR);
    EXPECT_EQ(row.dwInOctets, 30u);
    EXPECT_EQ(s.journal, (Journal{"GetIfEntry(index=8)", "GetIfEntry(index=8)", "GetIfEntry(index=8)",
                                  "GetIfEntry(index=99)"}));
}

// AdjustTokenPrivileges returns TRUE with ERROR_SUCCESS or ERROR_NOT_ALL_ASSIGNED as the last
// error, and FALSE with any other, as the system does.
TEST_F(FakePlatformTest, TheAdjustmentLeavesTheScriptedLastError) {
    fakeplat::State& s = fakeplat::state();
    HANDLE token = nullptr;
    ASSERT_EQ(OpenProcessToken(GetCurrentProcess(), 0x28, &token), TRUE);
    // openTokenHandles counts the token handles not yet closed.
    EXPECT_EQ(s.openTokenHandles, 1);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    ASSERT_EQ(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid), TRUE);

    EXPECT_EQ(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr), TRUE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    s.adjustLastError = ERROR_NOT_ALL_ASSIGNED;
    EXPECT_EQ(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr), TRUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);
    s.adjustLastError = ERROR_INVALID_PARAMETER;
    EXPECT_EQ(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // A privilege other than the one looked up is one the account lacks.
    s.adjustLastError = ERROR_SUCCESS;
    // An all-zero LUID is never the one the lookup returned, so the adjustment reports it as not
    // assigned.
    privileges.Privileges[0].Luid = LUID{};
    EXPECT_EQ(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr), TRUE);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);

    EXPECT_EQ(CloseHandle(token), TRUE);
    EXPECT_EQ(s.openTokenHandles, 0);
    // Closing the same handle again fails because it is no longer open.
    EXPECT_EQ(CloseHandle(token), FALSE);

    s.openTokenSucceeds = false;
    // A failed open adds no handle to the count.
    EXPECT_EQ(OpenProcessToken(GetCurrentProcess(), 0x28, &token), FALSE);
    EXPECT_EQ(s.openTokenHandles, 0);
}

TEST_F(FakePlatformTest, PowerCallsAreTheRequestsAloneAndResetForgetsEverything) {
    LoadLibraryA("PowrProf.dll");
    ExitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0);
    SetSuspendState(1, 0, 1);
    // powerCalls keeps only the power requests, so the load is left out; flags=0x5 is EWX_SHUTDOWN
    // | EWX_FORCE printed in hex.
    EXPECT_EQ(fakeplat::powerCalls(), (Journal{"ExitWindowsEx(flags=0x5,reason=0)", "SetSuspendState(1,0,1)"}));

    fakeplat::state().ipHelperLoadable = false;
    fakeplat::state().interfaces.push_back({});
    // reset clears the journal and the interfaces and sets every flag back to its default.
    fakeplat::reset();
    EXPECT_TRUE(fakeplat::state().journal.empty());
    EXPECT_TRUE(fakeplat::state().interfaces.empty());
    EXPECT_TRUE(fakeplat::state().ipHelperLoadable);
}

}  // namespace
