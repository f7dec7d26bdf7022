/*
 * Forwards each timer expiry to ownerFrame's OnTimerTick; ownerFrame must be set before starting.
 */
#include "app/my_timer.h"

#include "app/main_frame.h"

myTimer::myTimer() = default;

myTimer::~myTimer() = default;

void myTimer::Notify()
{
    ownerFrame->OnTimerTick();
}
