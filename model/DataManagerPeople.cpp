// People and groups, moods and mood choices, goals, the stored state of the two trees and the document
// properties, with the defaults a document gets when it has none.
#include "model/DataManager.h"

#include <iterator>
#include "core/Resource.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/DocProperties.h"
#include "model/Goal.h"
#include "model/MoodItem.h"
#include "model/MoodState.h"
#include "model/Person.h"
#include "model/PlanLimits.h"
#include "model/TaskCard.h"

namespace {

// Inserted as the first %s by ProductText, ahead of the translated word, and used in the default
// support person's short name.
const wchar_t kProductName[] = L"Quorvelant";
// Where the default support person's mail goes.
const wchar_t kSupportEmail[] = L"support@quorvelant.com";

// One default mood: its translation key and its red, green and blue parts, each 0 to 255.
struct DefaultMood {
    const wchar_t* key;
    int red, green, blue;
};

// Table order is the order CreateDefaultMoods adds the moods, and so their order in the moods
// section.
const DefaultMood kDefaultMoods[] = {
    {UI_KEY(L"Creative"), 0x11, 0xee, 0x11},   {UI_KEY(L"Impressive"), 0xd8, 0x77, 0xa0},
    {UI_KEY(L"Sensitive"), 0xfc, 0xc0, 0xbf},  {UI_KEY(L"Aggressive"), 0xd4, 0x00, 0x15},
    {UI_KEY(L"Friendly"), 0xf5, 0x05, 0x05},   {UI_KEY(L"Exciting"), 0xce, 0x1b, 0x33},
    {UI_KEY(L"Explosive"), 0xf3, 0x75, 0x7a},  {UI_KEY(L"Tart"), 0xfa, 0x6a, 0x19},
    {UI_KEY(L"Mellow"), 0xab, 0x43, 0x28},     {UI_KEY(L"Joyful"), 0xc5, 0x8b, 0x34},
    {UI_KEY(L"Anxious"), 0xf5, 0xf0, 0x00},    {UI_KEY(L"Fresh"), 0xad, 0xc2, 0x38},
    {UI_KEY(L"Natural"), 0x5f, 0x9d, 0x6b},    {UI_KEY(L"Mature"), 0x2b, 0xa8, 0x99},
    {UI_KEY(L"Intuitive"), 0x20, 0x7e, 0x72},  {UI_KEY(L"Analytical"), 0x00, 0xff, 0xff},
    {UI_KEY(L"Honest"), 0x94, 0xb7, 0xcb},     {UI_KEY(L"Soulful"), 0x14, 0x33, 0x74},
    {UI_KEY(L"Serious"), 0x87, 0x38, 0x76},    {UI_KEY(L"Grand"), 0xbe, 0x83, 0x9d},
};

// Each key is translated when the defaults are built, so default goal names follow the current
// language.
const wchar_t* const kDefaultGoals[] = {
    UI_KEY(L"BuyAHouse"),
    UI_KEY(L"BuyANewCar"),
    UI_KEY(L"OwnABMWM5"),
    UI_KEY(L"RaiseAHealthyHappyChild"),
    UI_KEY(L"ExerciseRegularly"),
    UI_KEY(L"GetANewJob"),
    UI_KEY(L"FinishWhatIStart"),
    UI_KEY(L"FinishMyPhD"),
    UI_KEY(L"GetAMastersDegree"),
    UI_KEY(L"BecomeFluentInAnotherLanguage"),
    UI_KEY(L"LearnToSpeakSpanish"),
    UI_KEY(L"BeFluentInJapanese"),
    UI_KEY(L"LearnGerman"),
    UI_KEY(L"LearnSomethingNewEveryDay"),
    UI_KEY(L"FindAPlaceToLive"),
    UI_KEY(L"MoveToLA"),
    UI_KEY(L"FigureOutWhatIWantToDoWithMyLife"),
    UI_KEY(L"WriteANovel"),
    UI_KEY(L"WriteABook"),
    UI_KEY(L"HaveAWebsite"),
    UI_KEY(L"Lose10Pounds"),
    UI_KEY(L"CommunicateMoreEffectively"),
    UI_KEY(L"BeMoreSelfDisciplined"),
    UI_KEY(L"OvercomeMyFearOfPublicSpeaking"),
    UI_KEY(L"LearnToSwim"),
    UI_KEY(L"LearnJazzPiano"),
    UI_KEY(L"BeMorePositive"),
    UI_KEY(L"BeMoreSelfConfident"),
    UI_KEY(L"BeMoreSocial"),
    UI_KEY(L"StressLess"),
    UI_KEY(L"QuitSmoking"),
    UI_KEY(L"GetPeopleToReadMyBlog"),
    UI_KEY(L"BeAVegetarianForAYear"),
    UI_KEY(L"WalkOnTheGreatWallOfChina"),
    UI_KEY(L"GoToSouthAfrica"),
    UI_KEY(L"VisitItaly"),
    UI_KEY(L"GoToNoPredeterminedDestination"),
    UI_KEY(L"ExploreTheCityILiveIn"),
    UI_KEY(L"ReadHarryPotter6"),
    UI_KEY(L"StopWorrying"),
    UI_KEY(L"HaveATotallyDifferentLifeByThisTimeNextYear"),
    UI_KEY(L"Run5InternationalProjects"),
    UI_KEY(L"StartMyOwnBusiness"),
    UI_KEY(L"BecomeFinanciallyIndependent"),
    UI_KEY(L"FindAProfitableBusiness"),
};

bool IsElement(const XmlNode& node)
{
    // Only element nodes count as records; text, whitespace and comment nodes between them are
    // passed over.
    return node.GetNodeType() == NODE_ELEMENT;
}

EString ProductText(const wchar_t* format, const EString& text)
{
    EString result;
    // The format takes two %s: the product name, then the given text, so "%s %s" with "support"
    // gives the name, a space, then the translated word.
    result.Format(format, kProductName, text.c_str());
    return result;
}

} // namespace

