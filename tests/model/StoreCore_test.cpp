// The store's core: sections made on demand, look-up by ID, day elements, plan-entry selection, node tests and
// the reset of the ID counters after a load.
#include <gtest/gtest.h>
#include <climits>
#include <functional>
#include <string>
#include <vector>
#include "core/FileSystem.h"
#include "core/Log.h"
#include "kit/ComError.h"
#include "model/Category.h"
#include "model/DataManager.h"
#include "model/Goal.h"
#include "model/MoodItem.h"
#include "model/MoodState.h"
#include "model/Person.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"

using plan_test::StatusOf;
using plan_test::ChildNames;
using plan_test::Count;
using plan_test::Date;
using plan_test::FixturePath;
using plan_test::NodePath;
using Names = std::vector<std::wstring>;

namespace {

EString IdOf(DataManager& store, const XmlNode& element)
{
    // Reads the ID attribute of an element as text.
    return store.ReadTextAttribute(element, L"ID");
}

TEST(StoreSections, AreMadeOnceAtTheEndOfRoot)
{
    DataManager store;
    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\"/></ROOT>");
    // GetSection finds a section of ROOT by name or appends it as the last child of ROOT, and the
    // typed accessor returns the same element.
    XmlNode daily = store.GetSection(L"DAILY");
    EXPECT_EQ(L"DAILY", daily.GetNodeName());
    EXPECT_EQ((Names{L"CATEGORY", L"DAILY"}), ChildNames(store.GetRootElement()));
    EXPECT_EQ(NodePath(daily), NodePath(store.GetDailySection()));
    EXPECT_EQ(1, Count(store.GetRootElement(), L"DAILY"));

    struct {
        std::function<XmlNode()> get;
        const wchar_t* name;
    } accessors[] = {
        {[&] { return store.GetMoodsDailySection(); }, L"MOODSDAILY"},
        {[&] { return store.GetMoodsSection(); }, L"AVAILABLEMOODS"},
        {[&] { return store.GetPeopleSection(); }, L"PEOPLESECTION"},
        {[&] { return store.GetPeopleStateSection(); }, L"PEOPLESTATE"},
        {[&] { return store.GetStateSection(); }, L"STATESECTION"},
        {[&] { return store.GetGoalsSection(); }, L"AVAILABLEGOALS"},
        {[&] { return store.GetRecurrenceSection(); }, L"RECURRENCESECTION"},
        {[&] { return store.GetReminderSection(); }, L"REMINDERSECTION"},
        {[&] { return store.GetHolidaysSection(); }, L"HOLIDAYS"},
    };
    for (auto& accessor : accessors) {
        EXPECT_EQ(accessor.name, accessor.get().GetNodeName());
        // A second call must not add another element, so each section exists once and the newest
        // stands last.
        accessor.get();
        EXPECT_EQ(1, Count(store.GetRootElement(), accessor.name)) << accessor.name;
        EXPECT_EQ(accessor.name, ChildNames(store.GetRootElement()).back());
    }
    // Properties are only found, never made, by the look-up.
    EXPECT_FALSE(store.FindPropertiesNode());
    EXPECT_EQ(0, Count(store.GetRootElement(), L"PROPERTIES"));
}

TEST(StoreSections, TheFirstOfTwoIsUsed)
{
    DataManager store;
    // With two DAILY sections, the first in document order is used both for reading and for new
    // days.
    store.LoadXml(L"<ROOT><DAILY N=\"1\"/><DAILY N=\"2\"/></ROOT>");
    EXPECT_EQ(L"1", store.ReadTextAttribute(store.GetDailySection(), L"N"));
    store.GetOrCreatePlanDay(Date(2024, 3, 7));
    EXPECT_EQ(1, Count(store.GetRootElement(), L"DAILY[1]/DAY"));
    EXPECT_EQ(0, Count(store.GetRootElement(), L"DAILY[2]/DAY"));
}

