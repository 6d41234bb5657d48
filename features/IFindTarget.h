// What the find window searches: the plan document implements it.
#pragma once
#include "core/EString.h"

class IFindTarget {
public:
    // Searches for the text from the current selection, towards later hits when forward is 1; a hit is shown by
    // the target (the find window only asks).
    virtual void FindText(const EString& text, int forward, int matchCase, int wholeWord, int regularExpression) = 0;

protected:
    ~IFindTarget() = default;
};
