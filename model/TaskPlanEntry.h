// A task placed on a day: a time range with the task's ID and a copy of the task, filled when the entry is read.
#pragma once
#include "model/TaskCard.h"
#include "model/TimeRange.h"

class TaskPlanEntry : public TimeRange {
public:
    TaskPlanEntry() = default;
    // Takes the next plan-entry ID (0 when none is left: the store refuses to add it). Note the description comes
    // before the name.
    TaskPlanEntry(int taskId, double start, double end, const wchar_t* description, const wchar_t* name,
                  int fixedTime, int recurring);
    TaskPlanEntry(const TaskPlanEntry& other) = default;
    TaskPlanEntry& operator=(const TaskPlanEntry& other) = default;

    int GetTaskId() const { return m_taskId; }
    void SetTaskId(int id) { m_taskId = id; }
    int IsCompleted() const { return m_completed; }
    void SetCompleted(int completed) { m_completed = completed; }
    int IsRecurring() const { return m_recurring; }
    void SetRecurring(int recurring) { m_recurring = recurring; }

    TaskCard& GetTask() { return m_task; }
    const TaskCard& GetTask() const { return m_task; }
    // Copies the card as it is (assignment: a deadline of 0 stays 0).
    void SetTask(const TaskCard& task) { m_task = task; }
    void SetTaskColor(int color) { m_task.SetColor(color); }

    // Takes the next plan-entry ID, stores and answers it.
    int AssignNewId();
    // The description with each line feed, carriage return and tab turned into one space.
    EString GetSingleLineDescription() const;

    static int NextId();
    static void SetIdCounter(int value);
    // How many more IDs NextId can hand out before the last one a plan can hold.
    static int IdsLeft();

private:
    int m_recurring = 0;
    int m_completed = 0;
    TaskCard m_task;
    int m_taskId = 0;
};
