// Categories and tasks in the store: add, read, update, delete, move and convert; reopening completed categories;
// category paths; the records that go with a deleted task; and that moving or deleting many tasks never searches
// the document once per task.
#include <gtest/gtest.h>
#include <functional>
#include "kit/ComError.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/DateHelpers.h"
#include "model/FilterInfo.h"
#include "model/ReminderInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"

using plan_test::StatusOf;
using plan_test::ChildNames;
using plan_test::Count;
using plan_test::Date;
using plan_test::FixturePath;
using plan_test::Today;
using Names = std::vector<std::wstring>;

namespace {

// The values of one attribute of the elements the path selects from ROOT, in document order, joined by blanks.
std::wstring Values(DataManager& store, const wchar_t* xpath, const wchar_t* attribute = L"ID")
{
    // Selection starts at the root element, so a relative path such as "DAILY/DAY/PLANENTRY" only
    // reaches records in their sections, while "//TASK" searches the whole document. An empty
    // selection yields "", which the tests use to mean that none are left. For example, tasks 11
    // and 21 under Shop give "11 21".
    std::wstring text;
    XmlNodeList list = store.GetRootElement().SelectNodes(xpath);
    // The blank is added only before the second and later values, so the text never starts or ends
    // with a separator.
    for (long i = 0; i < list.GetLength(); ++i) {
        if (!text.empty())
            text += L" ";
        text += store.ReadTextAttribute(list.GetItem(i), attribute);
    }
    return text;
}

// Returns the raw STATUS text. In these documents "0" marks an open category and "1" a completed
// one, so the tests compare against those strings.
std::wstring CategoryStatus(DataManager& store, int id)
{
    return store.ReadTextAttribute(store.FindCategoryNode(id), L"STATUS");
}

// The ID of the element holding the element with the ID ("ROOT" for the top).
std::wstring HolderOf(DataManager& store, const XmlNode& element)
{
    // ROOT is recognised by its element name because the ROOT elements in these documents carry no
    // ID attribute to read.
    XmlNode holder = element.GetParentNode();
    return holder.GetNodeName() == L"ROOT" ? L"ROOT" : store.ReadTextAttribute(holder, L"ID");
}

// Only the name and the status vary between these cards. The description, estimation, deadline and
// importance are fixed, so a test's result depends only on where the card goes and whether it is
// open.
TaskCard NewTask(const wchar_t* name, int status)
{
    return TaskCard(name, L"", 1.0, Date(2024, 3, 7), TaskCard::Important, status);
}

// Work (1) > Web (2) > Shop (4), Home (3), with tasks in Web and Shop and one under ROOT.
const wchar_t kTree[] = L"<ROOT>"
                        L"<CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\">"
                        L"<CATEGORY ID=\"2\" NAME=\"Web\" STATUS=\"0\">"
                        L"<TASK ID=\"10\" NAME=\"Pages\"/>"
                        L"<CATEGORY ID=\"4\" NAME=\"Shop\" STATUS=\"0\"><TASK ID=\"11\" NAME=\"Cart\"/></CATEGORY>"
                        L"<TASK ID=\"12\" NAME=\"Logo\"/>"
                        L"</CATEGORY>"
                        L"<CATEGORY ID=\"5\" NAME=\"Mail\" STATUS=\"0\"/>"
                        L"</CATEGORY>"
                        L"<CATEGORY ID=\"3\" NAME=\"Home\" STATUS=\"0\"/>"
                        L"<TASK ID=\"13\" NAME=\"Loose\"/>"
                        L"</ROOT>";

TEST(StoreTasks, AddReadUpdateDelete)
{
    DataManager store;
    store.LoadXml(kTree);
    // With the counter set to 20, the card built next takes ID 21, which is the value the checks
    // below look up.
    TaskCard::SetIdCounter(20);
    TaskCard task(L"Banner", L"First line\r\nSecond line", 2.5, Date(2024, 3, 7), TaskCard::Important,
                  TaskCard::New);
    store.AddTask(4, task);
    // AddTask takes the card by reference, so this reads the caller's own object rather than the
    // document.
    EXPECT_EQ(0xFFFFFF, task.GetColor()) << "the caller's card keeps the colour written for its importance";
    // Shop already held task 11, so the new task follows it as the last TASK child.
    EXPECT_EQ(L"11 21", Values(store, L"//CATEGORY[@ID=4]/TASK")) << "appended last";

    TaskCard read;
    // GetTask fills the card by ID. The category path it reports includes the task's own category
    // and is joined with "/", unlike the "\\" that GetCategoryAncestorPath uses below.
    store.GetTask(21, read);
    EXPECT_EQ(L"Banner", read.GetName());
    EXPECT_EQ(L"First line\r\nSecond line", read.GetDescription());
    EXPECT_EQ(2.5, read.GetEstimation());
    EXPECT_EQ(Date(2024, 3, 7), read.GetDeadline());
    EXPECT_EQ(L"Work/Web/Shop", read.GetCategoryPath());
    EXPECT_EQ(4, store.GetTaskCategoryId(21));

    read.SetName(L"Big banner");
    read.SetStatus(TaskCard::InProgress);
    // UpdateTask finds the element through the card's ID, so the changed name and status must be
    // read back through a fresh card to show they were written.
    store.UpdateTask(read);
    TaskCard again;
    store.GetTask(21, again);
    EXPECT_EQ(L"Big banner", again.GetName());
    EXPECT_EQ(TaskCard::InProgress, again.GetStatus());

    store.DeleteTask(21);
    // FindTaskNode gives a node that tests false once no element carries the ID.
    EXPECT_FALSE(store.FindTaskNode(21));
    EXPECT_EQ(L"11", Values(store, L"//CATEGORY[@ID=4]/TASK"));

    TaskCard loose = NewTask(L"Top", TaskCard::New);
    // Category ID 0 stands for ROOT itself, so the task becomes a direct child of ROOT.
    store.AddTask(0, loose);
    EXPECT_EQ(L"ROOT", HolderOf(store, store.FindTaskNode(loose.GetId())));
}

TEST(StoreTasks, AddsAndCategoryUpdatesWithoutTheirElementDoNothing)
{
    DataManager store;
    store.LoadXml(kTree);
    // The whole document text is kept so that any added attribute, section or element would make
    // the final comparison fail.
    EString before = store.GetXml();
    TaskCard task = NewTask(L"Lost", TaskCard::New);
    // Parent 99 does not exist, and the test expects both the task add and the category add to
    // leave the document as it was, without raising.
    store.AddTask(99, task);
    store.AddCategory(99, Category(L"Lost", L"", 0, 0));
    Category missing(L"Nowhere", L"", 0, 0);
    missing.SetId(99);
    store.UpdateCategory(missing);
    // A category carrying ID 0 would address ROOT; the test expects UpdateCategory to write
    // nothing onto the top element.
    Category root(L"Root", L"", 0, 1);
    root.SetId(0);
    store.UpdateCategory(root);
    EXPECT_EQ(before, store.GetXml());
}

TEST(StoreTasks, MissingElementsRaiseAndChangeNothing)
{
    struct {
        const char* name;
        std::function<void(DataManager&)> action;
        // Each case names the HRESULT that StatusOf reports from the ComError the action raises.
        // E_POINTER is expected for a missing element and E_INVALIDARG for an operation aimed at
        // ROOT (ID 0).
        HRESULT status;
    } cases[] = {
        {"UpdateTask", [](DataManager& s) { TaskCard t; t.SetId(99); s.UpdateTask(t); }, E_POINTER},
        {"GetTask", [](DataManager& s) { TaskCard t; s.GetTask(99, t); }, E_POINTER},
        {"DeleteTask", [](DataManager& s) { s.DeleteTask(99); }, E_POINTER},
        {"DeleteTask 0", [](DataManager& s) { s.DeleteTask(0); }, E_POINTER},
        {"GetTaskCategoryId", [](DataManager& s) { s.GetTaskCategoryId(99); }, E_POINTER},
        {"ConvertTaskToCategory", [](DataManager& s) { s.ConvertTaskToCategory(99); }, E_POINTER},
        {"ReopenTaskCategoryChain", [](DataManager& s) { s.ReopenTaskCategoryChain(99); }, E_POINTER},
        {"GetCategory", [](DataManager& s) { Category c; s.GetCategory(99, c); }, E_POINTER},
        {"DeleteCategory", [](DataManager& s) { s.DeleteCategory(99); }, E_POINTER},
        {"GetSubCategories", [](DataManager& s) { std::vector<Category> v; s.GetSubCategories(99, v); }, E_POINTER},
        {"ReopenCategoryChain", [](DataManager& s) { s.ReopenCategoryChain(99); }, E_POINTER},
        {"MoveCategory", [](DataManager& s) { s.MoveCategory(1, 99); }, E_POINTER},
        {"MoveTasks to a missing category", [](DataManager& s) { s.MoveTasksToCategory(99, {3, 7}); }, E_POINTER},
        {"MoveTasks of a missing task", [](DataManager& s) { s.MoveTasksToCategory(1, {99, 3}); }, E_POINTER},
        {"DeleteCategory of ROOT", [](DataManager& s) { s.DeleteCategory(0); }, E_INVALIDARG},
        {"MoveCategory of ROOT", [](DataManager& s) { s.MoveCategory(1, 0); }, E_INVALIDARG},
    };
    // Each case gets a fresh store loaded from the fixture, so a partial change made by one case
    // cannot affect the next.
    for (auto& c : cases) {
        DataManager store;
        store.Load(FixturePath(L"HandWrittenPlan.qrv"));
        EString before = store.GetXml();
        // StatusOf runs the action and reports the status it raised. MovingCategories relies on it
        // reporting S_OK when nothing is raised.
        EXPECT_EQ(c.status, StatusOf([&] { c.action(store); })) << c.name;
        // Here the missing task 99 comes first in its list, so nothing has moved before the error;
        // MovingTasks shows that tasks listed before a missing one stay moved.
        EXPECT_EQ(before, store.GetXml()) << c.name;
    }
}

TEST(StoreTasks, AnOpenTaskReopensTheCompletedCategoriesAboveIt)
{
    // Outer (1, completed) > Inner (2, completed) holding a completed task; Other (3, open) holding an open task.
    const wchar_t* xml = L"<ROOT><CATEGORY ID=\"1\" STATUS=\"1\"><CATEGORY ID=\"2\" STATUS=\"1\">"
                         L"<TASK ID=\"5\" STATUS=\"2\"/></CATEGORY></CATEGORY>"
                         L"<CATEGORY ID=\"3\" STATUS=\"0\"><TASK ID=\"6\" STATUS=\"0\"/>"
                         L"<CATEGORY ID=\"4\" STATUS=\"0\"/><CATEGORY ID=\"7\" STATUS=\"1\"/></CATEGORY></ROOT>";
    // Task status 0 or 1 is open and 2 is completed, as the fixture comment above describes. Every
    // case starts from completed categories 1 and 2, and the expected text shows whether the
    // action reopened both of them.
    struct {
        const char* name;
        std::function<int(DataManager&)> action; // answers what the operation answers, or -1
        std::wstring statuses;                   // of categories 1 and 2 afterwards
        // MoveTasksToCategory and the two reopen calls answer 1 when a completed category was
        // reopened and 0 when none was. For example, reopening from category 3, which is open
        // under ROOT, answers 0 and leaves "1 1".
        int result;
    } cases[] = {
        {"add an open task", [](DataManager& s) { TaskCard t = NewTask(L"t", 0); s.AddTask(2, t); return -1; },
         L"0 0", -1},
        {"add a completed task", [](DataManager& s) { TaskCard t = NewTask(L"t", 2); s.AddTask(2, t); return -1; },
         L"1 1", -1},
        {"update a task to open",
         [](DataManager& s) { TaskCard t; s.GetTask(5, t); t.SetStatus(1); s.UpdateTask(t); return -1; }, L"0 0",
         -1},
        {"update a completed task", [](DataManager& s) { TaskCard t; s.GetTask(5, t); s.UpdateTask(t); return -1; },
         L"1 1", -1},
        {"move an open task in", [](DataManager& s) { return s.MoveTasksToCategory(2, {6}); }, L"0 0", 1},
        {"move a completed task in", [](DataManager& s) { return s.MoveTasksToCategory(2, {5}); }, L"1 1", 0},
        {"move an open category in", [](DataManager& s) { s.MoveCategory(2, 4); return -1; }, L"0 0", -1},
        {"move a completed category in", [](DataManager& s) { s.MoveCategory(2, 7); return -1; }, L"1 1", -1},
        {"reopen the chain", [](DataManager& s) { return s.ReopenCategoryChain(2); }, L"0 0", 1},
        {"reopen the task's chain", [](DataManager& s) { return s.ReopenTaskCategoryChain(5); }, L"0 0", 1},
        {"reopen an open chain", [](DataManager& s) { return s.ReopenCategoryChain(3); }, L"1 1", 0},
        {"reopen the top", [](DataManager& s) { return s.ReopenCategoryChain(0); }, L"1 1", 0},
    };
    for (auto& c : cases) {
        DataManager store;
        store.LoadXml(xml);
        // The action runs first, because its answer must be taken before the statuses are read.
        EXPECT_EQ(c.result, c.action(store)) << c.name;
        EXPECT_EQ(c.statuses, CategoryStatus(store, 1) + L" " + CategoryStatus(store, 2)) << c.name;
        // No case completes a category, so the open category 3 stays "0" even when its tasks or
        // subcategories move out.
        EXPECT_EQ(L"0", CategoryStatus(store, 3)) << c.name;
    }

    // Every ancestor is visited, also above one that is open.
    DataManager store;
    // Categories 1 and 3 are completed and category 2 between them is open. Document order gives
    // "1 0 1" before the add and "0 0 0" after it.
    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\" STATUS=\"1\"><CATEGORY ID=\"2\" STATUS=\"0\">"
                  L"<CATEGORY ID=\"3\" STATUS=\"1\"/></CATEGORY></CATEGORY></ROOT>");
    TaskCard task = NewTask(L"t", TaskCard::InProgress);
    store.AddTask(3, task);
    EXPECT_EQ(L"0 0 0", Values(store, L"//CATEGORY", L"STATUS"));
}