TEST(StoreLookup, FindsEveryKindByItsId)
{
    DataManager store;
    store.Load(FixturePath(L"HandWrittenPlan.qrv"));
    // ID 0 finds ROOT as a category, since it holds the top-level items, but finds no task.
    EXPECT_EQ(L"ROOT", store.FindCategoryNode(0).GetNodeName());
    EXPECT_FALSE(store.FindTaskNode(0));
    EXPECT_EQ(L"Web", store.ReadTextAttribute(store.FindCategoryNode(2), L"NAME"));
    EXPECT_EQ(L"Bare task", store.ReadTextAttribute(store.FindTaskNode(41), L"NAME"));
    EXPECT_EQ(L"ann", store.ReadTextAttribute(store.FindPersonNode(22), L"NAME"));
    // ID 0 for a person gives the PEOPLESECTION element itself.
    EXPECT_EQ(L"PEOPLESECTION", store.FindPersonNode(0).GetNodeName());
    EXPECT_EQ(L"7", store.ReadTextAttribute(store.FindPlanEntryNode(12), L"TASKID"));
    EXPECT_EQ(L"Angry", store.ReadTextAttribute(store.FindMoodNode(2), L"NAME"));
    XmlNode rule = store.FindRecurrenceNode(3);
    EXPECT_EQ(L"1", store.ReadTextAttribute(rule, L"PATTERNPERIOD"));
    // FindCompletedPlanNode searches the given rule for a COMPLETEDPLAN by ID: 11 is there and 12
    // is not.
    EXPECT_EQ(L"COMPLETEDPLAN", store.FindCompletedPlanNode(rule, 11).GetNodeName());
    EXPECT_FALSE(store.FindCompletedPlanNode(rule, 12));
    EXPECT_EQ(L"17:45", store.ReadTextAttribute(store.FindReminderNode(3), L"ALARMTIME"));

    EXPECT_FALSE(store.FindCategoryNode(3)) << "a TASK's ID is not a category's";
    // Each lookup matches only its own element name, so a category's ID does not find a task.
    EXPECT_FALSE(store.FindTaskNode(2));
    EXPECT_FALSE(store.FindPersonNode(99));
    EXPECT_FALSE(store.FindPlanEntryNode(3));
    EXPECT_FALSE(store.FindMoodNode(4));
    EXPECT_FALSE(store.FindRecurrenceNode(7));
    EXPECT_FALSE(store.FindReminderNode(7));

    Person person;
    IDataManager& people = store;
    // Through the interface an unknown ID reports E_POINTER and does not leave an empty person.
    people.GetPerson(22, person);
    EXPECT_EQ(L"Ann Lee", person.GetFullName());
    EXPECT_EQ(E_POINTER, StatusOf([&] { people.GetPerson(24, person); }));
}

TEST(StoreLookup, SectionLookupsMakeTheirSection)
{
    // A lookup in a section makes the section when it is missing, even when the search then finds
    // nothing; the task of ID 5 shows that only the element kind counts.
    struct {
        std::function<XmlNode(DataManager&)> find;
        const wchar_t* section;
    } cases[] = {
        {[](DataManager& s) { return s.FindReminderNode(5); }, L"REMINDERSECTION"},
        {[](DataManager& s) { return s.FindRecurrenceNode(5); }, L"RECURRENCESECTION"},
        {[](DataManager& s) { return s.FindMoodNode(5); }, L"AVAILABLEMOODS"},
        {[](DataManager& s) { return s.FindPersonNode(5); }, L"PEOPLESECTION"},
    };
    for (auto& c : cases) {
        DataManager store;
        store.LoadXml(L"<ROOT><TASK ID=\"5\"/></ROOT>");
        EXPECT_FALSE(c.find(store));
        EXPECT_EQ((Names{L"TASK", c.section}), ChildNames(store.GetRootElement()));
        EXPECT_FALSE(store.GetRootElement().SelectSingleNode(c.section).GetFirstChild()) << "made empty";
    }
}

TEST(StoreLookup, RootIsTheDocumentElementWhateverPrecedesIt)
{
    // The same plan is saved bare and behind an XML declaration and a comment; the lookup of ROOT
    // must find the document element in both, not the first child node.
    std::string fixture = testing_support::ReadFileBytes(FixturePath(L"HandWrittenPlan.qrv"));
    std::wstring folder = testing_support::MakeTempFolder(L"prolog");
    EString plain = FileSystem::JoinPath(folder, L"plain.qrv");
    EString prolog = FileSystem::JoinPath(folder, L"prolog.qrv");
    testing_support::WriteFileBytes(plain, fixture);
    testing_support::WriteFileBytes(prolog, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- made by hand -->\r\n" +
                                                fixture);
    for (const EString& path : {plain, prolog}) {
        DataManager store;
        store.Load(path);
        XmlNode root = store.FindCategoryNode(0);
        EXPECT_EQ(L"ROOT", root.GetNodeName()) << path;
        EXPECT_EQ(2, Count(root, L"CATEGORY|TASK")) << "the top-level category and the task under ROOT";
        EXPECT_EQ(L"ROOT", store.GetDailySection().GetParentNode().GetNodeName());
        EXPECT_EQ(1, Count(store.GetRootElement(), L"DAILY"));
        XmlNode added = store.AppendElement(store.FindCategoryNode(0), L"CATEGORY");
        Category category(L"Imported", L"", 0, 0);
        category.SetId(50);
        store.WriteCategoryElement(added, category);
        // A category appended to ROOT and written with ID 50 is found by that ID at once.
        EXPECT_EQ(L"Imported", store.ReadTextAttribute(store.FindCategoryNode(50), L"NAME"));
        EXPECT_EQ(L"ROOT", store.FindCategoryNode(50).GetParentNode().GetNodeName());
    }
}

