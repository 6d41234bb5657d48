// The look-ups by ID remember where elements stand. Whatever the store does to the document, every answer must
// be the one the plain XPath search gives: these tests compare the two, case by case and over long random
// sequences of edits.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include "kit/ComError.h"
#include "model/Category.h"
#include "model/DateHelpers.h"
#include "model/DataManager.h"
#include "model/MoodItem.h"
#include "model/Person.h"
#include "model/RecurrenceInfo.h"
#include "model/ReminderInfo.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "PlanTestHelpers.h"

using plan_test::Date;
using plan_test::NodePath;

namespace {

enum Kind { kCategory, kTask, kPerson, kPlanEntry, kMood, kRecurrence, kReminder, kKinds };

const wchar_t* const kNames[kKinds] = {L"CATEGORY", L"TASK", L"PERSON", L"PLANENTRY",
                                       L"MOOD", L"RECURRENCE", L"REMINDER"};
// The section whose children a kind is looked up among; null for a whole-document look-up.
const wchar_t* const kSections[kKinds] = {nullptr, nullptr, nullptr, nullptr,
                                          L"AVAILABLEMOODS", L"RECURRENCESECTION", L"REMINDERSECTION"};

XmlNode Find(DataManager& store, Kind kind, int id)
{
    switch (kind) {
    case kCategory: return store.FindCategoryNode(id);
    case kTask: return store.FindTaskNode(id);
    case kPerson: return store.FindPersonNode(id);
    case kPlanEntry: return store.FindPlanEntryNode(id);
    case kMood: return store.FindMoodNode(id);
    case kRecurrence: return store.FindRecurrenceNode(id);
    default: return store.FindReminderNode(id);
    }
}

// What the plain search answers, without any remembering.
XmlNode Search(DataManager& store, Kind kind, int id)
{
    XmlDocument document = store.GetDocument(true);
    if (id == 0 && kind == kCategory)
        return XmlNode(document.GetDocumentElement());
    if (id == 0 && kind == kPerson)
        return document.SelectSingleNode(L"/*/PEOPLESECTION");
    EString path;
    if (!kSections[kind]) {
        path.Format(L"//%s[@ID=\"%d\"]", kNames[kind], id);
        return document.SelectSingleNode(path.c_str());
    }
    EString sectionPath = EString(L"/*/") + kSections[kind];
    XmlNode section = document.SelectSingleNode(sectionPath.c_str());
    if (!section)
        return XmlNode();
    path.Format(L"%s[@ID=\"%d\"]", kNames[kind], id);
    return section.SelectSingleNode(path.c_str());
}

std::vector<int> IdsInDocument(DataManager& store, Kind kind)
{
    std::vector<int> ids;
    EString path = EString(L"//") + kNames[kind] + L"/@ID";
    XmlNodeList list = store.GetDocument(true).SelectNodes(path.c_str());
    for (long i = 0; i < list.GetLength(); ++i)
        ids.push_back(_wtoi(list.GetItem(i).GetText().c_str()));
    return ids;
}

void ExpectSameAnswer(DataManager& store, Kind kind, int id, const std::string& where)
{
    std::wstring found = NodePath(Find(store, kind, id));
    std::wstring searched = NodePath(Search(store, kind, id));
    ASSERT_EQ(searched, found) << where << ": " << std::string(kNames[kind], kNames[kind] + wcslen(kNames[kind]))
                               << " " << id;
}

// Every ID in the document, and every ID from 0 to lastIds[kind] + 1 (those of removed elements included).
void ExpectAllAnswersRight(DataManager& store, const std::string& where, const int* lastIds = nullptr)
{
    for (int k = 0; k < kKinds; ++k) {
        Kind kind = static_cast<Kind>(k);
        std::vector<int> ids = IdsInDocument(store, kind);
        for (int id = 0; id <= (lastIds ? lastIds[k] + 1 : 0); ++id)
            ids.push_back(id);
        ids.push_back(999);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        for (int id : ids)
            ExpectSameAnswer(store, kind, id, where);
    }
}

void AddTask(DataManager& store, const XmlNode& parent, int id, const wchar_t* name)
{
    TaskCard task(name, L"", 1, Date(2024, 1, 1), 1, 0);
    task.SetId(id);
    store.WriteTaskElement(store.AppendElement(parent, L"TASK"), task);
}

TEST(StoreLookupCache, RepeatedLookupsDoNotSearch)
{
    DataManager store;
    store.New();
    for (int c = 1; c <= 20; ++c) {
        XmlNode category = store.AppendElement(store.GetRootElement(), L"CATEGORY");
        Category record(L"c", L"", 0, 0);
        record.SetId(c);
        store.WriteCategoryElement(category, record);
        for (int t = 1; t <= 25; ++t)
            AddTask(store, category, c * 100 + t, L"t");
    }
    const ElementIndex* tasks = store.GetLookupIndex(L"TASK");
    ASSERT_TRUE(tasks);
    for (int c = 1; c <= 20; ++c)
        for (int t = 1; t <= 25; ++t)
            ASSERT_TRUE(store.FindTaskNode(c * 100 + t));
    long searches = tasks->Searches();
    long hits = tasks->Hits();
    for (int round = 0; round < 3; ++round)
        for (int c = 1; c <= 20; ++c)
            for (int t = 1; t <= 25; ++t)
                EXPECT_EQ(L"t", store.ReadTextAttribute(store.FindTaskNode(c * 100 + t), L"NAME"));
    EXPECT_EQ(searches, tasks->Searches()) << "every repeat look-up was answered from memory";
    EXPECT_EQ(hits + 3 * 500, tasks->Hits());
}

// The reading of every ID after a load also fills the look-ups of tasks, categories and people: their first
// look-ups search nothing, and every answer is still the plain search's, with duplicate IDs, an element without
// an ID, a non-numeric ID and elements nested in one another; also when an entity reference met half-way makes
// the reading start over in another way, and when a second reading follows the first. Every element carries an
// N to tell the answers apart (the parser here cannot give the path of a node in a document with a DTD).
TEST(StoreLookupCache, TheLoadsIdReadingFillsTheLookups)
{
    struct Case {
        const char* what;
        const wchar_t* xml;
        bool hasDtd;
    };
    const Case cases[] = {
        {"nested, duplicate, missing and non-numeric IDs",
         L"<ROOT><CATEGORY ID='1' N='c1'><TASK ID='5' N='a'/><CATEGORY ID='3' N='c3'><TASK ID='7' N='t7'/>"
         L"</CATEGORY></CATEGORY><CATEGORY ID='2' N='c2'><TASK ID='5' N='b'/><TASK N='no id'/><TASK ID='x' N='x'/>"
         L"</CATEGORY><PEOPLESECTION><PERSON ID='4' N='p4'><PERSON ID='8' N='p8'/></PERSON></PEOPLESECTION></ROOT>",
         false},
        {"an entity reference after the first elements",
         L"<!DOCTYPE ROOT [<!ENTITY t \"<TASK ID='9' N='t9'/><PERSON ID='6' N='p6'/>\">]><ROOT>"
         L"<CATEGORY ID='1' N='c1'><TASK ID='5' N='a'/></CATEGORY><PEOPLESECTION><PERSON ID='8' N='p8'/>"
         L"</PEOPLESECTION>&t;<CATEGORY ID='3' N='c3'><TASK ID='5' N='b'/><TASK ID='7' N='t7'/></CATEGORY></ROOT>",
         true},
    };
    auto named = [](DataManager& store, const XmlNode& node) {
        return node ? store.ReadTextAttribute(node, L"N") : EString(L"(null)");
    };
    for (const Case& c : cases) {
        DataManager store;
        store.LoadXml(c.xml);
        ASSERT_TRUE(store.GetDocument(false).GetDocumentElement()) << c.what;
        for (int reading = 0; reading < 2; ++reading) {
            store.OnLoaded();
            const ElementIndex* tasks = store.GetLookupIndex(L"TASK");
            const ElementIndex* categories = store.GetLookupIndex(L"CATEGORY");
            const ElementIndex* people = store.GetLookupIndex(L"PERSON");
            ASSERT_TRUE(tasks && categories && people);
            long searches = tasks->Searches() + categories->Searches() + people->Searches();
            EXPECT_EQ(L"t7", named(store, store.FindTaskNode(7))) << c.what;
            EXPECT_EQ(L"(null)", named(store, store.FindTaskNode(99))) << c.what;
            EXPECT_EQ(L"c3", named(store, store.FindCategoryNode(3))) << c.what;
            EXPECT_EQ(L"p8", named(store, store.FindPersonNode(8))) << c.what;
            EXPECT_EQ(searches, tasks->Searches() + categories->Searches() + people->Searches())
                << c.what << ", reading " << reading;
            EXPECT_EQ(L"a", named(store, store.FindTaskNode(5))) << c.what;
            for (Kind kind : {kCategory, kTask, kPerson})
                for (int id = 1; id <= 10; ++id)
                    EXPECT_EQ(named(store, Search(store, kind, id)), named(store, Find(store, kind, id)))
                        << c.what << ": " << kind << " " << id;
            if (!c.hasDtd)
                ExpectAllAnswersRight(store, c.what);
        }
    }
}

TEST(StoreLookupCache, IdsNothingHoldsAreAnsweredWithoutASearch)
{
    // Most tasks have no rule and most dates no plan: those look-ups must not read the section each time. A key
    // written into an element outside the section is still found once that element is put into it.
    DataManager store;
    store.LoadXml(L"<ROOT><TASK ID=\"1\"/><RECURRENCESECTION><RECURRENCE ID=\"1\"/></RECURRENCESECTION>"
                  L"<DAILY><DAY DATE=\"2024-03-07\"/></DAILY></ROOT>");
    ASSERT_TRUE(store.FindRecurrenceNode(1));
    const ElementIndex* rules = store.GetLookupIndex(L"RECURRENCE");
    ASSERT_TRUE(rules);
    long searches = rules->Searches();
    for (int id = 2; id < 50; ++id)
        EXPECT_FALSE(store.FindRecurrenceNode(id));
    EXPECT_EQ(searches, rules->Searches());

    XmlNode outside = store.CreateElement(L"RECURRENCE");
    store.WriteIntAttribute(outside, L"ID", 60);
    EXPECT_FALSE(store.FindRecurrenceNode(60));
    store.GetRecurrenceSection().AppendChild(outside);
    EXPECT_EQ(NodePath(outside), NodePath(store.FindRecurrenceNode(60)));
}

TEST(StoreLookupCache, DuplicateIdsAnswerTheFirstInDocumentOrder)
{
    DataManager store;
    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\"><TASK ID=\"5\" N=\"a\"/></CATEGORY>"
                  L"<CATEGORY ID=\"2\"><TASK ID=\"5\" N=\"b\"/><TASK ID=\"6\" N=\"c\"/></CATEGORY></ROOT>");
    EXPECT_EQ(L"a", store.ReadTextAttribute(store.FindTaskNode(5), L"N"));
    store.MoveAfter(store.FindCategoryNode(1), store.FindCategoryNode(2));
    EXPECT_EQ(L"b", store.ReadTextAttribute(store.FindTaskNode(5), L"N"));

