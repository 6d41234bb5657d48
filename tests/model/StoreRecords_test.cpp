// Holidays, recurrence rules with their completed plan entries, and reminders in the store.
#include <gtest/gtest.h>
#include <functional>
#include "core/Options.h"
#include "kit/ComError.h"
#include "model/DataManager.h"
#include "model/DateHelpers.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "PlanTestHelpers.h"

using plan_test::StatusOf;
using plan_test::ChildNames;
using plan_test::Count;
using plan_test::Date;
using plan_test::Time;
using plan_test::Today;
using Names = std::vector<std::wstring>;

namespace {

// Tasks 7 (open, "Water plants") and 8 (completed, "Old report") in one category, two holidays.
const wchar_t* const kPlan = L"<ROOT>"
                             L"<CATEGORY ID=\"1\" NAME=\"Home\" STATUS=\"0\"><DESCRIPTION/>"
                             L"<TASK ID=\"7\" NAME=\"Water plants\" STATUS=\"1\" DEADLINE=\"2024-05-01\"><DESCRIPTION/></TASK>"
                             L"<TASK ID=\"8\" NAME=\"Old report\" STATUS=\"2\" DEADLINE=\"2024-05-01\"><DESCRIPTION/></TASK>"
                             L"</CATEGORY>"
                             L"<HOLIDAYS><HOLIDAY DATE=\"45292\"/><HOLIDAY DATE=\"45418\"/></HOLIDAYS>"
                             L"</ROOT>";

// Each test starts from a fresh store holding kPlan. The Options setters are static, so options
// changed by one test would carry into the next unless SetUp writes them back here.
class StoreRecords : public testing::Test {
protected:
    void SetUp() override
    {
        // Reset on every run because two tests switch the day begin to 08:30.
        Options::SetDayBegin(L"09:00");
        // Reset here because the deadline test turns automatic weekends off.
        Options::SetIsAutoSatSun(1);
        // The holidays read back in the tests (45292 and 45418) come from this plan's HOLIDAYS
        // section.
        store.LoadXml(kPlan);
    }

    // The start date is fixed, so a stored rule always reads back STARTDATE "2024-05-06". Callers
    // set the remaining pattern fields.
    RecurrenceInfo Rule(int taskId, int pattern)
    {
        RecurrenceInfo rule;
        rule.SetId(taskId);
        rule.SetPatternPeriod(pattern);
        rule.SetStartDate(Date(2024, 5, 6));
        return rule;
    }

    // Returns the deadline as a date number, so it can be compared with Today() plus a whole
    // number of days.
    double TaskDeadline(int taskId)
    {
        return store.ReadDateAttribute(store.FindTaskNode(taskId), L"DEADLINE");
    }

    DataManager store;
};

} // namespace

TEST_F(StoreRecords, GetRecurrenceReadsTheStoredRuleOrFillsADefault)
{
    // The default rule takes its start from the day begin, and the expected end is half an hour
    // later: 08:30 gives 09:00.
    Options::SetDayBegin(L"08:30");
    RecurrenceInfo rule;
    // A return of 0 means no stored rule exists. The rule is still filled with the task's ID and
    // name.
    EXPECT_EQ(0, store.GetRecurrence(7, rule));
    EXPECT_EQ(7, rule.GetId());
    EXPECT_EQ(L"Water plants", rule.GetName());
    EXPECT_NEAR(Time(8, 30), rule.GetStart(), 1e-9);
    EXPECT_NEAR(Time(9, 0), rule.GetEnd(), 1e-9);
    EXPECT_EQ(RecurrenceInfo::Daily, rule.GetPatternPeriod());
    // The default sees the document's holidays as a stored rule does.
    EXPECT_EQ((std::vector<double>{45292, 45418}), rule.GetDates());
    // Reading a default does not write a rule into the document.
    EXPECT_EQ(0, store.HasRecurrence(7));

    RecurrenceInfo weekly = Rule(7, RecurrenceInfo::Weekly);
    weekly.SetMonday(1);
    weekly.SetEveryWeekIndex(2);
    weekly.SetEnd(Time(7, 45));
    weekly.SetStart(Time(7, 15));
    weekly.SetFixedTime(1);
    weekly.SetName(L"not stored");
    // A second argument of 0 leaves the task's deadline untouched.
    store.SetRecurrence(weekly, 0);

    RecurrenceInfo back;
    // A return of 1 means the rule was read from the document.
    EXPECT_EQ(1, store.GetRecurrence(7, back));
    EXPECT_EQ(L"Water plants", back.GetName());
    EXPECT_EQ(RecurrenceInfo::Weekly, back.GetPatternPeriod());
    EXPECT_EQ(2, back.GetEveryWeekIndex());
    EXPECT_EQ(1, back.GetMonday());
    EXPECT_EQ(Date(2024, 5, 6), back.GetStartDate());
    EXPECT_NEAR(Time(7, 15), back.GetStart(), 1e-9);
    EXPECT_NEAR(Time(7, 45), back.GetEnd(), 1e-9);
    EXPECT_EQ(1, back.IsFixedTime());
    EXPECT_EQ((std::vector<double>{45292, 45418}), back.GetDates());

    // ID 99 is in neither the plan nor the rules, so each call raises E_POINTER. StatusOf catches
    // it and returns the status.
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.GetRecurrence(99, back); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.HasPlainDailyRecurrence(99); }));
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.DeletePlainDailyRecurrence(99); }));
}