TEST(StoreLookup, NoDeclarationIsAddedOnSave)
{
    std::wstring folder = testing_support::MakeTempFolder(L"nodeclaration");
    EString path = FileSystem::JoinPath(folder, L"new.qrv");
    DataManager store;
    store.New();
    // Making a section gives the document content; the saved bytes must start at ROOT, with
    // nothing before it.
    store.GetDailySection();
    store.Save(path);
    std::string bytes = testing_support::ReadFileBytes(path);
    EXPECT_EQ(0u, bytes.find("<ROOT>")) << bytes;
}

TEST(StoreDays, OneDayPerDateInEachSection)
{
    DataManager store;
    store.New();
    // Days are keyed by the whole date, so 15:00 and 09:00 on 7 March give the same DAY.
    XmlNode afternoon = store.GetOrCreatePlanDay(Date(2024, 3, 7, 15, 0));
    XmlNode morning = store.GetOrCreatePlanDay(Date(2024, 3, 7, 9, 0));
    EXPECT_EQ(NodePath(afternoon), NodePath(morning));
    EXPECT_EQ(L"2024-03-07", store.ReadTextAttribute(morning, L"DATE"));
    EXPECT_EQ(L"DAILY", morning.GetParentNode().GetNodeName());
    XmlNode next = store.GetOrCreatePlanDay(Date(2024, 3, 8));
    // A new day is appended and not inserted by date, so 1 March stands last.
    XmlNode earlier = store.GetOrCreatePlanDay(Date(2024, 3, 1));
    EXPECT_EQ((Names{L"2024-03-07", L"2024-03-08", L"2024-03-01"}),
              (Names{store.ReadTextAttribute(morning, L"DATE"), store.ReadTextAttribute(next, L"DATE"),
                     store.ReadTextAttribute(earlier, L"DATE")}));
    EXPECT_EQ(3, Count(store.GetDailySection(), L"DAY")) << "days stand in order of creation";

    // Mood days live in MOODSDAILY, apart from the plan day of the same date; GetOrCreateDayNode
    // is the common form that takes the section.
    XmlNode mood = store.GetOrCreateMoodDay(Date(2024, 3, 7, 12, 0));
    EXPECT_EQ(L"MOODSDAILY", mood.GetParentNode().GetNodeName());
    EXPECT_NE(NodePath(mood), NodePath(morning));
    EXPECT_EQ(NodePath(mood), NodePath(store.GetOrCreateDayNode(store.GetMoodsDailySection(), Date(2024, 3, 7))));
    EXPECT_EQ(1, Count(store.GetMoodsDailySection(), L"DAY"));
}

TEST(StoreDays, ParentDayDate)
{
    DataManager store;
    store.Load(FixturePath(L"HandWrittenPlan.qrv"));
    EXPECT_EQ(Date(2024, 3, 7), store.GetParentDayDate(store.FindPlanEntryNode(12)));
    EXPECT_EQ(Date(2024, 3, 8), store.GetParentDayDate(store.FindPlanEntryNode(13)));
    // A null node, a DAY without DATE and a DAY with an empty DATE all give 0.0.
    EXPECT_EQ(0.0, store.GetParentDayDate(XmlNode()));
    store.LoadXml(L"<ROOT><DAILY><DAY><PLANENTRY ID=\"1\"/></DAY><DAY DATE=\"\"><PLANENTRY ID=\"2\"/></DAY>"
                  L"</DAILY></ROOT>");
    EXPECT_EQ(0.0, store.GetParentDayDate(store.FindPlanEntryNode(1)));
    EXPECT_EQ(0.0, store.GetParentDayDate(store.FindPlanEntryNode(2)));
}