    // A task created before a known one, with the known one's ID, becomes the answer.
    EXPECT_EQ(L"c", store.ReadTextAttribute(store.FindTaskNode(6), L"N"));
    XmlNode early = store.CreateElement(L"TASK");
    store.FindCategoryNode(2).InsertBefore(early, store.FindCategoryNode(2).GetFirstChild());
    store.WriteTextAttribute(early, L"N", L"d");
    store.WriteIntAttribute(early, L"ID", 6);
    EXPECT_EQ(L"d", store.ReadTextAttribute(store.FindTaskNode(6), L"N"));
    ExpectAllAnswersRight(store, "duplicates");
}

TEST(StoreLookupCache, RemovedChangedAndReinsertedElements)
{
    DataManager store;
    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\"><CATEGORY ID=\"2\"><TASK ID=\"7\"/></CATEGORY></CATEGORY>"
                  L"<TASK ID=\"8\"/></ROOT>");
    ExpectAllAnswersRight(store, "loaded");

    // Taken out: gone from the answers, and back once it is in again (a category move that fails).
    XmlNode outer = store.FindCategoryNode(1);
    XmlNode root = outer.GetParentNode();
    root.RemoveChild(outer);
    EXPECT_FALSE(store.FindCategoryNode(2));
    EXPECT_FALSE(store.FindTaskNode(7));
    root.AppendChild(outer);
    EXPECT_TRUE(store.FindCategoryNode(2));
    EXPECT_EQ(L"CATEGORY", store.FindTaskNode(7).GetParentNode().GetNodeName());

    // A new ID: the old one answers nothing, the new one the element.
    store.WriteIntAttribute(store.FindTaskNode(8), L"ID", 9);
    EXPECT_FALSE(store.FindTaskNode(8));
    EXPECT_EQ(L"ROOT", store.FindTaskNode(9).GetParentNode().GetNodeName());

    // Deleted for good, then an element with the same ID made elsewhere (a plan entry moved to another day).
    XmlNode entry = store.AppendElement(store.GetOrCreatePlanDay(Date(2024, 3, 7)), L"PLANENTRY");
    store.WriteIntAttribute(entry, L"ID", 4);
    ASSERT_TRUE(store.FindPlanEntryNode(4));
    entry.GetParentNode().RemoveChild(entry);
    XmlNode moved = store.AppendElement(store.GetOrCreatePlanDay(Date(2024, 3, 9)), L"PLANENTRY");
    store.WriteIntAttribute(moved, L"ID", 4);
    EXPECT_EQ(Date(2024, 3, 9), store.GetParentDayDate(store.FindPlanEntryNode(4)));
    ExpectAllAnswersRight(store, "edited");

    // Replacing the content forgets everything.
    store.LoadXml(L"<ROOT><TASK ID=\"7\" N=\"new\"/></ROOT>");
    EXPECT_EQ(L"new", store.ReadTextAttribute(store.FindTaskNode(7), L"N"));
    EXPECT_FALSE(store.FindCategoryNode(2));
    store.New();
    EXPECT_FALSE(store.FindTaskNode(7));
}

