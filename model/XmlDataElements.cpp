// Life cycle, counters, sections, look-up by ID and day elements. The text forms of attributes and records are
// in XmlDataElementsFormat.cpp.
#include "model/XmlDataElements.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "core/DateParser.h"
#include "core/IdText.h"
#include "core/Resource.h"
#include "core/TranslatedFormat.h"
#include "core/Log.h"
#include "model/Category.h"
#include "model/Goal.h"
#include "model/MoodItem.h"
#include "model/MoodState.h"
#include "model/Person.h"
#include "model/TaskCard.h"
#include "model/TaskPlanEntry.h"
#include "model/StoredTimeText.h"

using xml_detail::Check;

// Remembered sections and the look-up indexes of every element kind found by ID or date.
struct XmlDataElements::Lookups {
    std::unordered_map<std::wstring, XmlNode> sections;
    ElementIndex categories{L"CATEGORY", L"ID"};
    ElementIndex tasks{L"TASK", L"ID"};
    ElementIndex people{L"PERSON", L"ID"};
    ElementIndex planEntries{L"PLANENTRY", L"ID"};
    ElementIndex moods{L"MOOD", L"ID", L"AVAILABLEMOODS"};
    ElementIndex recurrences{L"RECURRENCE", L"ID", L"RECURRENCESECTION"};
    ElementIndex reminders{L"REMINDER", L"ID", L"REMINDERSECTION"};
    ElementIndex planDays{L"DAY", L"DATE", L"DAILY"};
    ElementIndex moodDays{L"DAY", L"DATE", L"MOODSDAILY"};
    ElementGroupIndex taskPlanEntries{L"PLANENTRY", L"TASKID"};
    ElementGroupIndex taskReminders{L"REMINDER", L"ID"};
    ElementGroupIndex taskRecurrences{L"RECURRENCE", L"ID"};

    ElementGroupIndex* Group(size_t i)
    {
        ElementGroupIndex* all[] = {&taskPlanEntries, &taskReminders, &taskRecurrences};
        return i < sizeof(all) / sizeof(all[0]) ? all[i] : nullptr;
    }

    ElementIndex* All(size_t i)
    {
        ElementIndex* all[] = {&categories, &tasks, &people, &planEntries, &moods,
                               &recurrences, &reminders, &planDays, &moodDays};
        return i < sizeof(all) / sizeof(all[0]) ? all[i] : nullptr;
    }
    void Clear()
    {
        sections.clear();
        for (size_t i = 0; ElementIndex* index = All(i); ++i)
            index->Clear();
        for (size_t i = 0; ElementGroupIndex* group = Group(i); ++i)
            group->Clear();
    }
};

namespace {

// True when the node is a child of the document element.
bool IsTopLevel(const XmlNode& node)
{
    XmlNode root = node.GetParentNode();
    if (!root)
        return false;
    XmlNode document = root.GetParentNode();
    return document && document.GetNodeType() == NODE_DOCUMENT;
}

// The largest ID of one element kind, and the IDs that are not numbers.
struct MaxId {
    int largest = 0;
    std::vector<EString> notNumbers;