TEST(StorePlanEntries, SelectionByPredicateAndTask)
{
    DataManager store;
    store.Load(FixturePath(L"HandWrittenPlan.qrv"));
    // An empty or null predicate selects nothing rather than every entry, while @ID selects the
    // three entries of the fixture.
    EXPECT_EQ(0, store.SelectPlanEntries(L"").GetLength());
    EXPECT_EQ(0, store.SelectPlanEntries(nullptr).GetLength());
    EXPECT_EQ(3, store.SelectPlanEntries(L"@ID").GetLength());
    XmlNodeList ofTask = store.SelectTaskPlanEntries(3);
    ASSERT_EQ(1, ofTask.GetLength());
    EXPECT_EQ(L"11", IdOf(store, ofTask.GetItem(0)));
    // The predicate is placed as written into the selection, so it may combine conditions.
    XmlNodeList two = store.SelectPlanEntries(L"@TASKID=\"7\" or @TASKID=\"9\"");
    ASSERT_EQ(2, two.GetLength());
    EXPECT_EQ(L"12", IdOf(store, two.GetItem(0)));
    EXPECT_EQ(L"13", IdOf(store, two.GetItem(1)));
    // Task 41 has no entries.
    EXPECT_EQ(0, store.SelectTaskPlanEntries(41).GetLength());
}

TEST(StoreNodes, NamesAreComparedWithoutCase)
{
    DataManager store;
    // Names are matched without case, so Category is a category and task is a task; a longer name
    // such as CATEGORYSTATE is not a category.
    store.LoadXml(L"<ROOT><Category/><TASK/><task/><CATEGORYSTATE/></ROOT>");
    XmlNodeList children = store.GetRootElement().SelectNodes(L"*");
    EXPECT_EQ(1, DataManager::IsCategoryNode(children.GetItem(0)));
    EXPECT_EQ(0, DataManager::IsTaskNode(children.GetItem(0)));
    EXPECT_EQ(1, DataManager::IsTaskNode(children.GetItem(1)));
    EXPECT_EQ(1, DataManager::IsTaskNode(children.GetItem(2)));
    EXPECT_EQ(0, DataManager::IsCategoryNode(children.GetItem(3)));
    // A null node has no name to match.
    EXPECT_EQ(0, DataManager::IsNodeNamed(XmlNode(), L"TASK"));
}

TEST(StoreCounters, AreResetToTheLargestIdsAfterALoad)
{
    DataManager store;
    store.Load(FixturePath(L"HandWrittenPlan.qrv"));
    // OnLoaded sets each kind's counter to its largest ID, and NextId hands out one more: the
    // fixture's largest task ID is 41, so 42 comes next.
    store.OnLoaded();
    EXPECT_EQ(42, TaskCard::NextId());
    EXPECT_EQ(3, Category::NextId());
    EXPECT_EQ(14, TaskPlanEntry::NextId());
    EXPECT_EQ(4, MoodItem::NextId());
    EXPECT_EQ(6, MoodState::NextId());
    EXPECT_EQ(7, Goal::NextId());
    EXPECT_EQ(24, Person::NextId());

    // A kind without elements starts again from 1; so does everything after a new document.
    store.LoadXml(L"<ROOT><TASK ID=\"41\"/><AVAILABLEGOALS/></ROOT>");
    store.OnLoaded();
    // Task 41 again gives 42, while goals with only an empty section and categories with no
    // element start from 1.
    EXPECT_EQ(42, TaskCard::NextId());
    EXPECT_EQ(1, Goal::NextId());
    EXPECT_EQ(1, Category::NextId());
    store.New();
    store.OnLoaded();
    EXPECT_EQ(1, TaskCard::NextId());
    EXPECT_EQ(1, TaskPlanEntry::NextId());
}

