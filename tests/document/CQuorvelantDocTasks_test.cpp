/*
 * Runs the document facade CQuorvelantDoc against small XML plans, with a scripted user interface,
 * a recording main window and two observer views attached. The fixture loads English translations
 * and the plan in SetUp. Load resets filters, current category, transparency and selection, so
 * each case starts from the same state. Reset clears the modified flag and every recording without
 * reloading, so read-only cases can share one plan. Most tests are tables of cases. After each
 * operation they check the returned value, the modified flag, the hints each view heard, how many
 * error boxes ui.messages collected, and the store's contents read straight through DataManager.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "kit/PrivateMessages.h"
#include "model/Category.h"
#include "model/TaskCard.h"
#include "resources/resource.h"
#include "document/CQuorvelantDoc.h"
#include "support/Sandbox.h"
#include "tests/document/DocumentTestSupport.h"

using document_test::RecordingWindow;
using document_test::ScriptedUI;

namespace {

// Category Work (1) holds two tasks and the category Sub (2) with one more; Home (3) holds one open task; one
// task lies under the root. Task 12 is completed, task 21 is urgent and important, task 51 a future task.
const wchar_t kPlan[] =
    L"<ROOT>"
    L"<CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\" DEADLINE=\"2030-01-01\">"
    L"<TASK ID=\"11\" NAME=\"Write\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\" ESTIMATION=\"9.0\"/>"
    L"<TASK ID=\"12\" NAME=\"Test\" STATUS=\"2\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\" ESTIMATION=\"6.0\"/>"
    L"<CATEGORY ID=\"2\" NAME=\"Sub\" STATUS=\"0\" DEADLINE=\"2030-01-01\">"
    L"<TASK ID=\"21\" NAME=\"Deep\" STATUS=\"1\" IMPORTANCE=\"0\" DEADLINE=\"2030-01-01\" ESTIMATION=\"2.0\"/>"
    L"</CATEGORY>"
    L"<TASK ID=\"51\" NAME=\"Someday\" STATUS=\"0\" IMPORTANCE=\"3\" DEADLINE=\"2030-01-01\" ESTIMATION=\"0.5\"/>"
    L"</CATEGORY>"
    L"<CATEGORY ID=\"3\" NAME=\"Home\" STATUS=\"0\" DEADLINE=\"2030-01-01\">"
    L"<TASK ID=\"31\" NAME=\"Paint\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\" ESTIMATION=\"4.0\"/>"
    L"</CATEGORY>"
    L"<TASK ID=\"41\" NAME=\"Loose\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\" ESTIMATION=\"1.0\"/>"
    L"<REMINDERSECTION><REMINDER ID=\"11\" ALARMDATE=\"2030-01-01\" ALARMTIME=\"09:00\"/></REMINDERSECTION>"
    L"<DAILY><DAY DATE=\"2030-01-02\">"
    L"<PLANENTRY ID=\"101\" TASKID=\"11\" STARTTIME=\"09:00\" ENDTIME=\"10:30\" FIXEDTIME=\"0\"/>"
    L"<PLANENTRY ID=\"102\" TASKID=\"31\" STARTTIME=\"13:00\" ENDTIME=\"14:00\" FIXEDTIME=\"0\"/>"
    L"</DAY></DAILY>"
    L"</ROOT>";

// A task whose status is not a number: every query that reads it fails.
const wchar_t kBrokenPlan[] =
    L"<ROOT><TASK ID=\"1\" NAME=\"Broken\" STATUS=\"open\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\" ESTIMATION=\"1.0\"/>"
    L"</ROOT>";

// Midnight of the plan's only DAY element (2030-01-02), in DateTime's numeric form.
// UpdateDaySummary is given this value so it finds that day's two plan entries.
const double kPlanDay = DateTime(2030, 1, 2, 0, 0, 0).GetValue();

// Counts the stores it makes, so a test can see that an operation never touched the store.
class CountingDoc : public CQuorvelantDoc {
public:
    // Counts calls to CreateDataManager. The override forwards to the base class, so apart from
    // this counter the document behaves as a plain CQuorvelantDoc.
    int storesMade = 0;

protected:
    std::unique_ptr<DataManager> CreateDataManager() override
    {
        ++storesMade;
        return CQuorvelantDoc::CreateDataManager();
    }
};

// Records every hint in arrival order, so a test can compare the whole sequence, repeats included.
// The subject argument is ignored.
struct View : IObserver {
    std::vector<int> hints;
    void OnUpdate(ISubject*, int hint) override { hints.push_back(hint); }
};

class DocumentFacade : public ::testing::Test {
public:
    // Deleting the product's registry tree keeps options from earlier runs out of the
    // expectations. The language file must load with result 1 because the summary and root-name
    // checks compare against English text.
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        TranslationTable.Clear();
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) +
                                    L"\\Language\\English.txt"));
        // The recording window stands in as the main window, so messages the document sends to it,
        // such as UM_ENABLE_FILTERS, can be inspected afterwards.
        ui.mainWindow = main.hwnd();
        doc.SetUserInterface(&ui);
        Load(kPlan);
    }

    // A document with the plan, all filters off, nothing modified, selected or recorded yet.
    void Load(const wchar_t* xml)
    {
        DataManager& store = doc.GetDataManager();
        store.LoadXml(xml);
        store.OnLoaded();
        // Both views are detached while filters, category, transparency and selection are reset,
        // so the hints those setters send are not heard. The views are attached again afterwards,
        // and Reset then drops whatever loading left behind.
        doc.Detach(&taskList);
        doc.Detach(&tree);
        doc.SetStatusFilter(0);
        doc.SetDeadlineFilter(0);
        doc.SetPriorityFilter(0);
        doc.SetCurrentCategory(0);
        doc.SetTransparentCategories(1);
        doc.SetSelectedTasks({});
        doc.Attach(&taskList);
        doc.Attach(&tree);
        Reset();
    }
    void Reset()
    {
        // Clears only what a case inspects and leaves the store alone. Reading tests call this
        // between cases so they can share the plan loaded once in SetUp.
        doc.SetModified(0);
        taskList.hints.clear();
        tree.hints.clear();
        ui.messages.clear();
        ui.completionQuestions.clear();
        ui.statusTexts.clear();
        main.Clear();
    }

    // Reads through the DataManager rather than the document, so a lookup here adds no error box.
    // For a missing ID the caller gets whatever GetTask left in the default-constructed card.
    TaskCard Task(int id)
    {
        TaskCard task;
        doc.GetDataManager().GetTask(id, task);
        return task;
    }
    Category StoredCategory(int id)
    {
        Category category;
        doc.GetDataManager().GetCategory(id, category);
        return category;
    }
    // Checks existence by node lookup alone, with no document call that could report an error.
    bool HasTask(int id) { return static_cast<bool>(doc.GetDataManager().FindTaskNode(id)); }
    // A plain substring search over the whole serialized XML. For example, "REMINDER ID" matches
    // any remaining reminder element, which is how the delete cases confirm that linked records
    // are gone.
    bool StoreHolds(const wchar_t* text) { return doc.GetDataManager().GetXml().find(text) != std::wstring::npos; }
    std::vector<int> Ids(const std::vector<TaskCard>& tasks)
    {
        std::vector<int> ids;
        for (const TaskCard& task : tasks)
            ids.push_back(task.GetId());
        return ids;
    }

    // main and ui are declared before doc, so both are constructed before the document that points
    // at them and are destroyed after it.
    RecordingWindow main;
    ScriptedUI ui;
    CQuorvelantDoc doc;
    View taskList, tree;
};

// Every changing operation marks the document modified before it calls the store, so a failure leaves it
// modified too; it notifies only the hint its contract names, with no sender, so the view that called it hears
// it as well; store errors follow the error pattern, silence or the failure result of each operation.
TEST_F(DocumentFacade, ChangingOperationsMarkModifiedNotifyAndReportAsTheirContractSays)
{
    // result is compared with what run returns. hints is expected identically by both views.
    // errorBoxes counts entries in ui.messages. check inspects the store after the operation.
    struct Case {
        const char* name;
        std::function<int(CQuorvelantDoc&)> run;
        int result;
        std::vector<int> hints;
        size_t errorBoxes;
        std::function<bool(DocumentFacade&)> check;
    };
    auto none = [](DocumentFacade&) { return true; };
    // Builds a card with only the name and status varying; the other constructor arguments are the
    // same for every case that uses it.
    auto task = [](const wchar_t* name, int status) {
        TaskCard t(name, L"", 2.0, 47500, 1, status);
        return t;
    };
    // Points worth knowing in the table below. DeleteTasks accepts a repeated ID (11 twice) and
    // also removes the deleted tasks' reminder and plan entries. One missing ID in DeleteTasks
    // makes it delete nothing. MoveTasks to a missing category reports no box and leaves task 41
    // under the root. MoveCategory of 1 into its own sub-category 2 returns 1, yet the parent
    // stays 0. In this table no operation notifies either view.
    const std::vector<Case> cases = {
        {"AddTask under the current category",
         [&](CQuorvelantDoc& d) {
             // Setting category 3 puts the new task in Home. The filtered count going from Home's
             // one task to two shows the count is recomputed for the current category.
             d.SetCurrentCategory(3);
             TaskCard t = task(L"Added", 0);
             return d.AddTask(t);
         },
         1, {}, 0, [](DocumentFacade& f) { return f.StoreHolds(L"Added") && f.doc.GetFilteredTaskCount() == 2; }},
        {"UpdateTask",
         [&](CQuorvelantDoc& d) {
             // Giving the fresh card ID 41 makes UpdateTask overwrite the loose task as a whole;
             // the check reads back only the name.
             TaskCard t = task(L"Renamed", 0);
             t.SetId(41);
             d.UpdateTask(t);
             return 0;
         },
         0, {}, 0, [](DocumentFacade& f) { return f.Task(41).GetName() == L"Renamed"; }},
        // The stored copy is read (and reported) before the write, which fails as well.
        {"UpdateTask of a missing task",
         [&](CQuorvelantDoc& d) {
             // ID 999 exists nowhere. The case expects two boxes, one for the read and one for the
             // failed write.
             TaskCard t = task(L"Nobody", 0);
             t.SetId(999);
             d.UpdateTask(t);
             return 0;
         },
         0, {}, 2, none},
        {"DeleteTask", [](CQuorvelantDoc& d) { return d.DeleteTask(41), 0; }, 0, {}, 0,
         [](DocumentFacade& f) { return !f.HasTask(41); }},
        {"DeleteTask of a missing task", [](CQuorvelantDoc& d) { return d.DeleteTask(999), 0; }, 0, {}, 1, none},
        {"DeleteTasks with their records",
         [](CQuorvelantDoc& d) { return d.DeleteTasks({11, 31, 11}), 0; }, 0, {}, 0,
         [](DocumentFacade& f) {
             return !f.HasTask(11) && !f.HasTask(31) && f.HasTask(41) && !f.StoreHolds(L"REMINDER ID") &&
                    !f.StoreHolds(L"PLANENTRY ID");
         }},
        {"DeleteTasks with a missing task deletes nothing",
         [](CQuorvelantDoc& d) { return d.DeleteTasks({11, 999}), 0; }, 0, {}, 1,
         [](DocumentFacade& f) { return f.HasTask(11) && f.StoreHolds(L"REMINDER ID"); }},
        {"ConvertTaskToCategory", [](CQuorvelantDoc& d) { return d.ConvertTaskToCategory(41) > 0 ? 1 : 0; }, 1, {},
         0, [](DocumentFacade& f) { return f.doc.GetTaskCategory(41) > 3; }},
        {"ConvertTaskToCategory of a missing task", [](CQuorvelantDoc& d) { return d.ConvertTaskToCategory(999); },
         0, {}, 1, none},
        {"MoveTasks", [](CQuorvelantDoc& d) { return d.MoveTasks(3, {41, 11}); }, 1, {}, 0,
         [](DocumentFacade& f) { return f.doc.GetTaskCategory(41) == 3 && f.doc.GetTaskCategory(11) == 3; }},
        {"MoveTasks to a missing category is silent", [](CQuorvelantDoc& d) { return d.MoveTasks(99, {41}); }, 0,
         {}, 0, [](DocumentFacade& f) { return f.doc.GetTaskCategory(41) == 0; }},
        {"AddCategory",
         [](CQuorvelantDoc& d) {
             // Adds Garden under Home (ID 3). The case expects AddCategory to return 1.
             Category c(L"Garden", L"", 47500, 0);
             return d.AddCategory(3, c);
         },
         1, {}, 0, [](DocumentFacade& f) { return f.StoreHolds(L"Garden"); }},
        {"UpdateCategory",
         [](CQuorvelantDoc& d) {
             // The category is found by the ID set on the new card, so the name House replaces
             // Home in the stored category 3.
             Category c = Category(L"House", L"", 47500, 0);
             c.SetId(3);
             return d.UpdateCategory(c);
         },
         1, {}, 0, [](DocumentFacade& f) { return f.StoredCategory(3).GetName() == L"House"; }},
        {"DeleteCategory", [](CQuorvelantDoc& d) { return d.DeleteCategory(3), 0; }, 0, {}, 0,
         [](DocumentFacade& f) { return !f.HasTask(31); }},
        {"DeleteCategory of a missing category", [](CQuorvelantDoc& d) { return d.DeleteCategory(99), 0; }, 0, {},
         1, none},
        {"MoveCategory", [](CQuorvelantDoc& d) { return d.MoveCategory(2, 3); }, 1, {}, 0,
         [](DocumentFacade& f) { return f.doc.GetDataManager().GetParentCategoryId(2) == 3; }},
        {"MoveCategory into itself is silent and keeps it", [](CQuorvelantDoc& d) { return d.MoveCategory(1, 2); },
         1, {}, 0, [](DocumentFacade& f) { return f.doc.GetDataManager().GetParentCategoryId(1) == 0; }},
        {"MoveCategory of a missing category is silent", [](CQuorvelantDoc& d) { return d.MoveCategory(99, 1); },
         0, {}, 0, none},
        {"PasteXml into the current category",
         [](CQuorvelantDoc& d) {
             // The pasted task keeps neither its ID 5 nor any category of its own. The check
             // expects it as task 52, one above the plan's largest task ID 51, placed under
             // current category 3.
             d.SetCurrentCategory(3);
             d.PasteXml(L"<ROOT><TASK ID=\"5\" NAME=\"Pasted\" STATUS=\"2\"/></ROOT>");
             return 0;
         },
         0, {}, 0,
         [](DocumentFacade& f) { return f.StoreHolds(L"Pasted") && f.doc.GetTaskCategory(52) == 3; }},
        {"PasteXmlInto a category", [](CQuorvelantDoc& d) {
             // Pastes a category into Sub (ID 2); only the presence of its name in the store is
             // checked.
             d.PasteXmlInto(2, L"<ROOT><CATEGORY ID=\"5\" NAME=\"Copied\"/></ROOT>", 0);
             return 0;
         },
         0, {}, 0, [](DocumentFacade& f) { return f.StoreHolds(L"Copied"); }},
        {"ResetTaskEstimation",
         [](CQuorvelantDoc& d) { return d.ResetTaskEstimation(11), 0; }, 0, {}, 0,
         [](DocumentFacade& f) { return f.Task(11).GetOriginalEstimation() == 9.0; }},
        {"ResetTaskEstimation of a missing task", [](CQuorvelantDoc& d) { return d.ResetTaskEstimation(999), 0; },
         0, {}, 1, none},
        {"ResetCategoryEstimations",
         [](CQuorvelantDoc& d) { return d.ResetCategoryEstimations(1), 0; }, 0, {}, 0,
         [](DocumentFacade& f) { return f.Task(21).GetOriginalEstimation() == 2.0; }},
    };
    // Every case reloads the plan, so earlier deletes and moves cannot leak into later cases. The
    // modified flag must be 1 even where the operation failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kPlan);
        EXPECT_EQ(c.run(doc), c.result);
        EXPECT_EQ(doc.IsModified(), 1);
        EXPECT_EQ(taskList.hints, c.hints);
        EXPECT_EQ(tree.hints, c.hints);
        EXPECT_EQ(ui.messages.size(), c.errorBoxes);
        EXPECT_TRUE(c.check(*this));
    }
}

// Operations that only read, and those that change the shared view state, leave the document unmodified.
TEST_F(DocumentFacade, ReadingOperationsAnswerTheirFailureResults)
{
    // result is a double so that int flags, bool checks and hour answers share one column.
    struct Case {
        const char* name;
        std::function<double(CQuorvelantDoc&)> run;
        double result;
        size_t errorBoxes;
    };
    // These out-parameters are shared across cases by reference; no case reads what an earlier one
    // left in them.
    TaskCard task;
    Category category;
    std::vector<Category> categories;
    // Worked example for GetMaxRemaining. Task 31 is estimated at 4.0 hours and has one plan entry
    // from 13:00 to 14:00, which leaves 3. Task 41 has 1.0 left, so the answer is 3. With the
    // missing 999 instead, the answer is 8 with one box. GetTaskCategory(21) is 2 because Deep
    // sits in Sub. Sub's path text is its parent's name, Work.
    const std::vector<Case> cases = {
        {"GetTask", [&](CQuorvelantDoc& d) { return d.GetTask(11, task, 1); }, 1, 0},
        {"GetTask of a missing task, reporting", [&](CQuorvelantDoc& d) { return d.GetTask(999, task, 1); }, 0, 1},
        {"GetTask of a missing task, silent", [&](CQuorvelantDoc& d) { return d.GetTask(999, task, 0); }, 0, 0},
        // Task 31 has an hour planned.
        {"GetMaxRemaining", [](CQuorvelantDoc& d) { return d.GetMaxRemaining({41, 31}); }, 3.0, 0},
        {"GetMaxRemaining of a missing task", [](CQuorvelantDoc& d) { return d.GetMaxRemaining({41, 999}); }, 8.0,
         1},
        {"GetTaskCategory", [](CQuorvelantDoc& d) { return d.GetTaskCategory(21); }, 2, 0},
        {"GetTaskCategory of a missing task is silent", [](CQuorvelantDoc& d) { return d.GetTaskCategory(999); },
         0, 0},
        {"GetCategory", [&](CQuorvelantDoc& d) { return d.GetCategory(3, category); }, 1, 0},
        {"GetCategory of a missing category", [&](CQuorvelantDoc& d) { return d.GetCategory(99, category); }, 0,
         1},
        {"ReadCurrentCategory of the root", [&](CQuorvelantDoc& d) { return d.ReadCurrentCategory(category); }, 0,
         0},
        {"GetSubCategories of a missing category",
         [&](CQuorvelantDoc& d) { return d.GetSubCategories(99, categories), 0; }, 0, 1},
        {"HasUnfinishedTasks", [](CQuorvelantDoc& d) { return d.HasUnfinishedTasks(2); }, 1, 0},
        {"HasUnfinishedTasks of a missing category", [](CQuorvelantDoc& d) { return d.HasUnfinishedTasks(99); },
         0, 0},
        {"GetCategoryPathText", [](CQuorvelantDoc& d) { return d.GetCategoryPathText(2) == L"Work" ? 1 : 0; }, 1,
         0},
        {"CopyTasksAsXml of the selection",
         [](CQuorvelantDoc& d) {
             // Selects Paint then Loose. The copied XML must contain both names, with Paint first.
             d.SetSelectedTasks({31, 41});
             EString text = d.CopyTasksAsXml();
             return text.find(L"Paint") < text.find(L"Loose") && text.find(L"Loose") != EString::npos ? 1 : 0;
         },
         1, 0},
        {"CopyCategoryAsXml", [](CQuorvelantDoc& d) { return d.CopyCategoryAsXml(3).find(L"Paint") != EString::npos; },
         1, 0},
    };
    // Reset rather than Load: none of these cases should change the plan, so the modified flag
    // must stay 0 and the list view must hear nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        EXPECT_DOUBLE_EQ(c.run(doc), c.result);
        EXPECT_EQ(doc.IsModified(), 0);
        EXPECT_TRUE(taskList.hints.empty());
        EXPECT_EQ(ui.messages.size(), c.errorBoxes);
    }
}

TEST_F(DocumentFacade, TheMaximumRemainingHoursOfABrokenDocumentIsEightAfterTheError)
{
    // The broken plan's only task has STATUS "open", which is not a number, so reading it fails.
    Load(kBrokenPlan);
    // Deleting the log first means the later search can only find what this single call wrote.
    DeleteFileW(GetLogFilePath().c_str());
    EXPECT_DOUBLE_EQ(doc.GetMaxRemaining({1}), 8.0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(testing_support::ReadFileBytes(GetLogFilePath()).find("CATCH 0x80020005"), std::string::npos);
}

TEST_F(DocumentFacade, TheRootCategoryIsMadeWithoutTheStore)
{
    // Fresh document on which GetDataManager is never called. The counter shows whether asking for
    // the root needed a store.
    CountingDoc fresh;
    fresh.SetUserInterface(&ui);
    // The card starts with a stale name, ID and status, so the checks below prove that GetCategory
    // overwrote every one of them.
    Category root(L"stale", L"stale", 47000, 1);
    EXPECT_EQ(fresh.GetCategory(0, root), 1);
    // An ID of -1 is answered as the root too, with result 1 and ID 0 in the card.
    EXPECT_EQ(fresh.GetCategory(-1, root), 1);
    EXPECT_EQ(root.GetId(), 0);
    EXPECT_EQ(root.GetName(), Resource::Translate(L"ROOT_NAME"));
    // Keeps the previous check from passing merely because both sides are empty.
    EXPECT_FALSE(root.GetName().IsEmpty());
    EXPECT_EQ(root.GetStatus(), 0);
    EXPECT_EQ(fresh.storesMade, 0);
}

TEST_F(DocumentFacade, RenameTaskChangesOnlyARealRenameAndTellsTheViews)
{
    struct Case {
        const char* name;
        std::vector<int> selection;
        int id;
        const wchar_t* newName;
        int renamed; // task 41's name after the call is newName
        int modified;
        std::vector<int> hints;
    };
    // The rename cases. A name differing only in letter case counts as no rename: nothing is
    // modified and nothing is notified. An ID of 0 renames the first selected task, which is 41 in
    // the selection {41, 31}. With no ID and no selection, nothing happens and no box appears.
    const Case cases[] = {
        {"another name", {}, 41, L"Loose end", 1, 1, {HintTasksChanged}},
        {"the same name in other letter case", {}, 41, L"LOOSE", 0, 0, {}},
        {"the first selected task", {41, 31}, 0, L"Picked", 1, 1, {HintTasksChanged}},
        {"no task given and none selected", {}, 0, L"Nobody", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kPlan);
        doc.SetSelectedTasks(c.selection);
        doc.RenameTask(c.newName, c.id);
        EXPECT_EQ(Task(41).GetName() == c.newName, c.renamed != 0);
        EXPECT_EQ(doc.IsModified(), c.modified);
        EXPECT_EQ(taskList.hints, c.hints);
        EXPECT_TRUE(ui.messages.empty());
    }
    Load(kPlan);
    // A missing task is reported once, and no view is told anything.
    doc.RenameTask(L"Ghost", 999);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(taskList.hints.empty());
}

TEST_F(DocumentFacade, SelectionIsKeptInOrderAndNamesItsFirstTask)
{
    EXPECT_EQ(doc.GetSelectedTaskId(), 0);
    EXPECT_EQ(doc.GetSelectedTaskName(), L"");
    doc.SetSelectedTasks({31, 11});
    // GetSelectedTasks appends rather than replacing: the 7 already in the vector stays in front
    // of 31 and 11.
    std::vector<int> ids{7};
    doc.GetSelectedTasks(ids);
    EXPECT_EQ(ids, (std::vector<int>{7, 31, 11}));
    EXPECT_EQ(doc.GetSelectedTaskId(), 31);
    EXPECT_EQ(doc.GetSelectedTaskName(), L"Paint");
    // A selected ID with no task gives an empty name without reporting an error.
    doc.SetSelectedTasks({999});
    EXPECT_EQ(doc.GetSelectedTaskName(), L"");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DocumentFacade, TaskListFollowsCategoryFiltersAndSwitches)
{
    struct Case {
        const char* name;
        int category, transparent, statusFilter, useStatus, deadlineFilter, useDeadline, priorityFilter;
        std::vector<int> ids;
    };
    // Expected IDs follow the plan's XML order, with Sub's task 21 between 12 and 51. Transparency
    // 0 leaves out the sub-category task 21. Status filter 1 drops the completed task 12, but only
    // when useStatus is set. Deadline filter 4 empties the list, but only when useDeadline is set.
    // Priority filter 1 keeps only 21, the one task with IMPORTANCE 0.
    const Case cases[] = {
        {"whole document", 0, 1, 0, 1, 0, 1, 0, {11, 12, 21, 51, 31, 41}},
        {"a category without its sub-categories", 1, 0, 0, 1, 0, 1, 0, {11, 12, 51}},
        {"a category with its sub-categories", 1, 1, 0, 1, 0, 1, 0, {11, 12, 21, 51}},
        {"status filter to do", 1, 1, 1, 1, 0, 1, 0, {11, 21, 51}},
        {"status filter not asked for", 1, 1, 1, 0, 0, 1, 0, {11, 12, 21, 51}},
        {"overdue filter at the root", 0, 1, 0, 1, 4, 1, 0, {}},
        {"overdue filter not asked for", 0, 1, 0, 1, 4, 0, 0, {11, 12, 21, 51, 31, 41}},
        {"priority A at the root", 0, 1, 0, 1, 0, 1, 1, {21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filters are set before the category and transparency. Every case sets all five
        // values, so nothing carries over between cases.
        doc.SetStatusFilter(c.statusFilter);
        doc.SetDeadlineFilter(c.deadlineFilter);
        doc.SetPriorityFilter(c.priorityFilter);
        doc.SetCurrentCategory(c.category);
        doc.SetTransparentCategories(c.transparent);
        std::vector<TaskCard> tasks;
        doc.GetTasks(tasks, c.useStatus, c.useDeadline);
        EXPECT_EQ(Ids(tasks), c.ids);
    }
}

TEST_F(DocumentFacade, FiltersRecountTheSummaryAndTellEveryView)
{
    struct Case {
        const char* name;
        std::function<void(CQuorvelantDoc&, int)> set;
        std::function<int(const CQuorvelantDoc&)> get;
        int value;
        int count; // filtered tasks in the whole document afterwards
    };
    // Starting from all 6 tasks: status filter 4 leaves 1, deadline filter 4 leaves 0, and
    // priority filter 2 leaves 5. Each setter must send exactly one HintRefreshAll to both views,
    // write status pane 1, and leave the document unmodified.
    const Case cases[] = {
        {"status", &CQuorvelantDoc::SetStatusFilter, &CQuorvelantDoc::GetStatusFilter, 4, 1},
        {"deadline", &CQuorvelantDoc::SetDeadlineFilter, &CQuorvelantDoc::GetDeadlineFilter, 4, 0},
        {"priority", &CQuorvelantDoc::SetPriorityFilter, &CQuorvelantDoc::GetPriorityFilter, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(kPlan);
        EXPECT_EQ(doc.GetFilteredTaskCount(), 6);
        c.set(doc, c.value);
        EXPECT_EQ(c.get(doc), c.value);
        EXPECT_EQ(doc.GetFilteredTaskCount(), c.count);
        EXPECT_EQ(doc.HasFilteredTasks(), c.count > 0 ? 1 : 0);
        EXPECT_EQ(taskList.hints, (std::vector<int>{HintRefreshAll}));
        EXPECT_EQ(tree.hints, (std::vector<int>{HintRefreshAll}));
        EXPECT_EQ(doc.IsModified(), 0);
        EXPECT_EQ(ui.statusTexts.count(1), 1u);
    }
}

TEST_F(DocumentFacade, CurrentCategoryRecountsAndEnablesTheFilterBoxesOnlyForTheRoot)
{
    struct Case {
        int category;
        WPARAM enable;
        int count;
        double estimation;
    };
    // Worked sums with transparency on and the completed task 12 included. Home gives 1 task and
    // 4.0 hours. Work gives 4 tasks: 9 + 6 + 2 + 0.5 = 17.5. The root adds 4 and 1 for 6 tasks and
    // 22.5 hours. Only the root sends wParam 1 with UM_ENABLE_FILTERS.
    const Case cases[] = {{3, 0, 1, 4.0}, {1, 0, 4, 17.5}, {0, 1, 6, 22.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        Reset();
        doc.SetCurrentCategory(c.category);
        EXPECT_EQ(doc.GetCurrentCategory(), c.category);
        auto sent = main.Received(UM_ENABLE_FILTERS);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].wParam, c.enable);
        EXPECT_EQ(doc.GetFilteredTaskCount(), c.count);
        EXPECT_EQ(doc.GetEstimationSum(), c.estimation);
        EXPECT_TRUE(taskList.hints.empty());
    }
    Category current;
    doc.SetCurrentCategory(3);
    EXPECT_EQ(doc.ReadCurrentCategory(current), 1);
    EXPECT_EQ(current.GetName(), L"Home");
}

TEST_F(DocumentFacade, SummaryTextGivesDayAndTaskHoursAsTheyAreWithWorkingDaysRoundedUp)
{
    struct Case {
        const wchar_t* estimation;
        double regularHours;
        const wchar_t* tasksPart;
    };
    // Days are the task hours over the regular hours, rounded up: 17/8 = 2.125 gives 3, 16/8 gives
    // exactly 2, and 16.2/8 gives 3. 73/7.3 must give 10, not 11. Zero regular hours gives 0 days.
    // Hours are printed without a trailing ".0".
    const Case cases[] = {
        {L"17.0", 8, L"Tasks: 1, 17 hours, 3 days"},
        {L"16.0", 8, L"Tasks: 1, 16 hours, 2 days"},
        {L"16.2", 8, L"Tasks: 1, 16.2 hours, 3 days"},
        // Half an hour is not one hour.
        {L"0.5", 8, L"Tasks: 1, 0.5 hours, 1 days"},
        {L"73.0", 7.3, L"Tasks: 1, 73 hours, 10 days"},
        {L"5.0", 0, L"Tasks: 1, 5 hours, 0 days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tasksPart);
        Options::SetRegularHours(c.regularHours);
        std::wstring plan = std::wstring(L"<ROOT><TASK ID=\"1\" NAME=\"One\" STATUS=\"0\" IMPORTANCE=\"1\" "
                                         L"DEADLINE=\"2030-01-01\" ESTIMATION=\"") +
                            c.estimation + L"\"/></ROOT>";
        Load(plan.c_str());
        doc.UpdateTaskSummary();
        EXPECT_EQ(ui.statusTexts[1], std::wstring(L"Day: 0 entries, 0 hours    ") + c.tasksPart);
    }
    // Puts back the 8 regular hours that later expectations use, such as 3 days for 22.5 hours.
    Options::SetRegularHours(8);

    Load(kPlan);
    // The day's entries run 09:00 to 10:30 and 13:00 to 14:00, giving 1.5 + 1 = 2.5 hours. The day
    // hours go through Locale::FormatNumber, while the task part still reads 22.5 hours and 22.5/8
    // rounds up to 3 days.
    doc.UpdateDaySummary(kPlanDay);
    EXPECT_EQ(doc.GetDayEntryCount(), 2);
    EXPECT_DOUBLE_EQ(doc.GetDayHours(), 2.5);
    EXPECT_EQ(ui.statusTexts[1], L"Day: 2 entries, " + Locale::FormatNumber(2.5) + L" hours    Tasks: 6, 22.5 hours, 3 days");
    EXPECT_EQ(doc.IsModified(), 0);
}

TEST_F(DocumentFacade, SummaryIsShownOnlyWithAMainWindowAndAFailedRecountCountsNothing)
{
    // Without a main window no status text is written, yet the count is still recomputed: 6 tasks.
    ui.mainWindow = nullptr;
    doc.UpdateTaskSummary();
    EXPECT_TRUE(ui.statusTexts.empty());
    EXPECT_EQ(doc.GetFilteredTaskCount(), 6);

    ui.mainWindow = main.hwnd();
    // A recount that fails on the broken plan shows zeros everywhere and, unlike GetMaxRemaining,
    // adds no error box.
    Load(kBrokenPlan);
    doc.UpdateTaskSummary();
    EXPECT_EQ(doc.GetFilteredTaskCount(), 0);
    EXPECT_EQ(doc.GetEstimationSum(), 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.statusTexts[1], L"Day: 0 entries, 0 hours    Tasks: 0, 0 hours, 0 days");
}

// A language file's text is used as the format only when it takes the values passed; anything else (a missing
// key, a text, a pointer-sized or unknown conversion) falls back to the built-in English text.
TEST_F(DocumentFacade, ASummaryTranslationThatDoesNotTakeTheValuesIsNotUsed)
{
    // Each of these SSum formats is rejected in turn. Parse is called once per iteration, so each
    // format is seen on its own.
    const wchar_t* formats[] = {L"SSum=%s %s %s %s %s", L"SSum=%d %s %d %s", L"SSum=%d %s %d %s %d %d",
                                L"SSum=%d %s %d %d %d", L"SSum=%d %*s %d %s %d"};
    for (const wchar_t* format : formats) {
        SCOPED_TRACE(format);
        TranslationTable.Parse(format);
        doc.UpdateTaskSummary();
        EXPECT_EQ(ui.statusTexts[1], L"Day: 0 entries, 0 hours    Tasks: 6, 22.5 hours, 3 days");
    }
    // An accepted format. The output shows the argument order: day entries, day hours, task count,
    // task hours as text, days. For example, %-5s pads "22.5" to "22.5 ", and %% prints a literal
    // percent sign.
    TranslationTable.Parse(L"SSum=%d|%s|%d|%-5s|%i%%");
    doc.UpdateTaskSummary();
    EXPECT_EQ(ui.statusTexts[1], L"0|0|6|22.5 |3%");
}

TEST_F(DocumentFacade, CompletingTheLastOpenTaskAsksToCompleteTheCategory)
{
    struct Case {
        const char* name;
        int prompt;
        bool answer;
        bool doNotAsk;
        int statusFilter;
        int taskId;        // the task completed
        int category;      // its category
        size_t questions;
        int categoryStatus;
        bool refreshHint;
        int promptAfter;
    };
    // Only completing Home's single open task 31 asks, and the question names Home. Yes completes
    // Home, and only the to-do filter 1, which then hides it, sends HintRefreshAll. No with
    // do-not-ask leaves Home open and switches the option off. Work still has open tasks after 11,
    // and task 41 lies under the root, so neither asks.
    const Case cases[] = {
        {"yes, hidden by the to-do filter", 1, true, false, 1, 31, 3, 1, 1, true, 1},
        {"yes, still shown without a filter", 1, true, false, 0, 31, 3, 1, 1, false, 1},
        {"yes, still shown by the completed filter", 1, true, false, 4, 31, 3, 1, 1, false, 1},
        {"no, and do not ask again", 1, false, true, 1, 31, 3, 1, 0, false, 0},
        {"the option is off", 0, true, false, 1, 31, 3, 0, 0, false, 0},
        {"another task is still open", 1, true, false, 1, 11, 1, 0, 0, false, 1},
        {"a task under the root", 1, true, false, 1, 41, 0, 0, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The status filter is set after loading with the views attached. Reset then clears that
        // setter's own HintRefreshAll, so only UpdateTask's hints are compared.
        Load(kPlan);
        doc.SetStatusFilter(c.statusFilter);
        Reset();
        Options::SetPromptForCompletingCategory(c.prompt);
        ui.completeCategoryAnswer = c.answer;
        ui.doNotAskAgain = c.doNotAsk;
        TaskCard task = Task(c.taskId);
        task.SetStatus(TaskCard::Completed);
        doc.UpdateTask(task);
        ASSERT_EQ(ui.completionQuestions.size(), c.questions);
        if (c.questions) {
            EXPECT_NE(ui.completionQuestions[0].find(L"Home"), std::wstring::npos);
        }
        if (c.category > 0) {
            EXPECT_EQ(StoredCategory(c.category).GetStatus(), c.categoryStatus);
        }
        EXPECT_EQ(taskList.hints, c.refreshHint ? std::vector<int>{HintRefreshAll} : std::vector<int>{});
        EXPECT_EQ(Options::GetPromptForCompletingCategory(), c.promptAfter);
        EXPECT_TRUE(ui.messages.empty());
    }

    // Writing a task that was completed already asks nothing.
    Load(kPlan);
    Options::SetPromptForCompletingCategory(1);
    // After this move and delete, Home holds only the completed task 12. If the question depended
    // only on Home having no open task left, writing 12 again would ask.
    doc.MoveTasks(3, {12});
    doc.DeleteTask(31);
    TaskCard done = Task(12);
    doc.UpdateTask(done);
    EXPECT_TRUE(ui.completionQuestions.empty());
}

// The batch read and write of the task list's batch edits: the tasks as GetTask reads them, with their rule
// flags, in the order of the IDs; an ID that is not there is reported and left out, and so is a write that fails,
// the others being written still. Completion questions come once every task is written, and nothing is told.
TEST_F(DocumentFacade, ManyTasksAreReadAndWrittenAsOneByOneAndAFailureStopsOnlyItsOwn)
{
    // Task 32 has a recurrence record. Task 31 has a 1.5-hour plan entry (09:00 to 10:30) on a day
    // in 2000. These give the spent hours and the recurrence flag something to differ on.
    Load(L"<ROOT><CATEGORY ID=\"3\" NAME=\"Home\" STATUS=\"0\" DEADLINE=\"2030-01-01\">"
         L"<TASK ID=\"31\" NAME=\"Paint\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\" ESTIMATION=\"4.0\"/>"
         L"<TASK ID=\"32\" NAME=\"Clean\" STATUS=\"1\" IMPORTANCE=\"2\" DEADLINE=\"2030-01-01\" ESTIMATION=\"1.0\"/>"
         L"</CATEGORY>"
         L"<TASK ID=\"41\" NAME=\"Loose\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\" ESTIMATION=\"1.0\"/>"
         L"<RECURRENCESECTION><RECURRENCE ID=\"32\" PATTERNPERIOD=\"0\"/>"
         L"</RECURRENCESECTION>"
         L"<DAILY><DAY DATE=\"2000-01-03\">"
         L"<PLANENTRY ID=\"101\" TASKID=\"31\" STARTTIME=\"09:00\" ENDTIME=\"10:30\" FIXEDTIME=\"0\"/>"
         L"</DAY></DAILY></ROOT>");
    std::vector<TaskCard> tasks;
    // The missing ID 99 is left out and reported once. The other tasks keep the order of the IDs
    // given: 32, 31, 41.
    doc.GetTasksById({32, 99, 31, 41}, tasks);
    EXPECT_EQ(Ids(tasks), (std::vector<int>{32, 31, 41}));
    ASSERT_EQ(ui.messages.size(), 1u) << "the missing task is reported";
    for (const TaskCard& task : tasks) {
        TaskCard one;
        ASSERT_EQ(doc.GetTask(task.GetId(), one, 0), 1);
        EXPECT_EQ(task.GetName(), one.GetName());
        EXPECT_EQ(task.GetSpentHours(), one.GetSpentHours()) << task.GetId();
        EXPECT_EQ(task.GetCategoryPath(), one.GetCategoryPath());
        EXPECT_EQ(task.HasRecurrence(), task.GetId() == 32 ? 1 : 0) << task.GetId();
    }
    EXPECT_EQ(tasks[1].GetSpentHours(), 1.5);

    Reset();
    Options::SetPromptForCompletingCategory(1);
    ui.completeCategoryAnswer = false;
    for (TaskCard& task : tasks)
        task.SetStatus(TaskCard::Completed);
    // A copy of task 41 renumbered to 99 is put second, making the batch 32, 99, 31, 41. This
    // shows that writes after the failing one still happen.
    TaskCard gone = tasks[2];
    gone.SetId(99);
    tasks.insert(tasks.begin() + 1, gone);
    // With the completion answer set to no, Home stays open after its tasks 31 and 32 are both
    // completed in this batch.
    doc.UpdateTasks(tasks);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ui.messages.size(), 1u) << "the task that is not there";
    for (int id : {31, 32, 41})
        EXPECT_EQ(Task(id).GetStatus(), TaskCard::Completed) << id;
    // Home's last open task was completed by the batch: asked once, after both of Home's tasks were written.
    ASSERT_EQ(ui.completionQuestions.size(), 1u);
    EXPECT_NE(ui.completionQuestions[0].find(L"Home"), std::wstring::npos);
    EXPECT_TRUE(taskList.hints.empty());
}

TEST_F(DocumentFacade, CategoryVisibilityFollowsTheStatusFilter)
{
    // These categories exist only in memory. IsCategoryVisible judges them by status alone: the
    // open one is visible under every filter, the completed one only under filters 0 and 4.
    Category open(L"Open", L"", 47500, Category::Open);
    Category completed(L"Done", L"", 47500, Category::Completed);
    const int visibleCompleted[] = {1, 0, 0, 0, 1};
    for (int filter = 0; filter <= 4; ++filter) {
        SCOPED_TRACE(filter);
        doc.SetStatusFilter(filter);
        EXPECT_EQ(doc.IsCategoryVisible(open), 1);
        EXPECT_EQ(doc.IsCategoryVisible(completed), visibleCompleted[filter]);
    }
}

TEST_F(DocumentFacade, TransparentCategoriesCommandTogglesStoresAndTellsTheViews)
{
    // Starting from 0, the first command switches transparency on and the second switches it back
    // off.
    doc.SetTransparentCategories(0);
    for (int expected : {1, 0}) {
        SCOPED_TRACE(expected);
        Reset();
        kit::Msg m;
        m.message = WM_COMMAND;
        m.wParam = MAKEWPARAM(ID_VIEW_TRANSPARENT_CATEGORIES, 0);
        LRESULT result = 0;
        // The document handles this WM_COMMAND itself. It must update its own flag, the stored
        // option and the menu check state, and send HintTasksChanged exactly once without marking
        // the document modified.
        EXPECT_TRUE(doc.ProcessWindowMessage(m, result));
        EXPECT_EQ(doc.GetTransparentCategories(), expected);
        EXPECT_EQ(Options::GetTransparentCategories(), expected);
        CommandUIState state(ID_VIEW_TRANSPARENT_CATEGORIES);
        doc.GetTransparentCheckState(state);
        EXPECT_EQ(state.check, expected);
        EXPECT_EQ(taskList.hints, (std::vector<int>{HintTasksChanged}));
        EXPECT_EQ(doc.IsModified(), 0);
    }
}

TEST_F(DocumentFacade, DefaultDeadlineIsTheNextWholeDayPlusThePeriod)
{
    Options::SetDeadlinePeriod(5);
    double before = DateTime::Now().GetValue();
    double deadline = doc.GetDefaultDeadline();
    double after = DateTime::Now().GetValue();
    EXPECT_EQ(deadline, std::floor(deadline));
    // The expected deadline is the current time rounded up to a whole day, plus the period: for a
    // current value of 100.25 and period 5, it is 106. Either reading of Now is accepted in case
    // midnight passes between the calls.
    EXPECT_TRUE(deadline == std::ceil(before) + 5 || deadline == std::ceil(after) + 5);
}

} // namespace
