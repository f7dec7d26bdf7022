// Entry point of the platform test programs. It refuses to run unless the
// system bus address points away from the machine's own bus; built with
// TIDEWELL_TEST_OWN_NETNS it also moves itself into a network namespace of its
// own first, so that the interfaces and traffic it sees are its own.
#include "tests/platform/bus_guard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

#ifdef TIDEWELL_TEST_OWN_NETNS
constexpr const char* kParentNamespace = "TIDEWELL_TEST_PARENT_NETNS";

std::string NetworkNamespaceId() {
    struct stat info;
    if (stat("/proc/self/ns/net", &info) != 0) return {};
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

// Returns true inside a namespace that differs from the one the program was
// started in. Otherwise re-runs the program under
// `unshare --map-root-user --net` and returns false only if that fails.
bool EnterOwnNetworkNamespace(int argc, char** argv) {
    const std::string here = NetworkNamespaceId();
    if (here.empty()) {
        std::fprintf(stderr, "cannot read this process's network namespace\n");
        return false;
    }
    if (const char* parent = std::getenv(kParentNamespace)) {
        if (here != parent) return true;
        std::fprintf(stderr, "still in the starting network namespace; refusing to touch its interfaces\n");
        return false;
    }
    char* self = realpath("/proc/self/exe", nullptr);
    if (self == nullptr) {
        std::perror("realpath /proc/self/exe");
        return false;
    }
    setenv(kParentNamespace, here.c_str(), 1);
    std::vector<char*> args = {const_cast<char*>("unshare"), const_cast<char*>("--map-root-user"),
                               const_cast<char*>("--net"), self};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("unshare", args.data());
    std::perror("cannot run unshare (util-linux)");
    return false;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::string why;
    if (!tidewell::testing::SystemBusAddressIsPrivate(std::getenv("DBUS_SYSTEM_BUS_ADDRESS"), &why)) {
        std::fprintf(stderr, "refusing to run: %s\n", why.c_str());
        return 1;
    }
#ifdef TIDEWELL_TEST_OWN_NETNS
    if (!EnterOwnNetworkNamespace(argc, argv)) return 1;
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
