/*
 * Builds plan entries on TimeRange and hands out their IDs from one counter shared by every entry;
 * the store sets that counter to the largest PLANENTRY ID it reads from a plan, and each
 * constructed entry or AssignNewId takes the next one.
 */
#include "model/TaskPlanEntry.h"
#include "model/IdCounter.h"

namespace {
IdCounter g_planEntryIds;
}

TaskPlanEntry::TaskPlanEntry(int taskId, double start, double end, const wchar_t* description, const wchar_t* name,
                             int fixedTime, int recurring)
    : TimeRange(start, end, name, description, fixedTime), m_recurring(recurring), m_taskId(taskId)
{
    SetId(NextId());
}

int TaskPlanEntry::AssignNewId()
{
    int id = NextId();
    SetId(id);
    return id;
}

EString TaskPlanEntry::GetSingleLineDescription() const
{
    EString text = GetDescription();
    for (auto& ch : text) {
        if (ch == L'\n' || ch == L'\r' || ch == L'\t')
            ch = L' ';
    }
    return text;
}

int TaskPlanEntry::NextId()
{
    return g_planEntryIds.Next();
}

void TaskPlanEntry::SetIdCounter(int value)
{
    g_planEntryIds.Set(value);
}

int TaskPlanEntry::IdsLeft()
{
    return g_planEntryIds.Left();
}
