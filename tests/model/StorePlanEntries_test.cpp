// Plan entries in the store: reading and writing them, the day layout (order by start, fixed entries cutting
// and pushing, entries running past 23:59), moves and copies, the task's status, colour and rule following its
// entries, and the layout's promises checked after every step of random sequences of operations.
#include <gtest/gtest.h>
#include <cwchar>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/ComError.h"
#include "model/DataManager.h"
#include "model/DateHelpers.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"
#include "support/Sandbox.h"

using plan_test::StatusOf;
using plan_test::Count;
using plan_test::Date;
using plan_test::Time;
using plan_test::Today;

namespace {

// Four tasks in one category: 1 new, 2 in progress, 3 completed, 4 new (with a colour of its own).
const wchar_t kPlan[] =
    L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"><DESCRIPTION/>"
    L"<TASK ID=\"1\" NAME=\"Write\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-01\" COLORDEF=\"255\"><DESCRIPTION/></TASK>"
    L"<TASK ID=\"2\" NAME=\"Read\" STATUS=\"1\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-01\" COLORDEF=\"255\"><DESCRIPTION/></TASK>"
    L"<TASK ID=\"3\" NAME=\"Done\" STATUS=\"2\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-01\" COLORDEF=\"255\"><DESCRIPTION/></TASK>"
    L"<TASK ID=\"4\" NAME=\"Call\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2024-03-01\" COLORDEF=\"65280\"><DESCRIPTION/></TASK>"
    L"</CATEGORY></ROOT>";

// Dates are day numbers with the time of day as a fraction, so a date plus Time(h, m) is a moment
// and adding 1 gives the next day.
const double kDay = Date(2024, 3, 7); // a Thursday
const double kNextDay = kDay + 1;

// Minutes since midnight, so 23:59 is 1439 and times compare as integers.
int Minutes(int hour, int minute)
{
    return hour * 60 + minute;
}

// An entry in the tables' short form "id=HH:MM-HH:MM", with "F" after it for a fixed-time entry and "@task"
// for another task than 1.
TaskPlanEntry Entry(const std::wstring& token)
{
    // The five numbers come first in every token, so the scan stops before a trailing F or @task;
    // reading fewer than five fails the test and shows the token.
    int id = 0, h1 = 0, m1 = 0, h2 = 0, m2 = 0;
    int read = swscanf(token.c_str(), L"%d=%d:%d-%d:%d", &id, &h1, &m1, &h2, &m2);
    EXPECT_EQ(5, read) << token;
    int task = 1;
    // "3=09:00-10:00@4" gives task 4; without an @ the task is 1.
    size_t at = token.find(L'@');
    if (at != std::wstring::npos)
        task = std::stoi(token.substr(at + 1));
    // No digit, colon, dash or equals sign is an F, so any F in the token marks the entry fixed.
    int fixed = token.find(L'F') != std::wstring::npos ? 1 : 0;
    // Built field by field: the constructor would take an ID from the counter the tests expect new IDs from.
    TaskPlanEntry entry;
    entry.SetId(id);
    entry.SetTaskId(task);
    entry.MoveStart(Time(h1, m1));
    entry.SetEnd(Time(h2, m2));
    entry.SetFixedTime(fixed);
    return entry;
}

std::vector<std::wstring> Tokens(const wchar_t* text)
{
    // Whitespace separates tokens; a null text gives no tokens, as an empty one does.
    std::wistringstream in(text ? text : L"");
    std::vector<std::wstring> tokens;
    for (std::wstring token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// Writes the entries into the day's DAY as they are, in the order given, without any layout.
void PutDay(DataManager& store, double date, const wchar_t* entries)
{
    // Makes the DAY if needed and appends PLANENTRY elements with the tokens' own IDs and times,
    // with no layout, so a case can start from any state, overlaps included.
    XmlNode day = store.GetOrCreatePlanDay(date);
    for (const std::wstring& token : Tokens(entries))
        store.WritePlanEntryElement(store.AppendElement(day, L"PLANENTRY"), Entry(token));
}

// The day as the document holds it, in the short form.
std::wstring DayText(DataManager& store, double date)
{
    // Lists entries in document order, leaves task 1 unmarked and gives the empty string for a day
    // without entries; asking creates the day if it is missing.
    std::wstring text;
    XmlNodeList entries = store.GetOrCreatePlanDay(date).SelectNodes(L"PLANENTRY");
    for (long i = 0; i < entries.GetLength(); ++i) {
        XmlNode entry = entries.GetItem(i);
        if (!text.empty())
            text += L" ";
        text += store.ReadTextAttribute(entry, L"ID") + L"=" + store.ReadTextAttribute(entry, L"STARTTIME") + L"-" +
                store.ReadTextAttribute(entry, L"ENDTIME");
        if (store.ReadTextAttribute(entry, L"FIXEDTIME") == L"1")
            text += L"F";
        if (store.ReadTextAttribute(entry, L"TASKID") != L"1")
            text += L"@" + store.ReadTextAttribute(entry, L"TASKID");
    }
    return text;
}

class StorePlan : public testing::Test {
protected:
    void SetUp() override
    {
        // Overlaps are laid out rather than kept, and empty days begin at 09:00.
        Options::SetAllowSimultaneous(0);
        Options::SetDayBegin(L"09:00");
        Options::SetIsAutoSatSun(1);
        store.LoadXml(kPlan);
        // New entries from the constructor, splits and copies take their IDs from this counter, so
        // the first one made in a case is 101 and the next is 102.
        TaskPlanEntry::SetIdCounter(100);
    }

    // Both read the task's raw attribute text; for STATUS, as kPlan's comment shows, "0" is new,
    // "1" in progress and "2" completed.
    std::wstring Status(int taskId) { return store.ReadTextAttribute(store.FindTaskNode(taskId), L"STATUS"); }
    std::wstring Color(int taskId) { return store.ReadTextAttribute(store.FindTaskNode(taskId), L"COLORDEF"); }

    TaskPlanEntry Read(int entryId)
    {
        TaskPlanEntry entry;
        // Raises E_POINTER when the entry is missing, as the update test shows.
        store.GetPlanEntry(entryId, entry);
        return entry;
    }

    DataManager store;
};

// ---- Adding and the day layout ----------------------------------------------------------------------------------

struct LayoutCase {
    // What the day and the next day hold before the add, the entry added, and both days after it,
    // all in the short form.
    const wchar_t* what;
    const wchar_t* day;
    const wchar_t* nextDay;
    const wchar_t* added;
    const wchar_t* expectedDay;
    const wchar_t* expectedNextDay;
};

TEST_F(StorePlan, AddingLaysTheDayOut)
{
    // Worked example for the split across 23:59: entry 2, 45 minutes long, is pushed to 23:30 by
    // entry 1; 29 minutes fit before 23:59 and the other 16 go to the next day as new entry 101,
    // 00:00-00:16. When moved whole, entry 2 would start at 23:59 with nothing left to fit, so all
    // 30 of its minutes move to 00:00.
    const LayoutCase cases[] = {
        {L"a later start goes after and is pushed", L"1=09:00-10:00", L"", L"2=09:30-10:30",
         L"1=09:00-10:00 2=10:00-11:00", L""},
        {L"the same minute goes first and pushes", L"1=09:00-09:30", L"", L"2=09:00-10:00",
         L"2=09:00-10:00 1=10:00-10:30", L""},
        {L"a fixed entry cuts the one before and nothing moves", L"1=09:00-11:00", L"", L"2=09:30-10:00F",
         L"1=09:00-09:30 2=09:30-10:00F", L""},
        {L"cut by a fixed entry, pushing the other past it", L"1=09:30-09:45 3=10:30-11:00F", L"", L"2=09:00-11:00",
         L"2=09:00-10:30 3=10:30-11:00F 1=11:00-11:15", L""},
        {L"a later fixed entry cuts an earlier fixed one", L"1=09:00-10:00F", L"", L"2=09:30-10:15F",
         L"1=09:00-09:30F 2=09:30-10:15F", L""},
        {L"an earlier fixed entry pushes a later fixed one", L"2=09:30-10:15F", L"", L"1=09:00-10:00F",
         L"1=09:00-10:00F 2=10:00-10:45F", L""},
        {L"a fixed entry pushes what follows it", L"1=08:00-09:00 2=09:00-10:00 3=10:00-11:00", L"", L"4=08:30-09:30F",
         L"1=08:00-08:30 4=08:30-09:30F 2=09:30-10:30 3=10:30-11:30", L""},
        {L"an entry before a gap is not pulled", L"1=09:00-10:00 2=12:00-13:00", L"", L"3=10:00-10:30",
         L"1=09:00-10:00 3=10:00-10:30 2=12:00-13:00", L""},
        {L"pushed across 23:59 it is split", L"2=23:00-23:45", L"", L"1=22:30-23:30",
         L"1=22:30-23:30 2=23:30-23:59", L"101=00:00-00:16"},
        {L"pushed to 23:59 it moves whole", L"2=23:10-23:40", L"", L"1=23:00-23:59", L"1=23:00-23:59",
         L"2=00:00-00:30"},
        {L"what follows an entry moved whole moves too", L"2=23:10-23:40 3=23:45-23:50", L"", L"1=23:00-23:59",
         L"1=23:00-23:59", L"3=00:00-00:05 2=00:05-00:35"},
        {L"the pieces of one pass go to the same date", L"2=23:30-23:50 3=23:50-23:58", L"", L"1=23:00-23:40",
         L"1=23:00-23:40 2=23:40-23:59", L"3=00:00-00:08 101=00:08-00:09"},
        {L"the rest pushes the next day only as far as it reaches", L"2=23:00-23:45", L"5=00:00-01:00",
         L"1=22:30-23:30", L"1=22:30-23:30 2=23:30-23:59", L"101=00:00-00:16 5=00:16-01:16"},
    };
    for (const LayoutCase& c : cases) {
        // SetUp reloads the plan, restores the options and resets the ID counter, so every case
        // starts alike.
        SetUp();
        PutDay(store, kDay, c.day);
        PutDay(store, kNextDay, c.nextDay);
        // The date passed carries 07:00, yet the entry lands on kDay at its own times: only the
        // day part of the date counts.
        store.AddPlanEntry(kDay + Time(7, 0), Entry(c.added), 1, 1);
        EXPECT_EQ(c.expectedDay, DayText(store, kDay)) << c.what;
        EXPECT_EQ(c.expectedNextDay, DayText(store, kNextDay)) << c.what;
        // The push stops at the next day; the day after it stays empty.
        EXPECT_EQ(L"", DayText(store, kNextDay + 1)) << c.what;
    }
}

TEST_F(StorePlan, SplitEntryKeepsItsTaskAndLength)
{
    // The pushed entry belongs to task 4, so its continuation must carry 4 as well, not the task
    // of the entry that pushed it.
    PutDay(store, kDay, L"2=23:00-23:45@4");
    store.AddPlanEntry(kDay, Entry(L"1=22:30-23:30"), 1, 1);
    TaskPlanEntry first = Read(2), rest = Read(101);
    EXPECT_EQ(4, first.GetTaskId());
    EXPECT_EQ(4, rest.GetTaskId());
    EXPECT_EQ(kNextDay, store.GetParentDayDate(store.FindPlanEntryNode(101)));
    // The two pieces add up to the 45 minutes the entry had: 29 stay before 23:59 and 16 go to the
    // next day.
    EXPECT_NEAR(45.0, first.GetDurationMinutes() + rest.GetDurationMinutes(), 1e-6);
}

// A full day pushed by an hour sends an hour to the next full day, and so on through every day of the plan:
// a long run of such days must not use up the program's stack.
TEST_F(StorePlan, APushThroughManyFullDaysEnds)
{
    // Each day is filled with one entry lasting until 23:59; adding an hour at 00:00 of the first
    // day pushes an hour onto each following day, so the empty day after the last, kDay + 1500,
    // receives the final hour.
    const int days = 1500;
    for (int i = 0; i < days; ++i) {
        // IDs well above the ones the continuations take from the counter.
        std::wstring entry = std::to_wstring(100000 + i) + L"=00:00-23:59@2";
        PutDay(store, kDay + i, entry.c_str());
    }
    store.AddPlanEntry(kDay, Entry(L"1=00:00-01:00"), 1, 1);
    std::vector<TaskPlanEntry> last;
    store.GetPlanEntries(kDay + days, last);
    ASSERT_EQ(1u, last.size());
    // The duration is a floating-point number of minutes; adding 0.5 before the cast rounds it to
    // the nearest whole minute.
    EXPECT_EQ(60, static_cast<int>(last[0].GetDurationMinutes() + 0.5));
}

TEST_F(StorePlan, SimultaneousEntriesAreLeftAsTheyAre)
{
    // With simultaneous entries allowed, the added entries keep their times and are only ordered
    // by start.
    Options::SetAllowSimultaneous(1);
    PutDay(store, kDay, L"1=09:00-10:00");
    store.AddPlanEntry(kDay, Entry(L"2=09:30-10:30"), 1, 1);
    store.AddPlanEntry(kDay, Entry(L"3=09:00-09:15F"), 1, 1);
    EXPECT_EQ(L"3=09:00-09:15F 1=09:00-10:00 2=09:30-10:30", DayText(store, kDay));

    // The continuation of a split entry still lays its day out.
    SetUp();
    Options::SetAllowSimultaneous(1);
    PutDay(store, kDay, L"1=22:30-23:20 6=23:20-23:50");
    PutDay(store, kNextDay, L"5=00:00-00:30");
    // Worked example: entry 1 grows to 23:40 and pushes 6 there; of 6's 30 minutes, 19 fit before
    // 23:59 and the other 11 go to the next day as 101, which pushes 5 by 11 minutes.
    store.UpdatePlanEntry(Entry(L"1=22:30-23:40"), 0);
    EXPECT_EQ(L"1=22:30-23:40 6=23:40-23:59", DayText(store, kDay));
    EXPECT_EQ(L"101=00:00-00:11 5=00:11-00:41", DayText(store, kNextDay));
}

// ---- Updating ---------------------------------------------------------------------------------------------------

TEST_F(StorePlan, UpdateRepositionsAndLaysOutFromTheEntry)
{
    // With skipLayout set to 1, the new times are stored and the day is reordered by start without
    // pushing anything, so 3 at 09:30 sits between 1 and 2 and overlaps both.
    struct Case {
        const wchar_t* day;
        const wchar_t* updated;
        int skipLayout;
        const wchar_t* expected;
    } cases[] = {
        // Changing the earlier of two overlapping fixed entries pushes the later one.
        {L"1=09:00-10:00F 2=09:30-10:15F", L"1=09:00-10:00F", 0, L"1=09:00-10:00F 2=10:00-10:45F"},
        {L"1=09:00-10:00 2=10:00-11:00 3=11:00-12:00", L"3=08:00-09:00", 0,
         L"3=08:00-09:00 1=09:00-10:00 2=10:00-11:00"},
        {L"1=09:00-10:00 2=10:00-11:00 3=11:00-12:00", L"3=09:30-10:30", 0,
         L"1=09:00-10:00 3=10:00-11:00 2=11:00-12:00"},
        {L"1=09:00-10:00 2=10:00-11:00 3=11:00-12:00", L"3=09:30-10:30", 1,
         L"1=09:00-10:00 3=09:30-10:30 2=10:00-11:00"},
        {L"1=09:00-10:00 2=10:00-11:00", L"2=10:00-10:30F", 0, L"1=09:00-10:00 2=10:00-10:30F"},
    };
    for (const Case& c : cases) {
        SetUp();
        PutDay(store, kDay, c.day);
        TaskPlanEntry entry = Entry(c.updated);
        store.UpdatePlanEntry(entry, c.skipLayout);
        EXPECT_EQ(c.expected, DayText(store, kDay)) << c.updated;
    }
}

TEST_F(StorePlan, UpdateOfAnEntryThatIsNotThereFails)
{
    // Updating, reading or moving a missing entry raises E_POINTER, while deleting one returns
    // S_OK with no error.
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.UpdatePlanEntry(Entry(L"9=09:00-10:00"), 0); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { Read(9); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.MovePlanEntry(kDay, Time(9, 0), 9, 0); }));
    EXPECT_EQ(S_OK, StatusOf([&] { store.DeletePlanEntry(9); }));
}

// ---- Reading ----------------------------------------------------------------------------------------------------

TEST_F(StorePlan, ReadingFillsTheEntryFromItsTaskAndRule)
{
    // Entry 1 belongs to the completed task 3, and entry 2 to task 2, which is in progress.
    PutDay(store, kDay, L"1=09:00-10:00@3 2=10:00-11:00@2");
    store.WriteDescription(store.FindPlanEntryNode(2), L"first\r\nsecond");
    TaskPlanEntry done = Read(1), open = Read(2);
    // The name, the completion and the task copy come from the task, since the PLANENTRY element
    // holds none of them.
    EXPECT_EQ(L"Done", done.GetName());
    EXPECT_EQ(1, done.IsCompleted());
    EXPECT_EQ(3, done.GetTask().GetId());
    EXPECT_EQ(L"Work", done.GetTask().GetCategoryPath());
    EXPECT_EQ(L"Read", open.GetName());
    EXPECT_EQ(0, open.IsCompleted());
    EXPECT_EQ(0, open.IsRecurring());
    // The description written on the entry's element is read back with its line break.
    EXPECT_EQ(L"first\r\nsecond", open.GetDescription());
    EXPECT_NEAR(Time(10, 0), open.GetStart(), 1e-9);
    EXPECT_NEAR(Time(11, 0), open.GetEnd(), 1e-9);

    // A plain daily rule makes the entry recurring; its completion is the occurrence's, not the task's.
    RecurrenceInfo rule;
    rule.SetId(2);
    rule.SetStartDate(kDay);
    // A rule for task 2 with only a start date set counts as plain daily, as the checks below
    // show.
    store.SetRecurrence(rule, 0);
    // Records entry 2 of task 2 as a done occurrence, while the task's own status stays 1.
    store.AddCompletedPlan(2, 2);
    open = Read(2);
    EXPECT_EQ(1, open.IsRecurring());
    EXPECT_EQ(1, open.IsCompleted());
    EXPECT_EQ(1, open.GetTask().HasRecurrence());
    EXPECT_EQ(1, open.GetTask().IsRecurringDaily());
    // A weekly rule makes the entry not recurring: only a plain daily rule counts here.
    rule.SetPatternPeriod(RecurrenceInfo::Weekly);
    store.SetRecurrence(rule, 0);
    open = Read(2);
    EXPECT_EQ(0, open.IsRecurring());
    EXPECT_EQ(0, open.GetTask().IsRecurringDaily());
}

TEST_F(StorePlan, AnEntryIsDroppedOnlyWhenItsTaskIsGone)
{
    // The placeholder name of an entry without a task comes from the language file.
    ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
    PutDay(store, kDay, L"1=09:00-10:00 2=10:00-11:00@9 3=11:00-12:00@2");
    TaskPlanEntry orphan;
    // ReadPlanEntry returns 0 for an entry whose task 9 is missing, and still fills in the entry's
    // own ID, task ID and times.
    EXPECT_EQ(0, store.ReadPlanEntry(store.FindPlanEntryNode(2), orphan));
    EXPECT_EQ(L"Task removed", orphan.GetName());
    EXPECT_EQ(2, orphan.GetId());
    EXPECT_EQ(9, orphan.GetTaskId());
    EXPECT_NEAR(Time(10, 0), orphan.GetStart(), 1e-9);

    std::vector<TaskPlanEntry> entries;
    // Listing the day drops entry 2 both from the result and from the document.
    store.GetPlanEntries(kDay, entries);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(1, entries[0].GetId());
    EXPECT_EQ(3, entries[1].GetId());
    EXPECT_EQ(L"1=09:00-10:00 3=11:00-12:00@2", DayText(store, kDay));

    // A task that is there but cannot be read raises its error, and its entry stays.
    store.WriteTextAttribute(store.FindTaskNode(2), L"STATUS", L"busy");
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { store.GetPlanEntries(kDay, entries); }));
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { Read(3); }));
    EXPECT_EQ(L"1=09:00-10:00 3=11:00-12:00@2", DayText(store, kDay));
    // So does an entry of its own that is not a number.
    store.WriteTextAttribute(store.FindTaskNode(2), L"STATUS", L"1");
    store.WriteTextAttribute(store.FindPlanEntryNode(3), L"FIXEDTIME", L"yes");
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { store.GetPlanEntries(kDay, entries); }));
    // Neither failure removed anything: entries 1 and 3 are still there.
    EXPECT_EQ(2, Count(store.GetRootElement(), L"//PLANENTRY"));
}

