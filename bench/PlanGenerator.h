// Realistic plan documents of any size for the benchmarks, always the same for the same shape: a category tree
// of about one category per 20 tasks nested up to four deep, about three plan entries per task spread over two
// years of days, recurrence rules for one task in 20, reminders, holidays, moods, people and goals, names and
// descriptions of mixed length with text beyond ASCII. The document is written as XML text directly, in the form
// the store writes (UTF-8, no declaration), so even the largest takes a moment to make.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct PlanShape {
    int tasks = 1000;
    std::uint64_t seed = 20240501;
    // The first day of the plan as an OLE day number; 0 stands for the day a year before today, so the plan
    // holds a past year and a coming one.
    int firstDay = 0;
    int days = 730;
    // Persons (not counting groups) in place of the usual one per hundred tasks; 0 keeps the usual people.
    int persons = 0;
    // With persons: the members of each group (0: every person in one group), the groups at the top level.
    int personsPerGroup = 0;
};

// What was written, for the benchmarks (which records to work on) and for the generator's own test.
struct PlanSummary {
    struct TaskSample {
        int id = 0;
        int categoryId = 0;  // 0: directly under ROOT
        int depth = 0;       // of its category: 1 top level, 0 under ROOT
        std::string name;    // UTF-8 as written
        std::string description;
        int status = 0;
        int importance = 0;
        double estimation = 0;
        int planEntries = 0;
    };

    int tasks = 0;
    int rootTasks = 0;  // tasks directly under ROOT
    int categories = 0;
    int maxCategoryDepth = 0;
    int planEntries = 0;
    int planDays = 0;
    int recurrences = 0;
    int completedPlans = 0;
    int reminders = 0;
    int holidays = 0;
    int moods = 0;
    int moodStates = 0;
    int people = 0;  // persons and groups
    int groups = 0;  // of people, the support group too
    int goals = 0;
    int firstDay = 0;
    int days = 0;
    // The day with the most plan entries and how many it holds.
    int busiestDay = 0;
    int busiestDayEntries = 0;
    // A category holding about the average number of tasks, and that number.
    int typicalCategoryId = 0;
    int typicalCategoryTasks = 0;
    // The ID of a task with a recurrence rule (0 when there is none).
    int recurringTaskId = 0;
    // The largest ID given to each kind, as the counters should read after a load.
    int maxMoodStateId = 0;
    int maxPersonId = 0;
    int maxGoalId = 0;
    // Tasks whose name or description holds characters beyond ASCII.
    int nonAsciiTasks = 0;
    // Every 97th task, and the first and the last.
    std::vector<TaskSample> samples;
};

// The whole document as UTF-8 text.
PlanSummary GeneratePlan(const PlanShape& shape, std::string& text);
// Writes the document to the file; false when it cannot be written.
bool WritePlanFile(const PlanShape& shape, const std::wstring& path, PlanSummary& summary);

// The three sizes of the benchmarks.
const int kSmallPlanTasks = 1000;
const int kMediumPlanTasks = 10000;
const int kLargePlanTasks = 50000;

} // namespace bench
