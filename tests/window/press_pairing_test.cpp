// Telling the icon's double click from single clicks, press by press.
#include "app/press_pairing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PairingCase {
    const char* name;
    // Press times in milliseconds, in order.
    std::vector<long> pressesMs;
    // One entry per press: whether that press completed a pair.
    std::vector<bool> completesPair;
};

void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.name; }

// A gap equal to 400 still pairs, as 1000 then 1400 shows; 1401 does not.
constexpr int kPairMs = 400;

const PairingCase kCases[] = {
    {"OnePress", {1000}, {false}},
    {"TwoQuickPresses", {1000, 1080}, {false, true}},
    {"TwoPressesJustInTime", {1000, 1400}, {false, true}},
    {"TwoPressesTooFarApart", {1000, 1401}, {false, false}},
    {"ALatePressStartsAPairOfItsOwn", {1000, 2000, 2100}, {false, false, true}},
    {"AThirdQuickPressStartsANewPair", {1000, 1080, 1160}, {false, true, false}},
    {"FourQuickPressesAreTwoPairs", {1000, 1080, 1160, 1240}, {false, true, false, true}},
};

class PressPairingTest : public ::testing::TestWithParam<PairingCase> {};

TEST_P(PressPairingTest, OnlyASecondPressInTimeCompletesADoubleClick)
{
    const PairingCase& c = GetParam();
    PressPairing pairing;
    std::vector<bool> seen;
    for (long at : c.pressesMs) {
        // The same PressPairing is fed every press, so each result depends on the presses before
        // it.
        seen.push_back(pairing.Press(at, kPairMs));
    }
    EXPECT_EQ(seen, c.completesPair);
}

INSTANTIATE_TEST_SUITE_P(Presses, PressPairingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PairingCase>& info) { return info.param.name; });

}  // namespace
