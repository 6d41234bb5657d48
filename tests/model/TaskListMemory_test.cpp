// The task list of the whole plan comes from the store's memory of it. Whatever is done to the document, the
// list must be the one reading the document gives: these tests compare the two after each kind of edit and over
// a long random sequence of edits, on a generated plan with nested categories, plan entries and rules.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include "bench/PlanGenerator.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/FilterInfo.h"
#include "model/MoodItem.h"
#include "model/Person.h"
#include "model/RecurrenceInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"

using plan_test::Date;
using plan_test::Time;

namespace {

const int kFirstDay = 45292;  // 1 January 2024: the whole plan lies in the past
const double kMiddle = kFirstDay + 365.5;  // a moment with plan entries before and after it

std::wstring GeneratedPlan()
{
    static std::wstring plan;
    if (plan.empty()) {
        bench::PlanShape shape;
        shape.tasks = 160;
        shape.firstDay = kFirstDay;
        std::string text;
        bench::GeneratePlan(shape, text);
        int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        plan.resize(static_cast<size_t>(length));
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &plan[0], length);
    }
    return plan;
}

std::wstring Describe(const TaskCard& task)
{
    std::wostringstream text;
    text << task.GetId() << L"|" << task.GetName() << L"|" << task.GetStatus() << L"|" << task.GetImportance()
         << L"|" << task.GetDeadline() << L"|" << task.GetEstimation() << L"|" << task.GetOriginalEstimation()
         << L"|" << TaskCard(task).GetColor() << L"|" << task.GetDescription() << L"|" << task.GetCategoryPath()
         << L"|" << task.GetSpentHours() << L"|" << task.GetPlannedHours() << L"|" << task.HasRecurrence()
         << L"|" << task.IsRecurringDaily();
    return text.str();
}

// The first difference of two lists, for a short failure message; empty when they are the same.
std::wstring FirstDifference(const std::vector<std::wstring>& expected, const std::vector<std::wstring>& actual)
{
    for (size_t i = 0; i < expected.size() || i < actual.size(); ++i) {
        std::wstring left = i < expected.size() ? expected[i] : L"(none)";
        std::wstring right = i < actual.size() ? actual[i] : L"(none)";
        if (left != right)
            return L"at " + std::to_wstring(i) + L": read " + left.substr(0, 160) + L"\n  remembered " +
                   right.substr(0, 160);
    }
    return std::wstring();
}

std::vector<std::wstring> Describe(const std::vector<TaskCard>& tasks)
{
    std::vector<std::wstring> lines;
    for (const TaskCard& task : tasks)
        lines.push_back(Describe(task));
    return lines;
}

// A store with the generated plan, and a second store on the same document that reads it every time.
struct Plan {
    DataManager store;
    DataManager second;

    // The second store learns nothing of what the first one writes, so it forgets where elements stand before
    // each question.
    DataManager& Reference()
    {
        second.InvalidateLookups();
        return second;
    }

    // filled: the memory is filled before the edit (else it holds nothing yet).
    explicit Plan(bool filled = true)
    {
        store.LoadXml(GeneratedPlan());
        store.OnLoaded();
        second.GetTaskListMemory().SetEnabled(false);
        second.SetDocument(store.GetDocument(true));
        if (filled)
            List(store);
    }

    static std::vector<std::wstring> List(DataManager& from, const FilterInfo& filter = FilterInfo(), int future = 1,
                                          int categoryId = 0, int recursive = 1)
    {
        std::vector<TaskCard> tasks;
        from.GetTasks(categoryId, tasks, filter, recursive, future, 1);
        return Describe(tasks);
    }

    // The hours at a moment with entries on both sides.
    static std::vector<std::wstring> ListAtMiddle(DataManager& from)
    {
        std::vector<TaskCard> tasks;
        from.CollectTasks(0, tasks, FilterInfo(), 1, 1);
        if (!from.GetTaskListMemory().FillHours(tasks, kMiddle))
            from.FillTaskHours(tasks, kMiddle);
        return Describe(tasks);
    }

    // Every way the list is asked for gives what reading the document gives.
    void ExpectSameAsReading(const std::string& after)
    {
        SCOPED_TRACE("after " + after);
        EXPECT_EQ(L"", FirstDifference(List(Reference()), List(store)));
        EXPECT_EQ(L"", FirstDifference(ListAtMiddle(Reference()), ListAtMiddle(store)));
        FilterInfo open(FilterInfo::ToDo, FilterInfo::AllDates, FilterInfo::AllPriorities, 0);
        EXPECT_EQ(L"", FirstDifference(List(Reference(), open, 0), List(store, open, 0)));
        EXPECT_EQ(Reference().CountTasks(0, open), store.CountTasks(0, open));
        // A category's list takes the rules from the memory too.
        std::vector<int> categories = CategoryIds();
        if (categories.empty())
            return;
        for (int category : {categories.front(), categories.back()}) {
            FilterInfo inCategory(FilterInfo::AllStatuses, FilterInfo::AllDates, FilterInfo::AllPriorities, category);
            EXPECT_EQ(L"", FirstDifference(List(Reference(), inCategory, 1, category, 0),
                                           List(store, inCategory, 1, category, 0)));
            EXPECT_EQ(L"", FirstDifference(List(Reference(), inCategory, 1, category, 1),
                                           List(store, inCategory, 1, category, 1)));
        }
        EXPECT_EQ(Reference().GetTotalEstimation(0, FilterInfo()), store.GetTotalEstimation(0, FilterInfo()));
        // The summary's sum keeps its tenths, which the whole hours above round away.
        int referenceCount = -1, count = -2;
        double referenceSum = -1, sum = -2;
        Reference().SummariseTasks(0, FilterInfo(), referenceCount, referenceSum);
        store.SummariseTasks(0, FilterInfo(), count, sum);
        EXPECT_EQ(referenceCount, count);
        EXPECT_DOUBLE_EQ(referenceSum, sum);
    }

