// The privilege sequence of the host (OpenProcessToken, LookupPrivilegeValueA,
// AdjustTokenPrivileges, GetLastError) against a mocked logind on a private bus.
#include "platform/winapi.h"
#include "tests/platform/last_error_probe.h"
#include "tests/platform/private_logind.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using tidewell::testing::LeftAnError;
using tidewell::testing::PrimeLastError;
using tidewell::testing::PrivateLogind;
using Calls = std::vector<std::string>;

// The access the working tokens are opened with; a token with TOKEN_QUERY alone is refused by the
// adjustment, as a later test shows.
constexpr DWORD kTokenAccess = TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY;

// One entry, SeShutdownPrivilege enabled. A failed lookup fails the test but the struct is still
// returned, with the zeroed LUID.
TOKEN_PRIVILEGES ShutdownEnabled() {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    EXPECT_TRUE(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid));
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    return privileges;
}

struct AnswerCase {
    const char* answer;  // what CanPowerOff says
    DWORD lastError;     // what GetLastError gives after the adjustment
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << '"' << c.answer << '"';
}

class PrivilegeAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(PrivilegeAnswer, DecidesTheLastErrorOfTheAdjustment) {
    PrivateLogind logind;
    std::string error;
    // Builds template parameters such as {"CanPowerOff": "challenge"}, so the mock's CanPowerOff
    // answers with the case's string.
    ASSERT_TRUE(logind.Start(std::string(R"({"CanPowerOff": ")") + GetParam().answer + R"("})", &error)) << error;

    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), kTokenAccess, &token));
    ASSERT_NE(token, nullptr);
    TOKEN_PRIVILEGES privileges = ShutdownEnabled();
    PrimeLastError();
    // The adjustment returns TRUE for every answer; the answer shows only in the last error:
    // ERROR_SUCCESS for yes, ERROR_NOT_ALL_ASSIGNED for challenge, no and na.
    EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), GetParam().lastError);
    // Exactly one question to logind per adjustment.
    EXPECT_EQ(logind.Calls(), Calls{"CanPowerOff()"});
    EXPECT_TRUE(CloseHandle(token));
}

INSTANTIATE_TEST_SUITE_P(CanPowerOff, PrivilegeAnswer,
                         ::testing::Values(AnswerCase{"yes", ERROR_SUCCESS},
                                           AnswerCase{"challenge", ERROR_NOT_ALL_ASSIGNED},
                                           AnswerCase{"no", ERROR_NOT_ALL_ASSIGNED},
                                           AnswerCase{"na", ERROR_NOT_ALL_ASSIGNED}),
                         [](const auto& info) { return std::string(info.param.answer); });

class Privilege : public ::testing::Test {
protected:
    // Each test gets its own bus and mock with the template's defaults, plus a token opened for
    // adjusting that TearDown closes.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(logind_.Start("", &error)) << error;
        ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), kTokenAccess, &token_));
    }
    void TearDown() override {
        if (token_ != nullptr) CloseHandle(token_);
    }

    PrivateLogind logind_;
    HANDLE token_ = nullptr;
};

TEST_F(Privilege, AFailedQuestionFailsTheAdjustmentWithAnErrorCode) {
    // A CanPowerOff that raises an error makes the adjustment itself return FALSE, unlike an
    // answer of no, which gives TRUE with ERROR_NOT_ALL_ASSIGNED.
    ASSERT_TRUE(logind_.AddMethod(
        "CanPowerOff", "", "s",
        "raise dbus.exceptions.DBusException('denied', name='org.freedesktop.DBus.Error.AccessDenied')"));
    TOKEN_PRIVILEGES privileges = ShutdownEnabled();
    PrimeLastError();
    EXPECT_FALSE(AdjustTokenPrivileges(token_, FALSE, &privileges, 0, nullptr, nullptr));
    EXPECT_TRUE(LeftAnError(GetLastError())) << GetLastError();
    EXPECT_EQ(logind_.Calls(), Calls{"CanPowerOff()"});
}

TEST_F(Privilege, AnAnswerThatNeverComesFailsTheAdjustmentInsteadOfWaiting) {
    // The mock sleeps far longer than any call may wait; had the call waited,
    // the answer would have been "yes".
    ASSERT_TRUE(logind_.AddMethod("CanPowerOff", "", "s", "import time\ntime.sleep(15)\nret = 'yes'"));
    TOKEN_PRIVILEGES privileges = ShutdownEnabled();
    PrimeLastError();
    EXPECT_FALSE(AdjustTokenPrivileges(token_, FALSE, &privileges, 0, nullptr, nullptr));
    EXPECT_TRUE(LeftAnError(GetLastError())) << GetLastError();
}