TEST(StoreTasks, ACompletedTaskLosesItsRecurrenceButNotItsReminder)
{
    DataManager store;
    store.Load(FixturePath(L"HandWrittenPlan.qrv"));
    TaskCard task;
    // Task 3 is open in the fixture. Writing it back unchanged must keep its recurrence, which
    // separates the completion step below from any update at all.
    store.GetTask(3, task);
    store.UpdateTask(task);
    EXPECT_EQ(L"3", Values(store, L"RECURRENCESECTION/RECURRENCE")) << "an open task keeps it";
    // After completion, recurrence 3 is gone while reminders 3 and 9 and plan entries 11 to 13
    // remain.
    task.SetStatus(TaskCard::Completed);
    store.UpdateTask(task);
    EXPECT_EQ(L"", Values(store, L"RECURRENCESECTION/RECURRENCE"));
    EXPECT_EQ(L"3 9", Values(store, L"REMINDERSECTION/REMINDER"));
    EXPECT_EQ(L"11 12 13", Values(store, L"DAILY/DAY/PLANENTRY"));
}

TEST(StoreTasks, DeletingTasksRemovesTheirRecords)
{
    // The fixture: Work (1) > Web (2) > tasks 3 and 41, Work > task 7, task 9 under ROOT. Task 3 has a reminder,
    // a recurrence and plan entry 11; task 7 plan entry 12; task 9 a reminder and plan entry 13.
    struct {
        const char* name;
        std::function<void(DataManager&)> action;
        // These hold the IDs expected to remain, in document order, for tasks, reminders,
        // recurrences and plan entries.
        std::wstring tasks, reminders, recurrences, entries;
    } cases[] = {
        {"task 3", [](DataManager& s) { s.DeleteTask(3); }, L"41 7 9", L"9", L"", L"12 13"},
        {"task 7", [](DataManager& s) { s.DeleteTask(7); }, L"3 41 9", L"3 9", L"3", L"11 13"},
        {"task 9", [](DataManager& s) { s.DeleteTask(9); }, L"3 41 7", L"3", L"3", L"11 12"},
        {"category Web", [](DataManager& s) { s.DeleteCategory(2); }, L"7 9", L"9", L"", L"12 13"},
        {"category Work", [](DataManager& s) { s.DeleteCategory(1); }, L"9", L"9", L"", L"13"},
        {"tasks 3, 7 and 9 together", [](DataManager& s) { s.DeleteTasks({9, 3, 7, 3}); }, L"41", L"", L"", L""},
    };
    for (auto& c : cases) {
        DataManager store;
        store.Load(FixturePath(L"HandWrittenPlan.qrv"));
        c.action(store);
        EXPECT_EQ(c.tasks, Values(store, L"//TASK")) << c.name;
        EXPECT_EQ(c.reminders, Values(store, L"REMINDERSECTION/REMINDER")) << c.name;
        EXPECT_EQ(c.recurrences, Values(store, L"RECURRENCESECTION/RECURRENCE")) << c.name;
        EXPECT_EQ(c.entries, Values(store, L"DAILY/DAY/PLANENTRY")) << c.name;
        // The union counts the days of both DAILY and MOODSDAILY. Removing a day's last plan entry
        // must not remove the day.
        EXPECT_EQ(3, Count(store.GetRootElement(), L"DAILY/DAY|MOODSDAILY/DAY")) << "days stay";
    }
}

