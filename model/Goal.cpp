/*
 * Goal IDs come from one file-scope counter that every Goal shares; the named constructor takes
 * the next ID.
 */
#include "model/Goal.h"
#include "model/IdCounter.h"

namespace {
IdCounter g_goalIds;
}

Goal::Goal(const wchar_t* name, const wchar_t* description, double deadline)
    : EstimatedCard(name, description, deadline)
{
    SetId(NextId());
}

int Goal::NextId()
{
    return g_goalIds.Next();
}

void Goal::SetIdCounter(int value)
{
    g_goalIds.Set(value);
}

int Goal::IdsLeft()
{
    return g_goalIds.Left();
}
