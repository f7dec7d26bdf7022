// A connection to the system D-Bus and the calls made on systemd-logind's
// manager object over it. Plain C++ on the outside; GLib stays inside.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tidewell::platform::logind {

// No connection set-up and no call waits longer than this for the bus.
constexpr int kTimeoutMs = 3000;

struct Bus;

// Connects to the system bus (DBUS_SYSTEM_BUS_ADDRESS when set, otherwise the
// standard socket). nullptr when there is none, or it does not answer in time.
// Losing the bus later never ends the program; calls then fail.
Bus* Connect();
void Disconnect(Bus* bus);

struct BusCloser {
    void operator()(Bus* bus) const { Disconnect(bus); }
};
using BusPtr = std::unique_ptr<Bus, BusCloser>;

enum class Reply {
    Ok,
    UnknownMethod,  // org.freedesktop.DBus.Error.UnknownMethod: an older logind
    InvalidArgs,    // org.freedesktop.DBus.Error.InvalidArgs
    Failed,         // any other error, no answer in time, or no bus any more
};

// Calls method(uint64 flags) with no reply expected.
Reply CallWithFlags(Bus& bus, const char* method, std::uint64_t flags);
// Calls method(boolean interactive) with no reply expected.
Reply CallWithInteractive(Bus& bus, const char* method, bool interactive);
// Calls method() that answers with one string, e.g. CanPowerOff.
Reply Ask(Bus& bus, const char* method, std::string* answer);

}  // namespace tidewell::platform::logind
