// The benchmarks' plan generator (bench/PlanGenerator): the same shape always gives the same document, and a
// generated plan is one the store loads and reads back as generated, so the benchmarks time real work.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include "bench/PlanGenerator.h"
#include "model/DataManager.h"
#include "model/MoodItem.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"

namespace {

const int kFirstDay = 45292;  // 1 January 2024

bench::PlanShape SmallShape()
{
    bench::PlanShape shape;
    shape.tasks = 400;
    shape.firstDay = kFirstDay;
    return shape;
}

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty())
        return std::wstring();
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                     nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
    return wide;
}

// Line feeds as the store reads them back: CR LF.
std::wstring WithCrLf(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L'\r';
        out += c;
    }
    return out;
}

bool HasNonAscii(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

long Count(DataManager& store, const wchar_t* xpath)
{
    return store.GetRootElement().SelectNodes(xpath).GetLength();
}

} // namespace

TEST(PlanGenerator, SameShapeGivesTheSameDocumentAndTheSeedChangesIt)
{
    std::string first, second, otherSeed;
    bench::PlanShape shape = SmallShape();
    bench::PlanSummary summary = bench::GeneratePlan(shape, first);
    bench::GeneratePlan(shape, second);
    shape.seed += 1;
    bench::GeneratePlan(shape, otherSeed);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, otherSeed);
    EXPECT_EQ(0u, first.find("<ROOT>")) << "nothing may come before ROOT";

    // The proportions the benchmarks rely on.
    EXPECT_EQ(400, summary.tasks);
    EXPECT_EQ(20, summary.categories);
    EXPECT_EQ(1200, summary.planEntries);
    EXPECT_GE(summary.recurrences, 8);
    EXPECT_LE(summary.recurrences, 35);
    EXPECT_GT(summary.reminders, 0);
    EXPECT_GT(summary.holidays, 10);
    EXPECT_GT(summary.nonAsciiTasks, 40);
    EXPECT_EQ(kFirstDay, summary.firstDay);
    EXPECT_EQ(730, summary.days);
}

