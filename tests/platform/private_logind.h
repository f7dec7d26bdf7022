// A private system bus for one test: a dbus-daemon of its own in a temporary
// directory, with python3-dbusmock's logind template on it, and
// DBUS_SYSTEM_BUS_ADDRESS pointed at it while the object lives. Everything is
// stopped and removed when the object goes.
#pragma once

#include "tests/platform/child_process.h"

#include <memory>
#include <string>
#include <vector>

namespace tidewell::testing {

// Sets DBUS_SYSTEM_BUS_ADDRESS for as long as it lives, then puts back the
// value before. Refuses (fails the test) an address that could be the
// machine's own system bus.
class ScopedSystemBusAddress {
public:
    explicit ScopedSystemBusAddress(const std::string& address);
    ~ScopedSystemBusAddress();
    ScopedSystemBusAddress(const ScopedSystemBusAddress&) = delete;
    ScopedSystemBusAddress& operator=(const ScopedSystemBusAddress&) = delete;

private:
    std::string saved_;
    bool had_;
};

class PrivateLogind {
public:
    PrivateLogind();
    ~PrivateLogind();
    PrivateLogind(const PrivateLogind&) = delete;
    PrivateLogind& operator=(const PrivateLogind&) = delete;

    // Starts the bus and the mock (with the template's parameters, JSON, e.g.
    // {"CanPowerOff": "no"}) and points DBUS_SYSTEM_BUS_ADDRESS at the bus.
    // False, with the reason in *error, when either does not come up.
    bool Start(const std::string& parameters, std::string* error);

    // Adds (or replaces) a method of logind's manager interface on the mock;
    // `code` is Python run for each call, see dbusmock's AddMethod.
    bool AddMethod(const std::string& name, const std::string& inSignature, const std::string& outSignature,
                   const std::string& code);

    // The calls the mock took since the last ClearCalls, in order, each as
    // "Method(arg, ...)" with the arguments in GVariant text form, e.g.
    // "PowerOffWithFlags(uint64 16)".
    std::vector<std::string> Calls();
    bool ClearCalls();

    // Kills the bus daemon outright, as when the bus goes away under a client.
    void KillBus();

    // The directory the bus lives in (also room for a test's own sockets).
    const std::string& directory() const { return directory_; }

private:
    struct Link;  // the test's own connection to the bus, for talking to the mock

    std::string directory_;
    ChildProcess daemon_;
    ChildProcess mock_;
    std::unique_ptr<Link> link_;
    std::unique_ptr<ScopedSystemBusAddress> pointed_;
};

}  // namespace tidewell::testing