TEST_F(Privilege, OnlyTheShutdownPrivilegeCanBeAssigned) {
    TOKEN_PRIVILEGES other = ShutdownEnabled();
    // Any LUID other than the shutdown one, here its neighbour, is left unassigned: TRUE with
    // ERROR_NOT_ALL_ASSIGNED.
    other.Privileges[0].Luid.LowPart += 1;
    PrimeLastError();
    EXPECT_TRUE(AdjustTokenPrivileges(token_, FALSE, &other, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);
}

TEST_F(Privilege, ATokenMustBeOpenAndOpenedForAdjusting) {
    TOKEN_PRIVILEGES privileges = ShutdownEnabled();
    HANDLE queryOnly = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &queryOnly));
    HANDLE closed = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), kTokenAccess, &closed));
    ASSERT_TRUE(CloseHandle(closed));
    int local = 0;

    // Refused are a query-only token, a closed token, null, a pointer to a stack int, and the
    // process handle instead of its token; none of them may reach logind.
    for (HANDLE handle : {queryOnly, closed, static_cast<HANDLE>(nullptr), static_cast<HANDLE>(&local),
                          GetCurrentProcess()}) {
        PrimeLastError();
        EXPECT_FALSE(AdjustTokenPrivileges(handle, FALSE, &privileges, 0, nullptr, nullptr));
        EXPECT_TRUE(LeftAnError(GetLastError())) << GetLastError();
    }
    EXPECT_TRUE(logind_.Calls().empty());
    // The handle was already closed above, so a second close fails.
    EXPECT_FALSE(CloseHandle(closed));
    EXPECT_TRUE(CloseHandle(queryOnly));
}

TEST_F(Privilege, TheLastErrorBelongsToTheCallingThread) {
    ASSERT_TRUE(logind_.AddMethod("CanPowerOff", "", "s", "ret = 'no'"));
    TOKEN_PRIVILEGES privileges = ShutdownEnabled();
    PrimeLastError();
    ASSERT_TRUE(AdjustTokenPrivileges(token_, FALSE, &privileges, 0, nullptr, nullptr));
    ASSERT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);

    // Start at values neither expected result has, so an assignment that never ran shows.
    DWORD seenByOther = 0xFFFFFFFF;
    DWORD leftByOther = 0xFFFFFFFF;
    std::thread other([&] {
        // A new thread starts with ERROR_SUCCESS, not the main thread's ERROR_NOT_ALL_ASSIGNED.
        seenByOther = GetLastError();
        // An ASSERT failing here returns only from the lambda, leaving leftByOther at its starting
        // value.
        ASSERT_TRUE(logind_.AddMethod("CanPowerOff", "", "s", "ret = 'yes'"));
        PrimeLastError();
        AdjustTokenPrivileges(token_, FALSE, &privileges, 0, nullptr, nullptr);
        leftByOther = GetLastError();
    });
    other.join();
    EXPECT_EQ(seenByOther, ERROR_SUCCESS);
    EXPECT_EQ(leftByOther, ERROR_SUCCESS);
    // The other thread's successful adjustment must not overwrite this thread's last error.
    EXPECT_EQ(GetLastError(), ERROR_NOT_ALL_ASSIGNED);
}

TEST(PrivilegeLookup, KnowsTheShutdownPrivilegeOnTheLocalSystemOnly) {
    LUID shutdown{};
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &shutdown));
    LUID again{};
    // An empty system name also means the local system, and the privilege name matches regardless
    // of case.
    ASSERT_TRUE(LookupPrivilegeValueA("", "seshutdownprivilege", &again));
    EXPECT_EQ(again.LowPart, shutdown.LowPart);
    EXPECT_EQ(again.HighPart, shutdown.HighPart);

    struct Case {
        const char* system;
        const char* name;
    };
    // An unknown privilege, a name with extra characters, a remote system and a null name must
    // each fail, leave an error and leave the LUID as it was.
    for (const Case& c : {Case{nullptr, "SeDebugPrivilege"}, Case{nullptr, "SeShutdownPrivilegeX"},
                          Case{"otherhost", "SeShutdownPrivilege"}, Case{nullptr, nullptr}}) {
        // Starts at {7, 7} so that any overwrite would be visible; only LowPart is compared.
        LUID untouched{7, 7};
        PrimeLastError();
        EXPECT_FALSE(LookupPrivilegeValueA(c.system, c.name, &untouched));
        EXPECT_TRUE(LeftAnError(GetLastError())) << GetLastError();
        EXPECT_EQ(untouched.LowPart, 7u);
    }
}

}  // namespace