TEST(PlanGenerator, GeneratedPlanLoadsAndReadsBackAsGenerated)
{
    std::wstring path = testing_support::MakeTempFolder(L"generated") + L"\\plan.qrv";
    bench::PlanSummary summary;
    ASSERT_TRUE(bench::WritePlanFile(SmallShape(), path, summary));

    DataManager store;
    store.Load(path);
    store.OnLoaded();

    // Every record is there, and the counters continue after the largest IDs.
    EXPECT_EQ(summary.tasks, Count(store, L"//TASK"));
    EXPECT_EQ(summary.categories, Count(store, L"//CATEGORY"));
    EXPECT_EQ(summary.rootTasks, Count(store, L"TASK"));
    EXPECT_EQ(summary.planEntries, Count(store, L"DAILY/DAY/PLANENTRY"));
    EXPECT_EQ(summary.planDays, Count(store, L"DAILY/DAY"));
    EXPECT_EQ(summary.moodStates, Count(store, L"MOODSDAILY/DAY/MOODSTATE"));
    EXPECT_EQ(summary.completedPlans, Count(store, L"RECURRENCESECTION/RECURRENCE/COMPLETEDPLAN"));
    EXPECT_EQ(summary.people, Count(store, L"//PERSON"));
    EXPECT_EQ(summary.tasks + 1, TaskCard(L"next", L"", 0, 0, 1, 0).GetId());
    EXPECT_EQ(summary.planEntries + 1, TaskPlanEntry::NextId());
    EXPECT_EQ(summary.maxMoodStateId, store.GetMaxId(L"MOODSTATE"));
    EXPECT_EQ(summary.maxPersonId, store.GetMaxId(L"PERSON"));
    EXPECT_EQ(summary.maxGoalId, store.GetMaxId(L"GOAL"));

    // Categories nest four deep and no deeper.
    EXPECT_EQ(4, summary.maxCategoryDepth);
    EXPECT_GT(Count(store, L"CATEGORY/CATEGORY/CATEGORY/CATEGORY"), 0);
    EXPECT_EQ(0, Count(store, L"//CATEGORY/CATEGORY/CATEGORY/CATEGORY/CATEGORY"));

    // Sampled tasks read back as written, text beyond ASCII and line ends included, in their categories.
    bool sawNonAscii = false, sawLines = false;
    for (const bench::PlanSummary::TaskSample& sample : summary.samples) {
        SCOPED_TRACE(sample.id);
        TaskCard task;
        store.GetTask(sample.id, task);
        EXPECT_EQ(Wide(sample.name), task.GetName());
        EXPECT_EQ(WithCrLf(Wide(sample.description)), task.GetDescription());
        EXPECT_EQ(sample.status, task.GetStatus());
        EXPECT_EQ(sample.importance, task.GetImportance());
        EXPECT_DOUBLE_EQ(sample.estimation, task.GetEstimation());
        EXPECT_EQ(sample.categoryId, store.GetTaskCategoryId(sample.id));
        std::wstring categoryPath = task.GetCategoryPath();
        EXPECT_EQ(sample.depth > 0 ? sample.depth - 1 : 0, std::count(categoryPath.begin(), categoryPath.end(), L'/'));
        EXPECT_EQ(sample.planEntries, store.SelectTaskPlanEntries(sample.id).GetLength());
        sawNonAscii = sawNonAscii || HasNonAscii(sample.name) || HasNonAscii(sample.description);
        sawLines = sawLines || sample.description.find('\n') != std::string::npos;
    }
    EXPECT_TRUE(sawNonAscii);
    EXPECT_TRUE(sawLines);

    // Each day of the plan lies in the two years, and holds its entries laid out as the program leaves a day (in
    // order of their start, none overlapping the one before, all between 7:00 and 19:00), each for a task that
    // exists.
    XmlNodeList days = store.GetRootElement().SelectNodes(L"DAILY/DAY");
    for (long d = 0; d < days.GetLength(); ++d) {
        XmlNode day = days.GetItem(d);
        double date = store.ReadDateAttribute(day, L"DATE");
        ASSERT_GE(date, kFirstDay);
        ASSERT_LT(date, kFirstDay + 730);
        double previousEnd = 7.0 / 24;
        for (XmlNode entry = day.GetFirstChild(); entry; entry = entry.GetNextSibling()) {
            TaskPlanEntry record;
            store.ReadPlanEntryElement(entry, record);
            ASSERT_GE(record.GetStart() + 1e-9, previousEnd);
            ASSERT_GT(record.GetEnd(), record.GetStart());
            ASSERT_LE(record.GetEnd(), 19.0 / 24 + 1e-9);
            ASSERT_TRUE(store.FindTaskNode(record.GetTaskId())) << record.GetTaskId();
            previousEnd = record.GetEnd();
        }
    }

    // Rules are daily, weekly (on some weekday) or monthly, for open tasks; reminders, holidays and moods read.
    std::vector<RecurrenceInfo> rules;
    store.GetRecurrences(rules);
    ASSERT_EQ(static_cast<size_t>(summary.recurrences), rules.size());
    for (const RecurrenceInfo& rule : rules) {
        SCOPED_TRACE(rule.GetId());
        EXPECT_GE(rule.GetPatternPeriod(), 0);
        EXPECT_LE(rule.GetPatternPeriod(), 2);
        if (rule.GetPatternPeriod() == RecurrenceInfo::Weekly) {
            int weekdays = 0;
            for (int i = 0; i < 7; ++i)
                weekdays += rule.GetWeekdayFlag(i);
            EXPECT_GT(weekdays, 0);
        }
        EXPECT_GE(rule.GetStartDate(), kFirstDay);
        TaskCard task;
        store.GetTask(rule.GetId(), task);
        EXPECT_FALSE(task.IsCompleted());
    }
    std::vector<ReminderInfo> reminders;
    store.GetReminders(reminders);
    EXPECT_EQ(static_cast<size_t>(summary.reminders), reminders.size());
    std::vector<double> holidays;
    store.GetHolidays(holidays);
    ASSERT_EQ(static_cast<size_t>(summary.holidays), holidays.size());
    EXPECT_EQ(static_cast<double>(kFirstDay), holidays.front());  // New Year
    std::vector<MoodItem> moods;
    store.GetMoods(moods);
    EXPECT_EQ(static_cast<size_t>(summary.moods), moods.size());
}
