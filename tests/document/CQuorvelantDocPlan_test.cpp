/*
 * Checks the plan document's facade over its data store. The fixture builds a small plan in a
 * working document and keeps a second whose CreateDataManager throws. Tests run operations on
 * both, then compare results, the modified flag, the hints heard by two attached HintRecorder
 * observers and the messages shown through PlanUI. OperationCases gives one row per operation with
 * expectations for the working and the failing document, and one test walks every row. The
 * remaining tests follow single flows: time tracking against the clock held in PlanTestDoc::now,
 * find, prolonging, the today text, default people and moods, properties, reports, deadlines, and
 * import and export through a replaced file dialog with its own temp folder.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Log.h"
#include "core/Options.h"
#include "features/ImportExport.h"
#include "features/Report.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/DocProperties.h"
#include "model/TaskCard.h"
#include "document/CQuorvelantDoc.h"
#include "support/Sandbox.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/HintRecorder.h"

using document_test::RecordingWindow;
using document_test::ScriptedUI;

namespace {

// Converts a time of day to a fraction of a day, the unit the plan uses for times. For example,
// Time(14, 30) is 870 / 1440 ≈ 0.604.
double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

// A Tuesday afternoon; the document's clock stands still there.
const double kToday = DateTime(2026, 3, 10, 0, 0, 0);
// Tracking tests expect new entries to start at Time(14, 30) because GetNow returns this value.
const double kNow = kToday + Time(14, 30);

// The document with a fixed clock; with brokenStore every use of the store fails as a store error would.
class PlanTestDoc : public CQuorvelantDoc {
public:
    // Returned by GetNow; tests move it forward to simulate clock ticks.
    double now = kNow;
    bool brokenStore = false;

protected:
    double GetNow() const override { return now; }
    // Throwing from the factory makes every call that needs the store raise the same ComError.
    // Tests then expect its text to be shown to the user or written to the log.
    std::unique_ptr<DataManager> CreateDataManager() override
    {
        if (brokenStore)
            throw ComError(E_FAIL, L"The plan store is broken");
        return std::make_unique<DataManager>();
    }
};

// The document's own dialogs, answered from the test.
class PlanUI : public ScriptedUI {
public:
    int findDialogs = 0;
    CQuorvelantDoc* findDocument = nullptr;
    int arrangeDialogs = 0;
    bool arrangeAnswer = false;
    // What the arrange dialog received (In) and, only when arrangeAnswer is true, what it writes
    // back (Out).
    double arrangeStartIn = 0, arrangeStartOut = 0;
    float arrangeHoursIn = 0, arrangeHoursOut = 0;
    int propertiesDialogs = 0;
    bool propertiesAnswer = true;
    DocProperties propertiesIn;
    // Title written into the properties on OK; every other property keeps what the document passed
    // in.
    EString propertiesTitleOut = L"Edited title";

    void ShowFindDialog(CQuorvelantDoc& document) override
    {
        ++findDialogs;
        findDocument = &document;
    }
    // Returning false leaves both arguments untouched, as a cancelled dialog would.
    bool RunArrangeDeadlinesDialog(double& startDate, float& hoursPerDay) override
    {
        ++arrangeDialogs;
        arrangeStartIn = startDate;
        arrangeHoursIn = hoursPerDay;
        if (arrangeAnswer) {
            startDate = arrangeStartOut;
            hoursPerDay = arrangeHoursOut;
        }
        return arrangeAnswer;
    }
    bool RunPropertiesDialog(DocProperties& properties) override
    {
        ++propertiesDialogs;
        propertiesIn = properties;
        if (propertiesAnswer)
            properties.SetTitle(propertiesTitleOut.c_str());
        return propertiesAnswer;
    }
};

// The records of the fixture's plan.
struct PlanIds {
    int category = 0;
    int task = 0;
    int firstEntry = 0;
    int secondEntry = 0;
    int group = 0;
    int person = 0;
    int mood = 0;
};

class PlanFacade : public ::testing::Test {
protected:
    // broken never gets a store, while doc gets the sample plan. Both have the same two recorders
    // attached, so a recorder can hear either document.
    void SetUp() override
    {
        // Starts from a cleared settings tree in the registry.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        ui.mainWindow = main.hwnd();
        doc.SetUserInterface(&ui);
        broken.SetUserInterface(&ui);
        broken.brokenStore = true;
        BuildPlan(doc, ids);
        doc.Attach(&first);
        doc.Attach(&second);
        broken.Attach(&first);
        broken.Attach(&second);
    }

    // A category with one task planned twice today (9:00-10:00, 10:00-11:00), a group with one person, and a
    // mood; the document counts as unchanged.
    static void BuildPlan(PlanTestDoc& target, PlanIds& out)
    {
        DataManager& store = target.GetDataManager();
        store.New();
        Category category(L"Work", L"", 0, Category::Open);
        store.AddCategory(0, category);
        TaskCard task(L"Write the report", L"", 4.0, 0, TaskCard::Important, TaskCard::New);
        store.AddTask(category.GetId(), task);
        TaskPlanEntry morning(task.GetId(), Time(9, 0), Time(10, 0), L"", L"Write the report", 0, 0);
        store.AddPlanEntry(kToday, morning, 1, 1);
        TaskPlanEntry later(task.GetId(), Time(10, 0), Time(11, 0), L"", L"Write the report", 0, 0);
        store.AddPlanEntry(kToday, later, 1, 1);
        Person group(1, L"Team", L"", L"", L"", 0);
        store.AddPerson(0, group);
        Person person(0, L"Ann", L"", L"Ann Smith", L"ann@example.com", 0);
        store.AddPerson(group.GetId(), person);
        MoodItem mood(L"Calm", RGB(0, 200, 0));
        store.AddMood(mood);
        // Resets the flag so a test can tell any change it makes after building.
        target.SetModified(0);
        // Ids are read after each Add call, which is where the store sets them.
        out = {category.GetId(), task.GetId(), morning.GetId(), later.GetId(), group.GetId(), person.GetId(),
               mood.GetId()};
    }

    // Clears hints and shown messages, but not PlanUI's dialog counters.
    void ClearRecords()
    {
        first.hints.clear();
        second.hints.clear();
        ui.messages.clear();
    }

    RecordingWindow main;
    PlanUI ui;
    PlanTestDoc doc;
    PlanTestDoc broken;
    PlanIds ids;
    HintRecorder first;
    HintRecorder second;
};

// Pattern: the failure is shown as exactly one message carrying the store's text. Silent: it is
// swallowed and nothing is shown. Raises: the ComError reaches the caller.
enum class OnError { Pattern, Silent, Raises };

// NaN never compares equal, so ExpectResult checks it with isnan and skips the comparison.
const double kAny = std::numeric_limits<double>::quiet_NaN();
// Since the marker is 1, a hint whose value is 1 cannot be expected through this table.
constexpr int kNoHint = 1;

struct OperationCase {
    const char* name;
    std::function<double(PlanTestDoc&, const PlanIds&)> run;
    double result;          // on the working document (kAny: not compared)
    int modified;           // the flag afterwards, on the working document
    int hint;               // the one hint sent (kNoHint: none), on the working document
    OnError onError;
    double failure;         // the answer when the store fails (kAny: none)
    int modifiedOnFailure;  // the flag after the failure
    int hintOnFailure;      // the hint sent after the failure (kNoHint: none)
};

std::vector<OperationCase> OperationCases()
{
    // Reads an entry straight from the store, bypassing the facade, so the facade call under test
    // is the only one that counts.
    auto entry = [](PlanTestDoc& d, int id) {
        TaskPlanEntry e;
        d.GetDataManager().GetPlanEntry(id, e);
        return e;
    };
    return {
        // Plan entries and the day.
        {"GetPlanEntry",
         [](PlanTestDoc& d, const PlanIds& i) { TaskPlanEntry e; return double(d.GetPlanEntry(i.firstEntry, e)); },
         1, 0, kNoHint, OnError::Silent, 0, 0, kNoHint},
        {"GetPlanEntries",
         [](PlanTestDoc& d, const PlanIds&) {
             std::vector<TaskPlanEntry> list;
             d.GetPlanEntries(kToday, list);
             return double(list.size());
         },
         2, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        {"AddPlanEntry",
         [](PlanTestDoc& d, const PlanIds& i) {
             TaskPlanEntry e(i.task, Time(13, 0), Time(14, 0), L"", L"Write the report", 0, 0);
             return double(d.AddPlanEntry(kToday, e));
         },
         1, 1, kNoHint, OnError::Pattern, 0, 1, kNoHint},
        {"UpdatePlanEntry",
         [entry](PlanTestDoc& d, const PlanIds& i) {
             // The failing document has no store to read from, so it updates a default entry
             // instead.
             TaskPlanEntry e = d.brokenStore ? TaskPlanEntry() : entry(d, i.firstEntry);
             e.SetDescription(L"changed");
             d.UpdatePlanEntry(e);
             return kAny;
         },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"DeletePlanEntry", [](PlanTestDoc& d, const PlanIds& i) { d.DeletePlanEntry(i.firstEntry); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"DeletePlanEntries",
         [](PlanTestDoc& d, const PlanIds& i) { d.DeletePlanEntries({i.firstEntry, i.secondEntry}); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"MovePlanEntries",
         [](PlanTestDoc& d, const PlanIds& i) {
             // Moves the first entry to the next day at 9:00.
             return double(d.MovePlanEntries(kToday + 1, Time(9, 0), {i.firstEntry}, 0));
         },
         1, 1, kNoHint, OnError::Silent, 0, 1, kNoHint},
        {"ScheduleTasks",
         [](PlanTestDoc& d, const PlanIds& i) {
             return double(d.ScheduleTasks(kToday + 1, Time(9, 0), {i.task}, 1, 2));
         },
         1, 1, kNoHint, OnError::Silent, 0, 1, kNoHint},
        {"AddRecurringEntries", [](PlanTestDoc& d, const PlanIds&) { d.AddRecurringEntries(kToday); return kAny; },
         kAny, 1, HintRefreshAll, OnError::Pattern, kAny, 1, kNoHint},
        {"CarryOverUnfinished", [](PlanTestDoc& d, const PlanIds&) { return d.CarryOverUnfinished(kToday); },
         kToday + 1, 1, kNoHint, OnError::Pattern, 0, 1, kNoHint},
        {"GetTimelineRange",
         [](PlanTestDoc& d, const PlanIds&) {
             double start = 0, end = 0;
             d.GetTimelineRange(start, end, 1, 1);
             return start;
         },
         kAny, 0, kNoHint, OnError::Raises, kAny, 0, kNoHint},
        {"GetNextFreeStartTime",
         [](PlanTestDoc& d, const PlanIds&) { return d.GetNextFreeStartTime(kToday, 0); },
         Time(11, 0), 0, kNoHint, OnError::Silent, 0, 0, kNoHint},
        {"GetLastPlanDate", [](PlanTestDoc& d, const PlanIds& i) { return d.GetLastPlanDate(i.task); },
         kToday, 0, kNoHint, OnError::Raises, kAny, 0, kNoHint},
        {"ProlongPreviousEntry",
         [](PlanTestDoc& d, const PlanIds& i) {
             // Prolonging needs both the option and a selected entry, so the row sets both before
             // the call.
             Options::SetProlongPrevious(1);
             d.SetSelectedPlanEntry(i.firstEntry);
             d.ProlongPreviousEntry(i.secondEntry);
             return kAny;
         },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"LocateNextPlanEntry",
         [](PlanTestDoc& d, const PlanIds& i) { d.LocateNextPlanEntry(i.task, i.firstEntry); return kAny; },
         kAny, 0, HintPlanEntryFound, OnError::Silent, kAny, 0, kNoHint},
        {"GetTodayPlanText", [](PlanTestDoc& d, const PlanIds&) { return double(d.GetTodayPlanText().size()); },
         kAny, 0, kNoHint, OnError::Silent, 0, 0, kNoHint},
        // Holidays and deadlines, recurrence and reminders.
        {"ToggleHoliday", [](PlanTestDoc& d, const PlanIds&) { d.ToggleHoliday(kToday + 2); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"ArrangeDeadlines", [](PlanTestDoc& d, const PlanIds&) { d.ArrangeDeadlines(kToday, 2.0f); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"GetHolidays",
         [](PlanTestDoc& d, const PlanIds&) {
             // The sample plan marks no holidays, so the list is empty.
             std::vector<double> dates;
             d.GetHolidays(dates);
             return double(dates.size());
         },
         0, 0, kNoHint, OnError::Raises, kAny, 0, kNoHint},
        {"GetRecurrence",
         [](PlanTestDoc& d, const PlanIds& i) { RecurrenceInfo r; return double(d.GetRecurrence(i.task, r)); },
         0, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        {"SetRecurrence",
         [](PlanTestDoc& d, const PlanIds& i) {
             RecurrenceInfo r;
             r.SetId(i.task);
             d.SetRecurrence(r, 0);
             return kAny;
         },
         kAny, 1, HintTasksChanged, OnError::Pattern, kAny, 1, kNoHint},
        {"DeleteRecurrence", [](PlanTestDoc& d, const PlanIds& i) { d.DeleteRecurrence(i.task); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"GetReminder",
         [](PlanTestDoc& d, const PlanIds& i) { ReminderInfo r; return double(d.GetReminder(i.task, r)); },
         0, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        {"SetReminder",
         [](PlanTestDoc& d, const PlanIds& i) {
             ReminderInfo r(i.task, kToday, Time(8, 0));
             d.SetReminder(r);
             return kAny;
         },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"DeleteReminder", [](PlanTestDoc& d, const PlanIds& i) { d.DeleteReminder(i.task); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"GetReminders",
         [](PlanTestDoc& d, const PlanIds&) {
             std::vector<ReminderInfo> list;
             d.GetReminders(list);
             return double(list.size());
         },
         0, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        // People.
        {"AddPerson",
         [](PlanTestDoc& d, const PlanIds& i) {
             Person p(0, L"Bob", L"", L"", L"", 0);
             // AddPerson returns 1 on success and 0 when the store fails, with one message shown.
             return double(d.AddPerson(i.group, p));
         },
         1, 1, kNoHint, OnError::Pattern, 0, 1, kNoHint},
        {"UpdatePerson",
         [](PlanTestDoc& d, const PlanIds& i) {
             Person p(0, L"Ann", L"", L"Ann Jones", L"", 0);
             p.SetId(i.person);
             return double(d.UpdatePerson(p));
         },
         1, 1, kNoHint, OnError::Pattern, 0, 1, kNoHint},
        {"DeletePerson", [](PlanTestDoc& d, const PlanIds& i) { d.DeletePerson(i.person); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"GetPerson", [](PlanTestDoc& d, const PlanIds& i) { Person p; return double(d.GetPerson(i.person, p)); },
         1, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        {"GetPeople",
         [](PlanTestDoc& d, const PlanIds&) {
             std::vector<Person> list;
             // Parent 0 is the top of the tree, which holds only the group.
             d.GetPeople(0, list);
             return double(list.size());
         },
         1, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        // Moods: the picker hears of every change, failed or not.
        {"AddMood",
         [](PlanTestDoc& d, const PlanIds&) {
             MoodItem m(L"Busy", RGB(200, 0, 0));
             d.AddMood(m);
             return kAny;
         },
         kAny, 1, HintMoodsChanged, OnError::Pattern, kAny, 1, HintMoodsChanged},
        {"UpdateMood",
         [](PlanTestDoc& d, const PlanIds& i) {
             MoodItem m(L"Quiet", RGB(0, 0, 200));
             m.SetId(i.mood);
             d.UpdateMood(m);
             return kAny;
         },
         kAny, 1, HintMoodsChanged, OnError::Pattern, kAny, 1, HintMoodsChanged},
        {"DeleteMood", [](PlanTestDoc& d, const PlanIds& i) { d.DeleteMood(i.mood); return kAny; },
         kAny, 1, HintMoodsChanged, OnError::Pattern, kAny, 1, HintMoodsChanged},
        {"GetMood", [](PlanTestDoc& d, const PlanIds& i) { MoodItem m; return double(d.GetMood(i.mood, m)); },
         1, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        {"GetMoods",
         [](PlanTestDoc& d, const PlanIds&) {
             std::vector<MoodItem> list;
             d.GetMoods(list);
             // The sample plan has one mood, so no defaults are added and the flag stays 0.
             return double(list.size());
         },
         1, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        {"AddMoodState", [](PlanTestDoc& d, const PlanIds& i) { d.AddMoodState(kNow, i.mood); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"SetCurrentMood", [](PlanTestDoc& d, const PlanIds& i) { d.SetCurrentMood(i.mood); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"GetCurrentMood", [](PlanTestDoc& d, const PlanIds&) { return double(d.GetCurrentMood()); },
         0, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        // The stored tree state; the people tree's selection alone does not count as a change.
        {"SetSelectedCategory", [](PlanTestDoc& d, const PlanIds& i) { d.SetSelectedCategory(i.category); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"GetSelectedCategory", [](PlanTestDoc& d, const PlanIds&) { return double(d.GetSelectedCategory()); },
         0, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        {"SetExpandedCategories",
         [](PlanTestDoc& d, const PlanIds& i) { d.SetExpandedCategories({i.category}); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"GetExpandedCategories",
         [](PlanTestDoc& d, const PlanIds&) {
             std::vector<int> list;
             d.GetExpandedCategories(list);
             return double(list.size());
         },
         0, 0, kNoHint, OnError::Pattern, kAny, 0, kNoHint},
        {"SetSelectedPerson", [](PlanTestDoc& d, const PlanIds& i) { d.SetSelectedPerson(i.person); return kAny; },
         kAny, 0, kNoHint, OnError::Pattern, kAny, 0, kNoHint},
        {"GetSelectedPerson", [](PlanTestDoc& d, const PlanIds&) { return double(d.GetSelectedPerson()); },
         0, 0, kNoHint, OnError::Pattern, 0, 0, kNoHint},
        {"SetExpandedPeople", [](PlanTestDoc& d, const PlanIds& i) { d.SetExpandedPeople({i.group}); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 1, kNoHint},
        {"GetExpandedPeople",
         [](PlanTestDoc& d, const PlanIds&) {
             std::vector<int> list;
             d.GetExpandedPeople(list);
             return double(list.size());
         },
         0, 0, kNoHint, OnError::Pattern, kAny, 0, kNoHint},
        // The properties command: the document counts as changed only once the texts are stored.
        {"OnProperties", [](PlanTestDoc& d, const PlanIds&) { d.OnProperties(); return kAny; },
         kAny, 1, kNoHint, OnError::Pattern, kAny, 0, kNoHint},
    };
}

// Plan results are day fractions, so they are compared with a 1e-6 tolerance rather than exactly.
void ExpectResult(double expected, double actual)
{
    if (!std::isnan(expected)) {
        EXPECT_NEAR(expected, actual, 1e-6);
    }
}

// Every operation, on a working document and on one whose store fails: the result, the modified flag, the
// hint (heard by every observer, as no view sends these) and how the failure is reported.
TEST_F(PlanFacade, EachOperationMarksNotifiesAndFailsAsItsRowSays)
{
    // Each row gets a freshly built working document, so one row's changes cannot shift another
    // row's expected counts.
    for (const OperationCase& c : OperationCases()) {
        SCOPED_TRACE(c.name);
        PlanTestDoc working;
        PlanIds workingIds;
        working.SetUserInterface(&ui);
        BuildPlan(working, workingIds);
        working.Attach(&first);
        working.Attach(&second);
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        ClearRecords();

        ExpectResult(c.result, c.run(working, workingIds));
        EXPECT_EQ(working.IsModified(), c.modified);
        std::vector<int> expectedHints;
        if (c.hint != kNoHint)
            expectedHints.push_back(c.hint);
        EXPECT_EQ(first.hints, expectedHints);
        EXPECT_EQ(second.hints, expectedHints);
        EXPECT_TRUE(ui.messages.empty());
        // Detaching stops the recorders from hearing this document before the failing one runs.
        working.Detach(&first);
        working.Detach(&second);

        PlanTestDoc failing;
        failing.brokenStore = true;
        failing.SetUserInterface(&ui);
        // Only first is attached here, so only first's hints are checked after the failure.
        failing.Attach(&first);
        ClearRecords();
        // A Raises row must throw ComError; other rows must return their failure value.
        if (c.onError == OnError::Raises) {
            EXPECT_THROW(c.run(failing, workingIds), ComError);
        } else {
            ExpectResult(c.failure, c.run(failing, workingIds));
        }
        EXPECT_EQ(failing.IsModified(), c.modifiedOnFailure);
        std::vector<int> failureHints;
        if (c.hintOnFailure != kNoHint)
            failureHints.push_back(c.hintOnFailure);
        EXPECT_EQ(first.hints, failureHints);
        if (c.onError == OnError::Pattern) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0], L"The plan store is broken");
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

TEST_F(PlanFacade, TrackingStartsOnlyWithAnEntryForTheSelectedTask)
{
    // Nothing selected: nothing is set, added or told.
    doc.StartTracking();
    EXPECT_EQ(doc.IsTracking(), 0);
    EXPECT_EQ(doc.GetTrackedEntryId(), 0);
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_TRUE(first.hints.empty());

    // A selected task that is not there: reported, still nothing set.
    doc.SetSelectedTasks({ids.task + 1000});
    // The id matches no task, so StartTracking shows one message and sets nothing.
    doc.StartTracking();
    EXPECT_EQ(doc.IsTracking(), 0);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(first.hints.empty());

    // With the task: a zero-length fixed entry now, the selected entry before it prolonged to it.
    ClearRecords();
    // The 13:00 to 13:30 entry is selected and the option is on. Starting at 14:30 therefore
    // stretches it to 14:30 and links it as the previous entry of the tracked one.
    Options::SetProlongPrevious(1);
    TaskPlanEntry before(ids.task, Time(13, 0), Time(13, 30), L"", L"Write the report", 0, 0);
    doc.GetDataManager().AddPlanEntry(kToday, before, 1, 1);
    doc.SetSelectedPlanEntry(before.GetId());
    doc.SetSelectedTasks({ids.task});
    doc.StartTracking();
    EXPECT_EQ(doc.IsTracking(), 1);
    EXPECT_EQ(first.hints, std::vector<int>{HintTasksChanged});
    EXPECT_EQ(second.hints, std::vector<int>{HintTasksChanged});
    TaskPlanEntry tracked;
    ASSERT_EQ(doc.GetPlanEntry(doc.GetTrackedEntryId(), tracked), 1);
    EXPECT_EQ(tracked.GetTaskId(), ids.task);
    // A new tracked entry has zero length: start and end both equal now.
    EXPECT_NEAR(tracked.GetStart(), Time(14, 30), 1e-6);
    EXPECT_NEAR(tracked.GetEnd(), Time(14, 30), 1e-6);
    EXPECT_EQ(tracked.IsFixedTime(), 1);
    EXPECT_EQ(tracked.GetName(), L"Write the report");
    EXPECT_EQ(doc.GetDataManager().GetPreviousPlanEntryId(tracked.GetId()), before.GetId());
    TaskPlanEntry prolonged;
    ASSERT_EQ(doc.GetPlanEntry(before.GetId(), prolonged), 1);
    EXPECT_NEAR(prolonged.GetEnd(), Time(14, 30), 1e-6);
    EXPECT_EQ(doc.IsModified(), 1);

    // Ticks bring the end up to now; stopping clears the state and tells the views.
    doc.now = kToday + Time(15, 10);
    doc.UpdateTrackedEntry();
    ASSERT_EQ(doc.GetPlanEntry(tracked.GetId(), tracked), 1);
    EXPECT_NEAR(tracked.GetEnd(), Time(15, 10), 1e-6);
    first.hints.clear();
    doc.now = kToday + Time(15, 40);
    // Stopping writes the last end (15:40) before clearing the tracked id.
    doc.StopTracking();
    EXPECT_EQ(doc.IsTracking(), 0);
    EXPECT_EQ(doc.GetTrackedEntryId(), 0);
    EXPECT_EQ(first.hints, std::vector<int>{HintTasksChanged});
    ASSERT_EQ(doc.GetPlanEntry(tracked.GetId(), tracked), 1);
    EXPECT_NEAR(tracked.GetEnd(), Time(15, 40), 1e-6);

    // Stopping twice does nothing more.
    first.hints.clear();
    doc.StopTracking();
    EXPECT_TRUE(first.hints.empty());
}

TEST_F(PlanFacade, TrackedEntryStartingLaterThanNowKeepsItsEndButIsRewritten)
{
    // Tracking must be running so that SetTrackedEntryId can point the tick at a different entry.
    doc.SetSelectedTasks({ids.task});
    doc.StartTracking();
    ASSERT_EQ(doc.IsTracking(), 1);
    // The clock went back: now (14:30) is before the start of the entry being tracked.
    TaskPlanEntry entry(ids.task, Time(16, 0), Time(16, 45), L"", L"Write the report", 1, 0);
    doc.GetDataManager().AddPlanEntry(kToday, entry, 1, 1);
    doc.SetTrackedEntryId(entry.GetId());
    doc.SetModified(0);
    doc.UpdateTrackedEntry();
    TaskPlanEntry read;
    ASSERT_EQ(doc.GetPlanEntry(entry.GetId(), read), 1);
    EXPECT_NEAR(read.GetStart(), Time(16, 0), 1e-6);
    EXPECT_NEAR(read.GetEnd(), Time(16, 45), 1e-6);
    EXPECT_EQ(doc.IsModified(), 1) << "the entry is written all the same";
}

TEST_F(PlanFacade, FindNextBeforeAnySearchOpensTheFindWindow)
{
    kit::Msg command;
    command.message = WM_COMMAND;
    // Find next with no earlier search opens the find window instead of searching, and sends no
    // hint.
    command.wParam = MAKEWPARAM(ID_EDIT_FIND_NEXT, 0);
    LRESULT result = 0;
    EXPECT_TRUE(doc.ProcessWindowMessage(command, result));
    EXPECT_EQ(ui.findDialogs, 1);
    EXPECT_EQ(ui.findDocument, &doc);
    EXPECT_TRUE(first.hints.empty());

    // The plain find command opens the window too.
    command.wParam = MAKEWPARAM(ID_EDIT_FIND, 0);
    EXPECT_TRUE(doc.ProcessWindowMessage(command, result));
    EXPECT_EQ(ui.findDialogs, 2);
}

TEST_F(PlanFacade, FindTextAnnouncesAHitAndFindNextRepeatsTheSearch)
{
    TaskCard other(L"Review the report", L"", 1.0, 0, TaskCard::Important, TaskCard::New);
    // A second task whose name also holds "report", so two hits are possible and find next must
    // move to the other one.
    doc.GetDataManager().AddTask(ids.category, other);

    doc.FindText(L"report", 1, 0, 0, 0);
    EXPECT_EQ(first.hints, std::vector<int>{HintFindHit});
    EXPECT_EQ(doc.GetSearchResults().IsTaskFound(), 1);
    int hit = doc.GetSearchResults().GetFoundTaskId();
    EXPECT_TRUE(hit == ids.task || hit == other.GetId());

    // The next search starts from the selection the views made of the hit.
    first.hints.clear();
    // Selecting the hit, as a view would, makes the next search start after it, so the found task
    // changes.
    doc.SetSelectedTasks({hit});
    doc.OnFindNext();
    EXPECT_EQ(first.hints, std::vector<int>{HintFindHit});
    EXPECT_NE(doc.GetSearchResults().GetFoundTaskId(), hit);
    EXPECT_EQ(ui.findDialogs, 0);

    first.hints.clear();
    // A search with no match sends no hint.
    doc.FindText(L"nowhere to be found", 1, 0, 0, 0);
    EXPECT_TRUE(first.hints.empty());

    // An invalid regular expression is reported, and so is one too complex for a long description (it once
    // held the window for minutes); the next search runs as ever.
    doc.FindText(L"(", 1, 0, 0, 1);
    EXPECT_EQ(ui.messages.size(), 1u);
    // Its description is 3000 copies of 'a', with no 'b'.
    TaskCard longOne(L"Long", std::wstring(3000, L'a').c_str(), 1.0, 0, TaskCard::Important, TaskCard::New);
    doc.GetDataManager().AddTask(ids.category, longOne);
    // This nested, backtracking pattern against that description is expected to give a message
    // containing "is too complex", with no hit.
    doc.FindText(L"(a*)*\\1b", 1, 0, 0, 1);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].find(L"is too complex"), std::wstring::npos);
    EXPECT_TRUE(first.hints.empty());
    // Exactly 3000 'a' characters match only the long description, so that task is found.
    doc.FindText(L"a{3000}", 1, 0, 0, 1);
    EXPECT_EQ(first.hints, std::vector<int>{HintFindHit});
    EXPECT_EQ(doc.GetSearchResults().GetFoundTaskId(), longOne.GetId());
    // Searching never marks the document modified.
    EXPECT_EQ(doc.IsModified(), 0);
}

TEST_F(PlanFacade, ErrorsOfTheStoreAreLoggedWithTheirCode)
{
    // Deleting the log first means only this run's text is searched.
    DeleteFileW(GetLogFilePath().c_str());
    Person person;
    // The broken document's failed GetPerson returns 0 and logs a CATCH line with the hex HRESULT
    // of E_FAIL and the error text.
    EXPECT_EQ(broken.GetPerson(ids.person, person), 0);
    EXPECT_NE(testing_support::ReadFileBytes(GetLogFilePath()).find("CATCH 0x80004005: The plan store is broken"),
              std::string::npos);
}

TEST_F(PlanFacade, ProlongingNeedsTheOptionAndASelectedEntryBeforeItChangesAnything)
{
    TaskPlanEntry early(ids.task, Time(7, 0), Time(7, 30), L"", L"Write the report", 0, 0);
    doc.GetDataManager().AddPlanEntry(kToday, early, 1, 1);
    // A zero-length entry at 8:00, after the 7:00 to 7:30 one.
    TaskPlanEntry late(ids.task, Time(8, 0), Time(8, 0), L"", L"Write the report", 1, 0);
    doc.GetDataManager().AddPlanEntry(kToday, late, 1, 1);
    struct Case {
        int option;
        int selected;
        double earlyEnd;
        int modified;
    } cases[] = {
        {0, early.GetId(), Time(7, 30), 0},
        {1, 0, Time(7, 30), 0},
        {1, early.GetId(), Time(8, 0), 1},
    };
    for (const Case& c : cases) {
        // The trace value encodes the case: 0*10+1 = 1, 1*10+0 = 10, 1*10+1 = 11.
        SCOPED_TRACE(c.option * 10 + (c.selected ? 1 : 0));
        doc.SetModified(0);
        Options::SetProlongPrevious(c.option);
        doc.SetSelectedPlanEntry(c.selected);
        doc.ProlongPreviousEntry(late.GetId());
        TaskPlanEntry read;
        ASSERT_EQ(doc.GetPlanEntry(early.GetId(), read), 1);
        EXPECT_NEAR(read.GetEnd(), c.earlyEnd, 1e-6);
        EXPECT_EQ(doc.IsModified(), c.modified);
    }
}

TEST_F(PlanFacade, TodayPlanTextHasOneLinePerEntryWithMarkTimeAndShortName)
{
    // A document whose store fails gives an empty text.
    EXPECT_EQ(broken.GetTodayPlanText(), L"");

    TaskPlanEntry done;
    ASSERT_EQ(doc.GetPlanEntry(ids.firstEntry, done), 1);
    // Completing one entry marks the task done, which is why both of its entries show the x mark.
    done.SetCompleted(1);
    doc.GetDataManager().UpdatePlanEntry(done, 0);
    TaskCard longTask(L"A task whose name is rather long", L"", 1.0, 0, TaskCard::Important, TaskCard::New);
    doc.GetDataManager().AddTask(ids.category, longTask);
    // The entry's own name is empty, so the task's name is shown. It is cut to its first 20
    // characters, "A task whose name is", followed by "...".
    TaskPlanEntry evening(longTask.GetId(), Time(18, 5), Time(19, 0), L"", L"", 0, 0);
    doc.GetDataManager().AddPlanEntry(kToday, evening, 1, 1);

    // An entry counts as done with its task, so both entries of the completed task carry the mark.
    EString expected = L"x " + FormatLocaleTime(Time(9, 0)) + L" Write the report\n" + L"x " +
                       FormatLocaleTime(Time(10, 0)) + L" Write the report\n" + L"  " +
                       FormatLocaleTime(Time(18, 5)) + L" A task whose name is...\n";
    EXPECT_EQ(doc.GetTodayPlanText(), expected);

    // The next day at 9:00 has no entries, so the text is empty.
    doc.now = kToday + 1 + Time(9, 0);
    EXPECT_EQ(doc.GetTodayPlanText(), L"");
}

TEST_F(PlanFacade, LocatingWalksTheTasksEntriesAndLeavesTheFoundOneInTheFinder)
{
    // Starting from the first entry, the search finds the second, which lies on the same date,
    // kToday.
    doc.LocateNextPlanEntry(ids.task, ids.firstEntry);
    EXPECT_EQ(first.hints, std::vector<int>{HintPlanEntryFound});
    EXPECT_EQ(doc.GetPlanEntryFinder().GetFoundEntryId(), ids.secondEntry);
    EXPECT_NEAR(doc.GetPlanEntryFinder().GetFoundDate(), kToday, 1e-6);

    first.hints.clear();
    // An unknown task finds nothing and sends no hint.
    doc.LocateNextPlanEntry(ids.task + 1000, 0);
    EXPECT_TRUE(first.hints.empty());
}

TEST_F(PlanFacade, PeopleDefaultsAreMadeOnlyForTheTopOfAnEmptyPeopleTree)
{
    PlanTestDoc empty;
    empty.SetUserInterface(&ui);
    empty.GetDataManager().New();
    std::vector<Person> people;
    // A non-zero parent in an empty tree gets no defaults and leaves the flag at 0.
    empty.GetPeople(5, people);
    EXPECT_TRUE(people.empty());
    EXPECT_EQ(empty.IsModified(), 0);

    // The top of an empty tree gets one default group with one member, and the document counts as
    // changed.
    empty.GetPeople(0, people);
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0].IsGroup(), 1);
    EXPECT_EQ(empty.IsModified(), 1);
    std::vector<Person> members;
    empty.GetPeople(people[0].GetId(), members);
    EXPECT_EQ(members.size(), 1u);

    // A second look finds them stored.
    empty.SetModified(0);
    // The defaults are stored now, so a second look creates nothing and leaves the flag at 0.
    std::vector<Person> again;
    empty.GetPeople(0, again);
    EXPECT_EQ(again.size(), 1u);
    EXPECT_EQ(empty.IsModified(), 0);
}

TEST_F(PlanFacade, MoodsDefaultsAndTheCurrentMood)
{
    PlanTestDoc empty;
    empty.SetUserInterface(&ui);
    empty.GetDataManager().New();
    std::vector<MoodItem> moods;
    // An empty store gets 20 default moods, and the document counts as changed.
    empty.GetMoods(moods);
    EXPECT_EQ(moods.size(), 20u);
    EXPECT_EQ(empty.IsModified(), 1);

    // A new mood becomes the current one, in the document too.
    MoodItem mood(L"Focused", RGB(10, 20, 30));
    empty.AddMood(mood);
    EXPECT_EQ(empty.GetCurrentMood(), mood.GetId());
    EXPECT_EQ(empty.GetDataManager().GetCurrentMoodId(), mood.GetId());

    // The current mood is read once and then remembered.
    EXPECT_EQ(doc.GetCurrentMood(), 0);
    doc.GetDataManager().SetCurrentMood(kNow, ids.mood);
    // After the store's current mood is set, the document reports it.
    EXPECT_EQ(doc.GetCurrentMood(), ids.mood);
    doc.GetDataManager().SetCurrentMood(kNow, 0);
    // Clearing the current mood in the store directly does not change the document's answer, which
    // it remembered from the earlier read.
    EXPECT_EQ(doc.GetCurrentMood(), ids.mood);

    // A mood the store failed to add does not become current, but the picker still hears.
    broken.AddMood(mood);
    EXPECT_EQ(first.hints, std::vector<int>{HintMoodsChanged});
    ClearRecords();
    EXPECT_EQ(broken.GetCurrentMood(), 0);
}

TEST_F(PlanFacade, PropertiesAreShownStoredOnOkAndLeftAloneOnCancel)
{
    DocProperties properties;
    properties.SetAuthor(L"Ann");
    properties.SetTitle(L"Old title");
    doc.GetDataManager().SetProperties(properties);

    // On Cancel, the dialog still receives the stored properties, and the document stays
    // unchanged.
    ui.propertiesAnswer = false;
    doc.OnProperties();
    EXPECT_EQ(ui.propertiesDialogs, 1);
    EXPECT_EQ(ui.propertiesIn.GetAuthor(), L"Ann");
    EXPECT_EQ(doc.IsModified(), 0);

    ui.propertiesAnswer = true;
    kit::Msg command;
    command.message = WM_COMMAND;
    command.wParam = MAKEWPARAM(ID_FILE_PROPERTIES, 0);
    LRESULT result = 0;
    // The properties command runs the same dialog. On OK, the title is replaced, the author is
    // kept and the flag is set, with no hint sent.
    EXPECT_TRUE(doc.ProcessWindowMessage(command, result));
    EXPECT_EQ(ui.propertiesDialogs, 2);
    DocProperties stored;
    doc.GetDataManager().GetProperties(stored);
    EXPECT_EQ(stored.GetTitle(), L"Edited title");
    EXPECT_EQ(stored.GetAuthor(), L"Ann");
    EXPECT_EQ(doc.IsModified(), 1);
    EXPECT_TRUE(first.hints.empty());
}

TEST_F(PlanFacade, ReportCommandOffersTheCurrentCategoryAndTheDefaultOutput)
{
    ReportChoice seen;
    int runs = 0;
    // Replaces the reports dialog with one that records the choice it was given and cancels.
    ReportsDialogRunner previous = SetReportsDialogRunner([&](HWND, ReportChoice& choice) -> INT_PTR {
        ++runs;
        seen = choice;
        return IDCANCEL;
    });
    doc.SetCurrentCategory(ids.category);
    kit::Msg command;
    command.message = WM_COMMAND;
    command.wParam = MAKEWPARAM(ID_FILE_PREPARE_REPORT, 0);
    LRESULT result = 0;
    EXPECT_TRUE(doc.ProcessWindowMessage(command, result));
    // Restored right after the command so that later tests get the previous runner.
    SetReportsDialogRunner(previous);
    EXPECT_EQ(runs, 1);
    // The dialog is offered the current category and the default report path.
    EXPECT_EQ(seen.categoryId, ids.category);
    EXPECT_EQ(seen.outputPath, GetDefaultReportPath());
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace

namespace {

// The import and export commands with a file of the test's choosing in place of the file dialog, and a
// temporary folder of their own, so that what a command leaves behind can be seen.
class PlanFacadeFlow : public PlanFacade {
protected:
    void SetUp() override
    {
        PlanFacade::SetUp();
        // Saves TMP, then points TMP and TEMP at a fresh folder, so that files made by import and
        // export land there and TempIsEmpty can check that none were left.
        wchar_t saved[MAX_PATH] = {};
        GetEnvironmentVariableW(L"TMP", saved, MAX_PATH);
        savedTmp = saved;
        temp = testing_support::MakeTempFolder(L"flowtmp");
        SetEnvironmentVariableW(L"TMP", temp.c_str());
        SetEnvironmentVariableW(L"TEMP", temp.c_str());
        folder = testing_support::MakeTempFolder(L"flowfiles");
    }
    void TearDown() override
    {
        // Clears the replaced file dialog so later tests get the default one.
        SetFlowDialogRunner(nullptr);
        // When TMP was unset, passing nullptr deletes the variable instead of setting it to an
        // empty value.
        SetEnvironmentVariableW(L"TMP", savedTmp.empty() ? nullptr : savedTmp.c_str());
        SetEnvironmentVariableW(L"TEMP", savedTmp.empty() ? nullptr : savedTmp.c_str());
    }
    void Choose(const std::wstring& path, const std::wstring& script, int importSchedules)
    {
        // Captures by value so the strings outlive the call to Choose.
        SetFlowDialogRunner([=](HWND, FlowChoice& choice) -> INT_PTR {
            choice.path = path;
            choice.scriptPath = script;
            choice.importSchedules = importSchedules;
            return IDOK;
        });
    }
    std::wstring Write(const wchar_t* name, const char* text)
    {
        std::wstring path = folder + L"\\" + name;
        testing_support::WriteFileBytes(path, text);
        return path;
    }
    // Counts only files. The "." and ".." entries and any subfolders are directories and are
    // ignored, and a missing folder counts as empty.
    bool TempIsEmpty()
    {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((temp + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return true;
        bool empty = true;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                empty = false;
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return empty;
    }

    std::wstring savedTmp, temp, folder;
};

} // namespace

TEST_F(PlanFacadeFlow, ImportThroughAScriptThatWritesNothingPastesAndNotifiesNothing)
{
    // A script that writes no output file.
    std::wstring script = Write(L"Silent_x.js", "var unused = WScript.Arguments.Count();\r\n");
    std::wstring input = Write(L"input.x", "anything");
    std::wstring before = doc.GetDataManager().GetXml();
    Choose(input, script, 0);
    doc.ImportIntoCategory(ids.category);
    // Importing through that script leaves the stored data unchanged. It shows one message, sends
    // no hint, keeps the flag at 0 and leaves no file in the temp folder.
    EXPECT_EQ(doc.GetDataManager().GetXml(), before);
    EXPECT_TRUE(first.hints.empty());
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(PlanFacadeFlow, AnExportedCategoryImportsIntoAnother)
{
    std::wstring file = folder + L"\\work.xml";
    Choose(file, L"", 0);
    // Exporting writes the chosen file and does not mark the document modified.
    doc.ExportCategory(ids.category);
    ASSERT_TRUE(testing_support::FileExists(file));
    EXPECT_EQ(doc.IsModified(), 0);

    Category target(L"Archive", L"", 0, Category::Open);
    doc.GetDataManager().AddCategory(0, target);
    // importSchedules 1 asks for plan entries as well, and the test expects that choice to be
    // stored in Options.
    Choose(file, L"", 1);
    doc.ImportIntoCategory(target.GetId());
    EXPECT_EQ(first.hints, std::vector<int>{HintRefreshAll});
    EXPECT_EQ(doc.IsModified(), 1);
    EXPECT_EQ(Options::GetImportSchedules(), 1);
    std::vector<Category> copied;
    doc.GetDataManager().GetSubCategories(target.GetId(), copied);
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].GetName(), L"Work");
    std::vector<TaskPlanEntry> today;
    doc.GetPlanEntries(kToday, today);
    // Two entries from the original plan plus their two copies make 4 on kToday.
    EXPECT_EQ(today.size(), 4u) << "the plan entries came with the tasks";
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(PlanFacade, ArrangingDeadlinesAsksFromTomorrowWithTheLoadFactorAndKeepsTheHours)
{
    Options::SetLoadFactor(2.5f);
    ui.arrangeAnswer = false;
    doc.OnArrangeDeadlines();
    EXPECT_EQ(ui.arrangeDialogs, 1);
    // The dialog opens at kNow + 1, one day after the fixed clock time, with the load factor 2.5
    // as its hours per day.
    EXPECT_NEAR(ui.arrangeStartIn, kNow + 1, 1e-6);
    EXPECT_FLOAT_EQ(ui.arrangeHoursIn, 2.5f);
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_TRUE(first.hints.empty());

    // 4 hours of work at 2 hours a day from Thursday: due on Friday.
    Category trip(L"Trip", L"", 0, Category::Open);
    doc.GetDataManager().AddCategory(0, trip);
    TaskCard booking(L"Book the tickets", L"", 4.0, 0, TaskCard::Important, TaskCard::New);
    doc.GetDataManager().AddTask(trip.GetId(), booking);
    doc.SetCurrentCategory(trip.GetId());
    doc.SetModified(0);
    ui.arrangeAnswer = true;
    ui.arrangeStartOut = kToday + 2;
    ui.arrangeHoursOut = 2.0f;
    kit::Msg command;
    command.message = WM_COMMAND;
    command.wParam = MAKEWPARAM(ID_TASK_ARRANGE_DEADLINES, 0);
    LRESULT result = 0;
    EXPECT_TRUE(doc.ProcessWindowMessage(command, result));
    // The hours chosen in the dialog become the new load factor.
    EXPECT_FLOAT_EQ(static_cast<float>(doc.GetLoadFactor()), 2.0f);
    EXPECT_EQ(first.hints, std::vector<int>{HintTasksChanged});
    EXPECT_EQ(doc.IsModified(), 1);
    TaskCard task;
    doc.GetDataManager().GetTask(booking.GetId(), task);
    // The deadline is kToday + 3.
    EXPECT_NEAR(task.GetDeadline(), kToday + 3, 1e-6);
}

TEST_F(PlanFacade, CompletingAPlanEntryOffersToCompleteItsCategory)
{
    Options::SetPromptForCompletingCategory(1);
    ui.completeCategoryAnswer = true;
    TaskPlanEntry entry;
    ASSERT_EQ(doc.GetPlanEntry(ids.firstEntry, entry), 1);
    entry.SetDescription(L"not done yet");
    // A change that does not complete the entry asks nothing.
    doc.UpdatePlanEntry(entry);
    EXPECT_TRUE(ui.completionQuestions.empty());

    entry.SetCompleted(1);
    // Completing the entry asks once and, with the answer yes, marks the category Completed.
    doc.UpdatePlanEntry(entry);
    EXPECT_EQ(ui.completionQuestions.size(), 1u);
    Category category;
    doc.GetDataManager().GetCategory(ids.category, category);
    EXPECT_EQ(category.GetStatus(), Category::Completed);

    // Already completed: no second question.
    doc.UpdatePlanEntry(entry);
    EXPECT_EQ(ui.completionQuestions.size(), 1u);
}
