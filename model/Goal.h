// A goal of the online account: a name, a description and a deadline, with IDs of its own.
#pragma once
#include "model/EstimatedCard.h"

class Goal : public EstimatedCard {
public:
    Goal() = default;
    // Takes the next goal ID.
    Goal(const wchar_t* name, const wchar_t* description, double deadline);

    static int NextId();
    static void SetIdCounter(int value);
    // How many more IDs NextId can hand out before the last one a plan can hold.
    static int IdsLeft();
};
