// A task as the mail drop hands it to the task list: a name and a description.
#pragma once
#include "core/EString.h"

class SimpleTask {
public:
    SimpleTask() = default;
    SimpleTask(const EString& name, const EString& description) : name(name), description(description) {}
    virtual ~SimpleTask() = default;

    EString name;
    EString description;
};
