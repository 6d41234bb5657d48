// The rules a day's occurrences are found from come from the store's memory of them. Whatever is done to the
// document, the rules must be the ones reading the document gives, in the same order: these tests compare the two
// after each kind of change (the store's operations, the layouts that move a rule's times with its entries, edits
// through the handles, loads) and over a long random sequence of changes.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include "bench/PlanGenerator.h"
#include "core/Options.h"
#include "model/DataManager.h"
#include "model/FilterInfo.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"

using plan_test::StatusOf;
using plan_test::Time;

namespace {

// The generated plans start here (it is passed as shape.firstDay), and every day the tests ask
// about, in kDays and PlanDay, is counted from it.
const int kFirstDay = 45292;  // 1 January 2024
// Six days spread over the plan's two years, at which each comparison reads the day's occurrences.
// kFirstDay + 600 lies after the end dates of AddRules' weekly rules (kFirstDay + 400 + i), while
// kFirstDay + 364 lies before them, so both sides of an end are covered.
const double kDays[] = {kFirstDay + 3, kFirstDay + 45, kFirstDay + 101, kFirstDay + 222, kFirstDay + 364,
                        kFirstDay + 600};

// Converts the generator's UTF-8 text in two calls: the first, with no buffer, returns the length
// in UTF-16 units; the second fills a string of exactly that length. The zero flags mean an
// invalid sequence does not make the call fail.
std::wstring Widen(const std::string& text)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

// The same seed and task count give the same text every time, so a plan built twice from these
// arguments is the same plan.
std::wstring GeneratedPlan(std::uint64_t seed, int tasks)
{
    bench::PlanShape shape;
    shape.tasks = tasks;
    shape.seed = seed;
    shape.firstDay = kFirstDay;
    std::string text;
    bench::GeneratePlan(shape, text);
    return Widen(text);
}

// A function-local static, so the plan is generated once per run, and every Plan, as well as each
// reload in the random sequence, starts from identical text.
const std::wstring& FirstPlan()
{
    static const std::wstring plan = GeneratedPlan(20240501, 160);
    return plan;
}

// A different seed and size (90 tasks against 160), so the changes that replace the plan bring
// tasks and rules unlike the first plan's. Only those changes use it.
const std::wstring& OtherPlan()
{
    static const std::wstring plan = GeneratedPlan(77, 90);
    return plan;
}

// Every attribute of the rule as the store writes it, and the holidays it tests working days against.
std::wstring Describe(const RecurrenceInfo& rule)
{
    // The scratch store only serves as a writer: the rule is written the way the store writes
    // rules, so any attribute the memory gets wrong shows up as a difference in text.
    static DataManager scratch;
    XmlNode element = scratch.CreateElement(L"RECURRENCE");
    scratch.WriteRecurrenceElement(element, rule);
    std::wostringstream text;
    text << element.GetXml();
    // The dates follow the element's text so that two rules with equal attributes still differ
    // when their holidays differ, as after the holiday changes.
    for (double day : rule.GetDates())
        text << L" " << day;
    return text.str();
}

// The entry's ID is left out, so occurrences from the two stores are compared only by task, times,
// name and the two flags.
std::wstring Describe(const TaskPlanEntry& entry)
{
    std::wostringstream text;
    text << entry.GetTaskId() << L"|" << entry.GetStart() << L"|" << entry.GetEnd() << L"|" << entry.GetName()
         << L"|" << entry.IsFixedTime() << L"|" << entry.IsRecurring();
    return text.str();
}

// Keeps the items' order, so a memory that returns the right rules in another order still fails
// the comparison.
template <class T>
std::vector<std::wstring> DescribeAll(const std::vector<T>& items)
{
    std::vector<std::wstring> lines;
    for (const T& item : items)
        lines.push_back(Describe(item));
    return lines;
}

// Empty when both lists match, so EXPECT_EQ(L"", ...) prints only the first differing line, each
// side cut to 400 characters. A shorter list shows "(none)": expected three lines against two
// gives "at 2: read <third> remembered (none)".
std::wstring FirstDifference(const std::vector<std::wstring>& expected, const std::vector<std::wstring>& actual)
{
    for (size_t i = 0; i < expected.size() || i < actual.size(); ++i) {
        std::wstring left = i < expected.size() ? expected[i] : L"(none)";
        std::wstring right = i < actual.size() ? actual[i] : L"(none)";
        if (left != right)
            return L"at " + std::to_wstring(i) + L": read " + left.substr(0, 400) + L"\n  remembered " +
                   right.substr(0, 400);
    }
    return std::wstring();
}

// (A sequence of changes may leave nothing to pick: the change is then refused.)
template <class T>
T Pick(const std::vector<T>& items, unsigned n)
{
    // The ComError is caught and logged as a refusal in the random sequence; in the kind-by-kind
    // test it ends the test with that error.
    if (items.empty())
        throw ComError(E_FAIL, L"nothing to pick");
    return items[n % items.size()];
}

// A store with the generated plan and rules of every kind, and a second store on the same document that reads
// the document every time.
struct Plan {
    // The store under test, whose rules come from its memory; every change is made through it.
    DataManager store;
    // The reference: it has its memory turned off in the constructor, so it reads the document at
    // every question.
    DataManager second;
    // The changes check that they did what they are there for (off in a random sequence, where what earlier
    // changes left may keep a layout from moving anything).
    bool strict = true;