    std::vector<int> TaskIds()
    {
        std::vector<TaskCard> tasks;
        store.CollectTasks(0, tasks, FilterInfo(), 1, 1);
        std::vector<int> ids;
        for (const TaskCard& task : tasks)
            ids.push_back(task.GetId());
        return ids;
    }

    std::vector<int> CategoryIds()
    {
        std::vector<int> ids;
        XmlNodeList categories = store.GetRootElement().SelectNodes(L"//CATEGORY");
        for (long i = 0; i < categories.GetLength(); ++i)
            ids.push_back(store.ReadIntAttribute(categories.GetItem(i), L"ID"));
        return ids;
    }

    std::vector<int> EntryIds(double date)
    {
        std::vector<TaskPlanEntry> entries;
        store.GetPlanEntries(date, entries);
        std::vector<int> ids;
        for (const TaskPlanEntry& entry : entries)
            ids.push_back(entry.GetId());
        return ids;
    }
};

// One kind of edit, on tasks, categories and dates picked by the number given.
struct Edit {
    const char* name;
    std::function<void(Plan&, unsigned)> apply;
};

template <class T>
T Pick(const std::vector<T>& items, unsigned n)
{
    return items[n % items.size()];
}

double PlanDate(unsigned n)
{
    return kFirstDay + 10 + n % 700;
}

XmlNode TaskElement(Plan& plan, unsigned n)
{
    return plan.store.FindTaskNode(Pick(plan.TaskIds(), n));
}

