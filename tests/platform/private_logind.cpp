/*
 * Starts a dbus-daemon on a socket in a temporary directory, reads its address from a pipe, runs
 * python3-dbusmock's logind template on that bus, and keeps a GDBus connection (Link) for driving
 * the mock through its Mock interface. AddMethod, Calls and ClearCalls use that connection, so
 * they need a successful Start first. DBUS_SYSTEM_BUS_ADDRESS is pointed at the bus only after the
 * mock owns logind's name. The destructor drops the connection, stops the mock and then the
 * daemon, restores the variable and removes the directory.
 */
#include "tests/platform/private_logind.h"

#include "tests/platform/bus_guard.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace tidewell::testing {

namespace {

constexpr const char* kAddressVariable = "DBUS_SYSTEM_BUS_ADDRESS";
constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindObject = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kMockInterface = "org.freedesktop.DBus.Mock";
// dbusmock belongs to the system's own Python, whatever comes first on PATH.
constexpr const char* kSystemPython = "/usr/bin/python3";
// Bounds both the wait for the daemon's address line and the wait for the mock to own logind's
// name.
constexpr auto kStartLimit = std::chrono::seconds(10);

// Tries each ':'-separated PATH entry in order and returns the first executable dir/name; an empty
// entry gives "/name", so PATH "/a::/b" tries /a/name, /name, /b/name. Without PATH it searches
// /usr/bin and /bin; no match gives an empty string.
std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Reads one line from `fd` within the start limit.
bool ReadLine(int fd, std::string* line) {
    // Polls in 100 ms slices so the deadline is checked while nothing arrives, and reads one byte
    // at a time so nothing past the newline is consumed; end of file or a read error gives false.
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    line->clear();
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait = {fd, POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
        line->push_back(c);
    }
    return false;
}

// Unlinks the directory's direct entries, then removes the directory itself.
void RemoveDirectory(const std::string& directory) {
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") unlink((directory + "/" + name).c_str());
        }
        closedir(dir);
    }
    rmdir(directory.c_str());
}

}  // namespace

// The old value is saved before the check, so the destructor restores it even when the address is
// refused and the variable was never changed.
ScopedSystemBusAddress::ScopedSystemBusAddress(const std::string& address) {
    const char* before = std::getenv(kAddressVariable);
    had_ = before != nullptr;
    if (had_) saved_ = before;
    std::string why;
    if (!SystemBusAddressIsPrivate(address.c_str(), &why)) {
        ADD_FAILURE() << "refusing to point the system bus at " << address << ": " << why;
        return;
    }
    setenv(kAddressVariable, address.c_str(), 1);
}

ScopedSystemBusAddress::~ScopedSystemBusAddress() {
    if (had_) {
        setenv(kAddressVariable, saved_.c_str(), 1);
    } else {
        unsetenv(kAddressVariable);
    }
}

struct PrivateLogind::Link {
    GDBusConnection* connection = nullptr;
    ~Link() {
        if (connection != nullptr) g_object_unref(connection);
    }

    // Calls a method on logind's object; the reply, or nullptr after a failure
    // (reported to the test).
    GVariant* Call(const char* interface, const char* method, GVariant* arguments) {
        GError* error = nullptr;
        // Times out after 5000 ms; a null reply type accepts any reply, and the caller owns and
        // must unref the returned variant.
        GVariant* reply = g_dbus_connection_call_sync(connection, kLogind, kLogindObject, interface, method,
                                                      arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                                      &error);
        if (reply == nullptr) {
            ADD_FAILURE() << "mock call " << method << " failed: " << error->message;
            g_error_free(error);
        }
        return reply;
    }