TEST_F(StorePlan, GetPlanEntriesOfADayWithoutEntriesMakesTheDay)
{
    // The vector's three entries are cleared first, and the missing day is created under DAILY.
    std::vector<TaskPlanEntry> entries(3);
    store.GetPlanEntries(kDay, entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(1, Count(store.GetRootElement(), L"DAILY/DAY[@DATE=\"2024-03-07\"]"));
}

TEST_F(StorePlan, LayoutStopsAtAnEntryWhoseTaskIsGone)
{
    PutDay(store, kDay, L"1=09:00-10:00 2=09:30-10:30@9 3=10:00-11:00");
    // Adding 4 at 08:30 pushes 1 to 09:30; entry 2, of the missing task 9, ends the layout, so 2
    // and 3 keep their times although 1 overlaps both.
    store.AddPlanEntry(kDay, Entry(L"4=08:30-09:30"), 1, 1);
    EXPECT_EQ(L"4=08:30-09:30 1=09:30-10:30 2=09:30-10:30@9 3=10:00-11:00", DayText(store, kDay));
}

// ---- Moving, copying, deleting ------------------------------------------------------------------------------------

TEST_F(StorePlan, CopiesArePlacedOneAfterAnother)
{
    PutDay(store, kDay, L"1=09:00-10:00 2=14:00-15:00@2");
    // A last argument of 1 copies: the originals stay, and the copies, 101 and 102, are placed
    // back to back from 11:00, dropping the second entry's 14:00 start.
    store.MovePlanEntries(kNextDay, Time(11, 0), {1, 2}, 1);
    EXPECT_EQ(L"1=09:00-10:00 2=14:00-15:00@2", DayText(store, kDay));
    EXPECT_EQ(L"101=11:00-12:00 102=12:00-13:00@2", DayText(store, kNextDay));
}

TEST_F(StorePlan, MovesKeepTheIdAndFollowTheLaidOutDay)
{
    PutDay(store, kDay, L"1=09:00-10:00 2=14:00-15:00@2");
    PutDay(store, kNextDay, L"5=11:00-11:30F@4");
    // The first lands before the fixed entry and is cut by it; the second starts where the first ended and is
    // pushed past the fixed entry.
    store.MovePlanEntries(kNextDay, Time(10, 30), {1, 2}, 0);
    EXPECT_EQ(L"", DayText(store, kDay));
    EXPECT_EQ(L"1=10:30-11:00 5=11:00-11:30F@4 2=11:30-12:30@2", DayText(store, kNextDay));
    // A moved entry never ends after 23:59.
    EXPECT_EQ(1, store.MovePlanEntry(kDay, Time(23, 30), 1, 0));
    EXPECT_EQ(L"1=23:30-23:59", DayText(store, kDay));
}

TEST_F(StorePlan, DeleteRemovesOnlyTheEntry)
{
    PutDay(store, kDay, L"1=09:00-10:00 2=10:00-11:00 3=11:00-12:00");
    // IDs may come in any order, and 42, which is not there, is passed over.
    store.DeletePlanEntries({3, 1, 42});
    EXPECT_EQ(L"2=10:00-11:00", DayText(store, kDay));
}

// ---- The task follows its entries ---------------------------------------------------------------------------------

TEST_F(StorePlan, TaskStatusFollowsItsEntries)
{
    // Days are written raw by PutDay, so each task starts with kPlan's status: 1 new, 2 in
    // progress, 3 completed. Adding an entry sets a task in progress even when it was completed,
    // deleting its last entry sets it back to new, deleting one of two leaves it as it was, and
    // deleting an entry of the missing task 9 leaves task 2 at 1.
    struct Case {
        const wchar_t* what;
        const wchar_t* day;
        std::function<void(DataManager&)> action;
        int taskId;
        const wchar_t* status;
    } cases[] = {
        {L"adding to a new task", L"", [](DataManager& s) { s.AddPlanEntry(kDay, Entry(L"1=09:00-10:00"), 1, 1); },
         1, L"1"},
        {L"adding to a completed task", L"",
         [](DataManager& s) { s.AddPlanEntry(kDay, Entry(L"1=09:00-10:00@3"), 1, 1); }, 3, L"1"},
        {L"an entry marked done", L"1=09:00-10:00@2",
         [](DataManager& s) {
             TaskPlanEntry e = Entry(L"1=09:00-10:00@2");
             e.SetCompleted(1);
             s.UpdatePlanEntry(e, 0);
         },
         2, L"2"},
        {L"an entry marked not done", L"1=09:00-10:00@3",
         [](DataManager& s) { s.UpdatePlanEntry(Entry(L"1=09:00-10:00@3"), 0); }, 3, L"1"},
        {L"deleting the last entry of a completed task", L"1=09:00-10:00@3",
         [](DataManager& s) { s.DeletePlanEntry(1); }, 3, L"0"},
        {L"deleting the last entry of a task in progress", L"1=09:00-10:00@2",
         [](DataManager& s) { s.DeletePlanEntry(1); }, 2, L"0"},
        {L"deleting one of two entries", L"1=09:00-10:00@3 2=10:00-11:00@3",
         [](DataManager& s) { s.DeletePlanEntry(1); }, 3, L"2"},
        {L"moving the only entry", L"1=09:00-10:00@2",
         [](DataManager& s) { s.MovePlanEntry(kNextDay, Time(9, 0), 1, 0); }, 2, L"1"},
        {L"deleting an entry whose task is gone", L"1=09:00-10:00@9",
         [](DataManager& s) { s.DeletePlanEntry(1); }, 2, L"1"},
    };
    // SetUp reloads the plan, so a status change from an earlier case does not carry over.
    for (const Case& c : cases) {
        SetUp();
        PutDay(store, kDay, c.day);
        c.action(store);
        EXPECT_EQ(c.status, Status(c.taskId)) << c.what;
    }
}

TEST_F(StorePlan, TheTaskTakesTheColourOfACopyOfItself)
{
    // An entry of task 4 carrying a copy of the task whose colour was changed to 0x123456.
    TaskPlanEntry withCopy = Entry(L"1=09:00-10:00@4");
    TaskCard task;
    store.GetTask(4, task);
    task.SetColor(0x123456);
    withCopy.SetTask(task);
    store.AddPlanEntry(kDay, withCopy, 1, 1);
    // The task's COLORDEF takes the copy's colour, written as a decimal number.
    EXPECT_EQ(std::to_wstring(0x123456), Color(4));

    // Entries made from a task ID alone carry an empty copy, whose colour is nobody's.
    store.AddPlanEntry(kDay, Entry(L"2=10:00-11:00@4"), 1, 1);
    store.UpdatePlanEntry(Entry(L"2=10:00-11:30@4"), 0);
    // Neither the add nor the update sets COLORDEF back.
    EXPECT_EQ(std::to_wstring(0x123456), Color(4));
}

TEST_F(StorePlan, RecurringEntriesKeepTheRuleWithThem)
{
    // Adding a recurring entry makes the task's rule plain daily with the entry's times.
    TaskPlanEntry entry = Entry(L"1=07:00-07:30@2");
    entry.SetRecurring(1);
    store.AddPlanEntry(kDay, entry, 0, 1);
    RecurrenceInfo rule;
    ASSERT_EQ(1, store.GetRecurrence(2, rule));
    EXPECT_EQ(1, rule.IsPlainDaily());
    EXPECT_EQ(kDay, rule.GetStartDate());
    EXPECT_EQ(L"07:00", rule.GetStartIsoText());
    EXPECT_EQ(L"07:30", rule.GetEndIsoText());
    // Adding the recurring entry leaves the task's deadline as stored.
    EXPECT_EQ(L"2024-03-01", store.ReadTextAttribute(store.FindTaskNode(2), L"DEADLINE"));

    // Moving the entry carries its times into the rule.
    store.MovePlanEntry(kDay, Time(14, 0), 1, 0);
    store.GetRecurrence(2, rule);
    // The move keeps the entry's 30 minutes, so the rule becomes 14:00 to 14:30.
    EXPECT_EQ(L"14:00", rule.GetStartIsoText());
    EXPECT_EQ(L"14:30", rule.GetEndIsoText());

    // Marking the occurrence done records it under the rule and moves the deadline to the next occurrence.
    entry = Read(1);
    entry.SetCompleted(1);
    store.UpdatePlanEntry(entry, 0);
    EXPECT_EQ(1, store.IsPlanCompleted(2, 1));
    // The rule is daily from kDay, so the next occurrence, and with it the new deadline, is the
    // day after kDay.
    EXPECT_EQ(L"2024-03-08", store.ReadTextAttribute(store.FindTaskNode(2), L"DEADLINE"));
    // The task itself stays in progress while its occurrence is done.
    EXPECT_EQ(L"1", Status(2));
    EXPECT_EQ(1, Read(1).IsCompleted());
    entry.SetCompleted(0);
    store.UpdatePlanEntry(entry, 0);
    // Marking the entry not done removes the record again.
    EXPECT_EQ(0, store.IsPlanCompleted(2, 1));

    // An entry no longer recurring takes the plain daily rule away; marked done, the task is completed.
    entry.SetRecurring(0);
    entry.SetCompleted(1);
    store.UpdatePlanEntry(entry, 0);
    EXPECT_EQ(0, store.HasRecurrence(2));
    EXPECT_EQ(L"2", Status(2));
    EXPECT_EQ(1, Read(1).IsCompleted());
}

TEST_F(StorePlan, ARecurringEntryMakesAnyRulePlainDaily)
{
    PutDay(store, kDay, L"1=09:00-10:00@2");
    RecurrenceInfo weekly;
    weekly.SetId(2);
    weekly.SetPatternPeriod(RecurrenceInfo::Weekly);
    // A weekly rule that started 30 days before the entry's day.
    weekly.SetStartDate(kDay - 30);
    store.SetRecurrence(weekly, 0);
    TaskPlanEntry entry = Entry(L"1=08:00-08:45@2");
    entry.SetRecurring(1);
    store.UpdatePlanEntry(entry, 0);
    RecurrenceInfo rule;
    store.GetRecurrence(2, rule);
    EXPECT_EQ(1, rule.IsPlainDaily());
    // The rule keeps its start date and takes the entry's times; only its pattern becomes plain
    // daily.
    EXPECT_EQ(kDay - 30, rule.GetStartDate());
    EXPECT_EQ(L"08:00", rule.GetStartIsoText());
    EXPECT_EQ(L"08:45", rule.GetEndIsoText());
}

// ---- Start proposals, prolonging, last dates ------------------------------------------------------------------

TEST_F(StorePlan, NextFreeStartTime)
{
    Options::SetDayBegin(L"08:30");
    // An empty day proposes the day's begin.
    EXPECT_NEAR(Time(8, 30), store.GetNextFreeStartTime(kDay, 0, 0), 1e-9);
    double now = GetCurrentTimeOfDay();
    // For today the proposal is the current time; the tolerance is two minutes, 2/1440 of a day.
    EXPECT_NEAR(now, store.GetNextFreeStartTime(Today(), 0, 0), 2.0 / 1440);

    // The entries are written out of start order; the proposals go by start, with 1 at 08:00, 2 at
    // 09:00 and 3 at 11:00.
    PutDay(store, kDay, L"3=11:00-12:00 1=08:00-09:00F 2=09:00-10:30");
    struct Case {
        int entryId;
        double length;
        double expected;
    } cases[] = {
        {0, 0, Time(12, 0)},             // after the last one in start order
        {42, 0, Time(12, 0)},            // an entry that is not on the day counts as none
        {2, 0, Time(9, 0)},              // after the entry before it
        {3, 0, Time(10, 30)},
        {1, Time(1, 0), Time(7, 0)},     // before a fixed first entry
        {1, Time(10, 0), 0},             // never before midnight
    };
    // Worked example: for the fixed first entry 1 at 08:00, a length of one hour proposes 07:00,
    // while ten hours would start before midnight and give 0.
    for (const Case& c : cases)
        EXPECT_NEAR(c.expected, store.GetNextFreeStartTime(kDay, c.entryId, c.length), 1e-9) << c.entryId;
    PutDay(store, kNextDay, L"4=10:00-11:00");
    // For a first entry that is not fixed, the proposal is its own start, 10:00, not 10:00 less
    // the length.
    EXPECT_NEAR(Time(10, 0), store.GetNextFreeStartTime(kNextDay, 4, Time(1, 0)), 1e-9);
}

TEST_F(StorePlan, ProlongPreviousStretchesOnlyTheExpectedEntry)
{
    // Entries 2 and 3 both start at 10:00, and entry 1 ends half an hour before them.
    const wchar_t day[] = L"1=09:00-09:30 2=10:00-10:30 3=10:00-11:30";
    struct Case {
        int entryId;
        int expectedPrevious;
        const wchar_t* result;
    } cases[] = {
        {2, 1, L"1=09:00-10:00 2=10:00-10:30 3=10:30-12:00"},
        {2, 3, day},   // not the entry before it
        {1, 0, day},   // the first entry has none
        {2, 0, day},
        {3, 2, day},   // starts in the same minute
    };
    for (const Case& c : cases) {
        SetUp();
        // The stretched entry's day is laid out whatever the option says.
        Options::SetAllowSimultaneous(1);
        PutDay(store, kDay, day);
        // Only when the named previous entry is the one before in start order does its end move to
        // this entry's start; in the first case 1 is stretched to 10:00, and the layout then
        // pushes 3 past 2 to 10:30-12:00.
        store.ProlongPrevious(c.entryId, c.expectedPrevious);
        EXPECT_EQ(c.result, DayText(store, kDay)) << c.entryId << " after " << c.expectedPrevious;
    }
    SetUp();
    Options::SetAllowSimultaneous(1);
    PutDay(store, kDay, L"1=09:00-09:30 2=10:00-10:30 3=10:15-11:30");
    // Prolonging can also shorten: 2 ended at 10:30 and now ends at 3's start, 10:15.
    store.ProlongPrevious(3, 2);
    EXPECT_EQ(L"1=09:00-09:30 2=10:00-10:15 3=10:15-11:30", DayText(store, kDay));
    PutDay(store, kDay, L"4=09:45-10:00F");
    // Entry 4 starts at 09:45, so the entry before it by start is 1, not 3: nothing changes, and
    // the day is not reordered either.
    store.ProlongPrevious(4, 3);
    EXPECT_EQ(L"1=09:00-09:30 2=10:00-10:15 3=10:15-11:30 4=09:45-10:00F", DayText(store, kDay));
    EXPECT_EQ(1, store.GetPreviousPlanEntryId(2));
    EXPECT_EQ(0, store.GetPreviousPlanEntryId(1));
    // An entry that is first, or missing, has no previous entry and gives 0.
    EXPECT_EQ(0, store.GetPreviousPlanEntryId(42));
}

TEST_F(StorePlan, LastPlanDateFollowsTheEntriesOfTheTask)
{
    // A task without entries gives 0.
    EXPECT_EQ(0, store.GetLastPlanDate(2));
    PutDay(store, kDay + 3, L"1=09:00-10:00@2");
    PutDay(store, kDay, L"2=09:00-10:00@2 3=10:00-11:00@4");
    // The latest date of any of the task's entries, whatever order the days were written in.
    EXPECT_EQ(kDay + 3, store.GetLastPlanDate(2));
    EXPECT_EQ(kDay, store.GetLastPlanDate(4));
    store.MovePlanEntry(kDay + 5, Time(9, 0), 3, 0);
    EXPECT_EQ(kDay + 5, store.GetLastPlanDate(4));
    store.DeletePlanEntry(1);
    EXPECT_EQ(kDay, store.GetLastPlanDate(2));
    // GetExtremePlanDate over task 2's remaining nodes, with 0 as its second argument, gives kDay
    // as well.
    EXPECT_EQ(kDay, store.GetExtremePlanDate(store.SelectTaskPlanNodes(2), 0));
}

// ---- The layout's promises after every operation --------------------------------------------------------------

// Checks what every operation leaves behind: in each day entries in start order, each ending after it starts and
// by 23:59, none overlapping the next; every entry ID once; a task is new exactly when it has no entry; and the
// remembered entries of each task are those an XPath search finds.
void CheckPlan(DataManager& store, const std::wstring& step)
{
    // Tags every failure with the operation that led to it.
    SCOPED_TRACE(step);
    std::set<std::wstring> ids;
    std::map<std::wstring, int> entriesOfTask;
    XmlNodeList days = store.GetDailySection().SelectNodes(L"DAY");
    for (long d = 0; d < days.GetLength(); ++d) {
        XmlNodeList entries = days.GetItem(d).SelectNodes(L"PLANENTRY");
        // Starting at -1 lets the first entry of each day pass the order checks.
        int lastStart = -1, lastEnd = -1;
        for (long i = 0; i < entries.GetLength(); ++i) {
            XmlNode entry = entries.GetItem(i);
            int h1, m1, h2, m2;
            ASSERT_EQ(2, swscanf(store.ReadTextAttribute(entry, L"STARTTIME").c_str(), L"%d:%d", &h1, &m1));
            ASSERT_EQ(2, swscanf(store.ReadTextAttribute(entry, L"ENDTIME").c_str(), L"%d:%d", &h2, &m2));
            int start = Minutes(h1, m1), end = Minutes(h2, m2);
            std::wstring where = store.ReadTextAttribute(days.GetItem(d), L"DATE") + L" " + DayText(store,
                store.GetParentDayDate(entry));
            EXPECT_LE(start, end) << where;
            EXPECT_LE(end, Minutes(23, 59)) << where;
            EXPECT_LE(lastStart, start) << where;
            // The end of the entry before must not pass this start, which rules out overlap; SetUp
            // disallows simultaneous entries, so none may remain.
            EXPECT_LE(lastEnd, start) << where;
            lastStart = start;
            lastEnd = end;
            // The set spans every day, so an ID used twice anywhere in the plan fails here.
            EXPECT_TRUE(ids.insert(store.ReadTextAttribute(entry, L"ID")).second) << where;
            ++entriesOfTask[store.ReadTextAttribute(entry, L"TASKID")];
        }
    }
    for (int task = 1; task <= 4; ++task) {
        std::wstring id = std::to_wstring(task);
        int count = entriesOfTask[id];
        // STATUS must be "0" exactly when the task has no entry on any day.
        EXPECT_EQ(count == 0, store.ReadTextAttribute(store.FindTaskNode(task), L"STATUS") == L"0") << task;
        // The store's remembered list of the task's entries must hold as many as the document
        // does.
        EXPECT_EQ(static_cast<size_t>(count), store.SelectTaskPlanNodes(task).size()) << task;
    }
}

// Every day of the document in the short form, one a line.
std::wstring PlanText(DataManager& store)
{
    std::wstring text;
    XmlNodeList days = store.GetDailySection().SelectNodes(L"DAY");
    for (long d = 0; d < days.GetLength(); ++d) {
        double date = store.ReadDateAttribute(days.GetItem(d), L"DATE");
        text += FormatIsoDate(date) + L": " + DayText(store, date) + L"\n";
    }
    return text;
}

std::wstring EntryText(const TaskPlanEntry& entry)
{
    // Unlike DayText, this always writes the task, so the logged operation shows which task it
    // touched.
    return std::to_wstring(entry.GetId()) + L"=" + entry.GetStartIsoText() + L"-" + entry.GetEndIsoText() +
           (entry.IsFixedTime() ? L"F" : L"") + L"@" + std::to_wstring(entry.GetTaskId());
}

TEST_F(StorePlan, RandomOperationsKeepTheDaysInOrder)
{
    // Eight fixed seeds make a failing sequence repeat on every run.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SetUp();
        // Every task starts new and without entries, so that "new exactly when unplanned" holds from the start.
        for (int task = 1; task <= 4; ++task)
            store.WriteTextAttribute(store.FindTaskNode(task), L"STATUS", L"0");
        std::mt19937 random(seed);
        // Both bounds are included.
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        auto someTime = [&]() {
            // Mostly working hours, sometimes close to midnight, where entries run over into the next day.
            return pick(0, 3) == 0 ? Time(pick(21, 23), pick(0, 59)) : Time(pick(7, 18), pick(0, 3) * 15);
        };
        // From 0 to 120 minutes in steps of 10, zero-length entries included.
        auto someLength = [&]() { return Time(0, pick(0, 12) * 10); };
        // The ID of a random existing entry, or 0 when the plan has none.
        auto someEntry = [&]() -> int {
            XmlNodeList all = store.GetRootElement().SelectNodes(L"//PLANENTRY");
            if (all.GetLength() == 0)
                return 0;
            return store.ReadIntAttribute(all.GetItem(pick(0, all.GetLength() - 1)), L"ID");
        };
        for (int step = 0; step < 250; ++step) {
            double date = kDay + pick(0, 2);
            // 0 to 3 adds, 4 and 5 update, 6 moves or copies one entry, 7 moves or copies two, 8
            // deletes, and 9 prolongs the entry before.
            int op = pick(0, 9);
            // The daily section before the step, kept so the plan the failing step started from
            // can be printed.
            EString before = store.GetDailySection().GetXml();
            std::wstring what = L"seed " + std::to_wstring(seed) + L" step " + std::to_wstring(step) + L" on " +
                                FormatIsoDate(date) + L": ";
            int id = someEntry();
            // Adding is also the fallback when there is no entry to work on.
            if (op <= 3 || id == 0) {
                double start = someTime();
                // Unlike Entry, the constructor takes a new ID from the counter.
                TaskPlanEntry entry(pick(1, 4), start, start, L"", L"", pick(0, 3) == 0 ? 1 : 0, 0);
                entry.SetEnd(start + someLength());
                // Half the added entries carry a copy of their task, and the other half an empty
                // copy.
                if (pick(0, 1)) {
                    TaskCard task;
                    store.GetTask(entry.GetTaskId(), task);
                    entry.SetTask(task);
                }
                what += L"add " + EntryText(entry);
                store.AddPlanEntry(date, entry, 1, 1);
            } else if (op <= 5) {
                TaskPlanEntry entry;
                store.GetPlanEntry(id, entry);
                double start = someTime();
                entry.SetEnd(0);
                entry.MoveStart(start);
                entry.SetEnd(start + someLength());
                entry.SetFixedTime(pick(0, 3) == 0 ? 1 : 0);
                // One update in five marks the entry done.
                entry.SetCompleted(pick(0, 4) == 0 ? 1 : 0);
                what += L"update " + EntryText(entry);
                store.UpdatePlanEntry(entry, 0);
            } else if (op == 6) {
                double start = someTime();
                int copy = pick(0, 1);
                what += (copy ? L"copy " : L"move ") + std::to_wstring(id) + L" to " +
                        TimeRange(start, start, L"", L"", 0).GetStartIsoText();
                store.MovePlanEntry(date, start, id, copy);
            } else if (op == 7) {
                std::vector<int> ids{id};
                // A second, different entry is added when one is drawn; otherwise the move takes
                // the first entry alone.
                if (int other = someEntry())
                    if (other != id)
                        ids.push_back(other);
                double start = someTime();
                int copy = pick(0, 1);
                what += (copy ? L"copy " : L"move ") + std::to_wstring(ids.front()) + L"," +
                        std::to_wstring(ids.back()) + L" to " + TimeRange(start, start, L"", L"", 0).GetStartIsoText();
                store.MovePlanEntries(date, start, ids, copy);
            } else if (op == 8) {
                what += L"delete " + std::to_wstring(id);
                store.DeletePlanEntry(id);
            } else {
                what += L"prolong before " + std::to_wstring(id);
                // Passing the actual previous ID lets the prolonging take effect whenever there is
                // an entry before.
                store.ProlongPrevious(id, store.GetPreviousPlanEntryId(id));
            }
            CheckPlan(store, what);
            // At the first broken step, the plan as it was before the step is rebuilt from the
            // saved XML and printed, and the whole test ends, the remaining seeds included.
            if (HasFailure()) {
                DataManager earlier;
                earlier.LoadXml(L"<ROOT>" + before + L"</ROOT>");
                ADD_FAILURE() << "The days before the step:\n" << testing::PrintToString(PlanText(earlier));
                return;
            }
        }
    }
}