    void Take(const VARIANT& value)
    {
        // Nearly every ID is a short run of digits, which reads here as the conversion below would read it,
        // without its cost (a plan holds tens of thousands of IDs).
        if (value.vt == VT_BSTR && value.bstrVal) {
            UINT length = SysStringLen(value.bstrVal);
            int number = 0;
            UINT i = 0;
            for (; i < length && i < 9 && value.bstrVal[i] >= L'0' && value.bstrVal[i] <= L'9'; ++i)
                number = number * 10 + (value.bstrVal[i] - L'0');
            if (length > 0 && i == length) {
                largest = std::max(largest, number);
                return;
            }
        }
        Variant number;
        HRESULT hr = VariantChangeTypeEx(number.Receive(), const_cast<VARIANT*>(&value), LOCALE_INVARIANT, 0, VT_I4);
        if (FAILED(hr)) {
            notNumbers.push_back(value.vt == VT_BSTR && value.bstrVal ? EString(value.bstrVal) : EString());
            return;
        }
        largest = std::max(largest, static_cast<int>(number.lVal));
    }
};

// A hand-edited ID cannot collide with the numbers the counters hand out, so it is left alone.
void LogNotNumbers(const wchar_t* elementName, const MaxId& found)
{
    for (const EString& text : found.notNumbers)
        LogMessage(L"The %s ID \"%s\" is not a number; new IDs do not take it into account.\n", elementName,
                   text.c_str());
}

// The element kinds whose IDs feed a counter, in the order the counters are set.
struct CounterKind {
    const wchar_t* element;
    void (*set)(int);
};
const CounterKind kCounterKinds[] = {
    {L"PLANENTRY", TaskPlanEntry::SetIdCounter}, {L"TASK", TaskCard::SetIdCounter},
    {L"CATEGORY", Category::SetIdCounter},       {L"MOOD", MoodItem::SetIdCounter},
    {L"MOODSTATE", MoodState::SetIdCounter},     {L"GOAL", Goal::SetIdCounter},
    {L"PERSON", Person::SetIdCounter},
};
constexpr size_t kCounterKindCount = sizeof(kCounterKinds) / sizeof(kCounterKinds[0]);

// What the open of a plan refuses in its IDs, found in the reading of every ID that the open makes anyway:
// - an ID, or a reference to one, not in the form the program writes (ParseIdText): elements are found by the
//   text of their ID, so "1e3" would be read as 1000 and then looked up as "1000", which no element carries;
// - a category or person without an ID of its own above 0: ID 0 stands for the top of its tree;
// - two categories, or two persons, with the same ID: the trees read an item's children by its ID, so a
//   category with the ID of one that holds it would hold itself, and the tree would never end.
// Each problem raises a ComError whose description names the element and the reason.
class PlanCheck {
public:
    void Reset()
    {
        m_categories.clear();
        m_people.clear();
    }

    // The element's own ID (kind: an index into kCounterKinds).
    void OwnId(const wchar_t* kindName, IXMLDOMElement* element, const VARIANT& id)
    {
        bool tree = wcscmp(kindName, L"CATEGORY") == 0 || wcscmp(kindName, L"PERSON") == 0;
        if (id.vt == VT_NULL) {
            if (tree)
                Refuse(E_INVALIDARG, Format(UI_KEY(L"PLAN_CHECK_NO_ID"), L"s", L"%s has no ID: every category and person needs an ID of its own.", Describe(kindName, element)));
            return;
        }
        int number = IdOf(kindName, L"ID", element, id);
        if (!tree)
            return;
        if (number <= 0) {
            EString text;
            text.Format(TranslatedFormat(UI_KEY(L"PLAN_CHECK_ID_NOT_POSITIVE"), L"sd",
                                         L"%s has the ID %d: every category and person needs an ID of 1 or more (0 "
                                         L"stands for the top of the tree).").c_str(),
                        Describe(kindName, element).c_str(), number);
            Refuse(E_INVALIDARG, text);
        }
        auto& holders = kindName[0] == L'C' ? m_categories : m_people;
        if (holders.insert(number).second)
            return;
        EString text;
        ComPtr<IXMLDOMElement> holder = HolderWithId(kindName, element, id);
        if (holder) {
            text.Format(TranslatedFormat(UI_KEY(L"PLAN_CHECK_ANCESTOR_ID"), L"sds",
                                         L"%s has the ID %d of %s, which holds it: the tree would never end.").c_str(),
                        Describe(kindName, element).c_str(), number, Describe(kindName, holder.Get()).c_str());
        } else {
            ComPtr<IXMLDOMElement> first = FirstWithId(kindName, element, id);
            text.Format(TranslatedFormat(UI_KEY(L"PLAN_CHECK_SAME_ID"), L"ssd",
                                         L"%s and %s have the same ID %d: every category and person needs an ID of "
                                         L"its own.").c_str(),
                        Describe(kindName, first ? first.Get() : element).c_str(),
                        Describe(kindName, element).c_str(), number);
        }
        Refuse(E_INVALIDARG, text);
    }

