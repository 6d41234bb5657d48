// The store holds every addition and move to what the open reads: IDs no larger than the last one a counter
// hands out, categories (and people) nested no deeper than the XML reader reads with a task and its description
// below the deepest. The last ID and the deepest level a user can reach save and reopen; one more is refused with
// PlanLimitError, and the plan stays as it was.
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <string>
#include <vector>
#include "core/Options.h"
#include "core/XmlDoc.h"
#include "kit/ComError.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/MoodItem.h"
#include "model/Person.h"
#include "model/PlanLimits.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"
#include "support/Sandbox.h"

using plan_test::Date;
using plan_test::Time;

namespace {

const double kDay = Date(2030, 1, 2);

// Opens the file as the document does (the parse, then the reading and check of every ID); the error's
// description, or empty when it opened.
std::wstring Reopen(const std::wstring& path, DataManager& store)
{
    try {
        store.SetDocument(store.ReadFile(path));
        store.OnPlanOpened();
    } catch (const ComError& error) {
        return std::wstring(error.Description()).empty() ? L"(no description)" : error.Description();
    }
    return L"";
}

// Saves the store's plan and opens the file in a store of its own; empty when it opened.
std::wstring SaveAndReopen(DataManager& store, const wchar_t* name)
{
    std::wstring path = testing_support::MakeTempFolder(L"plan-limits") + L"\\" + name;
    store.Save(path.c_str());
    DataManager reopened;
    return Reopen(path, reopened);
}

// What the action raised: "" when nothing, "limit: <description>" for PlanLimitError, else the status.
std::wstring Raised(const std::function<void()>& action)
{
    try {
        action();
    } catch (const PlanLimitError& error) {
        EXPECT_EQ(PlanLimitError::kStatus, error.Error());
        return L"limit: " + error.Description();
    } catch (const ComError& error) {
        return L"status " + std::to_wstring(static_cast<unsigned>(error.Error()));
    }
    return L"";
}

bool Contains(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

long Count(DataManager& store, const wchar_t* xpath)
{
    return store.GetDocument(true).SelectNodes(xpath).GetLength();
}

// ---- IDs ---------------------------------------------------------------------------------------------------------

// A plan whose largest ID of one kind is the one before the last; the addition of a record of that kind through
// the store, as the program makes it (the record takes the next ID).
struct CounterCase {
    const char* kind;
    const wchar_t* plan;
    std::function<void(DataManager&)> add;
    const wchar_t* added; // the XPath of the record given the last ID
};

const wchar_t kTaskOne[] =
    L"<TASK ID=\"1\" NAME=\"Write\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\" ESTIMATION=\"1.0\"/>";

std::vector<CounterCase> CounterCases()
{
    return {
        {"category", L"<ROOT><CATEGORY ID=\"2147483646\" NAME=\"Top\" STATUS=\"0\" DEADLINE=\"2030-01-01\"/></ROOT>",
         [](DataManager& store) {
             Category category(L"New", L"", Date(2030, 1, 1), Category::Open);
             store.AddCategory(0, category);
         },
         L"//CATEGORY[@ID=\"2147483647\"]"},
        {"task", L"<ROOT><TASK ID=\"2147483646\" NAME=\"Old\" STATUS=\"0\" IMPORTANCE=\"1\"/></ROOT>",
         [](DataManager& store) {
             TaskCard task(L"New", L"", 1.0, Date(2030, 1, 1), 1, 0);
             store.AddTask(0, task);
         },
         L"//TASK[@ID=\"2147483647\"]"},
        {"plan entry",
         L"<ROOT><TASK ID=\"1\" NAME=\"Write\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\"/>"
         L"<DAILY><DAY DATE=\"2030-01-01\"><PLANENTRY ID=\"2147483646\" TASKID=\"1\" STARTTIME=\"09:00\" "
         L"ENDTIME=\"10:00\" FIXEDTIME=\"0\"/></DAY></DAILY></ROOT>",
         [](DataManager& store) {
             TaskPlanEntry entry(1, Time(9, 0), Time(10, 0), L"", L"Write", 0, 0);
             store.AddPlanEntry(kDay, entry, 1, 1);
         },
         L"//PLANENTRY[@ID=\"2147483647\"]"},
        {"person", L"<ROOT><PEOPLESECTION><PERSON ID=\"2147483646\" NAME=\"Ann\" ISGROUP=\"0\"/></PEOPLESECTION></ROOT>",
         [](DataManager& store) {
             Person person(0, L"Bob", L"", L"", L"", 0);
             store.AddPerson(0, person);
         },
         L"//PERSON[@ID=\"2147483647\"]"},
        {"mood", L"<ROOT><AVAILABLEMOODS><MOOD ID=\"2147483646\" NAME=\"Calm\" COLOR=\"00ff00\"/></AVAILABLEMOODS></ROOT>",
         [](DataManager& store) { store.AddMood(MoodItem(L"Bold", 0xff)); },
         L"//MOOD[@ID=\"2147483647\"]"},
        {"mood choice",
         L"<ROOT><AVAILABLEMOODS><MOOD ID=\"1\" NAME=\"Calm\" COLOR=\"00ff00\"/></AVAILABLEMOODS>"
         L"<MOODSDAILY MOODID=\"1\"><DAY DATE=\"2030-01-01\"><MOODSTATE ID=\"2147483646\" MOODID=\"1\" "
         L"STARTTIME=\"09:00\"/></DAY></MOODSDAILY></ROOT>",
         [](DataManager& store) { store.SetCurrentMood(kDay, 1); },
         L"//MOODSTATE[@ID=\"2147483647\"]"},
    };
}

TEST(PlanLimits, TheLastIdOfEachKindSavesAndReopensAndOneMoreIsRefused)
{
    Options::SetAllowSimultaneous(0);
    for (const CounterCase& c : CounterCases()) {
        SCOPED_TRACE(c.kind);
        DataManager store;
        store.LoadXml(c.plan);
        ASSERT_NO_THROW(store.OnPlanOpened());

        EXPECT_EQ(L"", Raised([&] { c.add(store); }));
        EXPECT_EQ(1, Count(store, c.added)) << "the last ID is handed out";
        EXPECT_EQ(L"", SaveAndReopen(store, L"last-id.qrv"));

        EString before = store.GetXml();
        std::wstring refused = Raised([&] { c.add(store); });
        EXPECT_TRUE(Contains(refused, L"limit: ")) << refused;
        EXPECT_TRUE(Contains(refused, L"2147483647")) << "the box names the largest ID: " << refused;
        EXPECT_EQ(before, store.GetXml()) << "nothing was added";
        EXPECT_EQ(0, Count(store, L"//*[@ID=\"0\" or starts-with(@ID, \"-\")]"));
    }
}

// A paste takes a new ID for each category, task and plan entry it adds: one that would run out of any of them is
// refused whole, before anything is added.
TEST(PlanLimits, APasteThatWouldRunOutOfIdsAddsNothing)
{
    Options::SetAllowSimultaneous(0);
    struct Case {
        const char* what;
        const wchar_t* plan;
        const wchar_t* text;
        int withPlan;
        const wchar_t* kindWords;
    } cases[] = {
        {"two categories, one category ID left",
         L"<ROOT><CATEGORY ID=\"2147483646\" NAME=\"Top\" STATUS=\"0\"/></ROOT>",
         L"<ROOT><CATEGORY ID=\"5\" NAME=\"A\" STATUS=\"0\"><CATEGORY ID=\"6\" NAME=\"B\" STATUS=\"0\"/></CATEGORY>"
         L"</ROOT>",
         0, L"categories"},
        {"two tasks, one task ID left", L"<ROOT><TASK ID=\"2147483646\" NAME=\"Old\" STATUS=\"0\"/></ROOT>",
         L"<ROOT><TASK ID=\"5\" NAME=\"A\" STATUS=\"0\"/><TASK ID=\"6\" NAME=\"B\" STATUS=\"0\"/></ROOT>", 0,
         L"tasks"},
        {"a task with two plan entries, one plan-entry ID left",
         L"<ROOT><TASK ID=\"1\" NAME=\"Old\" STATUS=\"0\"/><DAILY><DAY DATE=\"2030-01-01\"><PLANENTRY "
         L"ID=\"2147483646\" TASKID=\"1\" STARTTIME=\"09:00\" ENDTIME=\"10:00\"/></DAY></DAILY></ROOT>",
         L"<ROOT><TASK ID=\"5\" NAME=\"A\" STATUS=\"1\"/><DAILY><DAY DATE=\"2030-01-03\">"
         L"<PLANENTRY ID=\"7\" TASKID=\"5\" STARTTIME=\"09:00\" ENDTIME=\"10:00\"/>"
         L"<PLANENTRY ID=\"8\" TASKID=\"5\" STARTTIME=\"11:00\" ENDTIME=\"12:00\"/></DAY></DAILY></ROOT>",
         1, L"plan entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataManager store;
        store.LoadXml(c.plan);
        ASSERT_NO_THROW(store.OnPlanOpened());
        EString before = store.GetXml();
        std::wstring refused = Raised([&] { store.PasteXml(0, c.text, c.withPlan); });
        EXPECT_TRUE(Contains(refused, L"This would add 2 ")) << refused;
        EXPECT_TRUE(Contains(refused, c.kindWords)) << refused;
        EXPECT_TRUE(Contains(refused, L"only 1 more")) << refused;
        EXPECT_EQ(before, store.GetXml());
    }
}

// The operations that place many plan entries at once (scheduling tasks, carrying a day over, a day's
// recurrences) need an ID for each before the first is placed: with just enough left they place them all and the
// plan reopens; with one fewer they are refused whole and the plan stays as it was.
TEST(PlanLimits, EntriesPlacedTogetherNeedAllTheirIdsOrNoneIsPlaced)
{
    Options::SetAllowSimultaneous(0);
    // Two unfinished entries on the day before, two tasks that recur every day; the largest plan-entry ID is the
    // one given. The plan holds every element that reading it adds (descriptions, the day, the holidays), so that
    // what the operations place is all that can change.
    auto plan = [](long long largest) {
        auto task = [](const wchar_t* id, const wchar_t* name, const wchar_t* status) {
            return std::wstring(L"<TASK ID=\"") + id + L"\" NAME=\"" + name + L"\" STATUS=\"" + status +
                   L"\" IMPORTANCE=\"1\" ESTIMATION=\"1.0\"><DESCRIPTION/></TASK>";
        };
        auto entry = [](long long id, const wchar_t* taskId, const wchar_t* start, const wchar_t* end) {
            return L"<PLANENTRY ID=\"" + std::to_wstring(id) + L"\" TASKID=\"" + taskId + L"\" STARTTIME=\"" + start +
                   L"\" ENDTIME=\"" + end + L"\" FIXEDTIME=\"0\"><DESCRIPTION/></PLANENTRY>";
        };
        auto rule = [](const wchar_t* taskId, const wchar_t* start, const wchar_t* end) {
            return std::wstring(L"<RECURRENCE ID=\"") + taskId + L"\" PATTERNPERIOD=\"0\" STARTDATE=\"2030-01-01\" " +
                   L"STARTTIME=\"" + start + L"\" ENDTIME=\"" + end + L"\"/>";
        };
        return L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\" DEADLINE=\"2030-02-01\"><DESCRIPTION/>" +
               task(L"1", L"One", L"1") + task(L"2", L"Two", L"1") + task(L"3", L"Daily A", L"0") +
               task(L"4", L"Daily B", L"0") + L"</CATEGORY><DAILY><DAY DATE=\"2030-01-01\">" +
               entry(largest - 1, L"1", L"09:00", L"10:00") + entry(largest, L"2", L"10:00", L"11:00") +
               L"</DAY><DAY DATE=\"2030-01-02\"/></DAILY><RECURRENCESECTION>" + rule(L"3", L"07:00", L"07:30") +
               rule(L"4", L"07:30", L"08:00") + L"</RECURRENCESECTION><HOLIDAYS/></ROOT>";
    };
    const struct {
        const char* what;
        std::function<void(DataManager&)> place;
    } operations[] = {
        {"scheduling two tasks",
         [](DataManager& store) { store.ScheduleTasks(kDay, Time(13, 0), {1, 2}, 0.5, 1.0); }},
        {"carrying a day of two entries over", [](DataManager& store) { store.CarryOverUnfinished(kDay - 1); }},
        {"a day's two recurrences", [](DataManager& store) { store.MaterializeRecurrences(kDay); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.what);
        DataManager enough;
        enough.LoadXml(plan(2147483645LL).c_str());
        ASSERT_NO_THROW(enough.OnPlanOpened());
        EXPECT_EQ(L"", Raised([&] { operation.place(enough); }));
        EXPECT_EQ(1, Count(enough, L"//PLANENTRY[@ID=\"2147483647\"]")) << "the last ID is handed out";
        EXPECT_EQ(4, Count(enough, L"//PLANENTRY"));
        EXPECT_EQ(L"", SaveAndReopen(enough, L"together.qrv"));

        DataManager tooFew;
        tooFew.LoadXml(plan(2147483646LL).c_str());
        ASSERT_NO_THROW(tooFew.OnPlanOpened());
        EString before = tooFew.GetXml();
        std::wstring refused = Raised([&] { operation.place(tooFew); });
        EXPECT_TRUE(Contains(refused, L"limit: ")) << refused;
        EXPECT_TRUE(Contains(refused, L"plan entries")) << refused;
        EXPECT_EQ(before, tooFew.GetXml()) << "no entry was placed";
    }
}

// A layout that pushes an entry past 23:59 makes a piece of it on the next day, which needs an ID of its own;
// with none left the entry goes to the next day whole.
TEST(PlanLimits, WithNoPlanEntryIdLeftAnEntryPushedPastTheDayMovesWhole)
{
    Options::SetAllowSimultaneous(0);
    DataManager store;
    store.LoadXml(L"<ROOT><TASK ID=\"1\" NAME=\"Write\" STATUS=\"0\" IMPORTANCE=\"1\" DEADLINE=\"2030-01-01\"/>"
                  L"<DAILY><DAY DATE=\"2030-01-02\"><PLANENTRY ID=\"2147483646\" TASKID=\"1\" STARTTIME=\"23:00\" "
                  L"ENDTIME=\"23:45\" FIXEDTIME=\"0\"/></DAY></DAILY></ROOT>");
    ASSERT_NO_THROW(store.OnPlanOpened());
    TaskPlanEntry entry(1, Time(22, 30), Time(23, 30), L"", L"Write", 0, 0);
    ASSERT_EQ(INT_MAX, entry.GetId());
    ASSERT_EQ(L"", Raised([&] { store.AddPlanEntry(kDay, entry, 1, 1); }));

    XmlNode pushed = store.FindPlanEntryNode(2147483646);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(kDay + 1, store.GetParentDayDate(pushed)) << "it went to the next day";
    EXPECT_EQ(L"00:00", store.ReadTextAttribute(pushed, L"STARTTIME"));
    EXPECT_EQ(L"00:45", store.ReadTextAttribute(pushed, L"ENDTIME")) << "with its whole length";
    EXPECT_EQ(2, Count(store, L"//PLANENTRY")) << "and no piece of it was made";
    EXPECT_EQ(L"", SaveAndReopen(store, L"moved-whole.qrv"));
}

// ---- Nesting -----------------------------------------------------------------------------------------------------

// A chain of categories made as the user makes them, each inside the one before; their IDs, outermost first.
std::vector<int> AddChain(DataManager& store, int parent, int levels, const wchar_t* name)
{
    std::vector<int> ids;
    for (int i = 0; i < levels; ++i) {
        Category category(name, L"about it", Date(2030, 1, 1), Category::Open);
        store.AddCategory(parent, category);
        parent = category.GetId();
        ids.push_back(parent);
    }
    return ids;
}

// The deepest plan a user can make: categories 254 levels deep, the deepest holding a task with a description
// and a plan entry.
TEST(PlanLimits, TheDeepestCategoriesSaveAndReopenAndOneLevelMoreIsRefused)
{
    Options::SetAllowSimultaneous(0);
    ASSERT_EQ(254, plan_limits::kMaxCategoryLevel);
    DataManager store;
    store.New();
    store.OnLoaded();
    std::vector<int> chain = AddChain(store, 0, 254, L"Level");
    TaskCard task(L"Deepest", L"Its description,\r\ntwo lines", 2.0, Date(2030, 1, 1), 1, 0);
    ASSERT_EQ(L"", Raised([&] { store.AddTask(chain.back(), task); }));
    TaskPlanEntry entry(task.GetId(), Time(9, 0), Time(10, 0), L"notes", L"Deepest", 0, 0);
    ASSERT_EQ(L"", Raised([&] { store.AddPlanEntry(kDay, entry, 1, 1); }));

    std::wstring path = testing_support::MakeTempFolder(L"plan-limits") + L"\\deepest.qrv";
    store.Save(path.c_str());
    DataManager reopened;
    ASSERT_EQ(L"", Reopen(path, reopened));
    TaskCard read;
    reopened.GetTask(task.GetId(), read);
    EXPECT_EQ(L"Its description,\r\ntwo lines", read.GetDescription());
    EXPECT_EQ(254, DataManager::CategoryLevelOf(reopened.FindCategoryNode(chain.back())));

    // One level more: a category below the deepest, a task made a category there.
    EString before = store.GetXml();
    std::wstring refused = Raised([&] { AddChain(store, chain.back(), 1, L"Too deep"); });
    EXPECT_TRUE(Contains(refused, L"at most 254 levels deep")) << refused;
    EXPECT_TRUE(Contains(refused, L"255 levels deep")) << refused;
    EXPECT_EQ(refused, Raised([&] { store.ConvertTaskToCategory(task.GetId()); }));
    EXPECT_EQ(before, store.GetXml());

    // The limit is the reader's: a plan one level deeper does not open.
    XmlNode deepest = store.FindCategoryNode(chain.back());
    XmlNode extra = store.AppendElement(deepest, L"CATEGORY");
    store.AppendElement(store.AppendElement(extra, L"TASK"), L"DESCRIPTION");
    EXPECT_NE(L"", SaveAndReopen(store, L"one-more.qrv"));
}

// Moving a branch or pasting a copy of it counts the levels of the whole branch; a move or paste that stays
// within the limit makes the deepest plan, which saves and reopens.
TEST(PlanLimits, MovesAndPastesCountTheLevelsOfTheWholeBranch)
{
    Options::SetAllowSimultaneous(0);
    DataManager store;
    store.New();
    store.OnLoaded();
    std::vector<int> branch = AddChain(store, 0, 253, L"Branch");
    TaskCard task(L"At the bottom", L"", 1.0, Date(2030, 1, 1), 1, 0);
    store.AddTask(branch.back(), task);
    std::vector<int> shallow = AddChain(store, 0, 2, L"Shallow"); // levels 1 and 2

    EString before = store.GetXml();
    std::wstring refused = Raised([&] { store.MoveCategory(shallow[1], branch.front()); });
    EXPECT_TRUE(Contains(refused, L"255 levels deep")) << refused;
    EString copy = store.CopyCategoryAsXml(branch.front());
    EXPECT_EQ(refused, Raised([&] { store.PasteXml(shallow[1], copy, 0); }));
    EXPECT_EQ(before, store.GetXml()) << "neither the move nor the paste changed anything";

    EXPECT_EQ(L"", Raised([&] { store.PasteXml(shallow[0], copy, 0); }));
    EXPECT_EQ(L"", Raised([&] { store.MoveCategory(shallow[0], branch.front()); }));
    EXPECT_EQ(254, DataManager::CategoryLevelOf(store.FindCategoryNode(branch.back())));
    EXPECT_EQ(254, DataManager::CategoryLevelOf(store.FindTaskNode(task.GetId()).GetParentNode()));
    EXPECT_EQ(L"", SaveAndReopen(store, L"moved-and-pasted.qrv"));
}

// A plan written by hand may hold a category deeper than the program makes them (without tasks, it opens): it
// takes no task, by any way.
TEST(PlanLimits, ACategoryTooDeepForATaskTakesNone)
{
    std::wstring xml = L"<ROOT>";
    for (int i = 1; i <= 255; ++i)
        xml += L"<CATEGORY ID=\"" + std::to_wstring(i) + L"\" NAME=\"L\" STATUS=\"0\"><DESCRIPTION/>";
    for (int i = 1; i <= 255; ++i)
        xml += L"</CATEGORY>";
    xml += std::wstring(L"<CATEGORY ID=\"300\" NAME=\"Top\" STATUS=\"0\"><DESCRIPTION/>") + kTaskOne +
           L"</CATEGORY></ROOT>";
    std::wstring path = testing_support::MakeTempFolder(L"plan-limits") + L"\\hand-made.qrv";
    testing_support::WriteFileBytes(path, std::string(xml.begin(), xml.end()));
    DataManager store;
    ASSERT_EQ(L"", Reopen(path, store));

    EString before = store.GetXml();
    for (const auto& add : std::vector<std::function<void()>>{
             [&] {
                 TaskCard task(L"New", L"", 1.0, Date(2030, 1, 1), 1, 0);
                 store.AddTask(255, task);
             },
             [&] { store.MoveTasksToCategory(255, {1}); },
             [&] { store.PasteXml(255, std::wstring(L"<ROOT>") + kTaskOne + L"</ROOT>", 0); },
         }) {
        std::wstring refused = Raised(add);
        EXPECT_TRUE(Contains(refused, L"255 levels deep")) << refused;
    }
    EXPECT_EQ(before, store.GetXml());
}

// A plan written by hand may hold a category at the deepest level the reader reads, without the DESCRIPTION the
// store reads and writes: reading it adds none (the plan would not open again), and a description is refused.
TEST(PlanLimits, ACategoryAtTheDeepestLevelTheReaderReadsGetsNoDescription)
{
    std::wstring xml = L"<ROOT>";
    for (int i = 1; i <= 256; ++i)
        xml += L"<CATEGORY ID=\"" + std::to_wstring(i) + L"\" NAME=\"L\" STATUS=\"0\" DEADLINE=\"2030-01-01\">";
    for (int i = 1; i <= 256; ++i)
        xml += L"</CATEGORY>";
    xml += L"</ROOT>";
    std::wstring path = testing_support::MakeTempFolder(L"plan-limits") + L"\\deepest-by-hand.qrv";
    testing_support::WriteFileBytes(path, std::string(xml.begin(), xml.end()));
    DataManager store;
    ASSERT_EQ(L"", Reopen(path, store));
    for (int id = 0; id < 256; ++id) {
        std::vector<Category> children;
        store.GetSubCategories(id, children);
    }
    Category deepest;
    store.GetCategory(256, deepest);
    EXPECT_EQ(L"", deepest.GetDescription());
    EXPECT_EQ(L"", SaveAndReopen(store, L"read.qrv")) << "reading added nothing too deep";

    EString before = store.GetXml();
    deepest.SetName(L"Renamed");
    deepest.SetDescription(L"A text");
    std::wstring refused = Raised([&] { store.UpdateCategory(deepest); });
    EXPECT_TRUE(Contains(refused, L"deeper than a plan can be opened with")) << refused;
    EXPECT_EQ(before, store.GetXml()) << "not even the name changed";
    deepest.SetDescription(L"");
    EXPECT_EQ(L"", Raised([&] { store.UpdateCategory(deepest); }));
    EXPECT_EQ(L"", SaveAndReopen(store, L"renamed.qrv"));
}

// Groups of people nest too: a person inside 254 groups saves and reopens, one group more takes no one.
TEST(PlanLimits, PeopleNestNoDeeperThanThePlanOpens)
{
    ASSERT_EQ(255, plan_limits::kMaxPersonLevel);
    DataManager store;
    store.New();
    store.OnLoaded();
    int group = 0;
    for (int level = 1; level <= 255; ++level) {
        Person person(1, L"Group", L"", L"", L"", 0);
        ASSERT_EQ(L"", Raised([&] { store.AddPerson(group, person); })) << level;
        group = person.GetId();
    }
    EXPECT_EQ(L"", SaveAndReopen(store, L"people.qrv"));
    EString before = store.GetXml();
    Person more(0, L"Ann", L"", L"", L"", 0);
    std::wstring refused = Raised([&] { store.AddPerson(group, more); });
    EXPECT_TRUE(Contains(refused, L"at most 255 levels deep")) << refused;
    EXPECT_EQ(before, store.GetXml());
}

} // namespace