// A batch of a selection writes the plan file that the same edits made one task at a time write: tasks across
// categories (one of them completed, so an open task reopens it), a completed task losing its rule, and a task
// that is not there, which the batch names and passes over as the single edit's error would.
TEST(StoreTasks, ABatchWritesWhatSingleEditsWrite)
{
    struct Case {
        const char* name;
        std::function<void(TaskCard&)> edit;
    };
    const Case cases[] = {
        {"priority", [](TaskCard& t) { t.SetImportance(TaskCard::Urgent); }},
        {"deadline and priority",
         [](TaskCard& t) {
             t.SetImportance(TaskCard::Important);
             // The deadline is changed together with the importance, so both fields go through the
             // batch path in one card.
             t.SetDeadline(Date(2024, 6, 3) + 0.75);
         }},
        {"completed", [](TaskCard& t) { t.SetStatus(TaskCard::Completed); }},
        {"open again", [](TaskCard& t) { t.SetStatus(TaskCard::InProgress); }},
    };
    // The IDs are mixed in order and include 999, which no task has, so the batch must keep the
    // single edits' order and pass over the missing one.
    const std::vector<int> ids{9, 3, 999, 7, 41};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager batch;
        DataManager single;
        batch.Load(FixturePath(L"HandWrittenPlan.qrv"));
        single.Load(FixturePath(L"HandWrittenPlan.qrv"));
        std::vector<TaskCard> cards;
        for (int id : ids) {
            TaskCard card;
            // GetTask would raise for 999, so that card stays default except for the ID set below.
            if (id != 999)
                batch.GetTask(id, card);
            card.SetId(id);
            c.edit(card);
            cards.push_back(card);
        }
        // UpdateTasks fills wasOpen with one entry per card and fills failed with the IDs it could
        // not find.
        std::vector<bool> wasOpen;
        std::vector<int> failed;
        batch.UpdateTasks(cards, wasOpen, failed);
        for (TaskCard& card : cards) {
            // Each single update runs inside its own try block, so the loop goes on past the
            // missing task just as the batch does.
            try {
                single.UpdateTask(card);
            } catch (const ComError&) {
                EXPECT_EQ(999, card.GetId());
            }
        }
        // The full document text is compared, so any difference in attributes, order or sections
        // counts.
        EXPECT_EQ(single.GetXml(), batch.GetXml());
        EXPECT_EQ(std::vector<int>{999}, failed);
        // Task 7 alone was completed before.
        EXPECT_EQ((std::vector<bool>{true, true, false, false, true}), wasOpen);
    }
}