    // A reference to an ID (or another record's ID that only names a task); a missing one is left to its reader.
    void Reference(const wchar_t* elementName, const wchar_t* attribute, IXMLDOMElement* element)
    {
        Variant value;
        Check(element->getAttribute(Bstr(attribute).Get(), value.Receive()));
        if (value.vt != VT_NULL)
            IdOf(elementName, attribute, element, value);
    }

private:
    static int IdOf(const wchar_t* elementName, const wchar_t* attribute, IXMLDOMElement* element,
                    const VARIANT& value)
    {
        int number = 0;
        IdTextFault fault = IdTextFault::NotAnId;
        if (value.vt == VT_BSTR)
            fault = ReadIdText(value.bstrVal, value.bstrVal ? SysStringLen(value.bstrVal) : 0, number);
        if (fault == IdTextFault::None)
            return number;
        // A number written as the program writes numbers, but past what an ID can hold, is named as such.
        EString format;
        if (fault == IdTextFault::TooLarge)
            format = TranslatedFormat(UI_KEY(L"PLAN_CHECK_ID_TOO_LARGE"), L"sss",
                                      L"The %s of %s is \"%s\": that number is too large for an ID, which is at most "
                                      L"2147483647.");
        else if (fault == IdTextFault::TooSmall)
            format = TranslatedFormat(UI_KEY(L"PLAN_CHECK_ID_TOO_SMALL"), L"sss",
                                      L"The %s of %s is \"%s\": that number is too small for an ID, which is at least "
                                      L"-2147483648.");
        else
            format = TranslatedFormat(UI_KEY(L"PLAN_CHECK_NOT_AN_ID"), L"sss",
                                      L"The %s of %s is \"%s\": an ID is a whole number written in digits only.");
        EString text;
        text.Format(format.c_str(), attribute, Describe(elementName, element).c_str(),
                    Shortened(TextOf(value)).c_str());
        Refuse(DISP_E_TYPEMISMATCH, text);
    }

    static EString TextOf(const VARIANT& value)
    {
        return value.vt == VT_BSTR && value.bstrVal ? EString(value.bstrVal, SysStringLen(value.bstrVal)) : EString();
    }

    // At most 40 characters of a text from the file.
    static EString Shortened(const EString& text)
    {
        if (text.size() <= 40)
            return text;
        return EString(text.substr(0, 40)) + L"...";
    }

    // The element as the user finds it in the file: its name, and its NAME when it has one.
    static EString Describe(const wchar_t* elementName, IXMLDOMElement* element)
    {
        Variant name;
        EString text = elementName;
        if (SUCCEEDED(element->getAttribute(Bstr(L"NAME").Get(), name.Receive())) && name.vt == VT_BSTR &&
            SysStringLen(name.bstrVal) > 0)
            text += L" \"" + Shortened(TextOf(name)) + L"\"";
        return text;
    }

    static EString Format(const wchar_t* key, const wchar_t* kinds, const wchar_t* fallback, const EString& value)
    {
        EString text;
        text.Format(TranslatedFormat(key, kinds, fallback).c_str(), value.c_str());
        return text;
    }

    // True when the element is of the kind and carries the ID text.
    static bool CarriesId(IXMLDOMNode* node, const wchar_t* kindName, const VARIANT& id, ComPtr<IXMLDOMElement>& element)
    {
        DOMNodeType type = NODE_INVALID;
        Check(node->get_nodeType(&type));
        if (type != NODE_ELEMENT)
            return false;
        Bstr name;
        Check(node->get_nodeName(name.Receive()));
        if (!name.Get() || wcscmp(name.Get(), kindName) != 0)
            return false;
        Check(node->QueryInterface(IID_IXMLDOMElement, element.ReceiveVoid()));
        Variant held;
        Check(element->getAttribute(Bstr(L"ID").Get(), held.Receive()));
        return VarCmp(&held, const_cast<VARIANT*>(&id), LOCALE_INVARIANT, 0) == static_cast<HRESULT>(VARCMP_EQ);
    }