// Random store edits. Each step changes the document the way a store operation may, and afterwards every
// look-up of every ID in use (and of IDs not in use) is compared with the plain search.
class RandomEdits {
public:
    explicit RandomEdits(unsigned seed) : m_random(seed) { m_store.New(); }

    void Run(int steps)
    {
        struct Action {
            int weight;
            const char* name;
            void (RandomEdits::*run)();
        };
        static const Action actions[] = {
            {14, "add category", &RandomEdits::AddCategory},
            {20, "add task", &RandomEdits::AddTask},
            {6, "add person", &RandomEdits::AddPerson},
            {12, "add plan entry", &RandomEdits::AddPlanEntry},
            {6, "add section record", &RandomEdits::AddSectionRecord},
            {10, "delete", &RandomEdits::Delete},
            {8, "move", &RandomEdits::Move},
            {4, "move after a sibling", &RandomEdits::MoveAfterSibling},
            {4, "take out and put back", &RandomEdits::TakeOutAndPutBack},
            {4, "change an ID", &RandomEdits::ChangeId},
            {3, "paste", &RandomEdits::Paste},
            {3, "find or make days", &RandomEdits::Days},
            {2, "clear the moods", &RandomEdits::ClearMoods},
            {3, "reload", &RandomEdits::Reload},
            {1, "new document", &RandomEdits::NewDocument},
        };
        int total = 0;
        for (const Action& action : actions)
            total += action.weight;
        for (int step = 0; step < steps; ++step) {
            int pick = Pick(total);
            const Action* action = actions;
            while (pick >= action->weight)
                pick -= (action++)->weight;
            (this->*action->run)();
            ExpectAllAnswersRight(m_store, "step " + std::to_string(step) + " (" + action->name + ")", m_lastId);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    long Hits() const
    {
        long hits = 0;
        for (const wchar_t* kind : kNames)
            hits += m_store.GetLookupIndex(kind)->Hits();
        return hits;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // A fresh ID most of the time; sometimes one already in use, so duplicates occur.
    int NewId(Kind kind)
    {
        std::vector<int> used = IdsInDocument(m_store, kind);
        if (!used.empty() && Pick(8) == 0)
            return used[Pick(static_cast<int>(used.size()))];
        return ++m_lastId[kind];
    }

    XmlNode RandomElement(const wchar_t* path)
    {
        XmlNodeList list = m_store.GetDocument(true).SelectNodes(path);
        long n = list.GetLength();
        return n ? list.GetItem(Pick(static_cast<int>(n))) : XmlNode();
    }

    XmlNode RandomCategoryOrRoot()
    {
        XmlNode category = Pick(4) ? RandomElement(L"//CATEGORY") : XmlNode();
        return category ? category : m_store.GetRootElement();
    }

    // Appends the element, or puts it before a random child, so that it may come before a duplicate.
    XmlNode Place(const XmlNode& parent, const wchar_t* name)
    {
        if (Pick(3) != 0 || !parent.GetFirstChild())
            return m_store.AppendElement(parent, name);
        XmlNodeList children = parent.SelectNodes(L"node()");
        XmlNode before = children.GetItem(Pick(static_cast<int>(children.GetLength())));
        XmlNode element = m_store.CreateElement(name);
        parent.InsertBefore(element, before);
        return element;
    }

    void AddRecord(Kind kind)
    {
        int id = NewId(kind);
        switch (kind) {
        case kCategory: {
            Category record(L"c", L"", 0, 0);
            record.SetId(id);
            m_store.WriteCategoryElement(Place(RandomCategoryOrRoot(), L"CATEGORY"), record);
            break;
        }
        case kTask: {
            TaskCard record(L"t", L"", 1, 0, 1, 0);
            record.SetId(id);
            m_store.WriteTaskElement(Place(RandomCategoryOrRoot(), L"TASK"), record);
            break;
        }
        case kPerson: {
            XmlNode group = Pick(2) ? RandomElement(L"//PERSON") : XmlNode();
            Person record(0, L"p", L"", L"", L"", 0);
            record.SetId(id);
            m_store.WritePersonElement(Place(group ? group : m_store.GetPeopleSection(), L"PERSON"), record);
            break;
        }
        case kPlanEntry: {
            TaskPlanEntry record(1, 0.25, 0.5, L"", L"", 0, 0);
            record.SetId(id);
            XmlNode day = m_store.GetOrCreatePlanDay(Date(2024, 3, 1 + Pick(5)));
            m_store.WritePlanEntryElement(Place(day, L"PLANENTRY"), record);
            break;
        }
        case kMood: {
            MoodItem record(L"m", 0x112233);
            record.SetId(id);
            m_store.WriteMoodElement(Place(m_store.GetMoodsSection(), L"MOOD"), record);
            break;
        }
        case kRecurrence: {
            RecurrenceInfo record;
            record.SetId(id);
            m_store.WriteRecurrenceElement(Place(m_store.GetRecurrenceSection(), L"RECURRENCE"), record);
            break;
        }
        default: {
            ReminderInfo record(id, Date(2024, 3, 1), 0.5);
            m_store.WriteReminderElement(Place(m_store.GetReminderSection(), L"REMINDER"), record);
            break;
        }
        }
    }

    void Delete()
    {
        EString path = EString(L"//") + kNames[Pick(kKinds)];
        XmlNode element = RandomElement(path.c_str());
        if (element)
            element.GetParentNode().RemoveChild(element);
    }

    // A category or task to the end of another category (or ROOT). The store never moves a category into its
    // own subtree: it finds the target after taking the category out, and then the subtree is not found.
    void Move()
    {
        XmlNode element = RandomElement(Pick(2) ? L"//CATEGORY" : L"//TASK");
        if (!element)
            return;
        XmlNode target = RandomCategoryOrRoot();
        std::wstring from = NodePath(element);
        if (NodePath(target).compare(0, from.size(), from) == 0)
            return;
        element.GetParentNode().RemoveChild(element);
        target.AppendChild(element);
    }

    void MoveAfterSibling()
    {
        XmlNode entry = RandomElement(Pick(2) ? L"//PLANENTRY" : L"//TASK");
        if (!entry)
            return;
        XmlNodeList siblings = entry.GetParentNode().SelectNodes(L"*");
        m_store.MoveAfter(entry, siblings.GetItem(Pick(static_cast<int>(siblings.GetLength()))));
    }

    // Look-ups while an element is out of the document, then it goes back to the end of its parent.
    void TakeOutAndPutBack()
    {
        XmlNode element = RandomElement(Pick(2) ? L"//CATEGORY" : L"//PERSON");
        if (!element)
            return;
        XmlNode parent = element.GetParentNode();
        parent.RemoveChild(element);
        ExpectAllAnswersRight(m_store, "taken out", m_lastId);
        parent.AppendChild(element);
    }

    void ChangeId()
    {
        Kind kind = static_cast<Kind>(Pick(kKinds));
        EString path = EString(L"//") + kNames[kind];
        XmlNode element = RandomElement(path.c_str());
        if (element)
            m_store.WriteIntAttribute(element, L"ID", NewId(kind));
    }

    // Tasks and categories read from another document and added as new records.
    void Paste()
    {
        XmlDataElements scratch;
        scratch.LoadXml(L"<ROOT><TASK ID=\"1\" NAME=\"p\"/><CATEGORY ID=\"2\" NAME=\"q\"><TASK ID=\"3\"/>"
                        L"</CATEGORY></ROOT>");
        XmlNode target = RandomCategoryOrRoot();
        XmlNodeList tasks = scratch.GetRootElement().SelectNodes(L"//TASK");
        for (long i = 0; i < tasks.GetLength(); ++i) {
            TaskCard task;
            scratch.ReadTaskElement(tasks.GetItem(i), task);
            task.SetId(NewId(kTask));
            m_store.WriteTaskElement(m_store.AppendElement(target, L"TASK"), task);
        }
        Category category;
        scratch.ReadCategoryElement(scratch.FindCategoryNode(2), category);
        category.SetId(NewId(kCategory));
        m_store.WriteCategoryElement(m_store.AppendElement(target, L"CATEGORY"), category);
    }

    // Days found or made, compared with the plain search before each call.
    void Days()
    {
        for (int i = 0; i < 3; ++i) {
            bool mood = Pick(3) == 0;
            double date = Date(2024, 3, 1 + Pick(7), Pick(24), 0);
            XmlNode section = mood ? m_store.GetMoodsDailySection() : m_store.GetDailySection();
            EString path;
            path.Format(L"DAY[@DATE=\"%s\"]", FormatIsoDate(date).c_str());
            std::wstring expected = NodePath(section.SelectSingleNode(path.c_str()));
            XmlNode day = mood ? m_store.GetOrCreateMoodDay(date) : m_store.GetOrCreatePlanDay(date);
            if (expected != L"(null)") {
                ASSERT_EQ(expected, NodePath(day));
            }
            ASSERT_EQ(1, plan_test::Count(section, path.c_str()));
            ASSERT_EQ(NodePath(day), NodePath(section.SelectSingleNode(path.c_str())));
        }
    }

    void AddCategory() { AddRecord(kCategory); }
    void AddTask() { AddRecord(kTask); }
    void AddPerson() { AddRecord(kPerson); }
    void AddPlanEntry() { AddRecord(kPlanEntry); }
    void AddSectionRecord() { AddRecord(static_cast<Kind>(kMood + Pick(3))); }
    void Reload() { m_store.LoadXml(m_store.GetXml()); }
    void NewDocument() { m_store.New(); }

    void ClearMoods()
    {
        XmlNode section = m_store.GetMoodsSection();
        while (XmlNode child = section.GetFirstChild())
            section.RemoveChild(child);
    }

    DataManager m_store;
    std::mt19937 m_random;
    int m_lastId[kKinds] = {};
};

TEST(StoreLookupCache, RandomEditsAgreeWithThePlainSearch)
{
    long hits = 0;
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        RandomEdits edits(seed);
        edits.Run(250);
        if (HasFatalFailure())
            return;
        hits += edits.Hits();
    }
    EXPECT_GT(hits, 1000) << "the look-ups were answered from memory";
}

} // namespace