// A batch reads what GetTask reads, with the hours and rule flags the task list shows, whether the memory of
// the task list holds the tasks or not; an ID that is not there is named.
TEST(StoreTasks, ABatchReadsWhatSingleReadsRead)
{
    const double now = Date(2024, 3, 7) + 0.5;
    // The same checks run with the task-list memory on and off, so the batch read must not depend
    // on which source answers.
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "from the memory" : "from the document");
        DataManager store;
        store.Load(FixturePath(L"HandWrittenPlan.qrv"));
        store.GetTaskListMemory().SetEnabled(held);
        std::vector<TaskCard> all;
        // Reading the whole task list first gives the memory an answer that the rename below makes
        // stale.
        store.GetTasks(0, all, FilterInfo(), 1, 1, 1);
        // A change the memory follows since it last answered.
        TaskCard renamed;
        store.GetTask(41, renamed);
        renamed.SetName(L"Renamed");
        store.UpdateTask(renamed);

        std::vector<TaskCard> tasks;
        std::vector<int> unread;
        // The request has a missing ID and a repeated one. The answer keeps request order and the
        // repeat, and leaves out only 999, giving 41, 3, 9, 3.
        store.GetTasksById({41, 999, 3, 9, 3}, now, tasks, unread);
        EXPECT_EQ(std::vector<int>{999}, unread);
        std::vector<TaskCard> expected;
        for (int id : {41, 3, 9, 3}) {
            TaskCard one;
            store.GetTask(id, one);
            expected.push_back(one);
        }
        // The expected cards come from single GetTask reads completed with the same hour and
        // recurrence filling that the batch is said to apply.
        store.FillTaskHours(expected, now);
        store.FillRecurrenceFlags(expected);
        // ASSERT stops the test here if the sizes differ, so the indexed loop below cannot run
        // past either vector.
        ASSERT_EQ(expected.size(), tasks.size());
        for (size_t i = 0; i < tasks.size(); ++i) {
            SCOPED_TRACE(expected[i].GetId());
            EXPECT_EQ(expected[i].GetId(), tasks[i].GetId());
            EXPECT_EQ(expected[i].GetName(), tasks[i].GetName());
            EXPECT_EQ(expected[i].GetDescription(), tasks[i].GetDescription());
            EXPECT_EQ(expected[i].GetCategoryPath(), tasks[i].GetCategoryPath());
            EXPECT_EQ(expected[i].GetDeadline(), tasks[i].GetDeadline());
            EXPECT_EQ(expected[i].GetSpentHours(), tasks[i].GetSpentHours());
            EXPECT_EQ(expected[i].GetPlannedHours(), tasks[i].GetPlannedHours());
            EXPECT_EQ(expected[i].HasRecurrence(), tasks[i].HasRecurrence());
        }
        // Spot checks on known fixture values: the rename of 41 reached the answer, and task 3 has
        // 1.5 spent hours and a recurrence.
        EXPECT_EQ(L"Renamed", tasks[0].GetName());
        EXPECT_EQ(1.5, tasks[1].GetSpentHours());
        EXPECT_EQ(1, tasks[1].HasRecurrence());
    }
}

