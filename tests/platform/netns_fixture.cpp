/*
 * Checks that the namespace holds lo alone before changing anything, then switches IPv6 off and
 * brings lo up. TearDown deletes interfaces whose names start with tw only when SetUp got past
 * that check, and AddVethPair makes the tw0/tw1 pair and waits for both ends.
 */
#include "tests/platform/netns_fixture.h"

#include "tests/platform/net_tools.h"

#include <vector>

namespace tidewell::testing {

void OwnNetworkNamespace::SetUp() {
    std::vector<KernelLink> links;
    ASSERT_TRUE(ListWithIp(&links)) << "iproute2's ip is needed";
    for (const KernelLink& link : links) {
        ASSERT_EQ(link.name, "lo") << "not a fresh network namespace; touching nothing";
    }
    // Set before the remaining steps, so TearDown still cleans up when one of them fails.
    ownNamespace_ = true;
    ASSERT_TRUE(DisableIpv6());
    ASSERT_TRUE(Shell("ip link set lo up"));
}

void OwnNetworkNamespace::TearDown() {
    if (!ownNamespace_) return;
    std::vector<KernelLink> links;
    ListWithIp(&links);
    for (const KernelLink& link : links) {
        // Deleting one end of a veth pair deletes both.
        if (link.name.compare(0, 2, "tw") == 0) Shell("ip link del " + link.name + " 2>/dev/null");
    }
}

void OwnNetworkNamespace::AddVethPair() {
    ASSERT_TRUE(Shell("ip link add tw0 type veth peer name tw1"));
    ASSERT_TRUE(Shell("ip link set tw0 up && ip link set tw1 up"));
    ASSERT_TRUE(WaitUntilRunning("tw0"));
    ASSERT_TRUE(WaitUntilRunning("tw1"));
}

}  // namespace tidewell::testing
