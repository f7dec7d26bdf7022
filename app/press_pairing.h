// Tells a double click from single clicks where each press of the button
// arrives on its own, with nothing to say whether it is the second of two.
#pragma once

#include <cstdint>

class PressPairing {
public:
    // A press at `nowMs` on a steady clock. True when it completes a double
    // click: it follows an unpaired press by at most `pairMs`. A press that
    // completes a pair is used up, so a third quick press starts a new pair.
    bool Press(std::int64_t nowMs, int pairMs);

private:
    bool pending_ = false;
    std::int64_t pendingSinceMs_ = 0;
};