    // The element of the kind holding this one that carries the same ID; null when none does. (Met only once
    // an ID was found twice, so its cost does not count.)
    static ComPtr<IXMLDOMElement> HolderWithId(const wchar_t* kindName, IXMLDOMElement* element, const VARIANT& id)
    {
        ComPtr<IXMLDOMNode> parent;
        Check(element->get_parentNode(parent.Receive()));
        while (parent) {
            ComPtr<IXMLDOMElement> holder;
            if (CarriesId(parent.Get(), kindName, id, holder))
                return holder;
            ComPtr<IXMLDOMNode> next;
            Check(parent->get_parentNode(next.Receive()));
            parent = next;
        }
        return ComPtr<IXMLDOMElement>();
    }

    // The first element of the kind in the document that carries the ID.
    static ComPtr<IXMLDOMElement> FirstWithId(const wchar_t* kindName, IXMLDOMElement* element, const VARIANT& id)
    {
        ComPtr<IXMLDOMDocument> document;
        Check(element->get_ownerDocument(document.Receive()));
        EString path;
        path.Format(L"//%s[@ID=\"%s\"]", kindName, TextOf(id).c_str());
        ComPtr<IXMLDOMNode> first;
        ComPtr<IXMLDOMElement> found;
        if (document && SUCCEEDED(document->selectSingleNode(Bstr(path.c_str()).Get(), first.Receive())) && first)
            first->QueryInterface(IID_IXMLDOMElement, found.ReceiveVoid());
        return found;
    }

    [[noreturn]] static void Refuse(HRESULT status, const EString& text) { throw ComError(status, text); }

    std::unordered_set<int> m_categories;
    std::unordered_set<int> m_people;
};

// Elements whose IDs feed no counter but which the open checks: the element and its attribute.
struct CheckedReference {
    const wchar_t* element;
    const wchar_t* attribute;
};
const CheckedReference kCheckedOnly[] = {
    {L"RECURRENCE", L"ID"},      {L"REMINDER", L"ID"},         {L"COMPLETEDPLAN", L"ID"},
    {L"CATEGORYSTATE", L"ID"},   {L"STATESECTION", L"SELECTEDCATEGORY"}, {L"PEOPLESECTION", L"ID"},
    {L"MOODSDAILY", L"MOODID"},
};
// References held by elements of counted kinds besides their own ID.
const CheckedReference kCountedReferences[] = {
    {L"PLANENTRY", L"TASKID"},
    {L"MOODSTATE", L"MOODID"},
};

// The largest IDs of every counted kind, each as "//NAME/@ID" finds them, from one reading of the document: a
// search per kind walks the whole plan each time, and the walks are most of the cost.
class CounterIdScan {
public:
    MaxId found[kCounterKindCount];
    // The look-up index each kind's elements are given to as they are met (null: none).
    ElementIndex* indexes[kCounterKindCount] = {};
    // When set, every ID the open checks is checked as it is met (and the first problem raised).
    PlanCheck* check = nullptr;

    void FillIndex(ElementIndex& index)
    {
        for (size_t kind = 0; kind < kCounterKindCount; ++kind)
            if (index.ElementName() == kCounterKinds[kind].element)
                indexes[kind] = &index;
    }

    // Only a reading that reaches the end fills the indexes; one that fails leaves them to read for themselves.
    void Scan(const XmlDocument& document)
    {
        BeginSeeds();
        if (!WalkElements(document)) {
            // Elements inside an entity reference count as the parser's own search has it (on some parsers they
            // do, on others not), and a step the parser does not take leaves the walk unsure: "//*" selects
            // exactly the elements that "//NAME" tests, in the same order. A slower reading, for rare documents.
            for (MaxId& kind : found)
                kind = MaxId();
            if (check)
                check->Reset();
            BeginSeeds();
            XmlNodeList elements = document.SelectNodes(L"//*");
            for (long i = 0, count = elements.GetLength(); i < count; ++i)
                Visit(elements.GetItem(i).Get());
        }
        for (ElementIndex* index : indexes)
            if (index)
                index->EndSeed();
    }

private:
    void BeginSeeds()
    {
        for (ElementIndex* index : indexes)
            if (index)
                index->BeginSeed();
    }

