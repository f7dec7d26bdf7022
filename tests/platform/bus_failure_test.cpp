// The system bus missing, hung, or going away: every call fails in bounded
// time, nothing else is tried, and the program carries on.
#include "platform/linux/logind_bus.h"
#include "platform/winapi.h"
#include "tests/platform/last_error_probe.h"
#include "tests/platform/private_logind.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using tidewell::testing::LeftAnError;
using tidewell::testing::PrimeLastError;
using tidewell::testing::PrivateLogind;
using tidewell::testing::ScopedSystemBusAddress;

struct Outcome {
    long result;
    DWORD lastError;  // the calling thread's, right after the call
};

// Runs `call` on a thread of its own and fails the whole program if it has not
// returned within `limit`: a hung call would otherwise hold the test until
// ctest gives up.
template <typename Call>
Outcome ReturnsWithin(std::chrono::seconds limit, Call call) {
    auto pending = std::async(std::launch::async, [&] {
        PrimeLastError();
        long result = call();
        return Outcome{result, GetLastError()};
    });
    if (pending.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << "call did not return within " << limit.count() << " s";
        std::fprintf(stderr, "a platform call hung; giving up\n");
        std::_Exit(1);
    }
    return pending.get();
}

TEST(NoSystemBus, TokenCannotBeOpenedAndActionsDoNothingPromptly) {
    PrivateLogind scratch;  // for its directory only; nothing is started
    ScopedSystemBusAddress nowhere("unix:path=" + scratch.directory() + "/no-such-socket");

    const auto start = std::chrono::steady_clock::now();
    HANDLE token = reinterpret_cast<HANDLE>(0x1234);
    PrimeLastError();
    EXPECT_FALSE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    EXPECT_TRUE(LeftAnError(GetLastError())) << GetLastError();
    EXPECT_EQ(token, reinterpret_cast<HANDLE>(0x1234));
    EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN, 0));
    EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0));
    EXPECT_FALSE(SetSuspendState(TRUE, FALSE, TRUE));
    // A socket that is not there fails at once: all of these together take
    // less than one wait for the bus would.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(tidewell::platform::logind::kTimeoutMs));
}

TEST(NoSystemBus, ABusThatNeverAnswersDoesNotHoldTheCaller) {
    PrivateLogind scratch;
    const std::string path = scratch.directory() + "/silent";
    // Listens, so connecting succeeds, but never says a word.
    int silent = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent, 8), 0);
    ScopedSystemBusAddress hung("unix:path=" + path);

    HANDLE token = nullptr;
    const Outcome opened = ReturnsWithin(std::chrono::seconds(15), [&] {
        return OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
    });
    EXPECT_FALSE(opened.result);
    EXPECT_TRUE(LeftAnError(opened.lastError)) << opened.lastError;
    EXPECT_FALSE(ReturnsWithin(std::chrono::seconds(15), [] { return ExitWindowsEx(EWX_SHUTDOWN, 0); }).result);
    close(silent);
}

TEST(LostSystemBus, CallsFailAndTheProgramLivesOn) {
    PrivateLogind logind;
    std::string error;
    ASSERT_TRUE(logind.Start("", &error)) << error;
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));

    logind.KillBus();

    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    const Outcome adjusted = ReturnsWithin(std::chrono::seconds(15), [&] {
        return AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    });
    EXPECT_FALSE(adjusted.result);
    EXPECT_TRUE(LeftAnError(adjusted.lastError)) << adjusted.lastError;
    EXPECT_FALSE(ReturnsWithin(std::chrono::seconds(15), [] { return ExitWindowsEx(EWX_SHUTDOWN, 0); }).result);
    EXPECT_TRUE(CloseHandle(token));
    // Still here: losing the bus ended nothing.
}

}  // namespace