const std::vector<Edit>& Edits()
{
    static const std::vector<Edit> edits = {
        {"updating a task", [](Plan& plan, unsigned n) {
             TaskCard task;
             plan.store.GetTask(Pick(plan.TaskIds(), n), task);
             task.SetName((L"Renamed " + std::to_wstring(n)).c_str());
             task.SetEstimation(task.GetEstimation() + 1.5);
             task.SetStatus(TaskCard::Completed);
             plan.store.UpdateTask(task);
         }},
        {"changing a description", [](Plan& plan, unsigned n) {
             TaskCard task;
             plan.store.GetTask(Pick(plan.TaskIds(), n), task);
             task.SetDescription(L"Neue Beschreibung\r\nzweite Zeile – ü");
             plan.store.UpdateTask(task);
         }},
        {"adding a task to a category", [](Plan& plan, unsigned n) {
             TaskCard task(L"Added", L"New", 3, Date(2024, 6, 1), 1, 0);
             plan.store.AddTask(Pick(plan.CategoryIds(), n), task);
         }},
        {"adding a task under ROOT", [](Plan& plan, unsigned) {
             TaskCard task(L"At the top", L"", 1, 0, 2, 0);
             plan.store.AddTask(0, task);
         }},
        {"deleting a task", [](Plan& plan, unsigned n) { plan.store.DeleteTask(Pick(plan.TaskIds(), n)); }},
        {"deleting several tasks", [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.TaskIds();
             plan.store.DeleteTasks({Pick(ids, n), Pick(ids, n + 7), Pick(ids, n + 31)});
         }},
        {"deleting most tasks at once", [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.TaskIds();
             std::vector<int> deleted;
             for (size_t i = 0; i < ids.size(); ++i)
                 if ((i + n) % 10 != 0)
                     deleted.push_back(ids[i]);
             plan.store.DeleteTasks(deleted);
         }},
        {"taking a task out of a category standing outside the plan, then putting the category back",
         [](Plan& plan, unsigned n) {
             XmlNode category = plan.store.FindCategoryNode(Pick(plan.CategoryIds(), n));
             XmlNode parent = category.GetParentNode();
             XmlNode next = category.GetNextSibling();
             parent.RemoveChild(category);
             if (XmlNode task = category.SelectSingleNode(L".//TASK"))
                 task.GetParentNode().RemoveChild(task);
             parent.InsertBefore(category, next);
             plan.store.InvalidateLookups();
         }},
        {"moving tasks to another category", [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.TaskIds();
             plan.store.MoveTasksToCategory(Pick(plan.CategoryIds(), n + 3), {Pick(ids, n), Pick(ids, n + 5)});
         }},
        {"making a task a category", [](Plan& plan, unsigned n) {
             plan.store.ConvertTaskToCategory(Pick(plan.TaskIds(), n));
         }},
        {"renaming a category", [](Plan& plan, unsigned n) {
             Category category;
             plan.store.GetCategory(Pick(plan.CategoryIds(), n), category);
             category.SetName(L"Umbenannt");
             plan.store.UpdateCategory(category);
         }},
        {"moving a category", [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.CategoryIds();
             plan.store.MoveCategory(n % 3 == 0 ? 0 : Pick(ids, n + 1), Pick(ids, n));
         }},
        {"deleting a category", [](Plan& plan, unsigned n) {
             plan.store.DeleteCategory(Pick(plan.CategoryIds(), n));
         }},
        {"adding a category", [](Plan& plan, unsigned n) {
             plan.store.AddCategory(Pick(plan.CategoryIds(), n), Category(L"Empty", L"", 0, 0));
         }},
        {"new deadlines for every open task", [](Plan& plan, unsigned n) {
             plan.store.ArrangeDeadlines(0, FilterInfo::ToDo, kFirstDay + n % 400, 6);
         }},
        {"adding a plan entry", [](Plan& plan, unsigned n) {
             TaskPlanEntry entry(Pick(plan.TaskIds(), n), Time(9, 0), Time(11, 30), L"", L"", 0, 0);
             plan.store.AddPlanEntry(PlanDate(n), entry, 0, 0);
         }},
        {"moving a plan entry to another day", [](Plan& plan, unsigned n) {
             std::vector<int> entries = plan.EntryIds(PlanDate(n));
             if (!entries.empty())
                 plan.store.MovePlanEntry(PlanDate(n + 200), Time(14, 0), Pick(entries, n), 0);
         }},
        {"copying a plan entry", [](Plan& plan, unsigned n) {
             std::vector<int> entries = plan.EntryIds(PlanDate(n));
             if (!entries.empty())
                 plan.store.MovePlanEntry(PlanDate(n + 1), Time(7, 0), Pick(entries, n), 1);
         }},
        {"deleting entries on most days at once", [](Plan& plan, unsigned n) {
             std::vector<int> entries;
             for (unsigned day = 0; day < 700; day += 3) {
                 std::vector<int> ofDay = plan.EntryIds(PlanDate(n + day));
                 if (!ofDay.empty())
                     entries.push_back(ofDay.front());
             }
             plan.store.DeletePlanEntries(entries);
         }},
        {"changing a plan entry's times", [](Plan& plan, unsigned n) {
             std::vector<TaskPlanEntry> entries;
             plan.store.GetPlanEntries(PlanDate(n), entries);
             if (entries.empty())
                 return;
             TaskPlanEntry entry = Pick(entries, n);
             entry.SetEnd(entry.GetStart() + Time(3, 15));
             plan.store.UpdatePlanEntry(entry, 0);
         }},
        {"deleting a plan entry", [](Plan& plan, unsigned n) {
             std::vector<int> entries = plan.EntryIds(PlanDate(n));
             if (!entries.empty())
                 plan.store.DeletePlanEntry(Pick(entries, n));
         }},
        {"giving a task a rule", [](Plan& plan, unsigned n) {
             RecurrenceInfo rule;
             plan.store.GetRecurrence(Pick(plan.TaskIds(), n), rule);
             rule.SetPatternPeriod(n % 2 ? RecurrenceInfo::Weekly : RecurrenceInfo::Daily);
             plan.store.SetRecurrence(rule, 0);
         }},
        {"taking a rule away", [](Plan& plan, unsigned n) {
             std::vector<RecurrenceInfo> rules;
             plan.store.GetRecurrences(rules);
             if (!rules.empty())
                 plan.store.DeleteRecurrence(Pick(rules, n).GetId());
         }},
        {"pasting tasks with their plan", [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.TaskIds();
             EString text = plan.store.CopyTasksAsXml({Pick(ids, n), Pick(ids, n + 11)});
             plan.store.PasteXml(Pick(plan.CategoryIds(), n + 2), text, 1);
         }},
        {"pasting more tasks than are put in place one by one", [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.TaskIds();
             std::vector<int> copied;
             for (unsigned i = 0; i < 40; ++i)
                 copied.push_back(Pick(ids, n + i));
             plan.store.PasteXml(Pick(plan.CategoryIds(), n), plan.store.CopyTasksAsXml(copied), 0);
         }},
        {"pasting a category", [](Plan& plan, unsigned n) {
             EString text = plan.store.CopyCategoryAsXml(Pick(plan.CategoryIds(), n));
             plan.store.PasteXml(0, text, 1);
         }},
        {"setting a task's name through the handles", [](Plan& plan, unsigned n) {
             TaskElement(plan, n).AsElement().SetAttribute(L"NAME", Variant(L"Handle-Name"));
         }},
        {"putting a task before another through the handles", [](Plan& plan, unsigned n) {
             std::vector<int> ids = plan.TaskIds();
             int moved = Pick(ids, n);
             int other = Pick(ids, n * 7 + 3);
             // (A node put before itself brings Wine's parser down.)
             if (moved != other && plan.store.GetTaskCategoryId(other) != 0) {
                 XmlNode before = plan.store.FindTaskNode(other);
                 before.GetParentNode().InsertBefore(plan.store.FindTaskNode(moved), before);
             }
         }},
        {"replacing a description's text through the handles", [](Plan& plan, unsigned n) {
             TaskElement(plan, n).SelectSingleNode(L"DESCRIPTION").SetText(L"Direkt gesetzt");
         }},
        {"giving a task another ID through the handles", [](Plan& plan, unsigned n) {
             // An ID written around the store is one its look-ups must be told of.
             TaskElement(plan, n).AsElement().SetAttribute(L"ID", Variant(std::to_wstring(90000 + n % 1000).c_str()));
             plan.store.InvalidateLookups();
         }},
        {"taking a task out through the handles", [](Plan& plan, unsigned n) {
             XmlNode task = TaskElement(plan, n);
             task.GetParentNode().RemoveChild(task);
         }},
        {"changing a day's date through the handles", [](Plan& plan, unsigned n) {
             XmlNode day = plan.store.GetOrCreatePlanDay(PlanDate(n));
             day.AsElement().SetAttribute(L"DATE", Variant(L"2024-01-05"));
         }},
    };
    return edits;
}