    // Order matters: the plan is loaded before the reference follows it, and the rules are added
    // through the store so that the memory sees every addition before the first question.
    Plan()
    {
        // Set on each construction, because this process-wide option is also set by other tests.
        Options::SetAllowSimultaneous(0);
        store.LoadXml(FirstPlan());
        store.OnLoaded();
        second.GetRecurrenceMemory().SetEnabled(false);
        // Only one Follow is needed until the store gets a new document: the reference then sees
        // every later write to the shared document.
        Follow();
        AddRules();
        Ask(store);  // the memory is filled before the change
    }

    // The second store reads the document the first one has now.
    void Follow() { second.SetDocument(store.GetDocument(true)); }

    // The second store learns nothing of what the first one writes, so it forgets where elements stand first.
    DataManager& Reference()
    {
        // Dropped on every call, because the reference cannot learn of the writes the store or a
        // change makes to the shared document.
        second.InvalidateLookups();
        return second;
    }

    static std::vector<std::wstring> Rules(DataManager& from)
    {
        std::vector<RecurrenceInfo> rules;
        from.GetRecurrences(rules);
        return DescribeAll(rules);
    }

    static std::vector<std::wstring> Instances(DataManager& from, double day)
    {
        std::vector<TaskPlanEntry> instances;
        from.GetRecurrenceInstances(day, instances);
        return DescribeAll(instances);
    }

    // The answer is thrown away. The question only makes the store bring its memory up to date, so
    // that a change that follows meets a memory already filled and not one read from scratch.
    static void Ask(DataManager& from)
    {
        std::vector<RecurrenceInfo> rules;
        from.GetRecurrences(rules);
    }

    // Both sides are asked afresh on each comparison, and the reference forgets its lookups each
    // time it is asked.
    void ExpectSameAsReading(const std::string& after)
    {
        SCOPED_TRACE("after " + after);
        EXPECT_EQ(L"", FirstDifference(Rules(Reference()), Rules(store)));
        for (double day : kDays)
            EXPECT_EQ(L"", FirstDifference(Instances(Reference(), day), Instances(store, day))) << day;
    }

    // Asked of the reference, so the IDs come from the document and not from anything the store
    // under test remembers.
    std::vector<int> TaskIds()
    {
        std::vector<TaskCard> tasks;
        Reference().CollectTasks(0, tasks, FilterInfo(), 1, 1);
        std::vector<int> ids;
        for (const TaskCard& task : tasks)
            ids.push_back(task.GetId());
        return ids;
    }

    // The tasks of the rules, in the rules' order (a rule may belong to no task).
    std::vector<int> RuleIds()
    {
        // The list can hold one ID twice, once a change has given a rule the ID of another.
        std::vector<RecurrenceInfo> rules;
        Reference().GetRecurrences(rules);
        std::vector<int> ids;
        for (const RecurrenceInfo& rule : rules)
            ids.push_back(rule.GetId());
        return ids;
    }

    // Keeps only the rules whose ID names a task node; these are the ones the task operations can
    // act on.
    std::vector<int> RuleTaskIds()
    {
        std::vector<int> ids;
        for (int id : RuleIds()) {
            if (Reference().FindTaskNode(id))
                ids.push_back(id);
        }
        return ids;
    }

    // Tasks without a rule: these receive new rules, and entries that must not belong to a rule.
    std::vector<int> PlainTaskIds()
    {
        std::vector<int> ids;
        for (int id : TaskIds()) {
            if (!Reference().HasRecurrence(id))
                ids.push_back(id);
        }
        return ids;
    }

    // Empty when no plain daily rule is left, in which case Pick refuses the change.
    std::vector<int> PlainDailyRuleIds()
    {
        std::vector<int> ids;
        for (int id : RuleTaskIds()) {
            if (Reference().HasPlainDailyRecurrence(id))
                ids.push_back(id);
        }
        return ids;
    }