    // Visits the document element and every element below it in document order (no other node at the top
    // holds elements); false, stopped, at an entity reference or a step the parser does not take.
    bool WalkElements(const XmlDocument& document)
    {
        XmlElement root = document.GetDocumentElement();
        if (!root)
            return true;
        ComPtr<IXMLDOMNode> node;
        if (FAILED(root->QueryInterface(IID_IXMLDOMNode, node.ReceiveVoid())))
            return false;
        std::vector<ComPtr<IXMLDOMNode>> parents;
        for (;;) {
            if (!node) {
                if (parents.size() <= 1)
                    return true;
                if (FAILED(parents.back()->get_nextSibling(node.Receive())))
                    return false;
                parents.pop_back();
                continue;
            }
            DOMNodeType type = NODE_INVALID;
            if (FAILED(node->get_nodeType(&type)) || type == NODE_ENTITY_REFERENCE)
                return false;
            ComPtr<IXMLDOMNode> next;
            if (type == NODE_ELEMENT) {
                Visit(node.Get());
                if (FAILED(node->get_firstChild(next.Receive())))
                    return false;
                if (next) {
                    parents.push_back(node);
                    node = next;
                    continue;
                }
            }
            if (parents.empty())
                return true;
            if (FAILED(node->get_nextSibling(next.Receive())))
                return false;
            node = next;
        }
    }

    // The name test of "//NAME" (the same name, in no namespace), then the ID.
    void Visit(IXMLDOMNode* element)
    {
        Bstr name;
        Check(element->get_nodeName(name.Receive()));
        if (!name.Get())
            return;
        size_t kind = 0;
        while (kind < kCounterKindCount && wcscmp(name.Get(), kCounterKinds[kind].element) != 0)
            ++kind;
        const CheckedReference* checkedOnly = nullptr;
        if (kind == kCounterKindCount) {
            if (!check)
                return;
            for (const CheckedReference& reference : kCheckedOnly)
                if (wcscmp(name.Get(), reference.element) == 0)
                    checkedOnly = &reference;
            if (!checkedOnly)
                return;
        }
        Bstr namespaceUri;
        Check(element->get_namespaceURI(namespaceUri.Receive()));
        if (namespaceUri.Length() > 0)
            return;
        ComPtr<IXMLDOMElement> asElement;
        Check(element->QueryInterface(IID_IXMLDOMElement, asElement.ReceiveVoid()));
        if (checkedOnly) {
            check->Reference(checkedOnly->element, checkedOnly->attribute, asElement.Get());
            return;
        }
        Variant id;
        Check(asElement->getAttribute(m_idName.Get(), id.Receive()));
        if (check) {
            check->OwnId(kCounterKinds[kind].element, asElement.Get(), id);
            for (const CheckedReference& reference : kCountedReferences)
                if (wcscmp(reference.element, kCounterKinds[kind].element) == 0)
                    check->Reference(reference.element, reference.attribute, asElement.Get());
        }
        if (id.vt != VT_NULL)
            found[kind].Take(id);
        if (indexes[kind] && id.vt == VT_BSTR)
            indexes[kind]->SeedHolder(id.bstrVal ? id.bstrVal : L"", id.bstrVal ? SysStringLen(id.bstrVal) : 0,
                                      XmlNode(element));
    }

    Bstr m_idName{L"ID"};
};

} // namespace

EString FormatIdText(int id)
{
    EString text;
    text.Format(L"%d", id);
    return text;
}