TEST(TaskListMemory, ListIsTheDocumentsAfterEachKindOfEdit)
{
    for (const Edit& edit : Edits()) {
        for (unsigned n : {3u, 58u}) {
            Plan plan;
            edit.apply(plan, n);
            plan.ExpectSameAsReading(edit.name);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Edits in any order, each one meeting what the ones before it left in the memory.
TEST(TaskListMemory, ListIsTheDocumentsOverARandomSequenceOfEdits)
{
    Plan plan;
    std::mt19937 random(20261215);
    const std::vector<Edit>& edits = Edits();
    for (int step = 0; step < 150 && !::testing::Test::HasFailure(); ++step) {
        const Edit& edit = edits[random() % edits.size()];
        // An edit may meet what an earlier one left (an entry of a task taken out through the handles, a
        // category moved into its own branch): the store refuses it, and the list must still be right.
        try {
            edit.apply(plan, static_cast<unsigned>(random()));
        } catch (const ComError& error) {
            fprintf(stderr, "step %d, %s: refused (0x%08lx %ls)\n", step, edit.name,
                    static_cast<unsigned long>(error.Error()), error.Description().c_str());
        }
        plan.ExpectSameAsReading(std::to_string(step) + ": " + edit.name);
    }
    plan.ExpectSameAsReading("the whole sequence");
}

TEST(TaskListMemory, OnlyWhatChangedIsReadAgain)
{
    Plan plan;
    TaskListCache& memory = plan.store.GetTaskListMemory();
    long orders = memory.StructureReads();
    long reads = memory.TaskReads();

    TaskCard task;
    plan.store.GetTask(plan.TaskIds()[10], task);
    task.SetName(L"Only this one");
    plan.store.UpdateTask(task);
    TaskCard added(L"Added", L"", 1, 0, 1, 0);
    plan.store.AddTask(plan.CategoryIds()[4], added);
    plan.store.DeleteTask(plan.TaskIds()[20]);
    Plan::List(plan.store);

    EXPECT_EQ(orders, memory.StructureReads()) << "edits of single tasks never read the whole order again";
    EXPECT_EQ(reads + 2, memory.TaskReads()) << "the task that changed and the task that came";
    plan.ExpectSameAsReading("the three edits");

    // Attributes the card is not read from (a search marks its hits so) change nothing the list shows.
    reads = memory.TaskReads();
    XmlNodeList tasks = plan.store.GetRootElement().SelectNodes(L"//TASK");
    for (long i = 0; i < tasks.GetLength(); ++i)
        tasks.GetItem(i).AsElement().SetAttribute(L"HIT", Variant(L"1"));
    Plan::List(plan.store);
    EXPECT_EQ(reads, memory.TaskReads());
}

// Deleting a large selection drops its tasks and takes their entries' hours away one by one: neither the order
// nor the days they had entries on are read again.
TEST(TaskListMemory, ABatchDeleteReadsNothingAgain)
{
    Plan plan;
    TaskListCache& memory = plan.store.GetTaskListMemory();
    std::vector<int> ids = plan.TaskIds();
    Plan::ListAtMiddle(plan.store);
    long orders = memory.StructureReads();
    long reads = memory.TaskReads();
    long days = memory.DayReads();
    std::vector<int> deleted(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(ids.size() * 9 / 10));
    plan.store.DeleteTasks(deleted);
    Plan::ListAtMiddle(plan.store);
    EXPECT_EQ(orders, memory.StructureReads());
    EXPECT_EQ(reads, memory.TaskReads());
    EXPECT_EQ(days, memory.DayReads());
    plan.ExpectSameAsReading("a batch delete");
}

// New deadlines for every task, a priority for a few, a colour taken off one: the memory reads the attributes
// that changed into the cards it holds, where reading every task again would cost the plan's reading; a change it
// cannot take alone (a colour that went) still reads that task whole.
TEST(TaskListMemory, AttributeEditsOfManyTasksAreFollowedAttributeByAttribute)
{
    for (bool whole : {true, false}) {
        Plan plan;
        TaskListCache& memory = plan.store.GetTaskListMemory();
        std::vector<int> ids = plan.TaskIds();
        long reads = memory.TaskReads();
        size_t edited = whole ? ids.size() : 12;
        for (size_t i = 0; i < edited; ++i) {
            XmlElement task = plan.store.FindTaskNode(ids[i]).AsElement();
            plan.store.WriteDateAttribute(task, L"DEADLINE", kFirstDay + 3 * static_cast<double>(i % 40));
            if (i % 5 == 0)
                plan.store.WriteIntAttribute(task, L"IMPORTANCE", static_cast<int>(i % 4));
            if (i % 7 == 0)
                plan.store.WriteTextAttribute(task, L"STATUS", L"2");
        }
        plan.ExpectSameAsReading(whole ? "new deadlines for every task" : "new deadlines for a few tasks");
        EXPECT_EQ(reads, memory.TaskReads()) << "no task read whole";

        plan.store.FindTaskNode(ids[1]).AsElement().RemoveAttribute(L"COLORDEF");
        plan.ExpectSameAsReading("a colour taken off");
        EXPECT_EQ(reads + 1, memory.TaskReads());
    }
}

// A paste buffer, a copy for a report or a parsed clipboard holds tasks and entries with the plan's own IDs; their
// edits are made on the same thread as the plan's, and must cost the memory of the plan nothing.
TEST(TaskListMemory, EditsOfAnotherDocumentNeverReachIt)
{
    Plan plan;
    TaskListCache& memory = plan.store.GetTaskListMemory();
    long orders = memory.StructureReads();
    long reads = memory.TaskReads();

    DataManager copy;
    copy.LoadXml(plan.store.GetXml());
    XmlNodeList tasks = copy.GetRootElement().SelectNodes(L"//TASK");
    for (long i = 0; i < tasks.GetLength(); ++i)
        tasks.GetItem(i).AsElement().SetAttribute(L"NAME", Variant(L"Changed in the copy"));
    XmlNode category = copy.GetRootElement().SelectSingleNode(L"//CATEGORY");
    category.GetParentNode().RemoveChild(category);
    TaskCard added(L"Added to the copy", L"", 1, 0, 1, 0);
    copy.AddTask(plan.CategoryIds().back(), added);
    copy.DeletePlanEntries(plan.EntryIds(PlanDate(3)));

    Plan::List(plan.store);
    EXPECT_EQ(orders, memory.StructureReads());
    EXPECT_EQ(reads, memory.TaskReads());
    plan.ExpectSameAsReading("edits of a copy");
}

TEST(TaskListMemory, DocumentsItCannotFollowAreReadEveryTime)
{
    struct Case {
        const char* name;
        const wchar_t* xml;
    };
    const Case cases[] = {
        {"two tasks share an ID",
         L"<ROOT><CATEGORY ID=\"1\" NAME=\"A\"><TASK ID=\"5\" NAME=\"one\"/></CATEGORY>"
         L"<TASK ID=\"5\" NAME=\"two\"/></ROOT>"},
        {"an ID not in the plain form",
         L"<ROOT><CATEGORY ID=\"1\" NAME=\"A\"><TASK ID=\"05\" NAME=\"one\"/></CATEGORY></ROOT>"},
        {"a plan entry outside DAILY",
         L"<ROOT><TASK ID=\"5\" NAME=\"one\"/><DAY DATE=\"2024-03-01\">"
         L"<PLANENTRY ID=\"1\" TASKID=\"5\" STARTTIME=\"08:00\" ENDTIME=\"09:00\"/></DAY></ROOT>"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        DataManager store;
        store.LoadXml(test.xml);
        DataManager reference;
        reference.GetTaskListMemory().SetEnabled(false);
        reference.SetDocument(store.GetDocument(true));
        EXPECT_EQ(L"", FirstDifference(Plan::List(reference), Plan::List(store)));
        // An edit after the refusal is still seen.
        store.GetRootElement().SelectSingleNode(L"//TASK").AsElement().SetAttribute(L"NAME", Variant(L"renamed"));
        EXPECT_EQ(L"", FirstDifference(Plan::List(reference), Plan::List(store)));
    }
}

// The categories as the category pane shows them: each with its parent, name and status, in tree order.
std::vector<std::wstring> ShownCategories(DataManager& store, int parent = 0)
{
    std::vector<std::wstring> lines;
    std::vector<Category> children;
    store.GetSubCategories(parent, children);
    for (const Category& child : children) {
        lines.push_back(std::to_wstring(parent) + L"|" + std::to_wstring(child.GetId()) + L"|" + child.GetName() +
                        L"|" + std::to_wstring(child.GetStatus()));
        std::vector<std::wstring> below = ShownCategories(store, child.GetId());
        lines.insert(lines.end(), below.begin(), below.end());
    }
    return lines;
}

// The category pane reads the categories again only when the store counted a change of them since it last
// read: every edit that changes what it shows must be counted, and edits of tasks, entries and rules should not.
TEST(PlanChanges, EveryEditThatChangesTheCategoriesShownIsCounted)
{
    const std::vector<std::string> quiet = {"changing a description", "deleting a task", "deleting several tasks",
                                            "adding a plan entry", "deleting a plan entry", "giving a task a rule",
                                            "taking a rule away", "setting a task's name through the handles"};
    // In a random sequence an edit may find nothing to change (an entry moved to the day it is on).
    auto check = [](Plan& plan, const Edit& edit, unsigned n, bool expectQuiet, bool changes = true) {
        std::vector<std::wstring> before = ShownCategories(plan.store);
        std::optional<PlanChanges::Counts> counted = plan.store.GetChangeCounts();
        try {
            edit.apply(plan, n);
        } catch (const ComError&) {
            // Refused (an earlier edit took what it needed): whatever it changed is still counted.
        }
        std::vector<std::wstring> after = ShownCategories(plan.store);
        std::optional<PlanChanges::Counts> now = plan.store.GetChangeCounts();
        ASSERT_TRUE(counted && now) << edit.name;
        if (before != after)
            EXPECT_NE(counted->categories, now->categories) << edit.name << " changed the categories unseen";
        if (expectQuiet) {
            EXPECT_EQ(before, after) << edit.name;
            EXPECT_EQ(counted->categories, now->categories) << edit.name << " counted as a change of categories";
        }
        if (changes)
            EXPECT_NE(counted->any, now->any) << edit.name << " was not counted as a change";
    };
    for (const Edit& edit : Edits()) {
        bool expectQuiet = std::find(quiet.begin(), quiet.end(), edit.name) != quiet.end();
        for (unsigned n : {3u, 58u}) {
            Plan plan;
            // The first question starts the count: nothing is known of the document before it.
            EXPECT_FALSE(plan.store.GetChangeCounts());
            check(plan, edit, n, expectQuiet);
        }
    }
    Plan plan;
    plan.store.GetChangeCounts();
    std::mt19937 random(20261216);
    for (int step = 0; step < 150 && !::testing::Test::HasFailure(); ++step) {
        const Edit& edit = Edits()[random() % Edits().size()];
        check(plan, edit, static_cast<unsigned>(random()), false, false);
    }
}

TEST(PlanChanges, AnotherDocumentHasAnUnknownPastAndACopysEditsAreNotCounted)
{
    Plan plan;
    plan.store.GetChangeCounts();
    std::optional<PlanChanges::Counts> counted = plan.store.GetChangeCounts();
    ASSERT_TRUE(counted);

    DataManager copy;
    copy.LoadXml(plan.store.GetXml());
    XmlNode category = copy.GetRootElement().SelectSingleNode(L"//CATEGORY");
    category.AsElement().SetAttribute(L"NAME", Variant(L"Renamed in the copy"));
    category.GetParentNode().RemoveChild(category);
    EXPECT_EQ(counted, plan.store.GetChangeCounts());

    // A load into the document counts; another document object has no past the count knows.
    plan.store.LoadXml(L"<ROOT><CATEGORY ID=\"1\" NAME=\"A\"/></ROOT>");
    std::optional<PlanChanges::Counts> loaded = plan.store.GetChangeCounts();
    if (loaded)
        EXPECT_NE(counted->categories, loaded->categories);
    plan.store.SetDocument(copy.GetDocument(true));
    EXPECT_FALSE(plan.store.GetChangeCounts());
    std::optional<PlanChanges::Counts> watched = plan.store.GetChangeCounts();
    ASSERT_TRUE(watched);
    EXPECT_NE(counted->categories, watched->categories);
}

TEST(TaskListMemory, LoadingAnotherPlanOrAnotherDocumentIsTold)
{
    Plan plan;
    plan.store.LoadXml(L"<ROOT><TASK ID=\"1\" NAME=\"only\"/></ROOT>");
    ASSERT_EQ(1u, Plan::List(plan.store).size());

    // Loading some other document (a pasted text, a stylesheet) leaves the memory of this one alone.
    long orders = plan.store.GetTaskListMemory().StructureReads();
    DataManager other;
    other.LoadXml(L"<ROOT><TASK ID=\"7\" NAME=\"elsewhere\"/></ROOT>");
    EXPECT_EQ(1u, Plan::List(plan.store).size());
    EXPECT_EQ(orders, plan.store.GetTaskListMemory().StructureReads());
}

} // namespace

// ---- Reading ahead while the program is idle --------------------------------------------------------------------

namespace {

// Reads ahead one step at a time (no time given: every call stops after its first step) until nothing is left;
// answers the number of calls.
int PrefetchAll(TaskListCache& memory)
{
    int calls = 1;
    while (memory.Prefetch(0) && calls < 1000000)
        ++calls;
    return calls;
}

bool HoldsOrder(TaskListCache& memory)
{
    std::vector<const TaskCard*> found;
    return memory.FindHeldTasks({}, found);
}

bool HoldsHours(TaskListCache& memory)
{
    std::vector<TaskCard> none;
    return memory.FillHeldHours(none, kMiddle);
}

} // namespace

// Read ahead in steps, the memory is what reading the document gives, and the list of the whole plan then reads
// nothing of the document: no order, no task, no day.
TEST(TaskListMemory, ReadAheadInStepsLeavesTheListNothingToRead)
{
    Plan plan(false);
    TaskListCache& memory = plan.store.GetTaskListMemory();
    int calls = PrefetchAll(memory);
    EXPECT_GT(calls, 160) << "a step at a time, at least one call per task";
    EXPECT_FALSE(memory.IsPrefetching());
    EXPECT_FALSE(memory.Prefetch(1)) << "nothing is left";
    long orders = memory.StructureReads(), reads = memory.TaskReads(), days = memory.DayReads();
    EXPECT_EQ(1, orders);
    Plan::List(plan.store);
    Plan::ListAtMiddle(plan.store);
    EXPECT_EQ(orders, memory.StructureReads());
    EXPECT_EQ(reads, memory.TaskReads());
    EXPECT_EQ(days, memory.DayReads());
    plan.ExpectSameAsReading("the reading ahead");
}

// The user asks for the list before the reading ahead is done: the question goes on from where it stopped, and
// every task is read once.
TEST(TaskListMemory, AQuestionFinishesTheReadingAheadLeftUnfinished)
{
    Plan plan(false);
    TaskListCache& memory = plan.store.GetTaskListMemory();
    while (memory.TaskReads() < 20)
        ASSERT_TRUE(memory.Prefetch(0));
    ASSERT_TRUE(memory.IsPrefetching());
    ASSERT_FALSE(HoldsOrder(memory)) << "stopped among the tasks";
    Plan::List(plan.store);
    EXPECT_EQ(1, memory.StructureReads());
    EXPECT_EQ(static_cast<long>(plan.TaskIds().size()), memory.TaskReads());
    EXPECT_FALSE(memory.IsPrefetching());
    plan.ExpectSameAsReading("a list asked for in the middle of the reading ahead");
}

// Any change of the plan in the middle of a reading ahead (in the walk that finds the elements, the order, the
// hours or the rules) drops it: the elements it found may have gone, and what it read may be old. Read again from
// the start, it is the document's.
TEST(TaskListMemory, AChangeInTheMiddleOfTheReadingAheadDropsIt)
{
    const std::vector<Edit>& edits = Edits();
    for (size_t i = 0; i < edits.size() && !::testing::Test::HasFailure(); ++i) {
        const char* parts[] = {"the walk through the plan", "the order", "the hours", "the rules"};
        int part = static_cast<int>(i % 4);
        SCOPED_TRACE(std::string(edits[i].name) + ", while reading " + parts[part]);
        Plan plan(false);
        TaskListCache& memory = plan.store.GetTaskListMemory();
        int steps = 0;
        auto reached = [&] {
            ++steps;
            return part == 0 ? steps > 100 : part == 1 ? memory.TaskReads() > 40
                                          : part == 2 ? HoldsOrder(memory) : HoldsHours(memory);
        };
        while (!reached())
            ASSERT_TRUE(memory.Prefetch(0));
        for (int step = 0; step < 3; ++step)
            ASSERT_TRUE(memory.Prefetch(0));
        ASSERT_TRUE(memory.IsPrefetching());
        EString before = plan.store.GetXml();
        edits[i].apply(plan, 3);
        if (plan.store.GetXml() != before) {
            EXPECT_FALSE(memory.IsPrefetching());
        }
        PrefetchAll(memory);
        plan.ExpectSameAsReading(edits[i].name);
    }
}

// The walk that finds the elements as the reading ahead goes finds what the searches of the direct reading find:
// read ahead, the memory serves the documents the direct reading serves, and gives the same list, hours and rules.
TEST(TaskListMemory, ReadAheadFindsWhatTheSearchesFind)
{
    const wchar_t* const plans[] = {
        // Tasks under ROOT, in nested categories, in another section, and one in a namespace (no task).
        L"<ROOT><TASK ID=\"1\" NAME=\"top\"/><CATEGORY ID=\"2\" NAME=\"A\"><TASK ID=\"3\" NAME=\"in A\"/>"
        L"<CATEGORY ID=\"4\" NAME=\"B\"><TASK ID=\"5\" NAME=\"in B\"/></CATEGORY></CATEGORY>"
        L"<PEOPLESECTION><TASK ID=\"6\" NAME=\"among people\"/></PEOPLESECTION>"
        L"<TASK xmlns=\"urn:x\" ID=\"7\" NAME=\"namespaced\"/>"
        L"<DAILY><DAY DATE=\"2024-03-01\"><PLANENTRY ID=\"1\" TASKID=\"3\" STARTTIME=\"08:00\" ENDTIME=\"09:30\"/>"
        L"</DAY></DAILY><RECURRENCESECTION><RECURRENCE ID=\"5\"/></RECURRENCESECTION></ROOT>",
        // An entry outside the days of DAILY: the hours are not served.
        L"<ROOT><TASK ID=\"5\" NAME=\"one\"/><DAILY><DAY DATE=\"2024-03-01\"><X><PLANENTRY ID=\"1\" TASKID=\"5\" "
        L"STARTTIME=\"08:00\" ENDTIME=\"09:00\"/></X></DAY></DAILY></ROOT>",
        // A DAILY below a category is no DAILY of ROOT.
        L"<ROOT><CATEGORY ID=\"1\" NAME=\"A\"><TASK ID=\"5\" NAME=\"one\"/><DAILY><DAY DATE=\"2024-03-01\">"
        L"<PLANENTRY ID=\"1\" TASKID=\"5\" STARTTIME=\"08:00\" ENDTIME=\"09:00\"/></DAY></DAILY></CATEGORY></ROOT>",
        // Two tasks share an ID: the order is not served.
        L"<ROOT><CATEGORY ID=\"1\" NAME=\"A\"><TASK ID=\"5\" NAME=\"one\"/></CATEGORY>"
        L"<TASK ID=\"5\" NAME=\"two\"/></ROOT>",
    };
    for (const wchar_t* xml : plans) {
        SCOPED_TRACE(std::string(xml, xml + wcslen(xml)).substr(0, 120));
        DataManager store;
        store.LoadXml(xml);
        PrefetchAll(store.GetTaskListMemory());
        DataManager reference;
        reference.GetTaskListMemory().SetEnabled(false);
        reference.SetDocument(store.GetDocument(true));
        EXPECT_EQ(L"", FirstDifference(Plan::List(reference), Plan::List(store)));
        EXPECT_EQ(L"", FirstDifference(Plan::ListAtMiddle(reference), Plan::ListAtMiddle(store)));
    }
}

// Changes that cannot alter what the reading ahead found or read (the trees' stored state, a person, a mood, ROOT's
// own attribute) leave it going: the first click after an open writes the tree's state, and must not throw away
// what idle time read. Finished, it is still the document's, and no task was read twice.
TEST(TaskListMemory, ChangesElsewhereLeaveTheReadingAheadGoing)
{
    Plan plan(false);
    TaskListCache& memory = plan.store.GetTaskListMemory();
    while (memory.TaskReads() < 40)
        ASSERT_TRUE(memory.Prefetch(0));
    plan.store.SetExpandedCategories(plan.CategoryIds());
    plan.store.SetSelectedCategoryId(plan.CategoryIds().back());
    plan.store.AddPerson(0, Person(0, L"Someone", L"", L"Some One", L"", 0));
    plan.store.AddMood(MoodItem(L"Calm", 0x00ff00));
    plan.store.GetRootElement().AsElement().SetAttribute(L"NOTE", Variant(L"kept"));
    EXPECT_TRUE(memory.IsPrefetching());
    PrefetchAll(memory);
    EXPECT_EQ(1, memory.StructureReads());
    EXPECT_EQ(static_cast<long>(plan.TaskIds().size()), memory.TaskReads());
    plan.ExpectSameAsReading("changes elsewhere during the reading ahead");
}

// Elements of another section taken out wherever the reading ahead stands, even the very element it was to look at
// next (the tree's state written anew, a section taken out whole): the reading goes on or begins again, and ends
// with everything read as the document gives it, neither failing (which left the first click to read the whole
// plan) nor ending early with the tasks after that element missing.
TEST(TaskListMemory, ElementsTakenOutAtAnyStepOfTheReadingAheadLeaveItWhole)
{
    const wchar_t plan[] =
        L"<ROOT><STATESECTION SELECTEDCATEGORY=\"1\"><CATEGORYSTATE ID=\"1\"/><CATEGORYSTATE ID=\"2\"/>"
        L"</STATESECTION><CATEGORY ID=\"1\" NAME=\"A\"><TASK ID=\"3\" NAME=\"in A\"/><CATEGORY ID=\"2\" NAME=\"B\">"
        L"<TASK ID=\"4\" NAME=\"in B\"/></CATEGORY></CATEGORY><DAILY><DAY DATE=\"2024-03-01\"><PLANENTRY ID=\"1\" "
        L"TASKID=\"3\" STARTTIME=\"08:00\" ENDTIME=\"09:30\"/></DAY></DAILY></ROOT>";
    const struct {
        const char* what;
        std::function<void(DataManager&)> change;
    } changes[] = {
        {"the tree state written anew", [](DataManager& store) { store.SetExpandedCategories({2}); }},
        {"the state section taken out",
         [](DataManager& store) { store.GetRootElement().RemoveChild(store.GetStateSection()); }},
    };
    for (const auto& change : changes) {
        for (int steps = 0; steps < 16 && !::testing::Test::HasFailure(); ++steps) {
            SCOPED_TRACE(std::string(change.what) + " after " + std::to_string(steps) + " steps");
            DataManager store;
            store.LoadXml(plan);
            TaskListCache& memory = store.GetTaskListMemory();
            for (int step = 0; step < steps && memory.Prefetch(0); ++step) {
            }
            change.change(store);
            PrefetchAll(memory);
            EXPECT_TRUE(memory.IsAllRead());
            DataManager reference;
            reference.GetTaskListMemory().SetEnabled(false);
            reference.SetDocument(store.GetDocument(true));
            EXPECT_EQ(L"", FirstDifference(Plan::List(reference), Plan::List(store)));
            EXPECT_EQ(L"", FirstDifference(Plan::ListAtMiddle(reference), Plan::ListAtMiddle(store)));
        }
    }
}

// Another plan loaded in the middle of a reading ahead: what was read of the plan before goes, and the reading
// begins again on the new one.
TEST(TaskListMemory, TheReadingAheadBeginsAgainOnAnotherPlan)
{
    Plan plan(false);
    TaskListCache& memory = plan.store.GetTaskListMemory();
    for (int step = 0; step < 60; ++step)
        ASSERT_TRUE(memory.Prefetch(0));
    plan.store.LoadXml(L"<ROOT><CATEGORY ID=\"1\" NAME=\"Other\"><TASK ID=\"7\" NAME=\"Seven\"/></CATEGORY>"
                       L"<TASK ID=\"9\" NAME=\"Nine\"/></ROOT>");
    plan.store.OnLoaded();
    EXPECT_FALSE(memory.IsPrefetching());
    PrefetchAll(memory);
    std::vector<TaskCard> tasks;
    long orders = memory.StructureReads();
    plan.store.GetTasks(0, tasks, FilterInfo(), 1, 1, 1);
    EXPECT_EQ(orders, memory.StructureReads()) << "read ahead";
    ASSERT_EQ(2u, tasks.size());
    EXPECT_EQ(L"Seven", tasks[0].GetName());
    EXPECT_EQ(L"Other", tasks[0].GetCategoryPath());
    EXPECT_EQ(L"Nine", tasks[1].GetName());
}

// What the reading ahead cannot do ends it at once, so that the idle program does not run it over and over: an
// empty store (no plan yet; no root is made for it), a plan this memory does not serve, a task that cannot be
// read (the question then reads it and raises the error; the reading ahead starts again once the plan changes).
TEST(TaskListMemory, TheReadingAheadEndsWhereItCannotGoOn)
{
    DataManager empty;
    EXPECT_FALSE(empty.GetTaskListMemory().Prefetch(1));
    EXPECT_FALSE(empty.GetDocument(false).GetFirstChild()) << "no root made";

    DataManager twins;
    twins.LoadXml(L"<ROOT><TASK ID=\"5\" NAME=\"one\"/><TASK ID=\"5\" NAME=\"two\"/></ROOT>");
    EXPECT_LT(PrefetchAll(twins.GetTaskListMemory()), 100);
    EXPECT_FALSE(twins.GetTaskListMemory().Prefetch(1));

    DataManager broken;
    broken.LoadXml(L"<ROOT><TASK ID=\"5\" NAME=\"one\" STATUS=\"abc\"/><TASK ID=\"6\" NAME=\"two\"/></ROOT>");
    TaskListCache& memory = broken.GetTaskListMemory();
    EXPECT_LT(PrefetchAll(memory), 100);
    EXPECT_FALSE(memory.Prefetch(1)) << "not tried again before the plan changes";
    std::vector<TaskCard> tasks;
    EXPECT_THROW(broken.GetTasks(0, tasks, FilterInfo(), 1, 1, 1), ComError);
    broken.FindTaskNode(5).AsElement().SetAttribute(L"STATUS", Variant(L"1"));
    EXPECT_TRUE(memory.Prefetch(0)) << "tried again after the change";
    PrefetchAll(memory);
    long orders = memory.StructureReads();
    tasks.clear();
    broken.GetTasks(0, tasks, FilterInfo(), 1, 1, 1);
    EXPECT_EQ(orders, memory.StructureReads());
    EXPECT_EQ(2u, tasks.size());
}