TEST(StoreCounters, AnIdThatIsNotANumberIsSkippedAndLogged)
{
    DataManager store;
    // The IDs oops and the empty text cannot be read, and -4 is below 0.
    store.LoadXml(L"<ROOT><DAILY><DAY DATE=\"2024-03-07\"><PLANENTRY ID=\"oops\"/><PLANENTRY ID=\"8\"/></DAY>"
                  L"</DAILY><TASK ID=\"12\"/><TASK ID=\"\"/><AVAILABLEGOALS><GOAL ID=\"9\"/></AVAILABLEGOALS>"
                  L"<PEOPLESECTION><PERSON ID=\"-4\"/></PEOPLESECTION></ROOT>");
    // A bad ID does not stop the reset: it is skipped and the rest of its kind still counts, so
    // plan entry 8 gives 9.
    EXPECT_NO_THROW(store.OnLoaded());
    EXPECT_EQ(9, TaskPlanEntry::NextId());
    EXPECT_EQ(13, TaskCard::NextId());
    EXPECT_EQ(10, Goal::NextId()) << "kinds reset after the bad one are reset too";
    EXPECT_EQ(1, Person::NextId()) << "negative IDs never bring the counter below 0";
    std::string log = testing_support::ReadFileBytes(GetLogFilePath());
    // The unreadable ID is written to the log with its quotes.
    EXPECT_NE(std::string::npos, log.find("\"oops\"")) << log;
    // GetMaxId gives the largest readable ID of a kind, and 0 when there is none.
    EXPECT_EQ(8, store.GetMaxId(L"PLANENTRY"));
    EXPECT_EQ(0, store.GetMaxId(L"MOOD"));
}

// The counters of a reset, read back: each is one below the next ID it hands out.
struct CounterKind {
    const wchar_t* element;
    int (*next)();
};
// The counters array in the test below is indexed by this table: 0 plan entry, 1 task, 2 category,
// 5 goal, 6 person.
const CounterKind kCounterKinds[] = {
    {L"PLANENTRY", TaskPlanEntry::NextId}, {L"TASK", TaskCard::NextId},   {L"CATEGORY", Category::NextId},
    {L"MOOD", MoodItem::NextId},           {L"MOODSTATE", MoodState::NextId}, {L"GOAL", Goal::NextId},
    {L"PERSON", Person::NextId},
};