TEST(StoreTasks, ATaskGivenAFreedIdAfterAReloadInheritsNothing)
{
    DataManager store;
    // Task 2 owns plan entry 1, reminder 2 and recurrence 2, while plan entry 2 belongs to task 1.
    store.LoadXml(L"<ROOT><TASK ID=\"1\" NAME=\"Keep\"/><TASK ID=\"2\" NAME=\"Gone\"/>"
                  L"<DAILY><DAY DATE=\"2024-03-07\"><PLANENTRY ID=\"1\" TASKID=\"2\" STARTTIME=\"09:00\" "
                  L"ENDTIME=\"11:00\"/><PLANENTRY ID=\"2\" TASKID=\"1\"/></DAY></DAILY>"
                  L"<REMINDERSECTION><REMINDER ID=\"2\" ALARMDATE=\"2024-03-07\"/></REMINDERSECTION>"
                  L"<RECURRENCESECTION><RECURRENCE ID=\"2\"/></RECURRENCESECTION></ROOT>");
    store.DeleteTask(2);
    // Reloading the store's own text and calling OnLoaded is what lets the next card take the
    // freed ID 2, as the assertion message says.
    store.LoadXml(store.GetXml());
    store.OnLoaded();
    TaskCard newcomer = NewTask(L"New", TaskCard::New);
    // Without the reused ID the checks below would prove nothing, so ASSERT ends the test here.
    ASSERT_EQ(2, newcomer.GetId()) << "the freed ID is handed out again";
    store.AddTask(0, newcomer);
    EXPECT_EQ(0, Count(store.GetRootElement(), L"//PLANENTRY[@TASKID=2]"));
    EXPECT_FALSE(store.FindReminderNode(2));
    EXPECT_FALSE(store.FindRecurrenceNode(2));
    // Only task 1's entry is left, which shows that deleting task 2 took its records and the
    // newcomer received none.
    EXPECT_EQ(L"1", Values(store, L"DAILY/DAY/PLANENTRY", L"TASKID"));
}