XmlDataElements::XmlDataElements() : m_lookups(new Lookups)
{
    // A plan never holds a document type, and no element of the format has more than a few dozen attributes.
    XmlReadRules rules;
    rules.refuseDocumentType = true;
    rules.maxAttributes = kMaxPlanAttributes;
    SetReadRules(rules);
}

XmlDataElements::~XmlDataElements() = default;

// ---- Life cycle ----------------------------------------------------------------------------------------------

void XmlDataElements::New()
{
    InvalidateLookups();
    XmlDoc::New();
}

void XmlDataElements::Load(const EString& path)
{
    // Only a complete load replaces the content; the look-ups are forgotten either way, which costs at most one
    // reading of the plan on the next look-up.
    struct Forget {
        XmlDataElements* store;
        ~Forget() { store->InvalidateLookups(); }
    } forget{this};
    InvalidateLookups();
    XmlDoc::Load(path);
}

void XmlDataElements::SetDocument(const XmlDocument& document)
{
    InvalidateLookups();
    XmlDoc::SetDocument(document);
}

void XmlDataElements::LoadXml(const EString& text)
{
    InvalidateLookups();
    XmlDoc::LoadXml(text);
    InvalidateLookups();
}

void XmlDataElements::OnLoaded()
{
    ResetCounters(false);
}

void XmlDataElements::OnPlanOpened()
{
    ResetCounters(true);
}

void XmlDataElements::ScanIds(const XmlDocument& document, Lookups& lookups, bool checkPlan, int* largest)
{
    CounterIdScan scan;
    PlanCheck check;
    if (checkPlan)
        scan.check = &check;
    // The reading of every ID is also the reading the look-ups of tasks, categories and people would make at
    // their first use (the first task read by ID after a load would read the whole plan again).
    scan.FillIndex(lookups.tasks);
    scan.FillIndex(lookups.categories);
    scan.FillIndex(lookups.people);
    scan.Scan(document);
    for (size_t kind = 0; kind < kCounterKindCount; ++kind) {
        LogNotNumbers(kCounterKinds[kind].element, scan.found[kind]);
        largest[kind] = scan.found[kind].largest;
    }
}

void XmlDataElements::ResetCounters(bool checkPlan)
{
    XmlDoc::OnLoaded();
    int largest[kCounterKindCount] = {};
    ScanIds(GetDocument(true), *m_lookups, checkPlan, largest);
    for (size_t kind = 0; kind < kCounterKindCount; ++kind)
        kCounterKinds[kind].set(largest[kind]);
}

void XmlDataElements::OpenPlan(const XmlDocument& document, const std::function<void()>& beforeReplacing)
{
    // The check reads the new plan into look-ups of its own: those of the plan before stay its own while the
    // check runs and while beforeReplacing writes into it.
    std::unique_ptr<Lookups> lookups(new Lookups);
    int largest[kCounterKindCount] = {};
    ScanIds(document, *lookups, true, largest);
    if (beforeReplacing)
        beforeReplacing();
    SetDocument(document);
    XmlDoc::OnLoaded();
    m_lookups.swap(lookups);
    for (size_t kind = 0; kind < kCounterKindCount; ++kind)
        kCounterKinds[kind].set(largest[kind]);
}

int XmlDataElements::GetMaxId(const wchar_t* elementName)
{
    EString path;
    path.Format(L"//%s/@%s", elementName, L"ID");
    XmlNodeList ids = GetDocument(true).SelectNodes(path.c_str());
    MaxId found;
    for (long i = 0, count = ids.GetLength(); i < count; ++i)
        found.Take(ids.GetItem(i).GetNodeValue());
    LogNotNumbers(elementName, found);
    return found.largest;
}

// ---- IDataManager --------------------------------------------------------------------------------------------

void XmlDataElements::GetPerson(int id, Person& person)
{
    // ID 0 names the people section, which is no person.
    XmlNode element = id != 0 ? FindPersonNode(id) : XmlNode();
    RequireElement(element, L"PERSON", id);
    ReadPersonElement(element, person);
}

// ---- ROOT and sections ---------------------------------------------------------------------------------------

