// People and groups, moods, goals, the stored tree state and the document properties, with the defaults a
// document gets when it has none.
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include "core/FileSystem.h"
#include "core/Resource.h"
#include "kit/ComError.h"
#include "kit/ComVariant.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/DateHelpers.h"
#include "model/DocProperties.h"
#include "model/Goal.h"
#include "model/MoodItem.h"
#include "model/Person.h"
#include "model/TaskCard.h"
#include "PlanTestHelpers.h"

using plan_test::StatusOf;
using plan_test::AttributeNames;
using plan_test::ChildNames;
using plan_test::Count;
using plan_test::Date;
using Names = std::vector<std::wstring>;

namespace {

// Keeps the names in the order the store listed them, so the comparisons below check both which
// people are listed and in what order.
std::vector<std::wstring> NamesOf(const std::vector<Person>& persons)
{
    std::vector<std::wstring> names;
    for (const Person& person : persons)
        names.push_back(person.GetName());
    return names;
}

// The defaults are named through the language file, which the program loads at start.
class StoreDefaults : public testing::Test {
protected:
    // The default group, moods and goals take their text from this file, so the tests that compare
    // default names need it loaded; the fatal assertion stops the test when Load does not return
    // 1.
    void SetUp() override
    {
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) +
                                    L"\\Language\\English.txt"));
    }
};

// Only the group flag and the name vary in these tests; the ID comes from AddPerson, which the
// tests read back from the same object after adding it.
Person MakePerson(int isGroup, const wchar_t* name)
{
    return Person(isGroup, name, L"", L"", L"", 0);
}

} // namespace

// ---- People --------------------------------------------------------------------------------------------------

TEST_F(StoreDefaults, PeopleAreMadeForAnEmptyPeopleTreeOnly)
{
    // A document with one category and no PEOPLESECTION, so the first listing finds nobody at the
    // top of the tree.
    DataManager store;
    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"/></ROOT>");
    store.OnLoaded();

    // What the document does when the people pane reads the top of the tree.
    auto listTop = [&] {
        std::vector<Person> top;
        store.GetPersons(0, top);
        if (top.empty()) {
            store.CreateDefaultPeople();
            store.GetPersons(0, top);
        }
        return top;
    };
    std::vector<Person> top = listTop();
    ASSERT_EQ(1u, top.size());
    const Person& group = top[0];
    EXPECT_EQ(1, group.IsGroup());
    EXPECT_EQ(L"Quorvelant support", group.GetName());
    EXPECT_EQ(L"Quorvelant support", group.GetDescription());
    EXPECT_EQ(L"", group.GetFullName());
    // The CATEGORY's ID 1 does not raise the start: with no PERSON in the document, the group
    // takes ID 1 and its member takes 2.
    EXPECT_EQ(1, group.GetId()) << "IDs follow the largest PERSON ID of the document";

    std::vector<Person> members;
    // The member lives under the group, so it is listed by the group's ID and not at the top
    // level.
    store.GetPersons(group.GetId(), members);
    ASSERT_EQ(1u, members.size());
    const Person& person = members[0];
    EXPECT_EQ(0, person.IsGroup());
    EXPECT_EQ(L"QuorvelantSupport", person.GetName());
    EXPECT_EQ(L"Quorvelant assistant", person.GetDescription());
    EXPECT_EQ(L"Quorvelant assistant", person.GetFullName());
    EXPECT_FALSE(person.GetEmail().IsEmpty());
    EXPECT_EQ(2, person.GetId());

    // The section is appended after the existing CATEGORY, and the expected attribute list pins
    // the order in which a person's attributes are written.
    XmlNode section = store.FindSection(L"PEOPLESECTION");
    EXPECT_EQ((Names{L"CATEGORY", L"PEOPLESECTION"}), ChildNames(store.GetRootElement()));
    EXPECT_EQ((Names{L"ID", L"NAME", L"DESCRIPTION", L"EMAIL", L"FULLNAME", L"ISGROUP"}),
              AttributeNames(section.GetFirstChild()));

    // A second reading finds people and makes none.
    EXPECT_EQ(1u, listTop().size());
    // The handle taken before the second listing still sees just the two defaults, the group and
    // its member.
    EXPECT_EQ(2, Count(section, L".//PERSON"));
}

