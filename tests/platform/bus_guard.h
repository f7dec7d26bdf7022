// Keeps every test of the platform layer away from the machine's own system
// bus: the D-Bus code must only ever reach a private bus or none at all.
#pragma once

#include <string>

namespace tidewell::testing {

// True when `address` (the value of DBUS_SYSTEM_BUS_ADDRESS, nullptr when
// unset) is set and names only addresses that cannot be the machine's system
// bus; otherwise false, with the reason in *why.
bool SystemBusAddressIsPrivate(const char* address, std::string* why);

}  // namespace tidewell::testing