TEST_F(StoreRecords, ARuleThatIsNotANumberFailsEveryRead)
{
    store.SetRecurrence(Rule(7, RecurrenceInfo::Daily), 0);
    // Writing text into a numeric attribute makes every parse of this element fail.
    store.WriteTextAttribute(store.FindRecurrenceNode(7), L"EVERYDAYINDEX", L"often");
    RecurrenceInfo rule;
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { store.GetRecurrence(7, rule); }));
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { store.HasPlainDailyRecurrence(7); }));
    std::vector<RecurrenceInfo> rules;
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { store.GetRecurrences(rules); }));
    // The section-only operations do not read it.
    EXPECT_EQ(1, store.HasRecurrence(7));
    // DeleteRecurrence returns 1 when it removed an element.
    EXPECT_EQ(1, store.DeleteRecurrence(7));
}

TEST_F(StoreRecords, SetRecurrenceKeepsOneElementPerTaskWithItsCompletedEntries)
{
    RecurrenceInfo first = Rule(7, RecurrenceInfo::Daily);
    first.SetEveryDayIndex(3);
    store.SetRecurrence(first, 0);
    store.AddCompletedPlan(7, 501);
    store.AddCompletedPlan(7, 502);
    store.AddCompletedPlan(7, 501);

    RecurrenceInfo second = Rule(7, RecurrenceInfo::Monthly);
    second.SetMonthDay(15);
    // Rewriting the rule resets fields the new rule leaves unset: EVERYDAYINDEX goes from 3 to 0.
    // The completed entries stay under the element.
    store.SetRecurrence(second, 0);
    // A rule of a task that is not there is stored all the same.
    store.SetRecurrence(Rule(40, RecurrenceInfo::Daily), 0);

    XmlNode section = store.GetRecurrenceSection();
    // There is one element for task 7 after the rewrite and one for the absent task 40.
    EXPECT_EQ((Names{L"RECURRENCE", L"RECURRENCE"}), ChildNames(section));
    XmlNode recurrence = store.FindRecurrenceNode(7);
    EXPECT_EQ(L"2", store.ReadTextAttribute(recurrence, L"PATTERNPERIOD"));
    EXPECT_EQ(L"15", store.ReadTextAttribute(recurrence, L"MONTHDAY"));
    EXPECT_EQ(L"0", store.ReadTextAttribute(recurrence, L"EVERYDAYINDEX"));
    EXPECT_EQ(L"2024-05-06", store.ReadTextAttribute(recurrence, L"STARTDATE"));
    EXPECT_EQ((Names{L"COMPLETEDPLAN", L"COMPLETEDPLAN"}), ChildNames(recurrence));
    EXPECT_EQ(1, store.IsPlanCompleted(7, 501));
    EXPECT_EQ(1, store.IsPlanCompleted(7, 502));
    EXPECT_EQ(0, store.IsPlanCompleted(7, 503));
    EXPECT_EQ(0, store.IsPlanCompleted(40, 501));

    // Removing an entry that is not listed, or one for a task without a rule, is a silent no-op.
    store.RemoveCompletedPlan(7, 501);
    store.RemoveCompletedPlan(7, 999);
    store.RemoveCompletedPlan(41, 502);
    EXPECT_EQ(0, store.IsPlanCompleted(7, 501));
    EXPECT_EQ(1, store.IsPlanCompleted(7, 502));

    // Without a rule nothing is added.
    store.AddCompletedPlan(8, 600);
    // AddCompletedPlan does not create a rule on its own.
    EXPECT_EQ(0, store.HasRecurrence(8));
    EXPECT_EQ(0, store.IsPlanCompleted(8, 600));

    EXPECT_EQ(1, store.DeleteRecurrence(7));
    // A second delete returns 0 because the element is gone.
    EXPECT_EQ(0, store.DeleteRecurrence(7));
    EXPECT_EQ(0, store.HasRecurrence(7));
    // The XPath searches the whole document, proving the completed entries went with their rule.
    EXPECT_EQ(0, Count(store.GetRootElement(), L"//COMPLETEDPLAN"));
    EXPECT_EQ(1, store.HasRecurrence(40));
}

