// The order of the task list's rows, and of the deadlines calendar's tasks, which must match it row for row.
//
//     std::sort(tasks.begin(), tasks.end(), TaskSortPredicate(6, 1));   // by deadline, earliest first
//     SortTasks(tasks, 6, 1);                                            // the same order, fast on many tasks
//     int order = CompareTaskCopies(rowA, rowB, column, direction);      // as LVM_SORTITEMS wants it
#pragma once
#include <vector>
#include "model/TaskCard.h"

// Columns: 0 name, 1 estimation, 2 spent, 3 planned, 4 original estimation, 5 importance, 6 deadline,
// 7 status, 8 category path. Direction 1 ascending, anything else descending. Tasks equal on the column
// compare by name (case ignored), then by ID, all in the chosen direction: two different tasks always have
// one order, so the list and the calendar, each sorting on its own, agree on every position.
class TaskSortPredicate {
public:
    TaskSortPredicate(int column, int direction) : m_column(column), m_direction(direction) {}

    bool operator()(const TaskCard& a, const TaskCard& b) const;
    // -1, 0 or 1 before the direction is applied.
    int RawCompare(const TaskCard& a, const TaskCard& b) const;

private:
    int m_column;
    int m_direction;
};

// Puts the tasks in the predicate's order. Each task's keys are made once (its texts as the bytes the user's
// locale orders them by, case ignored), so tens of thousands of tasks sort in a moment where a comparison of
// texts each time would take seconds.
void SortTasks(std::vector<TaskCard>& tasks, int column, int direction);
// The same order as the positions of the tasks, first first; the tasks stay where they are.
std::vector<size_t> SortedOrder(const std::vector<TaskCard>& tasks, int column, int direction);

// SortedOrder again after a few tasks came or went (a task added or deleted, the list read again): the tasks'
// order is found from the order they had before, given as the IDs of the tasks then, in the order they were
// given then, and the sorted positions of those. Any other change (a task's keys, the tasks' order among
// themselves, many tasks) sorts them all; the order is SortedOrder's either way.
std::vector<size_t> SortedOrderFrom(const std::vector<TaskCard>& tasks, int column, int direction,
                                    const std::vector<int>& previousIds, const std::vector<size_t>& previousOrder);

// The comparison of two rows' copies for LVM_SORTITEMS: 0 when either is missing or both are the same task,
// else -1 when a goes first and 1 when b does.
int CompareTaskCopies(const TaskCard* a, const TaskCard* b, int column, int direction);

// The deadlines calendar's tasks: those the list shows, in the list's order, then those only the calendar's
// wider filter lets in (sorted the same way), each task once.
void MergeCalendarTasks(std::vector<TaskCard>& shown, std::vector<TaskCard> wider, int column, int direction);