TEST_F(StorePlan, OperationsFindTheEntriesOfATaskWithoutReadingTheDocument)
{
    // Twenty days, each with one entry of task 2, with IDs 1 to 20.
    for (int i = 0; i < 20; ++i)
        PutDay(store, kDay + i, (std::to_wstring(i + 1) + L"=09:00-10:00@2").c_str());
    // Called first so that the lookup of task 2's entries is in use before its build count is
    // read.
    store.GetLastPlanDate(2);
    const ElementGroupIndex& lookup = store.GetTaskPlanEntryLookup();
    long builds = lookup.Builds();
    for (int i = 0; i < 20; ++i) {
        // Each round adds an entry, copies entry i+1 and then deletes that entry, so after 20
        // rounds the originals are gone and 20 added entries plus 20 copies remain, 40 in all.
        store.AddPlanEntry(kDay + i, TaskPlanEntry(2, Time(10, 0), Time(11, 0), L"", L"", 0, 0), 1, 1);
        store.MovePlanEntry(kDay + i, Time(12, 0), i + 1, 1);
        store.DeletePlanEntry(i + 1);
    }
    // The build count is unchanged: the operations kept the lookup up to date instead of
    // rebuilding it from the document.
    EXPECT_EQ(builds, lookup.Builds());
    EXPECT_EQ(40u, store.SelectTaskPlanNodes(2).size());
    // The task still has entries, so it stays in progress.
    EXPECT_EQ(L"1", Status(2));
}

} // namespace