    bool LogindIsThere() {
        // Asks the bus daemon whether any connection owns logind's name; an error or the 1 s
        // timeout counts as not there yet, so Start keeps polling.
        GVariant* reply = g_dbus_connection_call_sync(
            connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            g_variant_new("(s)", kLogind), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
        if (reply == nullptr) return false;
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
        return owned;
    }
};

PrivateLogind::PrivateLogind() {
    // mkdtemp fills in the XXXXXX in place; on failure directory_ stays empty, which Start
    // reports.
    char pattern[] = "/tmp/tidewell-bus-XXXXXX";
    if (mkdtemp(pattern) != nullptr) directory_ = pattern;
}

PrivateLogind::~PrivateLogind() {
    // The environment is restored before the directory holding the bus socket is removed.
    link_.reset();
    mock_.Stop();
    daemon_.Stop();
    pointed_.reset();
    if (!directory_.empty()) RemoveDirectory(directory_);
}

bool PrivateLogind::Start(const std::string& parameters, std::string* error) {
    if (directory_.empty()) {
        *error = "cannot make a temporary directory";
        return false;
    }
    const std::string daemonPath = FindProgram("dbus-daemon");
    if (daemonPath.empty()) {
        *error = "dbus-daemon is not installed (package dbus)";
        return false;
    }
    if (access(kSystemPython, X_OK) != 0) {
        *error = "no /usr/bin/python3 (python3-dbusmock needs it)";
        return false;
    }

    // A bus that lets anyone own and call anything, on a socket in our directory.
    const std::string config = directory_ + "/bus.conf";
    // The temporary ofstream is flushed and closed at the end of this statement, before the daemon
    // reads the file.
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig>\n"
                             "  <listen>unix:path="
                          << directory_
                          << "/bus</listen>\n"
                             "  <auth>EXTERNAL</auth>\n"
                             "  <policy context=\"default\">\n"
                             "    <allow user=\"*\"/>\n"
                             "    <allow own=\"*\"/>\n"
                             "    <allow send_destination=\"*\"/>\n"
                             "    <allow receive_sender=\"*\"/>\n"
                             "  </policy>\n"
                             "</busconfig>\n";
    int addressPipe[2];
    if (pipe2(addressPipe, O_CLOEXEC) != 0) {
        *error = "pipe";
        return false;
    }
    bool started = daemon_.Start({daemonPath, "--config-file=" + config, "--nofork", "--nopidfile",
                                  "--print-address=3"},
                                 EnvironmentWith("DBUS_VERBOSE", "0"), addressPipe[1]);
    // The parent's copy of the write end is closed at once, so a daemon that dies without printing
    // can give end of file rather than a wait to the limit.
    close(addressPipe[1]);
    std::string address;
    bool printed = started && ReadLine(addressPipe[0], &address);
    close(addressPipe[0]);
    if (!printed || address.empty()) {
        *error = "dbus-daemon did not start";
        return false;
    }

    std::string why;
    // The printed address is checked before the mock is started or this process is pointed at it.
    if (!SystemBusAddressIsPrivate(address.c_str(), &why)) {
        *error = why;
        return false;
    }
    // The bus address reaches the mock through its own environment; this process's variable stays
    // unchanged until the mock is up.
    std::vector<std::string> mockArgs = {kSystemPython, "-m", "dbusmock", "--system", "--template", "logind"};
    if (!parameters.empty()) {
        mockArgs.push_back("--parameters");
        mockArgs.push_back(parameters);
    }
    if (!mock_.Start(mockArgs, EnvironmentWith(kAddressVariable, address))) {
        *error = "cannot start python3-dbusmock";
        return false;
    }

    link_ = std::make_unique<Link>();
    GError* failure = nullptr;
    // A message-bus client connection sends Hello and gets a unique name, which it needs before it
    // can call the daemon or the mock.
    link_->connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    if (link_->connection == nullptr) {
        *error = std::string("cannot connect to the private bus: ") + failure->message;
        g_error_free(failure);
        return false;
    }
    // Polls every 20 ms; a mock that has already exited or the 10 s limit ends the wait with a
    // reason, and the destructor stops whatever was started.
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!link_->LogindIsThere()) {
        if (!mock_.Running()) {
            *error = "python3-dbusmock ended before it was ready (is the package python3-dbusmock installed?)";
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            *error = "the logind mock did not come up";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Only a fully successful Start changes this process's environment.
    pointed_ = std::make_unique<ScopedSystemBusAddress>(address);
    return true;
}

bool PrivateLogind::AddMethod(const std::string& name, const std::string& inSignature,
                              const std::string& outSignature, const std::string& code) {
    // The reply carries nothing the caller uses, so it is only released; success means the mock
    // accepted the method.
    GVariant* reply = link_->Call(kMockInterface, "AddMethod",
                                  g_variant_new("(sssss)", kManager, name.c_str(), inSignature.c_str(),
                                                outSignature.c_str(), code.c_str()));
    if (reply != nullptr) g_variant_unref(reply);
    return reply != nullptr;
}

std::vector<std::string> PrivateLogind::Calls() {
    std::vector<std::string> calls;
    GVariant* reply = link_->Call(kMockInterface, "GetCalls", nullptr);
    if (reply == nullptr) return calls;
    GVariantIter* list = nullptr;
    // GetCalls gives a(tsav): a timestamp, the method name and its arguments per call.
    // g_variant_iter_loop frees the previous step's args and arg itself, and the borrowed &s needs
    // no free. Type annotations make 16 print as "uint64 16".
    g_variant_get(reply, "(a(tsav))", &list);
    guint64 when;
    const gchar* method;
    GVariantIter* args;
    while (g_variant_iter_loop(list, "(t&sav)", &when, &method, &args)) {
        std::string call = std::string(method) + "(";
        GVariant* arg;
        bool first = true;
        while (g_variant_iter_loop(args, "v", &arg)) {
            gchar* text = g_variant_print(arg, TRUE);
            call += (first ? "" : ", ") + std::string(text);
            g_free(text);
            first = false;
        }
        calls.push_back(call + ")");
    }
    g_variant_iter_free(list);
    g_variant_unref(reply);
    return calls;
}

bool PrivateLogind::ClearCalls() {
    GVariant* reply = link_->Call(kMockInterface, "ClearCalls", nullptr);
    if (reply != nullptr) g_variant_unref(reply);
    return reply != nullptr;
}

void PrivateLogind::KillBus() {
    // SIGKILL gives the daemon no chance to close its clients' connections in an orderly way.
    daemon_.Stop(SIGKILL);
}

}  // namespace tidewell::testing