TEST(StorePeople, GroupsHoldTheirMembers)
{
    DataManager store;
    // New gives an empty document, so no earlier PERSON ID affects the IDs handed out below.
    store.New();
    store.OnLoaded();
    Person team = MakePerson(1, L"Team");
    Person ann = MakePerson(0, L"Ann");
    Person core = MakePerson(1, L"Core");
    Person bob = MakePerson(0, L"Bob");
    Person carl = MakePerson(0, L"Carl");
    // AddPerson writes the new ID into the object passed, which is why team and core can serve as
    // parents in the next calls.
    store.AddPerson(0, team);
    store.AddPerson(team.GetId(), ann);
    store.AddPerson(team.GetId(), core);
    store.AddPerson(core.GetId(), bob);
    store.AddPerson(0, carl);
    // Group 99 does not exist: the person is not added, and because the call is not wrapped in
    // StatusOf it must not raise either.
    store.AddPerson(99, MakePerson(0, L"Nobody"));

    // The vector starts with an entry to show that GetPersons appends to what it is given instead
    // of clearing it.
    std::vector<Person> list{MakePerson(0, L"kept")};
    store.GetPersons(0, list);
    EXPECT_EQ((Names{L"kept", L"Team", L"Carl"}), NamesOf(list)) << "appended, top level only";
    list.clear();
    store.GetPersons(team.GetId(), list);
    // Bob sits in Core, a sub-group of Team, so listing Team gives its direct members only.
    EXPECT_EQ((Names{L"Ann", L"Core"}), NamesOf(list)) << "members of sub-groups are not listed";
    list.clear();
    store.GetPersons(core.GetId(), list);
    EXPECT_EQ((Names{L"Bob"}), NamesOf(list));
    EXPECT_EQ(0, Count(store.GetRootElement(), L"//PERSON[@NAME='Nobody']")) << "no group 99";

    bob.SetFullName(L"Robert Brown");
    bob.SetEmail(L"bob@example.org");
    // The update finds Bob's element by the ID AddPerson gave him and writes the new full name and
    // email.
    store.UpdatePerson(bob);
    Person read;
    store.GetPerson(bob.GetId(), read);
    // With a full name set, the display name is the full name, not the short name Bob.
    EXPECT_EQ(L"Robert Brown", read.GetDisplayName());
    EXPECT_EQ(L"bob@example.org", read.GetEmail());

    // The group's members and sub-groups, Ann, Core and Bob, are removed with it, leaving Carl
    // alone at the top level.
    store.DeletePerson(team.GetId());
    list.clear();
    store.GetPersons(0, list);
    EXPECT_EQ((Names{L"Carl"}), NamesOf(list));
    // StatusOf runs the action and returns the error code it raises; a person who is gone reads as
    // E_POINTER.
    EXPECT_EQ(E_POINTER, StatusOf([&] { store.GetPerson(bob.GetId(), read); })) << "members go with the group";
}

TEST(StorePeople, MissingPeopleRaiseAndIdZeroIsNoPerson)
{
    DataManager store;
    // Loaded without OnLoaded; the section and its one person both carry ID 5, and no ID 9 exists.
    store.LoadXml(L"<ROOT><PEOPLESECTION ID=\"5\"><PERSON ID=\"5\" NAME=\"Ann\" ISGROUP=\"0\"/></PEOPLESECTION>"
                  L"</ROOT>");
    Person person = MakePerson(0, L"Ghost");
    person.SetId(9);
    std::vector<Person> list;
    // Each action names a person who is not there, either ID 9 or ID 0; ID 0 means the top level
    // to GetPersons but is no person, so updating, deleting or reading it raises like a missing
    // ID.
    const struct {
        const wchar_t* what;
        std::function<void()> action;
    } cases[] = {
        {L"update", [&] { store.UpdatePerson(person); }},
        {L"delete", [&] { store.DeletePerson(9); }},
        {L"read", [&] { store.GetPerson(9, person); }},
        {L"list a missing group", [&] { store.GetPersons(9, list); }},
        {L"update ID 0", [&] { person.SetId(0); store.UpdatePerson(person); }},
        {L"delete ID 0", [&] { store.DeletePerson(0); }},
        {L"read ID 0", [&] { store.GetPerson(0, person); }},
    };
    // Listing a missing group raises here, whereas adding under a missing group in the test above
    // adds nothing without raising.
    for (const auto& c : cases)
        EXPECT_EQ(E_POINTER, StatusOf(c.action)) << c.what;
    // None of the failed calls removed or changed the section or Ann.
    EXPECT_EQ(1, Count(store.GetRootElement(), L"PEOPLESECTION[@ID='5']/PERSON[@NAME='Ann']"))
        << "the section and the selection are untouched";

    // A PERSON whose ID is not a number makes the listing raise DISP_E_TYPEMISMATCH instead of
    // skipping the element.
    store.LoadXml(L"<ROOT><PEOPLESECTION><PERSON ID=\"x\"/></PEOPLESECTION></ROOT>");
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { store.GetPersons(0, list); }));
}

