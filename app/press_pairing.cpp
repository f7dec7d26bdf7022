/*
 * A press within pairMs of a still-unpaired press completes a double click; otherwise it waits.
 */
#include "app/press_pairing.h"

bool PressPairing::Press(std::int64_t nowMs, int pairMs)
{
    if (pending_ && nowMs - pendingSinceMs_ <= pairMs) {
        pending_ = false;
        return true;
    }
    pending_ = true;
    pendingSinceMs_ = nowMs;
    return false;
}
