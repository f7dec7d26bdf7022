/*
 * Decides whether a D-Bus system bus address list points only at private buses. The list is split
 * on ';', and each non-empty entry goes to EntryIsPrivate. That function splits the entry on ','
 * into key=value pairs, unescapes each value and passes path values to PathIsSystemSocket. The
 * first rejection ends the check and leaves its reason in why.
 */
#include "tests/platform/bus_guard.h"

#include <cstdlib>
#include <sys/stat.h>

namespace tidewell::testing {

namespace {

// The two usual places of the system bus socket. A path matching either one, as text or as the
// same file, is refused.
const char* const kSystemSockets[] = {"/run/dbus/system_bus_socket", "/var/run/dbus/system_bus_socket"};

// Undoes the %XX escapes D-Bus addresses allow.
bool Unescape(const std::string& text, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out->push_back(text[i]);
            continue;
        }
        // A '%' needs two characters after it, so "%4" at the end of the text fails.
        if (i + 2 >= text.size()) return false;
        char hex[3] = {text[i + 1], text[i + 2], '\0'};
        char* end = nullptr;
        long value = std::strtol(hex, &end, 16);
        // strtol has to use both characters, so "%2F" gives '/' while "%2g" fails.
        if (end != hex + 2) return false;
        out->push_back(static_cast<char>(value));
        i += 2;
    }
    return true;
}

// The path, with "." and ".." and repeated slashes taken out, as text (the
// file itself need not exist).
std::string Normalise(const std::string& path) {
    std::string result;
    std::size_t start = 0;
    // Runs until start passes the size so the last component is handled. For example,
    // "/run//dbus/./x/../system_bus_socket" becomes "/run/dbus/system_bus_socket", and a relative
    // "a/b" comes out as "/a/b".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            std::size_t cut = result.rfind('/');
            // A ".." above the root empties the result, which is then returned as "/".
            result.erase(cut == std::string::npos ? 0 : cut);
        } else if (!part.empty() && part != ".") {
            result += "/" + part;
        }
        start = end + 1;
    }
    return result.empty() ? "/" : result;
}

bool SameFile(const std::string& a, const char* b) {
    struct stat sa, sb;
    // stat follows symlinks, so equal device and inode catch links to the socket; this test
    // applies only when both files exist.
    return stat(a.c_str(), &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool PathIsSystemSocket(const std::string& path) {
    std::string plain = Normalise(path);
    for (const char* socket : kSystemSockets) {
        if (plain == socket || SameFile(path, socket)) return true;
        // realpath also resolves symlinked directories. The buffer it allocates is released with
        // free.
        char* resolved = realpath(path.c_str(), nullptr);
        bool same = resolved != nullptr && Normalise(resolved) == socket;
        std::free(resolved);
        if (same) return true;
    }
    return false;
}

// One address of the list: only unix sockets named by a path or an abstract
// name are accepted, and the path must not be the system bus socket.
bool EntryIsPrivate(const std::string& entry, std::string* why) {
    const std::string unixPrefix = "unix:";
    if (entry.compare(0, unixPrefix.size(), unixPrefix) != 0) {
        *why = "only unix: addresses are allowed, got \"" + entry + "\"";
        return false;
    }
    bool named = false;
    std::size_t start = unixPrefix.size();
    // Pairs after "unix:" are separated by commas. A bare "unix:" has no pairs and so names no
    // socket.
    while (start < entry.size()) {
        std::size_t end = entry.find(',', start);
        if (end == std::string::npos) end = entry.size();
        std::string pair = entry.substr(start, end - start);
        std::string key = pair.substr(0, pair.find('='));
        std::string value;
        if (pair.find('=') == std::string::npos || !Unescape(pair.substr(key.size() + 1), &value)) {
            *why = "cannot read \"" + entry + "\"";
            return false;
        }
        // A guid pair is accepted and ignored. Any other key, such as tmpdir, rejects the whole
        // entry.
        if (key == "path") {
            if (PathIsSystemSocket(value)) {
                *why = "\"" + entry + "\" is the machine's system bus";
                return false;
            }
            named = true;
        } else if (key == "abstract") {
            named = true;
        } else if (key != "guid") {
            *why = "unexpected key \"" + key + "\" in \"" + entry + "\"";
            return false;
        }
        start = end + 1;
    }
    if (!named) *why = "\"" + entry + "\" names no socket";
    return named;
}

}  // namespace

bool SystemBusAddressIsPrivate(const char* address, std::string* why) {
    if (address == nullptr || address[0] == '\0') {
        *why = "DBUS_SYSTEM_BUS_ADDRESS is not set; it must name a private bus (or a socket that does not exist)";
        return false;
    }
    std::string list = address;
    int entries = 0;
    std::size_t start = 0;
    // An empty entry, as between ";;" or after a trailing ';', is skipped and not counted, so a
    // list of only ';' has zero entries and is refused.
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string entry = list.substr(start, end - start);
        if (!entry.empty()) {
            if (!EntryIsPrivate(entry, why)) return false;
            ++entries;
        }
        start = end + 1;
    }
    if (entries == 0) *why = "DBUS_SYSTEM_BUS_ADDRESS names no address";
    return entries > 0;
}

}  // namespace tidewell::testing
