// The sound that announces the plan entry of the current time.
#pragma once
#include "model/TimeRange.h"

class CustomActionPlayer {
public:
    virtual ~CustomActionPlayer() = 0;

    // Plays the wave file of the option "PlanSound" without waiting, when the entry holds the current time and
    // the option names a file; failures to play are not reported.
    static void Play(const TimeRange& entry);
};
