// The task filter of the task list and the calendar. While a category is shown (category ID not 0) the date and
// priority filters let every task pass. A value outside the listed ones lets no task pass.
#pragma once

class FilterInfo {
public:
    enum StatusFilter { AllStatuses = 0, ToDo = 1, NewOnly = 2, InProgressOnly = 3, CompletedOnly = 4 };
    enum DateFilter { AllDates = 0, Today = 1, ThisWeek = 2, Next7Days = 3, Overdue = 4, TodayAndOverdue = 5 };
    enum PriorityFilter { AllPriorities = 0, APriority = 1, ABPriorities = 2, ABCPriorities = 3 };

    FilterInfo() = default;
    FilterInfo(int statusFilter, int dateFilter, int priorityFilter, int categoryId)
        : m_categoryId(categoryId), m_statusFilter(statusFilter), m_dateFilter(dateFilter),
          m_priorityFilter(priorityFilter)
    {
    }
    virtual ~FilterInfo() = default;

    int GetCategoryId() const { return m_categoryId; }
    void SetCategoryId(int id) { m_categoryId = id; }
    int GetStatusFilter() const { return m_statusFilter; }
    void SetStatusFilter(int value) { m_statusFilter = value; }
    int GetDateFilter() const { return m_dateFilter; }
    void SetDateFilter(int value) { m_dateFilter = value; }
    int GetPriorityFilter() const { return m_priorityFilter; }
    void SetPriorityFilter(int value) { m_priorityFilter = value; }

private:
    int m_categoryId = 0;
    int m_statusFilter = AllStatuses;
    int m_dateFilter = AllDates;
    int m_priorityFilter = AllPriorities;
};