XmlNode XmlDataElements::GetRootElement()
{
    XmlElement root = GetDocument(true).GetDocumentElement();
    if (!root)
        throw ComError(E_POINTER, L"The plan document has no root element.");
    return XmlNode(root);
}

XmlNode XmlDataElements::FindSection(const wchar_t* name)
{
    auto found = m_lookups->sections.find(name);
    if (found != m_lookups->sections.end()) {
        if (IsTopLevel(found->second))
            return found->second;
        m_lookups->sections.erase(found);
    }
    XmlNode section = GetRootElement().SelectSingleNode(name);
    if (section)
        m_lookups->sections[name] = section;
    return section;
}

XmlNode XmlDataElements::GetSection(const wchar_t* name)
{
    XmlNode section = FindSection(name);
    if (section)
        return section;
    section = AppendElement(GetRootElement(), name);
    m_lookups->sections[name] = section;
    return section;
}

// ---- Look-up by ID -------------------------------------------------------------------------------------------

void XmlDataElements::InvalidateLookups()
{
    m_lookups->Clear();
}

const ElementIndex* XmlDataElements::GetLookupIndex(const wchar_t* kind) const
{
    for (size_t i = 0; ElementIndex* index = m_lookups->All(i); ++i) {
        const EString& key = index->SectionName() == L"DAILY" || index->SectionName() == L"MOODSDAILY"
                                 ? index->SectionName()
                                 : index->ElementName();
        if (key == kind)
            return index;
    }
    return nullptr;
}

XmlNode XmlDataElements::FindInDocument(ElementIndex& index, int id)
{
    return index.Find(GetRootElement(), FormatIdText(id));
}

XmlNode XmlDataElements::FindInSection(ElementIndex& index, int id)
{
    return index.Find(GetSection(index.SectionName().c_str()), FormatIdText(id));
}

XmlNode XmlDataElements::FindCategoryNode(int id)
{
    if (id == 0)
        return GetRootElement();
    return FindInDocument(m_lookups->categories, id);
}

XmlNode XmlDataElements::FindTaskNode(int id)
{
    return FindInDocument(m_lookups->tasks, id);
}

XmlNode XmlDataElements::FindPersonNode(int id)
{
    XmlNode section = GetPeopleSection();
    if (id == 0)
        return section;
    return FindInDocument(m_lookups->people, id);
}

XmlNode XmlDataElements::FindPlanEntryNode(int id)
{
    GetDailySection();
    return FindInDocument(m_lookups->planEntries, id);
}

XmlNode XmlDataElements::FindMoodNode(int id)
{
    return FindInSection(m_lookups->moods, id);
}

XmlNode XmlDataElements::FindRecurrenceNode(int taskId)
{
    return FindInSection(m_lookups->recurrences, taskId);
}

XmlNode XmlDataElements::FindReminderNode(int taskId)
{
    return FindInSection(m_lookups->reminders, taskId);
}

std::vector<XmlNode> XmlDataElements::SelectTaskPlanNodes(int taskId)
{
    return m_lookups->taskPlanEntries.Find(GetRootElement(), FormatIdText(taskId));
}

std::vector<XmlNode> XmlDataElements::FindTaskRecordNodes(const wchar_t* elementName, int taskId)
{
    for (size_t i = 0; ElementGroupIndex* group = m_lookups->Group(i); ++i) {
        if (group->ElementName() == elementName)
            return group->Find(GetRootElement(), FormatIdText(taskId));
    }
    return {};
}

const ElementGroupIndex& XmlDataElements::GetTaskPlanEntryLookup() const
{
    return m_lookups->taskPlanEntries;
}

XmlNode XmlDataElements::FindCompletedPlanNode(const XmlNode& recurrence, int entryId)
{
    EString path;
    path.Format(L"%s[@%s=\"%d\"]", L"COMPLETEDPLAN", L"ID", entryId);
    return recurrence.SelectSingleNode(path.c_str());
}