// ---- People --------------------------------------------------------------------------------------------------

namespace {

// The PERSON with the ID. FindPersonNode answers the section for 0, which is no person: updating it would
// overwrite the selected person, and deleting it would take every person with it.
XmlNode FindPersonElement(XmlDataElements& store, int id)
{
    XmlNode element = store.FindPersonNode(id);
    return id != 0 ? element : XmlNode();
}

} // namespace

void DataManager::AddPerson(int groupId, const Person& person)
{
    XmlNode group = FindPersonNode(groupId);
    // A missing group adds nothing and raises nothing, unlike UpdatePerson and DeletePerson, which
    // require their element.
    if (!group)
        return;
    // Checked before the level and before any write, so a refused ID leaves the document
    // unchanged.
    plan_limits::RequireRecordId(plan_limits::IdKind::Person, person.GetId());
    // ROOT and PEOPLESECTION stand above the top level of people.
    long long level = CategoryLevelOf(group);
    if (level > plan_limits::kMaxPersonLevel)
        plan_limits::RaisePeopleTooDeep(level);
    WritePersonElement(AppendElement(group, L"PERSON"), person);
}

void DataManager::UpdatePerson(const Person& person)
{
    XmlNode element = FindPersonElement(*this, person.GetId());
    RequireElement(element, L"PERSON", person.GetId());
    WritePersonElement(element, person);
}

void DataManager::DeletePerson(int id)
{
    XmlNode element = FindPersonElement(*this, id);
    RequireElement(element, L"PERSON", id);
    // Removing the element takes its whole subtree, so deleting a group deletes the people nested
    // in it.
    element.GetParentNode().RemoveChild(element);
}

void DataManager::GetPersons(int groupId, std::vector<Person>& persons)
{
    XmlNode group = FindPersonNode(groupId);
    // Group 0 resolves to the people section itself, so 0 lists the top level.
    RequireElement(group, L"PERSON", groupId);
    for (XmlNode child = group.GetFirstChild(); child; child = child.GetNextSibling()) {
        // Only direct PERSON children are read; people in nested groups need a call per group.
        if (!IsElement(child) || child.GetNodeName() != L"PERSON")
            continue;
        Person person;
        ReadPersonElement(child, person);
        // Results are appended without clearing the vector, so a caller reusing one vector gets
        // the lists of several groups run together.
        persons.push_back(person);
    }
}

void DataManager::CreateDefaultPeople()
{
    // Two IDs, for the group and the person, are checked before either is added, so a shortfall
    // adds neither.
    plan_limits::RequireNewIds(plan_limits::IdKind::Person, 2);
    EString groupName = ProductText(L"%s %s", Resource::Translate(L"support"));
    Person group(1, groupName.c_str(), groupName.c_str(), L"", L"", 0);
    // Parent 0 places the group at the top level of people.
    AddPerson(0, group);

    EString assistant = ProductText(L"%s %s", Resource::Translate(L"assistant"));
    EString name;
    // The short name is the product name with "Support" appended, no space between.
    name.Format(L"%sSupport", kProductName);
    Person person(0, name.c_str(), assistant.c_str(), assistant.c_str(), kSupportEmail, 0);
    // The person goes under the group just added, by the ID the group carries.
    AddPerson(group.GetId(), person);
}

