// Each power action arrives at a mocked logind on a private bus as the right
// call with the right arguments, with the fallbacks for a logind that refuses
// the flags or predates the *WithFlags methods.
#include "platform/winapi.h"
#include "tests/platform/private_logind.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using tidewell::testing::PrivateLogind;
using Calls = std::vector<std::string>;

// Present on a current logind; the template has none of them.
const char* const kWithFlags[] = {"PowerOffWithFlags", "HibernateWithFlags", "SuspendWithFlags"};

// Python for a method that answers InvalidArgs to anything but the flags 0.
constexpr const char* kOnlyZeroFlags =
    "if args[0] != 0:\n"
    "    raise dbus.exceptions.DBusException('flags', name='org.freedesktop.DBus.Error.InvalidArgs')";
constexpr const char* kInvalidArgs =
    "raise dbus.exceptions.DBusException('flags', name='org.freedesktop.DBus.Error.InvalidArgs')";
constexpr const char* kAccessDenied =
    "raise dbus.exceptions.DBusException('no', name='org.freedesktop.DBus.Error.AccessDenied')";

enum class Logind {
    Current,            // has the *WithFlags methods
    Old,                // has only the plain methods of the template
    FlagsMustBeZero,    // PowerOffWithFlags refuses any flag
    FlagsAlwaysInvalid, // PowerOffWithFlags refuses every call as InvalidArgs
    Refusing,           // PowerOffWithFlags denies access
};

struct ActionCase {
    const char* name;
    Logind logind;
    std::function<int()> act;  // the request, returning its result as an int
    int result;
    Calls calls;               // everything logind was asked, in order
};

void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.name;
}

int Shutdown() { return ExitWindowsEx(EWX_SHUTDOWN, 0); }
int ForcedShutdown() { return ExitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0); }
int Hibernate() { return SetSuspendState(TRUE, FALSE, TRUE); }

class PowerAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(PowerAction, ReachesLogindAsTheRightCalls) {
    const ActionCase& c = GetParam();
    PrivateLogind logind;
    std::string error;
    ASSERT_TRUE(logind.Start("", &error)) << error;
    if (c.logind != Logind::Old) {
        for (const char* method : kWithFlags) ASSERT_TRUE(logind.AddMethod(method, "t", "", ""));
    }
    switch (c.logind) {
    case Logind::FlagsMustBeZero:
        ASSERT_TRUE(logind.AddMethod("PowerOffWithFlags", "t", "", kOnlyZeroFlags));
        break;
    case Logind::FlagsAlwaysInvalid:
        ASSERT_TRUE(logind.AddMethod("PowerOffWithFlags", "t", "", kInvalidArgs));
        break;
    case Logind::Refusing:
        ASSERT_TRUE(logind.AddMethod("PowerOffWithFlags", "t", "", kAccessDenied));
        break;
    default:
        break;
    }
    ASSERT_TRUE(logind.ClearCalls());

    EXPECT_EQ(c.act(), c.result);
    EXPECT_EQ(logind.Calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PowerAction,
    ::testing::Values(
        ActionCase{"Shutdown", Logind::Current, Shutdown, TRUE, {"PowerOffWithFlags(uint64 0)"}},
        ActionCase{"ForcedShutdownSkipsInhibitors", Logind::Current, ForcedShutdown, TRUE,
                   {"PowerOffWithFlags(uint64 16)"}},
        ActionCase{"Hibernate", Logind::Current, Hibernate, TRUE, {"HibernateWithFlags(uint64 0)"}},
        ActionCase{"Suspend", Logind::Current, [] { return int{SetSuspendState(FALSE, FALSE, FALSE)}; }, TRUE,
                   {"SuspendWithFlags(uint64 0)"}},
        ActionCase{"ForcedShutdownRetriesWithoutFlags", Logind::FlagsMustBeZero, ForcedShutdown, TRUE,
                   {"PowerOffWithFlags(uint64 16)", "PowerOffWithFlags(uint64 0)"}},
        ActionCase{"ShutdownDoesNotRetryInvalidArgs", Logind::FlagsAlwaysInvalid, Shutdown, FALSE,
                   {"PowerOffWithFlags(uint64 0)"}},
        ActionCase{"ForcedShutdownRetriesOnceOnly", Logind::FlagsAlwaysInvalid, ForcedShutdown, FALSE,
                   {"PowerOffWithFlags(uint64 16)", "PowerOffWithFlags(uint64 0)"}},
        ActionCase{"RefusalIsFinal", Logind::Refusing, ForcedShutdown, FALSE, {"PowerOffWithFlags(uint64 16)"}},
        ActionCase{"OldLogindShutdown", Logind::Old, Shutdown, TRUE, {"PowerOff(false)"}},
        ActionCase{"OldLogindForcedShutdown", Logind::Old, ForcedShutdown, TRUE, {"PowerOff(false)"}},
        ActionCase{"OldLogindHibernate", Logind::Old, Hibernate, TRUE, {"Hibernate(false)"}},
        ActionCase{"LogOffIsNotOffered", Logind::Current, [] { return ExitWindowsEx(0, 0); }, FALSE, {}},
        ActionCase{"RebootIsNotOffered", Logind::Current, [] { return ExitWindowsEx(0x2, 0); }, FALSE, {}},
        ActionCase{"ForceAloneIsNotShutdown", Logind::Current, [] { return ExitWindowsEx(EWX_FORCE, 0); }, FALSE,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