// ---- Moods ---------------------------------------------------------------------------------------------------

TEST_F(StoreDefaults, TwentyMoodsInTableOrderAfterTheLargestMoodId)
{
    DataManager store;
    // A MOOD outside AVAILABLEMOODS still counts for the IDs: they are unique in the whole document.
    store.LoadXml(L"<ROOT><AVAILABLEMOODS/><OLD><MOOD ID=\"4\"/></OLD></ROOT>");
    store.OnLoaded();
    // The empty AVAILABLEMOODS gives a count of 0, so the defaults made below are the only moods
    // listed.
    ASSERT_EQ(0, store.GetMoodCount());
    store.CreateDefaultMoods();
    EXPECT_EQ(20, store.GetMoodCount());

    std::vector<MoodItem> moods;
    store.GetMoods(moods);
    ASSERT_EQ(20u, moods.size());
    // A sample of the twenty defaults by position, with the name and the colour text each is
    // written with.
    const struct {
        size_t index;
        const wchar_t* name;
        const wchar_t* color;
    } expected[] = {
        {0, L"Creative", L"11ee11"},   {1, L"Impressive", L"d877a0"}, {9, L"Joyful", L"c58b34"},
        {10, L"Anxious", L"f5f000"},   {15, L"Analytical", L"00ffff"}, {19, L"Grand", L"be839d"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(e.name, moods[e.index].GetName()) << e.index;
        EXPECT_EQ(e.color, moods[e.index].GetColorText()) << e.index;
        // The largest MOOD ID in the document is 4, so the default at index 0 gets 5 and the one
        // at index 19 gets 24.
        EXPECT_EQ(static_cast<int>(e.index) + 5, moods[e.index].GetId()) << e.index;
    }
    // The colour text is written red, green, blue, while GetColor gives a COLORREF with red in the
    // low byte: "00ffff" has red 00, green ff and blue ff, which reads as 0xffff00.
    EXPECT_EQ(0x11ee11, moods[0].GetColor()) << "COLORREF: red in the low byte";
    EXPECT_EQ(0xffff00, moods[15].GetColor());
    // The stored attribute is the text as listed, and FindMoodNode(5) finds the first default by
    // its ID.
    EXPECT_EQ(L"11ee11", store.ReadTextAttribute(store.FindMoodNode(5), L"COLOR"));
}

TEST(StoreMoods, AddUpdateDeleteAndMissingMoods)
{
    DataManager store;
    store.New();
    // As a COLORREF, 0x00ff00 is green alone, and its text "00ff00" is the same in either byte
    // order.
    MoodItem calm(L"Calm", 0x00ff00);
    // AddMood gives calm its ID, which the later reads, updates and deletes use.
    store.AddMood(calm);
    MoodItem read;
    store.GetMood(calm.GetId(), read);
    EXPECT_EQ(L"Calm", read.GetName());
    EXPECT_EQ(L"00ff00", read.GetColorText());

    calm.SetName(L"Quiet");
    // 0x0000ff has red in the low byte, so the stored text becomes "ff0000".
    calm.SetColor(0x0000ff);
    store.UpdateMood(calm);
    store.GetMood(calm.GetId(), read);
    EXPECT_EQ(L"Quiet", read.GetName());
    EXPECT_EQ(L"ff0000", store.ReadTextAttribute(store.FindMoodNode(calm.GetId()), L"COLOR"));

    // After the delete no mood is left, and every further call on the same ID raises E_POINTER.
    store.DeleteMood(calm.GetId());
    EXPECT_EQ(0, store.GetMoodCount());
    const struct {
        const wchar_t* what;
        std::function<void()> action;
    } cases[] = {
        {L"read", [&] { store.GetMood(calm.GetId(), read); }},
        {L"update", [&] { store.UpdateMood(calm); }},
        {L"delete", [&] { store.DeleteMood(calm.GetId()); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(E_POINTER, StatusOf(c.action)) << c.what;
}

TEST(StoreMoods, EachChoiceIsRecordedUnderItsDay)
{
    DataManager store;
    // The stored state, with ID 6, lies on the day before the choices made below.
    store.LoadXml(L"<ROOT><MOODSDAILY><DAY DATE=\"2024-03-06\"><MOODSTATE ID=\"6\" STARTTIME=\"08:00\" "
                  L"MOODID=\"1\"/></DAY></MOODSDAILY></ROOT>");
    store.OnLoaded();
    EXPECT_EQ(0, store.GetCurrentMoodId()) << "none stored";

    // Two choices on one new date: the first makes a DAY for it and the second is appended to the
    // same DAY, and the current mood is the one set last.
    store.SetCurrentMood(Date(2024, 3, 7, 9, 30), 3);
    store.SetCurrentMood(Date(2024, 3, 7, 16, 0), 2);
    EXPECT_EQ(2, store.GetCurrentMoodId());
    XmlNode section = store.GetMoodsDailySection();
    EXPECT_EQ(2, Count(section, L"DAY"));
    XmlNodeList states = section.SelectNodes(L"DAY[@DATE='2024-03-07']/MOODSTATE");
    ASSERT_EQ(2, states.GetLength());
    // The largest MOODSTATE ID is 6, so the two new states take 7 and 8 in the order they were
    // set.
    EXPECT_EQ(L"7", store.ReadTextAttribute(states.GetItem(0), L"ID")) << "after the largest MOODSTATE ID";
    EXPECT_EQ(L"8", store.ReadTextAttribute(states.GetItem(1), L"ID"));
    EXPECT_EQ(L"3", store.ReadTextAttribute(states.GetItem(0), L"MOODID"));
    EXPECT_EQ(L"2", store.ReadTextAttribute(states.GetItem(1), L"MOODID"));
    // The expected list pins the order in which a state's attributes are written.
    EXPECT_EQ((Names{L"ID", L"STARTTIME", L"MOODID"}), AttributeNames(states.GetItem(0)));
    EString time = store.ReadTextAttribute(states.GetItem(0), L"STARTTIME");
    // Only the HH:MM shape is checked: five characters with a colon at index 2.
    ASSERT_EQ(5u, time.size()) << time;
    EXPECT_EQ(L':', time[2]) << "the time of day of the choice as %H:%M";
}

// ---- Goals ---------------------------------------------------------------------------------------------------

TEST_F(StoreDefaults, DefaultGoalsAreOfferedButNeverStored)
{
    DataManager store;
    // AVAILABLEGOALS is empty, and the GOAL with ID 10 outside it counts only for the IDs.
    store.LoadXml(L"<ROOT><AVAILABLEGOALS/><GOAL ID=\"10\"/></ROOT>");
    store.OnLoaded();
    std::vector<Goal> goals;
    // With no stored goals the 45 defaults are offered, numbered from 11, one past the largest
    // GOAL ID, to 55, that is 11 + 45 - 1.
    store.GetGoals(goals);
    ASSERT_EQ(45u, goals.size());
    EXPECT_EQ(L"Buy a house", goals.front().GetName());
    EXPECT_EQ(L"Find a profitable business", goals.back().GetName());
    EXPECT_EQ(11, goals.front().GetId());
    EXPECT_EQ(55, goals.back().GetId());
    for (const Goal& goal : goals) {
        EXPECT_FALSE(goal.GetName().IsEmpty()) << goal.GetId();
        EXPECT_EQ(L"", goal.GetDescription());
        // A default goal has no deadline of its own, and GetDeadline reports such a goal as due
        // today.
        EXPECT_EQ(plan_test::Today(), goal.GetDeadline()) << "no deadline";
    }
    // Offering the defaults writes none of them into the section.
    EXPECT_EQ(0, Count(store.GetGoalsSection(), L"*"));

    // Each offer takes new IDs.
    goals.clear();
    store.GetGoals(goals);
    // The second offer starts at 56, one past the last ID handed out, not at 11 again, although
    // the document is unchanged.
    EXPECT_EQ(56, goals.front().GetId());
}

TEST(StoreGoals, StoredGoalsReplaceTheDefaults)
{
    DataManager store;
    // Two stored goals, one with a deadline and a description whose line break is a single
    // newline.
    store.LoadXml(L"<ROOT><AVAILABLEGOALS><GOAL ID=\"3\" NAME=\"Run a marathon\" DEADLINE=\"2024-10-06\">"
                  L"<DESCRIPTION>Train\nevery week</DESCRIPTION></GOAL><GOAL ID=\"4\" NAME=\"Rest\"/>"
                  L"</AVAILABLEGOALS></ROOT>");
    std::vector<Goal> goals;
    store.GetGoals(goals);
    ASSERT_EQ(2u, goals.size());
    EXPECT_EQ(3, goals[0].GetId());
    EXPECT_EQ(L"Run a marathon", goals[0].GetName());
    // The single newline is read back as a carriage return followed by a newline.
    EXPECT_EQ(L"Train\r\nevery week", goals[0].GetDescription());
    // GetStoredDeadline returns the DEADLINE date as stored.
    EXPECT_EQ(Date(2024, 10, 6), goals[0].GetStoredDeadline());
    EXPECT_EQ(L"Rest", goals[1].GetName());

    // A vector that already holds something is not topped up with the defaults.
    store.LoadXml(L"<ROOT/>");
    std::vector<Goal> kept(1);
    store.GetGoals(kept);
    EXPECT_EQ(1u, kept.size());
}

TEST(StoreGoals, TheGoalsCategoryIsATopLevelCategoryInAnyLetterCase)
{
    // No Goals category gives 0; a Goals category nested inside Work is not found; of two
    // top-level matches, the first in document order, ID 7 in upper case, wins over 8; a TASK
    // named Goals is passed over for the lower-case category 4.
    const struct {
        const wchar_t* xml;
        int expected;
    } cases[] = {
        {L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"/></ROOT>", 0},
        {L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"><CATEGORY ID=\"2\" NAME=\"Goals\"/></CATEGORY></ROOT>", 0},
        {L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"/><CATEGORY ID=\"7\" NAME=\"GOALS\"/>"
         L"<CATEGORY ID=\"8\" NAME=\"Goals\"/></ROOT>",
         7},
        {L"<ROOT><TASK ID=\"3\" NAME=\"Goals\"/><CATEGORY ID=\"4\" NAME=\"goals\"/></ROOT>", 4},
    };
    for (const auto& c : cases) {
        // A fresh store for each case, so nothing carries over between documents.
        DataManager store;
        store.LoadXml(c.xml);
        EXPECT_EQ(c.expected, store.FindGoalsCategory()) << c.xml;
    }
    EXPECT_EQ(L"Goals", DataManager::GetGoalsCategoryName());
}

TEST(StoreGoals, GoalsBecomeCategoriesWithATaskEach)
{
    DataManager store;
    // One open category with ID 1, so the Goals category made below takes ID 2.
    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\"/></ROOT>");
    store.OnLoaded();
    Goal marathon(L"Run a marathon", L"Spring race", Date(2024, 4, 21));
    Goal swim(L"Learn to swim", L"", 0);
    // Two goals, then the marathon again: the second call reuses the Goals category but adds a
    // second category for the same goal.
    store.AddGoalsAsTasks({marathon, swim});
    store.AddGoalsAsTasks({marathon});

    XmlNode root = store.GetRootElement();
    ASSERT_EQ(1, Count(root, L"CATEGORY[@NAME='Goals']")) << "made once, at the top level";
    int goalsId = store.FindGoalsCategory();
    EXPECT_EQ(2, goalsId);
    XmlNode goals = store.FindCategoryNode(goalsId);
    // The same goal added twice gives two categories of the same name; names are not merged.
    EXPECT_EQ(2, Count(goals, L"CATEGORY[@NAME='Run a marathon']"));
    EXPECT_EQ(3, Count(goals, L"CATEGORY/TASK")) << "one task in each goal's category";

    // SelectSingleNode returns the first match, the category made by the first call.
    XmlNode category = goals.SelectSingleNode(L"CATEGORY[@NAME='Run a marathon']");
    // The category keeps the goal's deadline, while its task, checked below, is due today.
    EXPECT_EQ(L"2024-04-21", store.ReadTextAttribute(category, L"DEADLINE"));
    EXPECT_EQ(L"0", store.ReadTextAttribute(category, L"STATUS"));
    TaskCard task;
    store.ReadTask(category.SelectSingleNode(L"TASK"), task);
    // The task's name is the goal's name after a fixed prefix, its description is the goal's, its
    // estimation is one, and it is new and important with no original estimation.
    EXPECT_EQ(L"Thinking about: Run a marathon", task.GetName());
    EXPECT_EQ(L"Spring race", task.GetDescription());
    EXPECT_EQ(1.0, task.GetEstimation());
    EXPECT_EQ(TaskCard::Important, task.GetImportance());
    EXPECT_EQ(TaskCard::New, task.GetStatus());
    EXPECT_EQ(TaskCard::NoEstimation(), task.GetOriginalEstimation());
    EXPECT_EQ(plan_test::Today(), task.GetDeadline());
    // The path runs from the Goals category to the goal's own category.
    EXPECT_EQ(L"Goals/Run a marathon", task.GetCategoryPath());
    // The swimming goal was made with deadline 0, and its category gets today's date instead.
    EXPECT_EQ(FormatIsoDate(plan_test::Today()),
              store.ReadTextAttribute(goals.SelectSingleNode(L"CATEGORY[@NAME='Learn to swim']"), L"DEADLINE"))
        << "a goal without deadline gives today";
}

TEST(StoreGoals, AnExistingGoalsCategoryIsReusedAndReopened)
{
    DataManager store;
    // The existing category is named in upper case, closed with status 1, and carries a deadline.
    store.LoadXml(L"<ROOT><CATEGORY ID=\"4\" NAME=\"GOALS\" STATUS=\"1\" DEADLINE=\"2024-01-01\"/></ROOT>");
    store.OnLoaded();
    store.AddGoalsAsTasks({Goal(L"Visit Italy", L"", 0)});
    // Only one CATEGORY sits at the top level: the goal's category went inside the existing one.
    EXPECT_EQ(1, Count(store.GetRootElement(), L"CATEGORY"));
    XmlNode goals = store.FindCategoryNode(4);
    EXPECT_EQ(1, Count(goals, L"CATEGORY[@NAME='Visit Italy']/TASK"));
    EXPECT_EQ(L"0", store.ReadTextAttribute(goals, L"STATUS")) << "an open task reopens its categories";
}

// ---- Tree state ----------------------------------------------------------------------------------------------

TEST(StoreTreeState, SurvivesSaveAndReload)
{
    // The state must survive a real save and load through a file, not only live in the document
    // object.
    std::wstring folder = testing_support::MakeTempFolder(L"treestate");
    EString path = FileSystem::JoinPath(folder, L"state.qrv");
    {
        DataManager store;
        store.New();
        // The IDs are kept in the order given, not sorted.
        store.SetExpandedCategories({3, 1, 7});
        store.SetSelectedCategoryId(7);
        store.SetExpandedPeople({12});
        // The selected person need not exist; the number is stored and read back as given.
        store.SetSelectedPersonId(14);
        // Writing again replaces, it does not add.
        store.SetExpandedCategories({3, 1, 7});
        store.Save(path);
    }
    DataManager store;
    store.Load(path);
    std::vector<int> ids{99};
    store.GetExpandedCategories(ids);
    EXPECT_EQ((std::vector<int>{3, 1, 7}), ids) << "the vector is cleared first";
    EXPECT_EQ(7, store.GetSelectedCategoryId());
    // The same vector is reused, so a stale category ID would show here if the list were appended
    // to it.
    store.GetExpandedPeople(ids);
    EXPECT_EQ((std::vector<int>{12}), ids);
    EXPECT_EQ(14, store.GetSelectedPersonId());
    // Three children, not six: the second write replaced the list, and the expanded people are not
    // kept in this section.
    EXPECT_EQ((Names{L"CATEGORYSTATE", L"CATEGORYSTATE", L"CATEGORYSTATE"}), ChildNames(store.GetStateSection()));
}

TEST(StoreTreeState, AnEmptyListKeepsTheSelection)
{
    DataManager store;
    // The section holds two expanded categories with a stray text node between them, and the
    // selected category as an attribute.
    store.LoadXml(L"<ROOT><STATESECTION SELECTEDCATEGORY=\"4\"><CATEGORYSTATE ID=\"4\"/>stray text"
                  L"<CATEGORYSTATE ID=\"2\"/></STATESECTION></ROOT>");
    // An empty list removes every child of the section, the text node included, while the
    // SELECTEDCATEGORY attribute stays.
    store.SetExpandedCategories({});
    XmlNode section = store.GetStateSection();
    EXPECT_FALSE(section.GetFirstChild());
    EXPECT_EQ(4, store.GetSelectedCategoryId());

    DataManager fresh;
    // In a new document nothing is stored: the people list comes back empty and both selections
    // read 0.
    fresh.New();
    std::vector<int> ids{1};
    fresh.GetExpandedPeople(ids);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(0, fresh.GetSelectedCategoryId());
    EXPECT_EQ(0, fresh.GetSelectedPersonId());

    // Expanded people are stored as CATEGORYSTATE elements under PEOPLESTATE; an ID that is not a
    // number raises DISP_E_TYPEMISMATCH.
    fresh.LoadXml(L"<ROOT><PEOPLESTATE><CATEGORYSTATE ID=\"two\"/></PEOPLESTATE></ROOT>");
    EXPECT_EQ(DISP_E_TYPEMISMATCH, StatusOf([&] { fresh.GetExpandedPeople(ids); }));
}

// ---- Document properties -------------------------------------------------------------------------------------

TEST(StoreProperties, WrittenOnDemandAndReadBack)
{
    DataManager store;
    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\"/></ROOT>");
    DocProperties properties;
    properties.SetAuthor(L"Ann");
    properties.SetTitle(L"Old");
    store.GetProperties(properties);
    EXPECT_EQ(L"", properties.GetAuthor()) << "a document without properties clears the record";
    EXPECT_EQ(L"", properties.GetTitle());
    EXPECT_FALSE(store.FindPropertiesNode()) << "reading makes nothing";

    properties.SetAuthor(L"Ann Lee");
    properties.SetManager(L"Bob");
    properties.SetCompany(L"Lee & Co");
    properties.SetTitle(L"Plan 2024");
    properties.SetAddress(L"1 Main Street\r\nSpringfield");
    // Writing creates PROPERTIES; the single-line fields become attributes written in the fixed
    // order below, whatever order they were set in, and the two-line address becomes an ADDRESS
    // child element.
    store.SetProperties(properties);
    XmlNode element = store.FindPropertiesNode();
    ASSERT_TRUE(element);
    EXPECT_EQ((Names{L"AUTHOR", L"COMPANY", L"MANAGER", L"TITLE"}), AttributeNames(element));
    EXPECT_EQ((Names{L"ADDRESS"}), ChildNames(element));

    properties.SetTitle(L"Plan 2025");
    // A second write updates the same element instead of adding another.
    store.SetProperties(properties);
    EXPECT_EQ(1, Count(store.GetRootElement(), L"PROPERTIES"));

    DataManager reloaded;
    // The document goes through its XML text, so the ampersand and the line break of the address
    // must survive escaping and parsing.
    reloaded.LoadXml(store.GetXml());
    DocProperties read;
    reloaded.GetProperties(read);
    EXPECT_EQ(L"Ann Lee", read.GetAuthor());
    EXPECT_EQ(L"Bob", read.GetManager());
    EXPECT_EQ(L"Lee & Co", read.GetCompany());
    EXPECT_EQ(L"Plan 2025", read.GetTitle());
    EXPECT_EQ(L"1 Main Street\r\nSpringfield", read.GetAddress());
}

TEST(StoreProperties, MissingPartsReadEmpty)
{
    DataManager store;
    // A PROPERTIES element with only a title: every other field is absent.
    store.LoadXml(L"<ROOT><PROPERTIES TITLE=\"Only a title\"/></ROOT>");
    DocProperties read;
    // Stale values in the record show that missing fields are cleared, not left as they were.
    read.SetAuthor(L"stale");
    read.SetAddress(L"stale");
    store.GetProperties(read);
    EXPECT_EQ(L"Only a title", read.GetTitle());
    EXPECT_EQ(L"", read.GetAuthor());
    EXPECT_EQ(L"", read.GetAddress());
    EXPECT_EQ((Names{L"ADDRESS"}), ChildNames(store.FindPropertiesNode())) << "the read adds the empty ADDRESS";
}

// ---- What the people tree shows, and the count of its changes ------------------------------------------------

namespace {

// The people as the people tree shows them: each with its group, display name and group mark, in tree order.
std::vector<std::wstring> ShownPeople(DataManager& store, int group = 0)
{
    // Depth-first: a group's line is followed at once by the lines of its members, and every
    // person, group or not, is asked for members, so the lines follow the tree as shown.
    std::vector<std::wstring> lines;
    std::vector<Person> members;
    store.GetPersons(group, members);
    for (const Person& person : members) {
        // Each line holds the group, ID, display name and group mark, so a change to any of these
        // changes the list.
        lines.push_back(std::to_wstring(group) + L"|" + std::to_wstring(person.GetId()) + L"|" +
                        person.GetDisplayName().c_str() + L"|" + std::to_wstring(person.IsGroup()));
        std::vector<std::wstring> below = ShownPeople(store, person.GetId());
        lines.insert(lines.end(), below.begin(), below.end());
    }
    return lines;
}

XmlNode PersonElement(DataManager& store, int id)
{
    // Finds the PERSON with the ID anywhere in the document; the edits below use it to change
    // elements directly, past the store's own methods.
    return store.GetRootElement().SelectSingleNode((L"//PERSON[@ID=\"" + std::to_wstring(id) + L"\"]").c_str());
}

} // namespace

// The people tree reads the people again only when the store counted a change of them since it last read: every
// edit that changes what it shows must be counted, and edits of tasks, of the stored tree state and of what the
// tree does not show must not.
TEST(PlanChanges, EveryEditThatChangesThePeopleShownIsCounted)
{
    // Group 10 holds ann, known by a full name, and person 12, who has an empty name and full name
    // but an email; the group is stored as open.
    const wchar_t kPlan[] =
        L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\"><TASK ID=\"2\" NAME=\"Task\"/></CATEGORY>"
        L"<PEOPLESECTION ID=\"11\"><PERSON ID=\"10\" NAME=\"Team\" ISGROUP=\"1\">"
        L"<PERSON ID=\"11\" NAME=\"ann\" FULLNAME=\"Ann Lee\" EMAIL=\"ann@x.org\" ISGROUP=\"0\"/>"
        L"<PERSON ID=\"12\" NAME=\"\" FULLNAME=\"\" EMAIL=\"bob@x.org\" ISGROUP=\"0\" DESCRIPTION=\"notes\"/>"
        L"</PERSON>"
        L"</PEOPLESECTION><PEOPLESTATE><CATEGORYSTATE ID=\"10\"/></PEOPLESTATE></ROOT>";
    struct Edit {
        const char* name;
        bool shown;  // whether it changes what the tree shows
        std::function<void(DataManager&)> apply;
    } edits[] = {
        {"adding a person", true, [](DataManager& s) { s.AddPerson(10, MakePerson(0, L"carl")); }},
        {"adding a group at the top", true, [](DataManager& s) { s.AddPerson(0, MakePerson(1, L"Crew")); }},
        {"renaming a person known by the full name", true,
         [](DataManager& s) {
             // Ann's display name is her full name, so changing the full name changes her line.
             Person p;
             s.GetPerson(11, p);
             p.SetFullName(L"Ann Smith");
             s.UpdatePerson(p);
         }},
        {"deleting a group", true, [](DataManager& s) { s.DeletePerson(10); }},
        {"an address through the handles", true,
         [](DataManager& s) { PersonElement(s, 12).AsElement().SetAttribute(L"EMAIL", Variant(L"robert@x.org")); }},
        {"the group mark through the handles", true,
         [](DataManager& s) { PersonElement(s, 11).AsElement().SetAttribute(L"ISGROUP", Variant(L"1")); }},
        {"a person taken out through the handles", true,
         [](DataManager& s) {
             XmlNode ann = PersonElement(s, 11);
             // Removing the element through its parent, past the store, must still be counted.
             ann.GetParentNode().RemoveChild(ann);
         }},
        {"the people's section's text replaced", true,
         [](DataManager& s) { s.GetRootElement().SelectSingleNode(L"PEOPLESECTION").SetText(L""); }},
        {"a load", true, [](DataManager& s) { s.LoadXml(L"<ROOT><PEOPLESECTION/></ROOT>"); }},
        {"a description", false,
         [](DataManager& s) {
             // The description is part of no shown line, so this update must leave the people
             // count alone.
             Person p;
             s.GetPerson(12, p);
             p.SetDescription(L"other notes");
             s.UpdatePerson(p);
         }},
        {"the open groups stored", false, [](DataManager& s) { s.SetExpandedPeople({10, 11}); }},
        {"the selected person stored", false, [](DataManager& s) { s.SetSelectedPersonId(12); }},
        {"adding and renaming a task", false,
         [](DataManager& s) {
             TaskCard task(L"New", L"", 1.0, 0, TaskCard::Important, TaskCard::New);
             s.AddTask(1, task);
             task.SetName(L"Renamed");
             s.UpdateTask(task);
         }},
        {"adding a category", false,
         [](DataManager& s) {
             Category sub(L"Sub", L"", 0, 0);
             s.AddCategory(1, sub);
         }},
    };
    // Each edit starts from a fresh store loaded from the same plan.
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        DataManager store;
        store.LoadXml(kPlan);
        // The first question returns no counts and only starts the counting; the second returns
        // the counts taken as the baseline.
        EXPECT_FALSE(store.GetChangeCounts()) << "the first question starts the count";
        std::optional<PlanChanges::Counts> before = store.GetChangeCounts();
        std::vector<std::wstring> shownBefore = ShownPeople(store);
        edit.apply(store);
        std::optional<PlanChanges::Counts> after = store.GetChangeCounts();
        ASSERT_TRUE(before);
        // No counts after the edit means the store cannot compare with the document it counted
        // before; such a case must claim a shown change.
        if (!after) {
            // Another document object: its past is unknown, so the tree reads it anyway.
            EXPECT_TRUE(edit.shown);
            continue;
        }
        // The case's claim is checked against what the tree would actually show before and after
        // the edit.
        EXPECT_EQ(ShownPeople(store) != shownBefore, edit.shown) << "the case's own claim";
        // The people count moves exactly when the shown people change, while the overall count
        // below moves for every edit, shown or not.
        EXPECT_EQ(before->people != after->people, edit.shown);
        EXPECT_NE(before->any, after->any);
    }
}