int DataManager::GetSelectedPersonId()
{
    return ReadIntAttribute(GetPeopleSection(), L"ID");
}

void DataManager::SetSelectedPersonId(int id)
{
    WriteIntAttribute(GetPeopleSection(), L"ID", id);
}

void DataManager::GetExpandedPeople(std::vector<int>& ids)
{
    ReadStateIds(GetPeopleStateSection(), ids);
}

void DataManager::SetExpandedPeople(const std::vector<int>& ids)
{
    WriteStateIds(GetPeopleStateSection(), ids);
}

// ---- Moods ---------------------------------------------------------------------------------------------------

void DataManager::AddMood(const MoodItem& mood)
{
    plan_limits::RequireRecordId(plan_limits::IdKind::Mood, mood.GetId());
    WriteMoodElement(AppendElement(GetMoodsSection(), L"MOOD"), mood);
}

void DataManager::UpdateMood(const MoodItem& mood)
{
    XmlNode element = FindMoodNode(mood.GetId());
    RequireElement(element, L"MOOD", mood.GetId());
    WriteMoodElement(element, mood);
}

void DataManager::DeleteMood(int id)
{
    XmlNode element = FindMoodNode(id);
    RequireElement(element, L"MOOD", id);
    element.GetParentNode().RemoveChild(element);
}

void DataManager::GetMood(int id, MoodItem& mood)
{
    XmlNode element = FindMoodNode(id);
    RequireElement(element, L"MOOD", id);
    ReadMoodElement(element, mood);
}

void DataManager::GetMoods(std::vector<MoodItem>& moods)
{
    for (XmlNode child = GetMoodsSection().GetFirstChild(); child; child = child.GetNextSibling()) {
        if (!IsElement(child))
            continue;
        MoodItem mood;
        // Like GetPersons, appends to what the vector already holds.
        ReadMoodElement(child, mood);
        moods.push_back(mood);
    }
}

int DataManager::GetMoodCount()
{
    int count = 0;
    // Every child node is counted, element or not.
    for (XmlNode child = GetMoodsSection().GetFirstChild(); child; child = child.GetNextSibling())
        ++count;
    return count;
}

void DataManager::CreateDefaultMoods()
{
    // All IDs for the table are checked up front, so a shortfall adds no default mood at all.
    plan_limits::RequireNewIds(plan_limits::IdKind::Mood, static_cast<long long>(std::size(kDefaultMoods)));
    for (const DefaultMood& row : kDefaultMoods) {
        // Packs the colour with red in the low byte: red 1, green 2, blue 3 gives 0x030201.
        MoodItem mood(Resource::Translate(row.key).c_str(), row.red | row.green << 8 | row.blue << 16);
        AddMood(mood);
    }
}

int DataManager::GetCurrentMoodId()
{
    return ReadIntAttribute(GetMoodsDailySection(), L"MOODID");
}

void DataManager::SetCurrentMood(double date, int moodId)
{
    MoodState choice(moodId);
    // The record ID is checked before the current mood is written, so a refusal changes neither
    // the current mood nor the day.
    plan_limits::RequireRecordId(plan_limits::IdKind::MoodState, choice.GetId());
    WriteIntAttribute(GetMoodsDailySection(), L"MOODID", moodId);
    XmlNode day = GetOrCreateMoodDay(date);
    // Each call appends another MOODSTATE to the day, so a day keeps every choice made on it,
    // while MOODID holds only the last.
    WriteMoodStateElement(AppendElement(day, L"MOODSTATE"), choice);
}

// ---- Goals ---------------------------------------------------------------------------------------------------

void DataManager::GetGoals(std::vector<Goal>& goals)
{
    for (XmlNode child = GetGoalsSection().GetFirstChild(); child; child = child.GetNextSibling()) {
        if (!IsElement(child))
            continue;
        Goal goal;
        ReadGoalElement(child, goal);
        goals.push_back(goal);
    }
    // Defaults are only returned, not written to the document, so they are rebuilt on every call
    // until goals are stored.
    if (goals.empty())
        CreateDefaultGoals(goals);
}

void DataManager::CreateDefaultGoals(std::vector<Goal>& goals)
{
    for (const wchar_t* key : kDefaultGoals)
        goals.push_back(Goal(Resource::Translate(key).c_str(), L"", 0));
}