    // Elements of the document, found by the store that reads it afresh.
    XmlNode Section() { return Reference().GetRecurrenceSection(); }
    // Picks by position among the rules' IDs, so the same n reaches a different rule once rules
    // have been added or removed.
    XmlNode RuleElement(unsigned n) { return RuleOf(Pick(RuleIds(), n)); }
    XmlNode RuleOf(int taskId)
    {
        XmlNode rule = Reference().FindRecurrenceNode(taskId);
        DataManager::RequireElement(rule, L"RECURRENCE", taskId);
        return rule;
    }

    // Twenty rules of five kinds, with times, ends and day filters, starting through the plan's first year.
    void AddRules()
    {
        // Read once, before any rule is added. The twenty tasks are distinct while more than 133
        // plain tasks exist, since i * 7 goes no higher than 133.
        std::vector<int> plain = PlainTaskIds();
        for (int i = 0; i < 20; ++i) {
            RecurrenceInfo rule;
            rule.SetId(plain[static_cast<size_t>(i) * 7 % plain.size()]);
            // Start dates lie 17 days apart, up to kFirstDay + 323 for i = 19.
            rule.SetStartDate(kFirstDay + 17.0 * i);
            // Every rule lasts one hour. For example, i = 10 gives i % 9 = 1 and i % 4 = 2, so
            // 8:30 to 9:30.
            rule.SetStart(Time(7 + i % 9, 15 * (i % 4)));
            rule.SetEnd(Time(8 + i % 9, 15 * (i % 4)));
            // Fixed times for i = 0, 3, 6, 9, 12, 15 and 18.
            rule.SetFixedTime(i % 3 == 0);
            // i % 5 picks the kind, so each of the five kinds gets four rules.
            switch (i % 5) {
            case 0:
                rule.SetPatternPeriod(RecurrenceInfo::Daily);
                break;
            case 1:
                rule.SetPatternPeriod(RecurrenceInfo::Weekly);
                rule.SetMonday(1);
                rule.SetThursday(1);
                rule.SetEndType(RecurrenceInfo::EndByDate);
                // For example, i = 1 ends at kFirstDay + 401.
                rule.SetEndDate(kFirstDay + 400 + i);
                break;
            case 2:
                rule.SetPatternPeriod(RecurrenceInfo::Monthly);
                rule.SetMonthDay(15);
                break;
            case 3:
                rule.SetPatternPeriod(RecurrenceInfo::Daily);
                rule.SetEveryDayIndex(1);
                rule.SetDayWorkDay(RecurrenceInfo::WorkingDaysOnly);
                break;
            default:
                rule.SetPatternPeriod(RecurrenceInfo::Monthly);
                rule.SetMonthPattern(RecurrenceInfo::OnOrdinalWeekday);
                rule.SetWeekNoMonth(RecurrenceInfo::SecondWeek);
                rule.SetWeekDayMonth(3);
                rule.SetEndType(RecurrenceInfo::EndAfterOccurrences);
                // Counts run from 9 (i = 4) to 24 (i = 19).
                rule.SetOccurrencesNumber(5 + i);
                break;
            }
            store.SetRecurrence(rule, 0);
        }
    }

    // An entry of the task on the day, as the user adds one.
    void AddEntry(int taskId, double day, double start, double end, int recurring = 0)
    {
        TaskPlanEntry entry(taskId, start, end, L"", L"", 0, recurring);
        store.AddPlanEntry(day, entry, 0, recurring);
    }