TEST_F(StoreRecords, SetRecurrenceMovesTheDeadlineToTheNextOccurrence)
{
    const double today = Today();
    // With automatic weekends off, the expected offsets from today need no weekend shifts,
    // whatever weekday the test runs on.
    Options::SetIsAutoSatSun(0);
    {
        SCOPED_TRACE("a daily rule from three days on");
        RecurrenceInfo rule = Rule(7, RecurrenceInfo::Daily);
        rule.SetStartDate(today + 3);
        store.SetRecurrence(rule, 1);
        EXPECT_EQ(today + 3, TaskDeadline(7));
    }
    {
        SCOPED_TRACE("working days only: a holiday of the document is skipped though the record has none");
        XmlNode holiday = store.AppendElement(store.GetHolidaysSection(), L"HOLIDAY");
        store.WriteHolidayElement(holiday, today + 3);
        RecurrenceInfo rule = Rule(7, RecurrenceInfo::Daily);
        rule.SetStartDate(today + 3);
        rule.SetDayWorkDay(RecurrenceInfo::WorkingDaysOnly);
        ASSERT_TRUE(rule.GetDates().empty());
        store.SetRecurrence(rule, 1);
        // The deadline skips today+3, which shows SetRecurrence checks the document's holidays
        // rather than the rule's list.
        EXPECT_EQ(today + 4, TaskDeadline(7));
    }
    {
        SCOPED_TRACE("no occurrence within the search: the day of writing");
        // This weekly rule has no weekday set, so no date matches and the deadline becomes today.
        RecurrenceInfo rule = Rule(7, RecurrenceInfo::Weekly);
        store.SetRecurrence(rule, 1);
        EXPECT_EQ(today, TaskDeadline(7));
        EXPECT_EQ(1, store.HasRecurrence(7));
    }
    {
        SCOPED_TRACE("without the flag the deadline stays");
        RecurrenceInfo rule = Rule(7, RecurrenceInfo::Daily);
        rule.SetStartDate(today + 10);
        // Today is what the previous block left. The flag is 0, so the later start date is not
        // applied.
        store.SetRecurrence(rule, 0);
        EXPECT_EQ(today, TaskDeadline(7));
    }
    {
        SCOPED_TRACE("a completed task written back loses the rule again");
        // Task 8 has status 2 in kPlan. Its deadline is still moved before the rule is dropped.
        RecurrenceInfo rule = Rule(8, RecurrenceInfo::Daily);
        rule.SetStartDate(today + 2);
        store.SetRecurrence(rule, 1);
        EXPECT_EQ(today + 2, TaskDeadline(8));
        EXPECT_EQ(0, store.HasRecurrence(8));
    }
    {
        SCOPED_TRACE("a task that is not there: the rule is stored, nothing is raised");
        EXPECT_EQ(S_OK, StatusOf([&] { store.SetRecurrence(Rule(55, RecurrenceInfo::Daily), 1); }));
        EXPECT_EQ(1, store.HasRecurrence(55));
    }
}

TEST_F(StoreRecords, PlainDailyRulesAndTheListOfRules)
{
    RecurrenceInfo plain = Rule(7, RecurrenceInfo::Daily);
    plain.SetDayWorkDay(RecurrenceInfo::WorkingDaysOnly);
    RecurrenceInfo weekly = Rule(8, RecurrenceInfo::Weekly);
    weekly.SetFriday(1);
    store.SetRecurrence(weekly, 0);
    // Writing the weekly rule first puts it first in the document, and GetRecurrences follows that
    // order (rules[1] is task 8).
    store.SetRecurrence(plain, 0);

    EXPECT_EQ(1, store.HasPlainDailyRecurrence(7));
    EXPECT_EQ(0, store.HasPlainDailyRecurrence(8));

    // The vector starts with one element. The result of size 3 shows GetRecurrences appends rather
    // than clearing.
    std::vector<RecurrenceInfo> rules(1);
    store.GetRecurrences(rules);
    ASSERT_EQ(3u, rules.size());
    EXPECT_EQ(8, rules[1].GetId());
    EXPECT_EQ(1, rules[1].GetFriday());
    EXPECT_EQ(7, rules[2].GetId());
    EXPECT_EQ(RecurrenceInfo::WorkingDaysOnly, rules[2].GetDayWorkDay());
    for (size_t i = 1; i < rules.size(); ++i)
        EXPECT_EQ((std::vector<double>{45292, 45418}), rules[i].GetDates()) << i;
    // 6 May 2024 (45418) is a listed Monday: the working-day rule skips it.
    EXPECT_EQ(0, rules[2].OccursOn(Date(2024, 5, 6)));
    EXPECT_EQ(1, rules[2].OccursOn(Date(2024, 5, 7)));

    // DeletePlainDailyRecurrence returns 0 and keeps any rule that is not plain daily.
    EXPECT_EQ(0, store.DeletePlainDailyRecurrence(8));
    EXPECT_EQ(1, store.HasRecurrence(8));
    EXPECT_EQ(1, store.DeletePlainDailyRecurrence(7));
    EXPECT_EQ(0, store.HasRecurrence(7));
    // Once deleted, a second call finds nothing to remove.
    EXPECT_EQ(0, store.DeletePlainDailyRecurrence(7));
    EXPECT_EQ(0, store.HasPlainDailyRecurrence(7));
}

