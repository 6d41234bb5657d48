// An observer that keeps every hint it hears, in order, for tests that check what a change told the views.
#pragma once
#include <algorithm>
#include <vector>
#include "document/Observer.h"

class HintRecorder : public IObserver {
public:
    void OnUpdate(ISubject*, int hint) override { hints.push_back(hint); }
    int Count(int hint) const { return static_cast<int>(std::count(hints.begin(), hints.end(), hint)); }

    std::vector<int> hints;
};
