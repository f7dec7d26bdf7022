// The two built-in libraries and their entry points, found by name.
#include "platform/winapi.h"
#include "tests/platform/last_error_probe.h"

#include <gtest/gtest.h>

namespace {

// Names match regardless of case but otherwise exactly: no dropped suffix, trailing space or extra
// prefix, and libraries other than these two, empty names and null all fail.
TEST(Modules, LoadByNameWithoutRegardToCase) {
    const HMODULE ipHelper = LoadLibraryA("iphlpapi.dll");
    const HMODULE power = LoadLibraryA("PowrProf.dll");
    ASSERT_NE(ipHelper, nullptr);
    ASSERT_NE(power, nullptr);
    EXPECT_NE(ipHelper, power);

    struct Case {
        const char* name;
        HMODULE expected;
    };
    const Case cases[] = {
        {"IPHLPAPI.DLL", ipHelper}, {"IpHlpApi.Dll", ipHelper}, {"powrprof.dll", power},
        {"POWRPROF.DLL", power},    {"kernel32.dll", nullptr},  {"iphlpapi", nullptr},
        {"iphlpapi.dll ", nullptr}, {"xiphlpapi.dll", nullptr}, {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        // Priming before each load means a failure must set its own last error, not leave one from
        // an earlier case.
        tidewell::testing::PrimeLastError();
        EXPECT_EQ(LoadLibraryA(c.name), c.expected);
        if (c.expected == nullptr) {
            EXPECT_TRUE(tidewell::testing::LeftAnError(GetLastError()));
        }
    }
}

// Lookups are case-sensitive and limited to each entry point's own library; a hit must return the
// function's own address, and a null module or name returns null.
TEST(Modules, FindEachEntryPointByItsExactNameInItsOwnLibrary) {
    const HMODULE ipHelper = LoadLibraryA("iphlpapi.dll");
    const HMODULE power = LoadLibraryA("PowrProf.dll");
    struct Case {
        HMODULE module;
        const char* name;
        FARPROC expected;
    };
    const Case cases[] = {
        {ipHelper, "GetAdaptersInfo", reinterpret_cast<FARPROC>(&GetAdaptersInfo)},
        {ipHelper, "GetIfTable", reinterpret_cast<FARPROC>(&GetIfTable)},
        {ipHelper, "GetIfEntry", reinterpret_cast<FARPROC>(&GetIfEntry)},
        {power, "SetSuspendState", reinterpret_cast<FARPROC>(&SetSuspendState)},
        {ipHelper, "getiftable", nullptr},
        {ipHelper, "GetIfTable2", nullptr},
        {ipHelper, "SetSuspendState", nullptr},
        {power, "GetIfEntry", nullptr},
        {ipHelper, "", nullptr},
        {ipHelper, nullptr, nullptr},
        {nullptr, "GetIfTable", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(GetProcAddress(c.module, c.name), c.expected);
    }
}

TEST(Modules, ReleasingABuiltInLibraryIsHarmless) {
    const HMODULE power = LoadLibraryA("PowrProf.dll");
    // Freeing twice still succeeds and the handle stays usable: a new load returns the same
    // handle, with its entry point unchanged.
    EXPECT_TRUE(FreeLibrary(power));
    EXPECT_TRUE(FreeLibrary(power));
    EXPECT_EQ(LoadLibraryA("PowrProf.dll"), power);
    EXPECT_EQ(GetProcAddress(power, "SetSuspendState"), reinterpret_cast<FARPROC>(&SetSuspendState));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