// The reset reads every kind's IDs in one go; each counter must still be what the search of its own kind
// ("//NAME/@ID") answers, wherever the elements stand and whatever their names and IDs look like.
TEST(StoreCounters, AreWhatEachKindsOwnSearchFinds)
{
    struct Case {
        const char* what;
        const wchar_t* xml;
        int planEntry, task, category, person, goal;
    };
    // In the first case IDs count wherever the element stands, even nested inside another kind or
    // in DESCRIPTION, and a GOAL without an ID adds nothing.
    const Case cases[] = {
        {"kinds inside one another and outside their sections",
         L"<ROOT><DAILY><DAY DATE='2024-03-07'><TASK ID='77'><PLANENTRY ID='5'><CATEGORY ID='9'/></PLANENTRY>"
         L"</TASK></DAY></DAILY><CATEGORY ID='3'><DESCRIPTION>text<PERSON ID='12'/></DESCRIPTION><GOAL ID='2'/>"
         L"</CATEGORY><AVAILABLEGOALS><GOAL><GOAL ID='6'/></GOAL></AVAILABLEGOALS><PLANENTRY ID='4'/></ROOT>",
         5, 77, 9, 12, 6},
        {"names in a namespace, in another case or longer, and other ID-like attributes",
         L"<ROOT xmlns:x='urn:x'><x:TASK ID='90'/><TASK xmlns='urn:y' ID='91'/><TASK xmlns='' ID='8'/>"
         L"<task ID='92'/><TASKS ID='93'/><TASK id='94' TASKID='95' x:ID='96'/><x:PLANENTRY ID='97'/>"
         L"<PLANENTRY x:ID='98'/><CATEGORY><PERSON/></CATEGORY></ROOT>",
         0, 8, 0, 0, 0},
        {"a document type, comments, processing instructions and character data",
         L"<?xml version='1.0'?><!DOCTYPE ROOT><!-- <TASK ID='60'/> --><?pi <TASK ID='61'/>?><ROOT><TASK ID='4'>"
         L"<![CDATA[<TASK ID='50'/>]]><!-- <TASK ID='51'/> --><?pi <TASK ID='52'/>?></TASK></ROOT><!-- end -->",
         0, 4, 0, 0, 0},
        {"an entity reference, as the search sees it",
         L"<!DOCTYPE ROOT [<!ENTITY t \"<TASK ID='99'/>\">]><ROOT>&t;<TASK ID='5'/></ROOT>", 0, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DataManager store;
        store.LoadXml(c.xml);
        // A document element is required, so a case that fails to parse cannot pass with all
        // counters at 0.
        ASSERT_TRUE(store.GetDocument(false).GetDocumentElement()) << c.what;
        store.OnLoaded();
        int counters[7];
        for (size_t i = 0; i < 7; ++i)
            counters[i] = kCounterKinds[i].next() - 1;
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(store.GetMaxId(kCounterKinds[i].element), counters[i]) << c.what << ": " << i;
        EXPECT_EQ(c.planEntry, counters[0]) << c.what;
        // A task of -1 skips this check; the task counter must then only agree with GetMaxId,
        // whatever the parser makes of the entity.
        if (c.task >= 0) {
            EXPECT_EQ(c.task, counters[1]) << c.what;
        }
        EXPECT_EQ(c.category, counters[2]) << c.what;
        EXPECT_EQ(c.goal, counters[5]) << c.what;
        EXPECT_EQ(c.person, counters[6]) << c.what;
    }
}

// The ID texts as the integer conversion reads them: plain digits (the common case) and every other form.
TEST(StoreCounters, ReadIdTextsAsTheIntegerConversionDoes)
{
    struct Case {
        std::vector<const wchar_t*> ids;
        int largest;
    };
    // Values beyond INT_MAX are dropped, so 5 or 6 wins. Blanks around the digits are trimmed,
    // 12.6 rounds to 13, and a plus sign and an exponent are accepted. Negatives count as 0, and
    // text that is not plain digits, such as x1, 1x or non-ASCII digits, does not read.
    const Case cases[] = {
        {{L"7", L"007"}, 7},
        {{L"0", L"000000000"}, 0},
        {{L"123456789", L"98765432"}, 123456789},
        {{L"2147483647", L"5"}, 2147483647},
        {{L"1000000000", L"999999999"}, 1000000000},
        {{L"99999999999", L"5"}, 5},
        {{L"2147483648", L"6"}, 6},
        {{L" 12 ", L"3"}, 12},
        {{L"12.6", L"3"}, 13},
        {{L"+15", L"3"}, 15},
        {{L"1e3", L"3"}, 1000},
        {{L"-4"}, 0},
        {{L"", L"x1", L"1x", L"\u0661\u0662", L"\uff17"}, 0},
    };
    for (const Case& c : cases) {
        std::wstring xml = L"<ROOT>";
        for (const wchar_t* id : c.ids)
            xml += std::wstring(L"<CATEGORY><TASK ID=\"") + id + L"\"/></CATEGORY>";
        xml += L"</ROOT>";
        DataManager store;
        store.LoadXml(xml.c_str());
        store.OnLoaded();
        // The counter as it stands (the last ID it handed out): read without taking an ID, which at the last ID
        // a plan holds is none.
        int counter = INT_MAX - TaskCard::IdsLeft();
        EXPECT_EQ(c.largest, counter) << testing::PrintToString(std::wstring(c.ids.front()));
        EXPECT_EQ(store.GetMaxId(L"TASK"), counter) << testing::PrintToString(std::wstring(c.ids.front()));
    }
}

TEST(StoreLifeCycle, AFailedLoadKeepsTheContentAndItsLookups)
{
    std::wstring folder = testing_support::MakeTempFolder(L"failedload");
    EString broken = FileSystem::JoinPath(folder, L"broken.qrv");
    // The file is cut short: its TASK never closes.
    testing_support::WriteFileBytes(broken, "<ROOT><TASK ID=\"1\"></ROOT>");
    DataManager store;
    store.Load(FixturePath(L"HandWrittenPlan.qrv"));
    ASSERT_TRUE(store.FindTaskNode(41));
    // The failed load reports the status the store gives, here the Win32 file-not-found code, and
    // leaves the earlier document loaded.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), StatusOf([&] { store.Load(broken); }));
    XmlNode task = store.FindTaskNode(41);
    ASSERT_TRUE(task);
    EXPECT_EQ(L"Bare task", store.ReadTextAttribute(task, L"NAME"));
    EXPECT_EQ(L"CATEGORY", task.GetParentNode().GetNodeName()) << "the node is one of the live document";
    // A write through the node found after the failure is seen by a fresh XPath search, so the
    // node belongs to the live document.
    store.WriteTextAttribute(task, L"NAME", L"renamed");
    EXPECT_EQ(L"renamed", store.ReadTextAttribute(store.GetRootElement().SelectSingleNode(L"//TASK[@ID=\"41\"]"),
                                                  L"NAME"));
}

} // namespace
