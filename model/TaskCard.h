// A task: the record every view and dialog passes around. Spent and planned hours and the two recurrence flags are
// not stored; task queries fill them. The category path is filled when the task is read.
#pragma once
#include <windows.h>
#include <vector>
#include "model/EstimatedCard.h"
#include "model/FilterInfo.h"

class TaskCard : public EstimatedCard {
public:
    enum Status { New = 0, InProgress = 1, Completed = 2 };
    enum Importance { UrgentAndImportant = 0, Important = 1, Urgent = 2, FutureTask = 3 };

    TaskCard() = default;
    // Takes the next task ID (0 when none is left: the store refuses to add it); colour -1 (by importance), no
    // recurrence flags, empty category path.
    TaskCard(const wchar_t* name, const wchar_t* description, double estimation, double deadline, int importance,
             int status, double spent = 0, double planned = 0, double originalEstimation = NoEstimation());

    static double NoEstimation() { return -1.0; }

    int GetImportance() const { return m_importance; }
    void SetImportance(int importance) { m_importance = importance; }
    double GetEstimation() const { return m_estimation; }
    void SetEstimation(double hours) { m_estimation = hours; }
    double GetOriginalEstimation() const { return m_originalEstimation; }
    void SetOriginalEstimation(double hours) { m_originalEstimation = hours; }
    int HasOriginalEstimation() const { return m_originalEstimation != NoEstimation() ? 1 : 0; }
    double GetSpentHours() const { return m_spent; }
    void SetSpentHours(double hours) { m_spent = hours; }
    double GetPlannedHours() const { return m_planned; }
    void SetPlannedHours(double hours) { m_planned = hours; }
    int GetStatus() const { return m_status; }
    void SetStatus(int status) { m_status = status; }
    EString GetCategoryPath() const { return m_categoryPath; }
    void SetCategoryPath(const wchar_t* path) { m_categoryPath = path; }
    int IsRecurringDaily() const { return m_recurringDaily; }
    void SetRecurringDaily(int value) { m_recurringDaily = value; }
    int HasRecurrence() const { return m_hasRecurrence; }
    void SetHasRecurrence(int value) { m_hasRecurrence = value; }

    // Spent plus planned hours.
    double GetAllocatedHours() const { return m_spent + m_planned; }
    // Estimation less spent and planned hours, never below 0, to 2 decimals.
    double GetRemainingHours() const;

    int IsCompleted() const { return m_status == Completed ? 1 : 0; }
    // Completed becomes in progress; anything else becomes completed.
    void ToggleCompleted();
    // Image index of a task-list row: 3 when flag is set, else the status.
    int GetStatusIcon(int flag) const { return flag ? 3 : m_status; }

    // "%.1f" with a period.
    EString GetEstimationText() const;
    EString GetOriginalEstimationText() const;
    // The leading number of the text (period as separator; 0 when there is none); a null text changes nothing.
    void SetEstimationText(const wchar_t* text);
    void SetOriginalEstimationText(const wchar_t* text);

    // COLORREF; -1 stands for the default colour of the importance.
    void SetColor(int color) { m_color = color; }
    // The colour; a -1 is first replaced in the record by the default colour of the importance.
    int GetColor();
    int GetDefaultColor() const;

    // Translated names of the record's status and importance.
    EString GetStatusText() const;
    EString GetImportanceText() const;

    int MatchesFilter(const FilterInfo& filter) const;
    int MatchesStatusFilter(const FilterInfo& filter) const;
    int MatchesDateFilter(const FilterInfo& filter) const;
    int MatchesPriorityFilter(const FilterInfo& filter) const;

    // Translated choices, appended in value order.
    static void GetStatusNames(std::vector<EString>& names);
    static void GetImportanceNames(std::vector<EString>& names);
    static void GetStatusFilterNames(std::vector<EString>& names);
    static void GetDateFilterNames(std::vector<EString>& names);
    static void GetPriorityFilterNames(std::vector<EString>& names);

    static int NextId();
    static void SetIdCounter(int value);
    // How many more IDs NextId can hand out before the last one a plan can hold.
    static int IdsLeft();

private:
    int m_importance = UrgentAndImportant;
    double m_originalEstimation = -1.0;
    double m_estimation = 0;
    double m_spent = 0;
    double m_planned = 0;
    int m_status = New;
    EString m_categoryPath;
    int m_recurringDaily = 0;
    int m_hasRecurrence = 0;
    int m_color = -1;
};

// The first task with the ID; raises E_FAIL when there is none.
TaskCard& FindTaskCard(std::vector<TaskCard>& tasks, int id);
const TaskCard& FindTaskCard(const std::vector<TaskCard>& tasks, int id);