TEST(StoreTasks, RecordsAreMatchedByNumberWhateverTheirCount)
{
    // Records written "07" belong to task 7 as every reader takes them; records of other tasks stay. Once with
    // a few IDs and once with a category of many tasks.
    for (int tasks : {2, 40}) {
        // The category holds tasks from 7 upward, plus task 100 outside it whose records must
        // survive the deletion.
        EString xml = L"<ROOT><CATEGORY ID=\"1\">";
        EString records = L"<DAILY><DAY DATE=\"2024-03-07\">";
        EString reminders = L"<REMINDERSECTION>", rules = L"<RECURRENCESECTION>";
        for (int id = 7; id < 7 + tasks; ++id) {
            EString text;
            // "%02d" pads IDs below 10, so tasks 7, 8 and 9 get TASKID and reminder IDs "07", "08"
            // and "09", while their TASK elements use FormatIdText's plain form.
            text.Format(L"%02d", id);
            xml += L"<TASK ID=\"" + FormatIdText(id) + L"\"/>";
            records += L"<PLANENTRY ID=\"" + FormatIdText(id) + L"\" TASKID=\"" + text + L"\"/>";
            reminders += L"<REMINDER ID=\"" + text + L"\"/>";
            rules += L"<RECURRENCE ID=\"" + FormatIdText(id) + L"\"/>";
        }
        // Plan entry 101 has a TASKID that is not a number; it belongs to no task and must stay.
        xml += L"</CATEGORY><TASK ID=\"100\"/>" + records +
               L"<PLANENTRY ID=\"100\" TASKID=\"100\"/><PLANENTRY ID=\"101\" TASKID=\"x\"/></DAY></DAILY>" +
               reminders + L"<REMINDER ID=\"100\"/></REMINDERSECTION>" + rules +
               L"<RECURRENCE ID=\"100\"/></RECURRENCESECTION></ROOT>";
        DataManager store;
        store.LoadXml(xml);
        // Deleting category 1 has to remove every task inside it and every record whose ID reads
        // as that task's number, whichever spelling the record uses.
        store.DeleteCategory(1);
        EXPECT_EQ(L"100", Values(store, L"//TASK")) << tasks;
        // Entries 100 and 101 remain; every entry that named a task of category 1 is gone for both
        // list sizes.
        EXPECT_EQ(L"100 101", Values(store, L"DAILY/DAY/PLANENTRY")) << tasks;
        EXPECT_EQ(L"100", Values(store, L"REMINDERSECTION/REMINDER")) << tasks;
        EXPECT_EQ(L"100", Values(store, L"RECURRENCESECTION/RECURRENCE")) << tasks;
    }
}

TEST(StoreTasks, DeletingTasksOneByOneReadsThePlanOnce)
{
    // The records of a deleted task are found through the store's memory of each task's records, which reads
    // the plan once however many tasks go, and which also knows records the store added after that reading.
    // Records with the task's ID that stand outside their sections are not the task's and stay.
    DataManager store;
    // The traps in this document are task 2's entry written "02", an entry for task 1 placed
    // directly under DAILY outside any DAY, recurrence ID " 2" with a leading blank, and reminder
    // 1 placed inside category 9.
    store.LoadXml(L"<ROOT><TASK ID=\"1\"/><TASK ID=\"2\"/><TASK ID=\"3\"/><TASK ID=\"4\"/>"
                  L"<DAILY><DAY DATE=\"2024-03-07\"><PLANENTRY ID=\"1\" TASKID=\"1\"/>"
                  L"<PLANENTRY ID=\"2\" TASKID=\"02\"/><PLANENTRY ID=\"3\" TASKID=\"4\"/></DAY>"
                  L"<PLANENTRY ID=\"4\" TASKID=\"1\"/></DAILY>"
                  L"<REMINDERSECTION><REMINDER ID=\"1\"/><REMINDER ID=\"4\"/></REMINDERSECTION>"
                  L"<RECURRENCESECTION><RECURRENCE ID=\" 2\"/></RECURRENCESECTION>"
                  L"<CATEGORY ID=\"9\"><REMINDER ID=\"1\"/></CATEGORY></ROOT>");
    // OnLoaded runs before the first deletion, as it does after a normal load.
    store.OnLoaded();
    store.DeleteTask(1);
    // After the first deletion the lookup has been built exactly once; that count is the baseline
    // for the later deletions.
    long builds = store.GetTaskPlanEntryLookup().Builds();
    EXPECT_EQ(1, builds);
    // This entry and the reminder below are added for task 3 after the lookup was built, so
    // deleting task 3 only removes them if the lookup learned of them.
    store.AddPlanEntry(Date(2024, 3, 8), TaskPlanEntry(3, 0.375, 0.5, L"", L"", 0, 0), 0, 0);
    store.SetReminder(ReminderInfo(3, Date(2024, 3, 8), 0.375));
    store.DeleteTask(2);
    store.DeleteTask(3);
    // An unchanged build count shows the later deletions used the same lookup without reading the
    // plan again.
    EXPECT_EQ(builds, store.GetTaskPlanEntryLookup().Builds()) << "the plan was read again";
    EXPECT_EQ(L"4", Values(store, L"//TASK"));
    // Entry 3 belongs to task 4, which stays, and entry 4 stands outside a DAY, so neither is task
    // 1's.
    EXPECT_EQ(L"3 4", Values(store, L"//PLANENTRY"));
    // Reminder 4 belongs to the remaining task, and reminder 1 survives because it sits inside a
    // category rather than in REMINDERSECTION.
    EXPECT_EQ(L"4 1", Values(store, L"//REMINDER"));
    // The recurrence written " 2" still counted as task 2's and was removed.
    EXPECT_EQ(L"", Values(store, L"//RECURRENCE"));
}

TEST(StoreTasks, DeletingTasksTogetherWritesWhatDeletingThemOneByOneWrites)
{
    DataManager together;
    DataManager single;
    together.Load(FixturePath(L"HandWrittenPlan.qrv"));
    single.Load(FixturePath(L"HandWrittenPlan.qrv"));
    // Every task's records found once, before the tasks went: the store's memory of them is in use.
    together.FindTaskRecordNodes(L"PLANENTRY", 3);
    together.DeleteTasks({7, 9, 3});
    for (int id : {7, 9, 3})
        single.DeleteTask(id);
    // Both stores must end byte for byte the same as deleting the three tasks one call at a time.
    EXPECT_EQ(single.GetXml(), together.GetXml());
}