EString DataManager::GetGoalsCategoryName()
{
    // A fixed name that is not translated, so the category is found the same way whatever the
    // language.
    return L"Goals";
}

int DataManager::FindGoalsCategory()
{
    EString name = GetGoalsCategoryName();
    // Only categories directly under the root are searched, and names match without regard to
    // case; 0 means none was found.
    for (XmlNode child = GetRootElement().GetFirstChild(); child; child = child.GetNextSibling()) {
        if (!IsElement(child) || child.GetNodeName() != L"CATEGORY")
            continue;
        if (ReadTextAttribute(child, L"NAME").CompareNoCase(name.c_str()) == 0)
            return ReadIntAttribute(child, L"ID");
    }
    return 0;
}

void DataManager::AddGoalsAsTasks(const std::vector<Goal>& goals)
{
    int goalsId = FindGoalsCategory();
    long long count = static_cast<long long>(goals.size());
    // Each goal becomes a category plus a task, and one more category is needed when the Goals
    // category must be created: three goals with none yet need four category IDs and three task
    // IDs, all checked before anything is added.
    plan_limits::RequireNewIds(plan_limits::IdKind::Category, count + (goalsId == 0 ? 1 : 0));
    plan_limits::RequireNewIds(plan_limits::IdKind::Task, count);
    if (goalsId == 0) {
        Category category(GetGoalsCategoryName().c_str(), L"", 0, Category::Open);
        AddCategory(0, category);
        // The new category's ID becomes the parent of every goal's category.
        goalsId = category.GetId();
    }
    for (const Goal& goal : goals) {
        Category category(goal.GetName().c_str(), goal.GetDescription().c_str(), goal.GetDeadline(),
                          Category::Open);
        AddCategory(goalsId, category);
        // The prefix is not translated.
        EString name = L"Thinking about: " + goal.GetName();
        TaskCard task(name.c_str(), goal.GetDescription().c_str(), 1.0, GetCurrentDateTime(), TaskCard::Important,
                      TaskCard::New);
        // The task sits inside the goal's own category, one per goal.
        AddTask(category.GetId(), task);
    }
}

// ---- Tree state ----------------------------------------------------------------------------------------------

int DataManager::GetSelectedCategoryId()
{
    // Stored as an attribute of the state section, beside the expanded IDs held in its children.
    return ReadIntAttribute(GetStateSection(), L"SELECTEDCATEGORY");
}

void DataManager::SetSelectedCategoryId(int id)
{
    WriteIntAttribute(GetStateSection(), L"SELECTEDCATEGORY", id);
}

void DataManager::GetExpandedCategories(std::vector<int>& ids)
{
    ReadStateIds(GetStateSection(), ids);
}

void DataManager::SetExpandedCategories(const std::vector<int>& ids)
{
    WriteStateIds(GetStateSection(), ids);
}

void DataManager::ReadStateIds(const XmlNode& section, std::vector<int>& ids)
{
    // The vector is cleared first, so it holds only what the section stores.
    ids.clear();
    for (XmlNode child = section.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (IsElement(child))
            ids.push_back(ReadIntAttribute(child, L"ID"));
    }
}

void DataManager::WriteStateIds(const XmlNode& section, const std::vector<int>& ids)
{
    // The stored list is replaced, not merged: an empty vector leaves the section with no
    // children.
    RemoveAllChildren(section);
    for (int id : ids)
        WriteIntAttribute(AppendElement(section, L"CATEGORYSTATE"), L"ID", id);
}

void DataManager::RemoveAllChildren(const XmlNode& node)
{
    // The first child is taken afresh on each pass, since removing it makes the next one first;
    // text nodes go too.
    while (XmlNode child = node.GetFirstChild())
        node.RemoveChild(child);
}

// ---- Document properties -------------------------------------------------------------------------------------

void DataManager::GetProperties(DocProperties& properties)
{
    XmlNode element = FindPropertiesNode();
    if (!element) {
        // A document without PROPERTIES gives cleared properties rather than keeping what the
        // caller passed in.
        properties.Clear();
        return;
    }
    try {
        ReadPropertiesElement(element, properties);
    } catch (const ComError&) {
        // The fields read before the failure keep their new values, the rest their old ones.
    }
}

void DataManager::SetProperties(const DocProperties& properties)
{
    XmlNode element = FindPropertiesNode();
    // The element is created on the first save, directly under the root.
    if (!element)
        element = AppendElement(GetRootElement(), L"PROPERTIES");
    WritePropertiesElement(element, properties);
}
