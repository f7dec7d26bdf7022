// The shutdown privilege and the power actions, over the platform double.

#include "host/power.h"
#include "tests/fake_platform/fake_platform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// ---- PerformPowerAction ------------------------------------------------------

const std::string kLoad = "LoadLibraryA(PowrProf.dll)";
// Each constant is one entry exactly as the platform double records it in its journal.
const std::string kLookup = "GetProcAddress(PowrProf.dll,SetSuspendState)";
const std::string kShutdown = "ExitWindowsEx(flags=0x1,reason=0)";
const std::string kForced = "ExitWindowsEx(flags=0x5,reason=0)";
const std::string kHibernate = "SetSuspendState(1,0,1)";
const std::string kRelease = "FreeLibrary(PowrProf.dll)";

// One row of the table: the action code, how the double is scripted, and the exact journal
// expected.
struct PowerCase {
    const char* name;
    std::int32_t code;
    bool powrProfLoadable;
    bool hasSetSuspendState;
    Journal journal;
};
// GoogleTest prints a parameter with this function, so failure messages show the case's name
// instead of raw bytes.
void PrintTo(const PowerCase& c, std::ostream* os) { *os << c.name; }

class PowerActionTest : public ::testing::TestWithParam<PowerCase> {
protected:
    // Resets the double so that every case starts with an empty journal and default scripting.
    void SetUp() override { fakeplat::reset(); }
};

TEST_P(PowerActionTest, MakesExactlyTheCallsOfItsCode) {
    const PowerCase& c = GetParam();
    fakeplat::state().powrProfLoadable = c.powrProfLoadable;
    fakeplat::state().hasSetSuspendState = c.hasSetSuspendState;

    // The cast lets codes with no named action, 3 and -1, reach the function unchanged.
    PerformPowerAction(static_cast<PowerAction>(c.code));
    // The whole journal is compared, so one extra, missing or reordered call fails the case.
    EXPECT_EQ(fakeplat::state().journal, c.journal);
}

// The table shows the rules. The library load is always tried. The entry point is looked up, and
// the library released, only when the load succeeded. Codes 0 and 1 shut down whether the library
// loads or not. Code 2 needs both the library and SetSuspendState. Any other code makes no power
// call.
INSTANTIATE_TEST_SUITE_P(
    Codes, PowerActionTest,
    ::testing::Values(
        // The library and its entry point are there.
        PowerCase{"shutdown", 0, true, true, {kLoad, kLookup, kShutdown, kRelease}},
        PowerCase{"forcedShutdown", 1, true, true, {kLoad, kLookup, kForced, kRelease}},
        PowerCase{"hibernate", 2, true, true, {kLoad, kLookup, kHibernate, kRelease}},
        PowerCase{"code3", 3, true, true, {kLoad, kLookup, kRelease}},
        PowerCase{"codeMinus1", -1, true, true, {kLoad, kLookup, kRelease}},
        // The library lacks SetSuspendState.
        PowerCase{"shutdownWithoutEntry", 0, true, false, {kLoad, kLookup, kShutdown, kRelease}},
        PowerCase{"forcedShutdownWithoutEntry", 1, true, false, {kLoad, kLookup, kForced, kRelease}},
        PowerCase{"hibernateWithoutEntry", 2, true, false, {kLoad, kLookup, kRelease}},
        PowerCase{"code3WithoutEntry", 3, true, false, {kLoad, kLookup, kRelease}},
        PowerCase{"codeMinus1WithoutEntry", -1, true, false, {kLoad, kLookup, kRelease}},
        // The library cannot be loaded (with or without the entry point it would have).
        PowerCase{"shutdownWithoutLibrary", 0, false, true, {kLoad, kShutdown}},
        PowerCase{"forcedShutdownWithoutLibrary", 1, false, true, {kLoad, kForced}},
        PowerCase{"hibernateWithoutLibrary", 2, false, true, {kLoad}},
        PowerCase{"code3WithoutLibrary", 3, false, true, {kLoad}},
        PowerCase{"codeMinus1WithoutLibrary", -1, false, true, {kLoad}},
        PowerCase{"shutdownWithoutLibraryOrEntry", 0, false, false, {kLoad, kShutdown}},
        PowerCase{"forcedShutdownWithoutLibraryOrEntry", 1, false, false, {kLoad, kForced}},
        PowerCase{"hibernateWithoutLibraryOrEntry", 2, false, false, {kLoad}},
        PowerCase{"code3WithoutLibraryOrEntry", 3, false, false, {kLoad}},
        PowerCase{"codeMinus1WithoutLibraryOrEntry", -1, false, false, {kLoad}}),
    [](const auto& info) { return std::string(info.param.name); });