ElementIndex* XmlDataElements::IndexForKey(const XmlNode& element, const wchar_t* attribute)
{
    bool isId = wcscmp(attribute, L"ID") == 0;
    if (!isId && wcscmp(attribute, L"DATE") != 0)
        return nullptr;
    EString name = element.GetNodeName();
    if (isId) {
        for (size_t i = 0; ElementIndex* index = m_lookups->All(i); ++i) {
            if (index->KeyAttribute() == L"ID" && index->ElementName() == name)
                return index;
        }
        return nullptr;
    }
    if (name != L"DAY")
        return nullptr;
    XmlNode section = element.GetParentNode();
    if (!section)
        return nullptr;
    EString sectionName = section.GetNodeName();
    if (sectionName == m_lookups->planDays.SectionName())
        return &m_lookups->planDays;
    if (sectionName == m_lookups->moodDays.SectionName())
        return &m_lookups->moodDays;
    return nullptr;
}

ElementGroupIndex* XmlDataElements::GroupIndexForKey(const XmlNode& element, const wchar_t* attribute)
{
    EString name;
    for (size_t i = 0; ElementGroupIndex* group = m_lookups->Group(i); ++i) {
        if (group->KeyAttribute() != attribute)
            continue;
        if (name.empty())
            name = element.GetNodeName();
        if (name == group->ElementName())
            return group;
    }
    return nullptr;
}

// ---- Day elements --------------------------------------------------------------------------------------------

XmlNode XmlDataElements::GetOrCreateDayNode(const XmlNode& section, double date)
{
    EString text = DateParser::FormatIsoDate(date);
    EString path;
    path.Format(L"%s[@%s=\"%s\"]", L"DAY", L"DATE", text.c_str());
    XmlNode day = section.SelectSingleNode(path.c_str());
    if (!day) {
        day = AppendElement(section, L"DAY");
        SetAttribute(day, L"DATE", Variant(text));
    }
    return day;
}

XmlNode XmlDataElements::GetOrCreateDayIn(ElementIndex& index, double date)
{
    XmlNode section = GetSection(index.SectionName().c_str());
    EString text = DateParser::FormatIsoDate(date);
    XmlNode day = index.Find(section, text);
    if (!day) {
        day = AppendElement(section, L"DAY");
        SetAttribute(day, L"DATE", Variant(text));
    }
    return day;
}

XmlNode XmlDataElements::GetOrCreatePlanDay(double date)
{
    return GetOrCreateDayIn(m_lookups->planDays, date);
}

XmlNode XmlDataElements::GetOrCreateMoodDay(double date)
{
    return GetOrCreateDayIn(m_lookups->moodDays, date);
}

double XmlDataElements::GetParentDayDate(const XmlNode& node)
{
    if (!node)
        return 0;
    XmlNode day = node.GetParentNode();
    if (!day)
        return 0;
    EString text = ReadTextAttribute(day, L"DATE");
    if (text.empty())
        return 0;
    return std::floor(ReadStoredDate(text.c_str()));
}

// ---- Elements ------------------------------------------------------------------------------------------------

XmlNode XmlDataElements::CreateElement(const wchar_t* name)
{
    return XmlNode(GetDocument(true).CreateElement(name));
}

XmlNode XmlDataElements::AppendElement(const XmlNode& parent, const wchar_t* name)
{
    RequireElement(parent, L"parent");
    XmlDocument owner = parent.GetOwnerDocument();
    if (!owner)
        owner = GetDocument(true);
    return parent.AppendChild(XmlNode(owner.CreateElement(name)));
}

void XmlDataElements::RequireElement(const XmlNode& element, const wchar_t* elementName, int id)
{
    if (element)
        return;
    EString text;
    text.Format(L"The plan holds no %s with the ID %d.", elementName, id);
    throw ComError(E_POINTER, text);
}

void XmlDataElements::RequireElement(const XmlNode& element, const wchar_t* elementName)
{
    if (element)
        return;
    EString text;
    text.Format(L"The %s element is missing.", elementName);
    throw ComError(E_POINTER, text);
}