TEST_F(StoreRecords, RemindersAreStoredOncePerTask)
{
    store.SetReminder(ReminderInfo(7, Date(2024, 6, 1), Time(10, 15)));
    store.SetReminder(ReminderInfo(31, Date(2024, 6, 2), Time(11, 0)));
    // The second reminder for task 7 replaces the first, leaving two REMINDER elements.
    store.SetReminder(ReminderInfo(7, Date(2024, 6, 3), Time(12, 30)));
    EXPECT_EQ((Names{L"REMINDER", L"REMINDER"}), ChildNames(store.GetReminderSection()));
    XmlNode element = store.FindReminderNode(7);
    // Dates are stored as ISO text and times as HH:MM.
    EXPECT_EQ(L"2024-06-03", store.ReadTextAttribute(element, L"ALARMDATE"));
    EXPECT_EQ(L"12:30", store.ReadTextAttribute(element, L"ALARMTIME"));

    ReminderInfo reminder;
    // A return of 1 means a stored reminder was found.
    EXPECT_EQ(1, store.GetReminder(7, reminder));
    EXPECT_EQ(7, reminder.GetId());
    EXPECT_EQ(Date(2024, 6, 3), reminder.GetAlarmDate());
    EXPECT_NEAR(Time(12, 30), reminder.GetAlarmTime(), 1e-9);

    std::vector<ReminderInfo> reminders;
    store.GetReminders(reminders);
    ASSERT_EQ(2u, reminders.size());
    // Task 7 stays first although it was rewritten after task 31 was added, so the rewrite keeps
    // the element's place.
    EXPECT_EQ(7, reminders[0].GetId());
    EXPECT_EQ(31, reminders[1].GetId());
    EXPECT_EQ(Date(2024, 6, 2), reminders[1].GetAlarmDate());

    store.DeleteReminder(7);
    EXPECT_FALSE(store.FindReminderNode(7));
    // Deleting a reminder that is already gone raises nothing.
    EXPECT_EQ(S_OK, StatusOf([&] { store.DeleteReminder(7); }));
    EXPECT_EQ(Names{L"REMINDER"}, ChildNames(store.GetReminderSection()));

    // For a missing reminder, the default alarm time follows the day begin.
    Options::SetDayBegin(L"08:30");
    double before = GetCurrentDateTime();
    ReminderInfo fresh(0, 0, 0);
    EXPECT_EQ(0, store.GetReminder(7, fresh));
    EXPECT_EQ(7, fresh.GetId());
    EXPECT_NEAR(Time(8, 30), fresh.GetAlarmTime(), 1e-9);
    // The default date is the current moment, checked to within one second (1/86400 of a day) of
    // the two clock readings.
    EXPECT_GE(fresh.GetAlarmDate(), before - 1.0 / 86400);
    EXPECT_LE(fresh.GetAlarmDate(), GetCurrentDateTime() + 1.0 / 86400);
}

TEST_F(StoreRecords, AskingForAReminderAddsAnEmptySection)
{
    store.LoadXml(L"<ROOT/>");
    ReminderInfo reminder;
    EXPECT_EQ(0, store.GetReminder(3, reminder));
    // Asking for any reminder creates REMINDERSECTION, here the root's only child.
    EXPECT_EQ(Names{L"REMINDERSECTION"}, ChildNames(store.GetRootElement()));
}

TEST_F(StoreRecords, HolidaysAreReadInDocumentOrderWithoutClearingTheList)
{
    // The 1.0 seeded into the list survives, which shows holidays are appended to it.
    std::vector<double> dates{1.0};
    store.GetHolidays(dates);
    EXPECT_EQ((std::vector<double>{1.0, 45292, 45418}), dates);

    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\"/></ROOT>");
    dates.clear();
    store.GetHolidays(dates);
    EXPECT_TRUE(dates.empty());
    // A plan without holidays gets an empty HOLIDAYS section appended after the category.
    EXPECT_EQ((Names{L"CATEGORY", L"HOLIDAYS"}), ChildNames(store.GetRootElement()));
    EXPECT_TRUE(ChildNames(store.GetHolidaysSection()).empty());
}