// Shows that nothing is cached between calls: each call loads and looks up again, and it follows
// the double's scripting as it stands at that moment.
TEST(PowerActionAgainTest, LoadsAndLooksUpAfreshOnEveryCall) {
    fakeplat::reset();
    PerformPowerAction(Hibernate);
    // From here the second hibernate finds no entry point, so its journal entries are the load,
    // the lookup and the release, with no SetSuspendState.
    fakeplat::state().hasSetSuspendState = false;
    PerformPowerAction(Hibernate);
    fakeplat::state().powrProfLoadable = false;
    PerformPowerAction(Hibernate);
    // The shutdown also runs without the library: it loads, fails, and still calls ExitWindowsEx.
    PerformPowerAction(Shutdown);
    EXPECT_EQ(fakeplat::state().journal, (Journal{kLoad, kLookup, kHibernate, kRelease,  //
                                                  kLoad, kLookup, kRelease,              //
                                                  kLoad,                                 //
                                                  kLoad, kShutdown}));
}

// ---- EnableShutdownPrivilege -----------------------------------------------

const Journal kOpen = {"GetCurrentProcess()", "OpenProcessToken(access=0x28)"};
// The full sequence. The token is opened, the privilege is looked up and adjusted, and the last
// error is read. The handle is closed after that read.
const Journal kAdjusted = {
    "GetCurrentProcess()",
    "OpenProcessToken(access=0x28)",
    "LookupPrivilegeValueA(system=null,name=SeShutdownPrivilege)",
    "AdjustTokenPrivileges(disableAll=0,count=1,attributes=0x2,bufferLength=0,previous=null,returnLength=null)",
    "GetLastError()",
    "CloseHandle()",
};

// adjustLastError is what the double returns from GetLastError after the adjustment; result is the
// expected return value.
struct PrivilegeCase {
    const char* name;
    bool openTokenSucceeds;
    DWORD adjustLastError;
    int result;
    Journal journal;
};
void PrintTo(const PrivilegeCase& c, std::ostream* os) { *os << c.name; }

class PrivilegeTest : public ::testing::TestWithParam<PrivilegeCase> {
protected:
    void SetUp() override { fakeplat::reset(); }
};

// AdjustTokenPrivileges can succeed while assigning nothing. The test shows the function returns 1
// only when the last error read afterwards is ERROR_SUCCESS.
TEST_P(PrivilegeTest, TheLastErrorAfterTheAdjustmentDecides) {
    const PrivilegeCase& c = GetParam();
    fakeplat::state().openTokenSucceeds = c.openTokenSucceeds;
    fakeplat::state().adjustLastError = c.adjustLastError;

    EXPECT_EQ(EnableShutdownPrivilege(), c.result);
    EXPECT_EQ(fakeplat::state().journal, c.journal);
    // The double counts open token handles, so a case that leaves the token open fails here.
    EXPECT_EQ(fakeplat::state().openTokenHandles, 0) << "the token is closed";
}

// When the token cannot be opened, no handle exists, so the journal stops after OpenProcessToken
// and has no CloseHandle.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PrivilegeTest,
    ::testing::Values(PrivilegeCase{"granted", true, ERROR_SUCCESS, 1, kAdjusted},
                      PrivilegeCase{"notHeldByTheAccount", true, ERROR_NOT_ALL_ASSIGNED, 0, kAdjusted},
                      PrivilegeCase{"adjustmentFails", true, ERROR_INVALID_PARAMETER, 0, kAdjusted},
                      PrivilegeCase{"tokenCannotBeOpened", false, ERROR_SUCCESS, 0, kOpen}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