    // Callers take front(), so they add an entry for the task on that day first.
    std::vector<TaskPlanEntry> EntriesOf(int taskId, double day)
    {
        std::vector<TaskPlanEntry> entries, found;
        store.GetPlanEntries(day, entries);
        for (const TaskPlanEntry& entry : entries) {
            if (entry.GetTaskId() == taskId)
                found.push_back(entry);
        }
        return found;
    }
};

// One kind of change, on rules, tasks and days picked by the number given; `changes` says the reading of the
// rules or of a day's occurrences must differ afterwards (so that the case shows the memory following).
struct Change {
    const char* name;
    // Checked only by the kind-by-kind test; a change marked false is checked only for agreeing
    // with the reading.
    bool changes;
    std::function<void(Plan&, unsigned)> apply;
    // The change replaces the whole plan.
    bool replacesPlan = false;
};

// Days 30 to 329 after the first day, whatever n is: n = 2 gives kFirstDay + 32, and n = 13 gives
// kFirstDay + 43.
double PlanDay(unsigned n)
{
    return kFirstDay + 30 + n % 300;
}

// Read from the store under test. The changes use the result as a base and set the fields they
// need, including for a task that has no rule yet.
RecurrenceInfo StoredRule(Plan& plan, int taskId)
{
    RecurrenceInfo rule;
    plan.store.GetRecurrence(taskId, rule);
    return rule;
}

const std::vector<Change>& Changes()
{
    // Built once. Each entry acts on whatever state the Plan it is given is in, so the same list
    // serves both the fresh plans and the long sequence.
    static const std::vector<Change> changes = {
        // ---- The store's operations
        {"giving a task a rule", true, [](Plan& plan, unsigned n) {
             RecurrenceInfo rule = StoredRule(plan, Pick(plan.PlainTaskIds(), n));
             rule.SetStartDate(kFirstDay);
             rule.SetPatternPeriod(RecurrenceInfo::Weekly);
             rule.SetTuesday(1);
             plan.store.SetRecurrence(rule, 0);
         }},
        {"changing a rule's pattern", true, [](Plan& plan, unsigned n) {
             RecurrenceInfo rule = StoredRule(plan, Pick(plan.RuleTaskIds(), n));
             rule.SetPatternPeriod(RecurrenceInfo::Weekly);
             // Clears the Monday and Thursday that AddRules' weekly rules carry, so the new days
             // are the only ones left.
             rule.SetEveryWeekIndex(0);
             rule.SetMonday(0);
             rule.SetThursday(0);
             rule.SetWednesday(1);
             rule.SetSaturday(1);
             plan.store.SetRecurrence(rule, 1);
         }},
        {"changing a rule's times", true, [](Plan& plan, unsigned n) {
             RecurrenceInfo rule = StoredRule(plan, Pick(plan.RuleTaskIds(), n));
             // Earlier than any time AddRules gives (the earliest is 7:00), so the day's
             // occurrences must read differently.
             rule.SetStart(Time(5, 40));
             rule.SetEnd(Time(6, 10));
             plan.store.SetRecurrence(rule, 0);
         }},
        {"changing a rule's dates", true, [](Plan& plan, unsigned n) {
             RecurrenceInfo rule = StoredRule(plan, Pick(plan.RuleTaskIds(), n));
             // Among the checked days, kFirstDay + 45, + 101 and + 222 fall inside the new span,
             // and + 3, + 364 and + 600 fall outside it.
             rule.SetStartDate(kFirstDay + 40);
             rule.SetEndType(RecurrenceInfo::EndByDate);
             rule.SetEndDate(kFirstDay + 230);
             plan.store.SetRecurrence(rule, 0);
         }},
        {"taking a rule away", true, [](Plan& plan, unsigned n) {
             plan.store.DeleteRecurrence(Pick(plan.RuleIds(), n));
         }},
        {"taking a plain daily rule away", true, [](Plan& plan, unsigned n) {
             plan.store.DeletePlainDailyRecurrence(Pick(plan.PlainDailyRuleIds(), n));
         }},
        {"deleting a task with a rule", true, [](Plan& plan, unsigned n) {
             plan.store.DeleteTask(Pick(plan.RuleTaskIds(), n));
         }},
        {"deleting several tasks with rules", true, [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.RuleTaskIds();
             // These are three distinct positions when the list holds more than eight IDs; with
             // fewer, one ID may be passed twice.
             plan.store.DeleteTasks({Pick(ids, n), Pick(ids, n + 3), Pick(ids, n + 8)});
         }},
        {"deleting the category of a task with a rule", true, [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.RuleTaskIds();
             // Tries the rule tasks in turn, starting from n, and deletes the first category found
             // (0 is taken as no category). When none is found, nothing is deleted.
             for (unsigned i = 0; i < ids.size(); ++i) {
                 int category = plan.store.GetTaskCategoryId(Pick(ids, n + i));
                 if (category != 0) {
                     plan.store.DeleteCategory(category);
                     return;
                 }
             }
         }},
        {"completing a task with a rule", true, [](Plan& plan, unsigned n) {
             TaskCard task;
             plan.store.GetTask(Pick(plan.RuleTaskIds(), n), task);
             task.SetStatus(TaskCard::Completed);
             plan.store.UpdateTask(task);
         }},
        {"making a task with a rule a category", false, [](Plan& plan, unsigned n) {
             plan.store.ConvertTaskToCategory(Pick(plan.RuleTaskIds(), n));
         }},
        {"a holiday added", true, [](Plan& plan, unsigned n) { plan.store.ToggleHoliday(PlanDay(n)); }},
        {"a holiday taken away", true, [](Plan& plan, unsigned n) {
             std::vector<double> holidays;
             plan.store.GetHolidays(holidays);
             // Toggling a day that is already a holiday takes it away; PlanDay is used only when
             // the plan has no holidays.
             plan.store.ToggleHoliday(holidays.empty() ? PlanDay(n) : Pick(holidays, n));
         }},
        // ---- Plan entries, which move their task's rule with them
        {"a recurring entry added to a task without a rule", true, [](Plan& plan, unsigned n) {
             plan.AddEntry(Pick(plan.PlainTaskIds(), n), PlanDay(n), Time(6, 0), Time(6, 45), 1);
         }},
        {"a recurring entry added to a task with a rule", true, [](Plan& plan, unsigned n) {
             plan.AddEntry(Pick(plan.RuleTaskIds(), n), PlanDay(n), Time(21, 0), Time(22, 0), 1);
         }},
        {"a rule's entry given other times", true, [](Plan& plan, unsigned n) {
             // Ask comes between the addition and the update, so the update meets a memory that
             // already holds the entry's rule.
             int task = Pick(plan.RuleTaskIds(), n);
             plan.AddEntry(task, PlanDay(n), Time(19, 0), Time(20, 0));
             Plan::Ask(plan.store);
             TaskPlanEntry entry = plan.EntriesOf(task, PlanDay(n)).front();
             entry.SetStart(Time(22, 5));
             entry.SetEnd(Time(23, 0));
             plan.store.UpdatePlanEntry(entry, 0);
         }},
        {"the layout pushing a rule's entry later", true, [](Plan& plan, unsigned n) {
             int task = Pick(plan.RuleTaskIds(), n);
             double day = PlanDay(n);
             plan.AddEntry(task, day, Time(20, 0), Time(21, 0));
             Plan::Ask(plan.store);
             RecurrenceInfo before = StoredRule(plan, task);
             // The plain task's hour (19:30 to 20:30) overlaps the rule's entry at 20:00, so the
             // layout has to move something.
             plan.AddEntry(Pick(plan.PlainTaskIds(), n), day, Time(19, 30), Time(20, 30));
             if (plan.strict)
                 EXPECT_NE(before.GetStart(), StoredRule(plan, task).GetStart()) << "the layout moved the rule";
         }},
        {"a rule's entry moved to another day and time", true, [](Plan& plan, unsigned n) {
             int task = Pick(plan.RuleTaskIds(), n);
             plan.AddEntry(task, PlanDay(n), Time(19, 0), Time(20, 0));
             Plan::Ask(plan.store);
             // Moves the entry nine days later and to 4:30, so both its day and its time change
             // after the memory was filled.
             plan.store.MovePlanEntry(PlanDay(n + 9), Time(4, 30), plan.EntriesOf(task, PlanDay(n)).front().GetId(),
                                      0);
         }},
        {"scheduling tasks before a rule's entry", true, [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.PlainTaskIds();
             // The rule's entry (5:30 to 6:00) lies inside the span the scheduling starts at 5:00.
             plan.AddEntry(Pick(plan.RuleTaskIds(), n), PlanDay(n), Time(5, 30), Time(6, 0));
             Plan::Ask(plan.store);
             plan.store.ScheduleTasks(PlanDay(n), Time(5, 0), {Pick(ids, n), Pick(ids, n + 1)}, 0.5, 1.5);
         }},
        {"materialising a day's occurrences", true, [](Plan& plan, unsigned n) {
             // Two rules at the same time on the day: the layout moves the second one's entry, and its rule.
             double day = PlanDay(n) + 400;
             // Taken before the two rules are set, so Pick(plain, n + 1) still names the second
             // task in the check below.
             std::vector<int> plain = plan.PlainTaskIds();
             for (unsigned i = 0; i < 2; ++i) {
                 RecurrenceInfo rule = StoredRule(plan, Pick(plain, n + i));
                 // A one-day rule on kFirstDay + 430 to + 729, a day no other change touches.
                 rule.SetStartDate(day);
                 rule.SetEndType(RecurrenceInfo::EndByDate);
                 rule.SetEndDate(day);
                 rule.SetStart(Time(9, 0));
                 rule.SetEnd(Time(10, 0));
                 plan.store.SetRecurrence(rule, 0);
             }
             Plan::Ask(plan.store);
             plan.store.MaterializeRecurrences(day);
             if (plan.strict)
                 EXPECT_NE(Time(9, 0), StoredRule(plan, Pick(plain, n + 1)).GetStart()) << "the layout moved the rule";
         }},
        {"carrying a day over", false, [](Plan& plan, unsigned n) { plan.store.CarryOverUnfinished(PlanDay(n)); }},
        {"completing a rule's entry", false, [](Plan& plan, unsigned n) {
             int task = Pick(plan.RuleTaskIds(), n);
             plan.AddEntry(task, PlanDay(n), Time(19, 0), Time(20, 0));
             Plan::Ask(plan.store);
             TaskPlanEntry entry = plan.EntriesOf(task, PlanDay(n)).front();
             entry.SetCompleted(1);
             plan.store.UpdatePlanEntry(entry, 0);
         }},
        {"pasting tasks with rules and their plan", false, [](Plan& plan, unsigned n) {
             // Positions n and n + 4; the paste is at the root and brings the plan with it.
             std::vector<int> ids = plan.RuleTaskIds();
             EString text = plan.store.CopyTasksAsXml({Pick(ids, n), Pick(ids, n + 4)});
             plan.store.PasteXml(0, text, 1);
         }},
        // ---- Through the handles
        {"a rule's time set through the handles", true, [](Plan& plan, unsigned n) {
             // A write straight to the element, bypassing the store's operations; the memory has
             // to notice the change without being told.
             plan.RuleElement(n).AsElement().SetAttribute(L"STARTTIME", Variant(L"03:25"));
         }},
        {"a rule's end date taken off through the handles", true, [](Plan& plan, unsigned n) {
             // The end type is set and asked about before ENDDATE is removed, so the removal meets
             // a memory that already holds the end date.
             XmlNode rule = plan.RuleElement(n);
             plan.store.WriteIntAttribute(rule, L"ENDTYPE", RecurrenceInfo::EndByDate);
             Plan::Ask(plan.store);
             rule.AsElement().RemoveAttribute(L"ENDDATE");
         }},
        {"a rule given the ID of a task without one", true, [](Plan& plan, unsigned n) {
             XmlNode rule = plan.RuleElement(n);
             // Once the ID is rewritten, the store's lookups are dropped just as a program editing
             // IDs by hand would have to drop them.
             plan.store.WriteIntAttribute(rule, L"ID", Pick(plan.PlainTaskIds(), n));
             plan.store.InvalidateLookups();
         }},
        {"a rule given the ID of another rule", true, [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.RuleIds();
             XmlNode rule = plan.RuleOf(Pick(ids, n));
             // The two rules now share one ID (unless both picks named the same rule).
             plan.store.WriteIntAttribute(rule, L"ID", Pick(ids, n + 1));
             plan.store.InvalidateLookups();
             // Both are followed afterwards, whichever is changed.
             Plan::Ask(plan.store);
             rule.AsElement().SetAttribute(L"STARTTIME", Variant(L"02:00"));
             Plan::Ask(plan.store);
             plan.RuleOf(Pick(ids, n + 1)).AsElement().SetAttribute(L"ENDTIME", Variant(L"23:50"));
         }},
        {"a rule put before another", true, [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.RuleIds();
             XmlNode first = plan.RuleOf(Pick(ids, n));
             XmlNode later = plan.RuleOf(Pick(ids, n + 5));
             // When both picks are one rule, nothing is moved.
             if (Pick(ids, n) != Pick(ids, n + 5))
                 plan.Section().InsertBefore(later, first);
         }},
        {"a rule moved to the end", true, [](Plan& plan, unsigned n) {
             // Appending a node already in the section moves it to the end; the order of the rules
             // is part of what is compared.
             plan.Section().AppendChild(plan.RuleElement(n));
             // Changed again at its new place.
             Plan::Ask(plan.store);
             plan.RuleElement(n).AsElement().SetAttribute(L"ENDTIME", Variant(L"23:55"));
         }},
        {"a rule taken out through the handles", true, [](Plan& plan, unsigned n) {
             plan.Section().RemoveChild(plan.RuleElement(n));
         }},
        {"a rule taken out and kept to be put back", true, [](Plan& plan, unsigned n) {
             XmlNode rule = plan.RuleElement(n);
             plan.Section().RemoveChild(rule);
             // Changed while it is out of the section, then put back as the last rule.
             plan.store.WriteTextAttribute(rule, L"STARTTIME", L"01:05");
             Plan::Ask(plan.store);
             plan.Section().AppendChild(rule);
         }},
        {"a rule made and then appended", true, [](Plan& plan, unsigned n) {
             // Created outside the document, filled, and only then appended; until the append, the
             // rule is not part of the section.
             XmlNode rule = plan.store.CreateElement(L"RECURRENCE");
             plan.store.WriteRecurrenceElement(rule, StoredRule(plan, Pick(plan.RuleTaskIds(), n)));
             plan.store.WriteIntAttribute(rule, L"ID", Pick(plan.PlainTaskIds(), n));
             plan.store.WriteTextAttribute(rule, L"STARTTIME", L"00:30");
             plan.Section().AppendChild(rule);
             plan.store.InvalidateLookups();
         }},
        {"two rules appended and changed before the next question", true, [](Plan& plan, unsigned n) {
             // Read once, before the appends, so Pick(plain, n) below still names the first
             // appended rule's task.
             std::vector<int> plain = plan.PlainTaskIds();
             for (unsigned i = 0; i < 2; ++i) {
                 XmlNode rule = plan.store.AppendElement(plan.Section(), L"RECURRENCE");
                 RecurrenceInfo copy = StoredRule(plan, Pick(plan.RuleTaskIds(), n + i));
                 copy.SetId(Pick(plain, n + i));
                 plan.store.WriteRecurrenceElement(rule, copy);
             }
             // Changed without Ask in between, so both appends and this edit reach the memory at
             // once.
             plan.store.WriteTextAttribute(plan.RuleOf(Pick(plain, n)), L"ENDTIME", L"23:45");
         }},
        {"a rule's children changed", false, [](Plan& plan, unsigned n) {
             XmlNode rule = plan.RuleElement(n);
             // Added and removed around a question, so the rule's attributes end up as they were;
             // the change is marked false.
             XmlNode completed = plan.store.AppendElement(rule, L"COMPLETEDPLAN");
             plan.store.WriteIntAttribute(completed, L"ID", 7);
             Plan::Ask(plan.store);
             rule.RemoveChild(completed);
         }},
        {"another rule section put first", true, [](Plan& plan, unsigned n) {
             XmlNode section = plan.store.CreateElement(L"RECURRENCESECTION");
             XmlNode rule = plan.store.AppendElement(section, L"RECURRENCE");
             plan.store.WriteRecurrenceElement(rule, StoredRule(plan, Pick(plan.RuleTaskIds(), n)));
             // The document now holds two rule sections, the new one first, and the store must
             // agree with whatever reading the document gives.
             plan.store.GetRootElement().InsertBefore(section, plan.Section());
             plan.store.InvalidateLookups();
         }},
        {"the rules' section taken away", true, [](Plan& plan, unsigned) {
             plan.store.GetRootElement().RemoveChild(plan.Section());
             plan.store.InvalidateLookups();
         }},
        {"an unrelated section added and a rule changed", true, [](Plan& plan, unsigned n) {
             // The new element has nothing to do with the rules; only the STARTDATE written next
             // should change the reading.
             plan.store.AppendElement(plan.store.GetRootElement(), L"EXTRA");
             plan.store.WriteTextAttribute(plan.RuleElement(n), L"STARTDATE", L"2024-03-03");
         }},
        // ---- Another plan
        {"loading another plan", true, [](Plan& plan, unsigned) {
             plan.store.LoadXml(OtherPlan());
             plan.store.OnLoaded();
             // The load gives the store a new document, so the reference has to be pointed at it
             // again.
             plan.Follow();
         }, true},
        {"another plan's document taken", true, [](Plan& plan, unsigned) {
             DataManager other;
             other.LoadXml(OtherPlan());
             plan.store.SetDocument(other.GetDocument(true));
             plan.Follow();
         }, true},
        {"a new plan", true, [](Plan& plan, unsigned) {
             plan.store.New();
             plan.Follow();
         }, true},
        {"another plan loaded into the document through the handles", true, [](Plan& plan, unsigned) {
             // The document object stays the one the reference was given, so no Follow is needed;
             // only the store's lookups are dropped.
             plan.store.GetDocument(true).LoadXml(OtherPlan().c_str());
             plan.store.InvalidateLookups();
         }, true},
    };
    return changes;
}

TEST(RecurrenceMemory, RulesAreTheDocumentsAfterEachKindOfChange)
{
    for (const Change& change : Changes()) {
        // Two values of n, so each change reaches different rules, tasks and days.
        for (unsigned n : {2u, 13u}) {
            // A fresh plan for each run, so changes never pile up here.
            Plan plan;
            // The reading before the change: the rules first, then the occurrences for each day in
            // kDays.
            std::vector<std::vector<std::wstring>> before{Plan::Rules(plan.Reference())};
            for (double day : kDays)
                before.push_back(Plan::Instances(plan.Reference(), day));
            change.apply(plan, n);
            plan.ExpectSameAsReading(change.name);
            if (change.changes) {
                std::vector<std::vector<std::wstring>> after{Plan::Rules(plan.Reference())};
                for (double day : kDays)
                    after.push_back(Plan::Instances(plan.Reference(), day));
                EXPECT_TRUE(before != after) << change.name << ": the change changed no rule";
            }
            // Stops at the first failure so that one broken change does not flood the output.
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Changes in any order, each one meeting what the ones before it left in the memory, with questions between
// some of them and not others.
TEST(RecurrenceMemory, RulesAreTheDocumentsOverARandomSequenceOfChanges)
{
    Plan plan;
    plan.strict = false;
    // A fixed seed, so a failing sequence repeats exactly from run to run.
    std::mt19937 random(20261215);
    const std::vector<Change>& changes = Changes();
    for (int step = 0; step < 200 && !::testing::Test::HasFailure(); ++step) {
        const Change& change = changes[random() % changes.size()];
        // Loads would start the sequence again; they are tested on their own above.
        if (change.replacesPlan)
            continue;
        // Tasks and rules are taken away by many changes: the plan is read anew, or gets new rules, now and then.
        if (plan.TaskIds().size() < 60) {
            // The first plan has 160 tasks; it is reloaded once deletions have brought it below
            // 60.
            plan.store.LoadXml(FirstPlan());
            plan.store.OnLoaded();
            plan.Follow();
        }
        // AddRules adds twenty rules again, to the plain tasks that are left.
        if (plan.RuleTaskIds().size() < 8)
            plan.AddRules();
        try {
            change.apply(plan, static_cast<unsigned>(random()));
        } catch (const ComError& error) {
            // A refused change is logged and the sequence goes on, and the next comparison still
            // checks whatever state it left.
            fprintf(stderr, "step %d, %s: refused (0x%08lx %ls)\n", step, change.name,
                    static_cast<unsigned long>(error.Error()), error.Description().c_str());
        }
        // About two steps in three are compared, so some changes stack up in a memory that nobody
        // asked about in between.
        if (random() % 3 != 0)
            plan.ExpectSameAsReading(std::to_string(step) + ": " + change.name);
    }
    plan.ExpectSameAsReading("the whole sequence");
}

// A day's occurrences after an edit of a rule cost the reading of that rule, not of every rule: adding, editing,
// deleting rules and the layouts that move them never read them all again.
TEST(RecurrenceMemory, OnlyTheRulesThatChangedAreReadAgain)
{
    Plan plan;
    RecurrenceRuleCache& memory = plan.store.GetRecurrenceMemory();
    // Baselines taken after the constructor's question, which has already filled the memory.
    long wholeReads = memory.FullReads();
    long reads = memory.RuleReads();
    std::vector<int> rules = plan.RuleTaskIds();

    RecurrenceInfo rule = StoredRule(plan, rules[3]);
    rule.SetStart(Time(4, 0));
    rule.SetEnd(Time(4, 30));
    plan.store.SetRecurrence(rule, 0);
    // The rule of a task that had none, built from that task's stored reading, so it counts as an
    // addition.
    RecurrenceInfo added = StoredRule(plan, plan.PlainTaskIds()[5]);
    plan.store.SetRecurrence(added, 0);
    plan.store.DeleteRecurrence(rules[7]);
    // The comparison asks the store, which brings its memory up to date before the counters are
    // read.
    plan.ExpectSameAsReading("three rule edits");
    EXPECT_EQ(wholeReads, memory.FullReads());
    // The deletion reads nothing; only the edited rule and the added rule are read.
    EXPECT_EQ(reads + 2, memory.RuleReads()) << "the rule changed and the rule added";

    // These operations may move rules' times through the layout; here only the whole reads are
    // checked.
    plan.store.MaterializeRecurrences(kDays[2]);
    plan.store.ScheduleTasks(kDays[3], Time(6, 0), {rules[1], rules[2]}, 0.5, 1.0);
    plan.ExpectSameAsReading("a day's occurrences and a schedule");
    EXPECT_EQ(wholeReads, memory.FullReads());

    // A rule put before another is placed by reading them all.
    plan.Section().InsertBefore(plan.store.FindRecurrenceNode(rules[9]), plan.store.FindRecurrenceNode(rules[0]));
    plan.ExpectSameAsReading("a rule put first");
    // Exactly one whole read for the reordering, on top of the baseline.
    EXPECT_EQ(wholeReads + 1, memory.FullReads());
}

// A rule that cannot be read raises at every question, as reading the document does, and is read again once it
// is mended.
TEST(RecurrenceMemory, ARuleThatCannotBeReadFailsEveryQuestionUntilMended)
{
    Plan plan;
    XmlNode rule = plan.RuleElement(4);
    // Position 0, while the broken rule is the one at position 4, so the two are different rules
    // as long as no ID repeats.
    int otherRule = plan.RuleIds()[0];
    // A value that is not a number, which makes the rule unreadable.
    plan.store.WriteTextAttribute(rule, L"EVERYDAYINDEX", L"often");
    std::vector<RecurrenceInfo> rules;
    std::vector<TaskPlanEntry> instances;
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { plan.store.GetRecurrences(rules); }));
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { plan.store.GetRecurrenceInstances(kDays[1], instances); }));
    // Taking another rule out meanwhile reads the rules left to find it.
    plan.store.DeleteRecurrence(otherRule);
    // Still refused after the deletion: the rules left include the unreadable one.
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { plan.store.GetRecurrences(rules); }));
    // Mended with a number; the comparison then requires the memory to read the rule again.
    plan.store.WriteTextAttribute(rule, L"EVERYDAYINDEX", L"2");
    plan.ExpectSameAsReading("the rule mended");
}

} // namespace