TEST(StoreTasks, DeletingMakesNoSections)
{
    DataManager store;
    store.LoadXml(kTree);
    // Task 13 was the only task directly under ROOT.
    store.DeleteTask(13);
    store.DeleteCategory(2);
    // Only the two remaining top categories are left under ROOT. The deletions created no
    // reminder, recurrence or daily section.
    EXPECT_EQ((Names{L"CATEGORY", L"CATEGORY"}), ChildNames(store.GetRootElement()));
    // Web and its Shop are gone, and Mail, Web's sibling under Work, remains.
    EXPECT_EQ(L"1 5 3", Values(store, L"//CATEGORY"));
}

TEST(StoreTasks, MovingTasks)
{
    DataManager store;
    store.LoadXml(kTree);
    // Home is open ("0"), so nothing is reopened and the answer is 0. MoveTasksToCategory answers
    // 1 when a completed target is reopened.
    EXPECT_EQ(0, store.MoveTasksToCategory(3, {12, 10, 13}));
    EXPECT_EQ(L"12 10 13", Values(store, L"CATEGORY[@ID=3]/TASK")) << "in list order, after what was there";
    // A category directly under ROOT gives a path of its name alone, with no separator.
    EXPECT_EQ(L"Home", [&] { TaskCard t; store.GetTask(13, t); return t.GetCategoryPath(); }());

    // A missing task stops the move; the tasks before it stay moved.
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.MoveTasksToCategory(0, {10, 99, 12}); }));
    EXPECT_EQ(L"ROOT", HolderOf(store, store.FindTaskNode(10)));
    EXPECT_EQ(L"3", HolderOf(store, store.FindTaskNode(12)));

    // A task's records follow it: they are keyed by its ID, which stays.
    store.MoveTasksToCategory(4, {10});
    // Task 10 is appended after Shop's existing task 11.
    EXPECT_EQ(L"11 10", Values(store, L"//CATEGORY[@ID=4]/TASK"));
}

TEST(StoreTasks, MovingCategories)
{
    struct {
        const char* name;
        int parent, id;
        std::wstring holder;  // of the moved category afterwards
        std::wstring sibling; // the ID of the child of that holder before it, "" when none
    } cases[] = {
        {"into its own grandchild: back under its old parent, last", 4, 1, L"ROOT", L"13"},
        {"into itself", 2, 2, L"1", L"5"},
        {"into its own child", 4, 2, L"1", L"5"},
        {"to the parent it has: last", 1, 2, L"1", L"5"},
        {"to another category", 3, 2, L"3", L""},
        {"to the top", 0, 4, L"ROOT", L"13"},
        {"to a missing parent", 99, 4, L"2", L"12"},
    };
    for (auto& c : cases) {
        DataManager store;
        store.LoadXml(kTree);
        // Every case, including the self, descendant and missing-parent moves, must finish without
        // raising.
        EXPECT_EQ(S_OK, StatusOf([&] { store.MoveCategory(c.parent, c.id); })) << c.name;
        XmlNode moved = store.FindCategoryNode(c.id);
        ASSERT_TRUE(moved) << c.name;
        EXPECT_EQ(c.holder, HolderOf(store, moved)) << c.name;
        // Reading a category without a DESCRIPTION gives it one, last; only categories and tasks count here.
        EXPECT_EQ(0, Count(moved, L"following-sibling::*[self::CATEGORY or self::TASK]")) << c.name;
        XmlNode before = moved.SelectSingleNode(L"preceding-sibling::*[self::CATEGORY or self::TASK][1]");
        EXPECT_EQ(c.sibling, before ? store.ReadTextAttribute(before, L"ID") : L"") << c.name;
        // The counts do not change: a move neither copies nor drops categories or tasks.
        EXPECT_EQ(5, Count(store.GetRootElement(), L"//CATEGORY")) << c.name;
        EXPECT_EQ(4, Count(store.GetRootElement(), L"//TASK")) << c.name;
        // Shop's own task 11 stays inside Shop whichever category was moved.
        EXPECT_EQ(L"4", HolderOf(store, store.FindTaskNode(11))) << "the content moves along: " << c.name;
    }
}

TEST(StoreTasks, ConvertingATaskIntoACategory)
{
    DataManager store;
    // Task 8 is open (STATUS 1) and sits inside completed category 5; task 10 is completed, has no
    // deadline and sits under ROOT.
    store.LoadXml(L"<ROOT><CATEGORY ID=\"5\" NAME=\"Work\" STATUS=\"1\">"
                  L"<TASK ID=\"8\" NAME=\"Design\" STATUS=\"1\" DEADLINE=\"2024-04-02\">"
                  L"<DESCRIPTION>Pages and logo</DESCRIPTION></TASK>"
                  L"<TASK ID=\"9\" NAME=\"Build\" STATUS=\"2\"/></CATEGORY>"
                  L"<TASK ID=\"10\" NAME=\"Loose\" STATUS=\"2\"/></ROOT>");
    // With the counter at 30, the new category takes 31.
    Category::SetIdCounter(30);
    int id = store.ConvertTaskToCategory(8);
    EXPECT_EQ(31, id);
    Category made;
    store.GetCategory(id, made);
    EXPECT_EQ(L"Design", made.GetName());
    EXPECT_EQ(L"Pages and logo", made.GetDescription());
    EXPECT_EQ(Date(2024, 4, 2), made.GetDeadline());
    // The new category is open whatever the task's status was.
    EXPECT_EQ(Category::Open, made.GetStatus());
    // Only children with an ID are listed: task 9 stays, and category 31 replaces task 8 at the
    // end.
    EXPECT_EQ(L"9 31", Values(store, L"CATEGORY[@ID=5]/*[@ID]")) << "the new category is the last child";
    EXPECT_EQ(L"8", Values(store, L"//CATEGORY[@ID=31]/TASK")) << "holding the task, which keeps its ID";
    EXPECT_EQ(L"0", CategoryStatus(store, 5)) << "the open task reopened its old category";

    // A task under ROOT without a deadline: the category goes under ROOT with today as its deadline.
    int top = store.ConvertTaskToCategory(10);
    EXPECT_EQ(L"ROOT", HolderOf(store, store.FindCategoryNode(top)));
    EXPECT_EQ(top, store.GetTaskCategoryId(10));
    // The deadline attribute is compared in ISO form against today's date.
    EXPECT_EQ(FormatIsoDate(Today()), store.ReadTextAttribute(store.FindCategoryNode(top), L"DEADLINE"));
}

