// Tests that run in the network namespace of the test program's own (see
// test_main.cpp): each starts with loopback alone, up, IPv6 off, and leaves
// the namespace that way.
#pragma once

#include <gtest/gtest.h>

namespace tidewell::testing {

class OwnNetworkNamespace : public ::testing::Test {
protected:
    // Refuses (fails, touching nothing) unless lo is the only interface.
    void SetUp() override;
    // Deletes the interfaces the test added, all named tw*, and nothing in a
    // namespace SetUp refused.
    void TearDown() override;

    // tw0 and tw1, the two ends of a veth pair, both up.
    static void AddVethPair();

private:
    bool ownNamespace_ = false;
};

}  // namespace tidewell::testing
