// The guard that keeps these tests off the machine's own system bus.
#include "tests/platform/bus_guard.h"

#include <gtest/gtest.h>

namespace {

using tidewell::testing::SystemBusAddressIsPrivate;

TEST(BusGuard, AcceptsOnlyAddressesThatCannotBeTheSystemBus) {
    struct Case {
        const char* address;
        bool accepted;
    };
    // Rejected are unset or empty values, the usual system socket paths in every spelling (percent
    // escapes, doubled slashes, dot or dot-dot parts, trailing keys, or as a later entry in a
    // list), entries with no path, and tcp or autolaunch transports; only unix paths elsewhere and
    // abstract sockets pass.
    const Case cases[] = {
        {nullptr, false},
        {"", false},
        {";", false},
        {"unix:path=/run/dbus/system_bus_socket", false},
        {"unix:path=/var/run/dbus/system_bus_socket", false},
        {"unix:path=/var/run/dbus/system_bus_socket,guid=0123456789abcdef0123456789abcdef", false},
        {"unix:path=/tmp/x/bus;unix:path=/run/dbus/system_bus_socket", false},
        {"unix:path=%2frun%2fdbus%2fsystem_bus_socket", false},
        {"unix:path=/run//dbus/./system_bus_socket", false},
        {"unix:path=/tmp/../run/dbus/system_bus_socket", false},
        {"unix:guid=0123", false},
        {"tcp:host=localhost,port=1234", false},
        {"autolaunch:", false},
        {"unix:path=/tmp/tidewell-bus-abc/bus", true},
        {"unix:path=/tmp/tidewell-bus-abc/bus,guid=0123456789abcdef0123456789abcdef", true},
        {"unix:path=/nonexistent/tidewell-tests-have-no-system-bus", true},
        {"unix:abstract=/tmp/dbus-test", true},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE cannot take a null string, so the unset case is labelled instead.
        SCOPED_TRACE(c.address ? c.address : "(unset)");
        std::string why;
        EXPECT_EQ(SystemBusAddressIsPrivate(c.address, &why), c.accepted);
        // Every rejection must fill why and every acceptance must leave it empty, so the reason is
        // checked along with the verdict.
        EXPECT_EQ(why.empty(), c.accepted);
    }
}

}  // namespace