TEST(StoreTasks, ListsAndPaths)
{
    DataManager store;
    store.LoadXml(kTree);
    std::vector<Category> list;
    // GetSubCategories appends to the vector without clearing it, so two calls for ROOT list Work
    // and Home twice before Shop is added for Web.
    store.GetSubCategories(0, list);
    store.GetSubCategories(0, list);
    // Only direct children count: Web gives Shop alone, and Mail under Work never appears.
    store.GetSubCategories(2, list);
    Names names;
    for (const Category& category : list)
        names.push_back(category.GetName());
    EXPECT_EQ((Names{L"Work", L"Home", L"Work", L"Home", L"Shop"}), names);

    // The ancestor path leaves out the category itself and joins with "\\". A top category or a
    // missing ID gives "".
    EXPECT_EQ(L"Work\\Web", store.GetCategoryAncestorPath(4));
    EXPECT_EQ(L"Work", store.GetCategoryAncestorPath(2));
    EXPECT_EQ(L"", store.GetCategoryAncestorPath(1));
    EXPECT_EQ(L"", store.GetCategoryAncestorPath(99));
    EXPECT_EQ(L"Work/Web/Shop", store.GetCategoryPathOfNode(store.FindTaskNode(11)));
    EXPECT_EQ(L"", store.GetCategoryPathOfNode(store.FindTaskNode(13)));
    // A default-constructed node gives "" rather than raising.
    EXPECT_EQ(L"", store.GetCategoryPathOfNode(XmlNode()));

    struct {
        int id, parent;
    } parents[] = {{4, 2}, {2, 1}, {1, 0}, {0, 0}, {99, 0}};
    for (auto& p : parents)
        EXPECT_EQ(p.parent, store.GetParentCategoryId(p.id)) << p.id;
    // A task directly under ROOT reports category 0.
    EXPECT_EQ(0, store.GetTaskCategoryId(13));
    EXPECT_EQ(2, store.GetTaskCategoryId(10));

    // MovingCategories notes that reading a category gives it a DESCRIPTION; reading a task under
    // ROOT must not add one to ROOT.
    TaskCard loose;
    store.GetTask(13, loose);
    EXPECT_EQ(L"", loose.GetCategoryPath());
    EXPECT_EQ(0, Count(store.GetRootElement(), L"DESCRIPTION")) << "asking about the top changes nothing";
}

TEST(StoreTasks, ManyTasksAreMovedAndDeletedWithoutASearchPerTask)
{
    // 300 tasks is enough that finding each task by searching the document would show up in the
    // search counters below.
    const int kTasks = 300;
    EString xml = L"<ROOT><CATEGORY ID=\"1\" STATUS=\"0\">";
    std::vector<int> ids;
    for (int id = 1; id <= kTasks; ++id) {
        xml += L"<TASK ID=\"" + FormatIdText(id) + L"\" STATUS=\"0\"/>";
        ids.push_back(id);
    }
    // Category 2 is completed and task 1 has a plan entry, so the move must reopen category 2 and
    // the deletion must remove a record as well.
    xml += L"</CATEGORY><CATEGORY ID=\"2\" STATUS=\"1\"/><DAILY><DAY DATE=\"2024-03-07\">"
           L"<PLANENTRY ID=\"1\" TASKID=\"1\"/></DAY></DAILY></ROOT>";
    DataManager store;
    store.LoadXml(xml);
    // All the tasks are open (STATUS 0), so moving them into completed category 2 reopens it and
    // answers 1.
    EXPECT_EQ(1, store.MoveTasksToCategory(2, ids));
    EXPECT_EQ(kTasks, Count(store.GetRootElement(), L"CATEGORY[@ID=2]/TASK"));
    store.DeleteCategory(2);
    // One union path counts both the tasks anywhere and the plan entries, so both must reach zero.
    EXPECT_EQ(0, Count(store.GetRootElement(), L"//TASK|//PLANENTRY"));
    // Zero searches on both the TASK and CATEGORY indexes show that the move and the deletion
    // found their elements without a search of the document.
    EXPECT_EQ(0, store.GetLookupIndex(L"TASK")->Searches()) << "every task was found from memory";
    EXPECT_EQ(0, store.GetLookupIndex(L"CATEGORY")->Searches());
}

} // namespace
