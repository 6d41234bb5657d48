// The start-up argument: a plan document path (or the word "exit" for a running instance).
#pragma once
#include "core/EString.h"

class CommandLine {
public:
    virtual ~CommandLine() = default;
    // Takes the text without its leading and trailing quotation marks; 0 when nothing is left.
    int Parse(const EString& text);

    EString path;
    int hasPath = 0;
};
