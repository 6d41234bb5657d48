#include "core/SearchResults.h"

#include <cwchar>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>
#include "core/HtmlResource.h"
#include "core/IdText.h"
#include "core/SearchOutline.h"
#include "core/TextMatcher.h"
#include "core/XSLProcessor.h"
#include "kit/ComError.h"
#include "resources/resource.h"

// What the hits were matched for: the text and the options.
struct SearchResults::MatchKey {
    EString criteria;
    int matchCase = 0, wholeWordOnly = 0, usingRegExp = 0;

    bool operator==(const MatchKey& other) const
    {
        return criteria == other.criteria && matchCase == other.matchCase && wholeWordOnly == other.wholeWordOnly &&
               usingRegExp == other.usingRegExp;
    }
};

// What the hits were put in order for: the filter and the sort.
struct SearchResults::OrderKey {
    int filter = 0, sortField = 0, ascending = 1;

    bool operator==(const OrderKey& other) const
    {
        return filter == other.filter && sortField == other.sortField && ascending == other.ascending;
    }
};

// What the search read and made, kept from one search to the next. Records are the outline's indices.
struct SearchResults::Order {
    // The categories the search visits, in order, each with whether it is a hit alone.
    struct Visit {
        long category;
        bool alone;
    };

    SearchOutline outline;
    std::unique_ptr<TextMatcher> matcher;
    MatchKey matchKey;
    bool matched = false;
    // The stylesheet, made for an order key (its placeholders are filled from it), compiled once.
    std::unique_ptr<XSLProcessor> stylesheet;
    OrderKey orderKey;
    bool ordered = false;
    std::vector<Visit> visits;
    // Of each category (the root's record included), its matching tasks that pass the filter, in order.
    std::unordered_map<long, std::vector<long>> groups;
    // What must be put in order again.
    bool visitsStale = true;
    std::unordered_set<long> staleGroups;
    bool hitsMade = false;
};

namespace {

// Past as many categories whose tasks changed, all the hits are put in order at once.
constexpr size_t kMostGroupsOrderedApart = 12;
// With the order of the categories to be made too, fewer.
constexpr size_t kMostGroupsOrderedWithVisits = 4;

void AppendEscaped(EString& xml, const EString& text)
{
    for (wchar_t ch : text) {
        switch (ch) {
        case L'&': xml += L"&amp;"; break;
        case L'<': xml += L"&lt;"; break;
        case L'>': xml += L"&gt;"; break;
        case L'"': xml += L"&quot;"; break;
        // Kept as they are: a parser would turn them into blanks in an attribute.
        case L'\t': xml += L"&#9;"; break;
        case L'\n': xml += L"&#10;"; break;
        case L'\r': xml += L"&#13;"; break;
        default: xml += ch; break;
        }
    }
}

// name="value" when the element has the attribute.
void AppendAttribute(EString& xml, const wchar_t* name, const AttributeText& value)
{
    if (!value.present)
        return;
    xml += L' ';
    xml += name;
    xml += L"=\"";
    AppendEscaped(xml, value.text);
    xml += L'"';
}

void AppendRef(EString& xml, long record)
{
    xml += L" REF=\"";
    xml += std::to_wstring(record);
    xml += L'"';
}

bool SameObject(IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return a == b;
    ComPtr<IUnknown> first, second;
    if (FAILED(a->QueryInterface(IID_IUnknown, first.ReceiveVoid())) ||
        FAILED(b->QueryInterface(IID_IUnknown, second.ReceiveVoid())))
        return false;
    return first.Get() == second.Get();
}

long ReadRef(const XmlNode& node)
{
    XmlElement element = node.AsElement();
    Variant ref = element ? element.GetAttribute(L"REF") : Variant();
    if (ref.vt != VT_BSTR || !ref.bstrVal)
        throw ComError(E_FAIL, L"The search stylesheet gave an output the search cannot read");
    return _wtol(ref.bstrVal);
}

bool HasElementChild(const XmlNode& node)
{
    for (XmlNode child = node.GetFirstChild(); child; child = child.GetNextSibling())
        if (child.GetNodeType() == NODE_ELEMENT)
            return true;
    return false;
}

int IdNumber(const AttributeText& id)
{
    int number = 0;
    return id.present && ParseIdText(id.text.c_str(), id.text.size(), number) ? number : 0;
}

} // namespace

SearchResults::SearchResults() : m_order(std::make_unique<Order>()) {}

SearchResults::~SearchResults() = default;

void SearchResults::SetXml(const EString& text)
{
    bool same = !m_documentGiven && text == m_xml;
    TransformBase::SetXml(text);
    if (same)
        return;
    m_documentGiven = false;
    m_textParsed = false;
    m_document = XmlDocument();
    ForgetPlan();
    m_order->outline.SetDocument(XmlDocument());
}

void SearchResults::SetDocument(const XmlDocument& document)
{
    TransformBase::SetXml(EString());
    if (m_documentGiven && SameObject(m_document.Get(), document.Get()))
        return;
    m_document = document;
    m_documentGiven = true;
    m_textParsed = false;
    ForgetPlan();
    m_order->outline.SetDocument(document);
}

void SearchResults::SetSelection(int categoryId, int taskId)
{
    m_selectedCategoryId = categoryId;
    m_selectedTaskId = taskId;
}

void SearchResults::SetOptions(int forward, int matchCase, int wholeWordOnly, int usingRegExp)
{
    m_forward = forward ? 1 : 0;
    m_matchCase = matchCase ? 1 : 0;
    m_wholeWordOnly = wholeWordOnly ? 1 : 0;
    m_usingRegExp = usingRegExp ? 1 : 0;
}

void SearchResults::SetSort(int sortField, int ascending)
{
    m_sortField = sortField;
    m_ascending = ascending ? 1 : 0;
}

void SearchResults::SetFilter(int filter)
{
    m_filter = filter;
}

const wchar_t* SearchResults::GetSortAttribute(int sortField)
{
    // Spent and planned hours and the category are not stored with the task; the name is the secondary key.
    switch (sortField) {
    case 1: return L"ESTIMATION";
    case 4: return L"ORIGINALESTIMATION";
    case 5: return L"IMPORTANCE";
    case 6: return L"DEADLINE";
    case 7: return L"STATUS";
    default: return nullptr;
    }
}

EString SearchResults::GetPrimarySort(int sortField)
{
    const wchar_t* attribute = GetSortAttribute(sortField);
    if (!attribute)
        return EString();
    // The numbers sort as numbers, as the task list shows them (as text, 10.0 would come before 2.0).
    bool number = sortField != 6;
    EString sort;
    sort.Format(L"<xsl:sort select=\"@%s\" order=\"REP_SORT_ORDER\"%s/>", attribute,
                number ? L" data-type=\"number\"" : L"");
    return sort;
}

EString SearchResults::BuildStylesheet() const
{
    EString stylesheet = HtmlResource::Load(IDR_SEARCH_XSL);
    stylesheet.Replace(L"REP_CATEGORY_FILTER", (m_filter >= 1 && m_filter <= 3) ? L"and @STATUS=0" : L"");
    const wchar_t* taskFilter = L"";
    switch (m_filter) {
    case 1:
        taskFilter = L"and (@STATUS=0 or @STATUS=1)";
        break;
    case 2:
        taskFilter = L"and @STATUS=0";
        break;
    case 3:
        taskFilter = L"and @STATUS=1";
        break;
    case 4:
        taskFilter = L"and @STATUS=2";
        break;
    default:
        break;
    }
    stylesheet.Replace(L"REP_TASK_FILTER", taskFilter);
    stylesheet.Replace(L"PRIMARY_SORT", GetPrimarySort(m_sortField).c_str());
    stylesheet.Replace(L"REP_SORT_ORDER", m_ascending ? L"ascending" : L"descending");
    return stylesheet;
}

void SearchResults::ForgetPlan()
{
    m_order->outline.Forget();
    m_order->matched = false;
    m_order->ordered = false;
    m_order->hitsMade = false;
    m_hits.Clear();
}

XmlDocument SearchResults::Source()
{
    if (m_documentGiven)
        return m_document;
    if (m_xml.empty())
        return XmlDocument();
    if (!m_textParsed) {
        // A text that does not parse raises E_INVALIDARG.
        XSLProcessor parser;
        parser.SetXml(m_xml);
        m_document = parser.GetInput();
        m_textParsed = true;
        ForgetPlan();
        m_order->outline.SetDocument(m_document);
    }
    return m_document;
}

namespace {

// The outline the stylesheet orders: categories with the attributes it reads (and whether they hold tasks), and
// the matching tasks with theirs; each element carries the record it stands for.
class OutlineWriter {
public:
    OutlineWriter(SearchOutline& outline, const wchar_t* sortAttribute)
        : m_outline(outline), m_sortAttribute(sortAttribute)
    {
    }

    void OpenCategory(EString& xml, long record, bool holdsTasks) const
    {
        const SearchOutline::Category& category = m_outline.Categories()[static_cast<size_t>(record)];
        xml += L"<CATEGORY";
        AppendRef(xml, record);
        AppendAttribute(xml, L"ID", category.id);
        AppendAttribute(xml, L"NAME", category.name);
        AppendAttribute(xml, L"STATUS", category.status);
        xml += category.hit ? L" SEARCHHIT=\"1\"" : L" SEARCHHIT=\"0\"";
        xml += holdsTasks ? L" HOLDSTASKS=\"1\">" : L" HOLDSTASKS=\"0\">";
    }

    // The matching tasks of a category.
    void AppendTasks(EString& xml, long record) const
    {
        for (long task : m_outline.Categories()[static_cast<size_t>(record)].tasks) {
            const SearchOutline::Task& item = m_outline.Tasks()[static_cast<size_t>(task)];
            if (!item.live || !item.hit)
                continue;
            xml += L"<TASK";
            AppendRef(xml, task);
            AppendAttribute(xml, L"ID", m_outline.TaskId(task));
            AppendAttribute(xml, L"NAME", item.name);
            AppendAttribute(xml, L"STATUS", m_outline.TaskStatus(task));
            if (m_sortAttribute && wcscmp(m_sortAttribute, L"STATUS") != 0)
                AppendAttribute(xml, m_sortAttribute, m_outline.TaskAttribute(task, m_sortAttribute));
            xml += L" SEARCHHIT=\"1\"/>";
        }
    }

    // Every category in document order, each with its matching tasks when withTasks is set.
    EString Whole(bool withTasks) const
    {
        EString xml = L"<ROOT REF=\"0\">";
        if (withTasks)
            AppendTasks(xml, SearchOutline::kRoot);
        // Depth first without recursion: each entry a category and the next of its sub-categories to write.
        std::vector<std::pair<long, size_t>> open{{SearchOutline::kRoot, 0}};
        while (!open.empty()) {
            long record = open.back().first;
            const std::vector<long>& below = m_outline.Categories()[static_cast<size_t>(record)].categories;
            if (open.back().second >= below.size()) {
                open.pop_back();
                if (!open.empty())
                    xml += L"</CATEGORY>";
                continue;
            }
            long next = below[open.back().second++];
            OpenCategory(xml, next, m_outline.Categories()[static_cast<size_t>(next)].holdsTasks);
            if (withTasks)
                AppendTasks(xml, next);
            open.emplace_back(next, 0);
        }
        xml += L"</ROOT>";
        return xml;
    }

    // One category with its matching tasks, as if it were the whole plan.
    EString One(long record) const
    {
        EString xml;
        if (record == SearchOutline::kRoot) {
            xml = L"<ROOT REF=\"0\">";
            AppendTasks(xml, record);
            return xml + L"</ROOT>";
        }
        xml = L"<ROOT>";
        OpenCategory(xml, record, false);
        AppendTasks(xml, record);
        return xml + L"</CATEGORY></ROOT>";
    }

private:
    SearchOutline& m_outline;
    const wchar_t* m_sortAttribute;
};

} // namespace

const SearchHitList& SearchResults::OrderedHits()
{
    Order& order = *m_order;
    MatchKey matchKey{m_criteria, m_matchCase, m_wholeWordOnly, m_usingRegExp};
    OrderKey orderKey{m_filter, m_sortField, m_ascending};
    // An invalid pattern raises before anything is read.
    if (!order.matcher || !(order.matchKey == matchKey)) {
        order.matcher.reset();
        order.matched = false;
        order.matcher =
            std::make_unique<TextMatcher>(m_criteria, m_matchCase != 0, m_wholeWordOnly != 0, m_usingRegExp != 0);
        order.matchKey = matchKey;
    }
    SearchOutline& outline = order.outline;
    SearchOutline::Changes changes;
    try {
        outline.Refresh(changes);
        if (changes.whole)
            ++m_planReads;
        std::vector<SearchOutline::Category>& categories = outline.Categories();
        std::vector<SearchOutline::Task>& tasks = outline.Tasks();

        // Match what is not matched yet: everything for a new text, else what was read again.
        const TextMatcher& matcher = *order.matcher;
        auto matches = [&](const EString& name, const EString& description) {
            return matcher.Matches(name) || matcher.Matches(description);
        };
        if (changes.whole || !order.matched) {
            order.matched = false;
            for (SearchOutline::Category& category : categories)
                category.hit = category.live && matches(category.name.text, category.description);
            for (SearchOutline::Task& task : tasks)
                task.hit = task.live && matches(task.name.text, task.description);
            order.matched = true;
            order.ordered = false;
        } else if (changes.Any()) {
            order.hitsMade = false;
            for (long index : changes.categories) {
                SearchOutline::Category& category = categories[static_cast<size_t>(index)];
                category.hit = matches(category.name.text, category.description);
            }
            for (long index : changes.tasks) {
                SearchOutline::Task& task = tasks[static_cast<size_t>(index)];
                task.hit = matches(task.name.text, task.description);
                order.staleGroups.insert(task.category);
            }
            for (long category : changes.taskLists)
                order.staleGroups.insert(category);
            if (changes.categoryPlaces || !changes.categories.empty())
                order.visitsStale = true;
        }
        m_recordReads = outline.RecordReads();
    } catch (...) {
        // What was read is kept (a failed reading has forgotten itself); everything is matched again.
        order.matched = false;
        order.ordered = false;
        order.hitsMade = false;
        m_hits.Clear();
        throw;
    }
    if (order.ordered && !(order.orderKey == orderKey))
        order.ordered = false;
    if (order.ordered && order.hitsMade && !order.visitsStale && order.staleGroups.empty())
        return m_hits;

    try {
        if (!order.stylesheet || !(order.orderKey == orderKey)) {
            order.stylesheet = std::make_unique<XSLProcessor>();
            order.stylesheet->SetXsl(BuildStylesheet());
            order.orderKey = orderKey;
        }
        OutlineWriter writer(outline, GetSortAttribute(m_sortField));
        // Transforms an outline and reads what the stylesheet made of it: the categories visited (when asked)
        // and the ordered tasks of each category.
        auto transform = [&](const EString& xml, std::vector<Order::Visit>* visits,
                             std::unordered_map<long, std::vector<long>>& groups) {
            XSLProcessor& processor = *order.stylesheet;
            processor.NewTransformation(xml);
            processor.AddStringParameter(L"sCriteria", m_criteria);
            // The list is made without a selection; each search steps from its own.
            processor.AddIntParameter(L"selCategory", 0);
            processor.AddIntParameter(L"selTask", 0);
            processor.AddIntParameter(L"matchCase", m_matchCase);
            processor.AddIntParameter(L"wholeWordOnly", m_wholeWordOnly);
            processor.AddIntParameter(L"usingRegExp", m_usingRegExp);
            EString output = processor.Transform();
            XmlDoc read;
            read.LoadXml(output);
            XmlNode root = read.GetFirstChild();
            // The stylesheet always writes its ROOT: no output at all means the processor did not run it.
            if (!root)
                throw ComError(E_FAIL, L"The search stylesheet gave no output");
            for (XmlNode node = root.GetFirstChild(); node; node = node.GetNextSibling()) {
                if (node.GetNodeType() != NODE_ELEMENT)
                    continue;
                EString name = node.GetNodeName();
                if (name == L"POSITION") {
                    if (visits)
                        visits->push_back({ReadRef(node), false});
                } else if (name == L"CATEGORY") {
                    long record = ReadRef(node);
                    if (!HasElementChild(node)) {
                        if (visits && !visits->empty() && visits->back().category == record)
                            visits->back().alone = true;
                        continue;
                    }
                    std::vector<long>& group = groups[record];
                    group.clear();
                    for (XmlNode task = node.GetFirstChild(); task; task = task.GetNextSibling())
                        if (task.GetNodeType() == NODE_ELEMENT && task.GetNodeName() == L"TASK")
                            group.push_back(ReadRef(task));
                }
            }
        };

        size_t stale = order.staleGroups.size();
        bool whole = !order.ordered || stale > kMostGroupsOrderedApart ||
                     (order.visitsStale && stale > kMostGroupsOrderedWithVisits);
        if (whole) {
            order.ordered = false;
            std::vector<Order::Visit> visits;
            std::unordered_map<long, std::vector<long>> groups;
            transform(writer.Whole(true), &visits, groups);
            order.visits.swap(visits);
            order.groups.swap(groups);
            ++m_orderings;
        } else {
            if (order.visitsStale) {
                std::vector<Order::Visit> visits;
                std::unordered_map<long, std::vector<long>> unused;
                transform(writer.Whole(false), &visits, unused);
                order.visits.swap(visits);
                ++m_partOrderings;
            }
            for (long category : order.staleGroups) {
                order.groups.erase(category);
                if (!outline.Categories()[static_cast<size_t>(category)].live)
                    continue;
                // A category without a matching task has no hits to order.
                bool anyHit = false;
                for (long task : outline.Categories()[static_cast<size_t>(category)].tasks)
                    anyHit = anyHit || (outline.Tasks()[static_cast<size_t>(task)].live &&
                                        outline.Tasks()[static_cast<size_t>(task)].hit);
                if (!anyHit)
                    continue;
                transform(writer.One(category), nullptr, order.groups);
                ++m_partOrderings;
            }
        }
        order.visitsStale = false;
        order.staleGroups.clear();
        order.ordered = true;

        // The flat list: the root's tasks, then each category visited, alone and with its tasks.
        m_hits.Clear();
        std::vector<SearchOutline::Category>& categories = outline.Categories();
        auto appendGroup = [&](long record, int categoryId) {
            auto group = order.groups.find(record);
            if (group == order.groups.end() || group->second.empty())
                return;
            SearchHitNode node;
            node.categoryId = categoryId;
            for (long task : group->second)
                node.tasks.push_back(IdNumber(outline.TaskId(task)));
            m_hits.nodes.push_back(std::move(node));
        };
        appendGroup(SearchOutline::kRoot, 0);
        for (const Order::Visit& visit : order.visits) {
            int categoryId = IdNumber(categories[static_cast<size_t>(visit.category)].id);
            m_hits.positions.emplace(categoryId, static_cast<long>(m_hits.nodes.size()));
            if (visit.alone) {
                SearchHitNode alone;
                alone.categoryId = categoryId;
                m_hits.nodes.push_back(alone);
            }
            appendGroup(visit.category, categoryId);
        }
        m_hits.IndexTasks();
        order.hitsMade = true;
    } catch (...) {
        order.ordered = false;
        order.hitsMade = false;
        m_hits.Clear();
        throw;
    }
    return m_hits;
}

const SearchHitList& SearchResults::GetHits()
{
    static const SearchHitList none;
    if (m_criteria.empty() || !Source())
        return none;
    return OrderedHits();
}

int SearchResults::Find()
{
    if (m_criteria.empty())
        return 0;
    if (!Source())
        return 0;
    const SearchHitList& hits = OrderedHits();
    ResultsParser parser;
    if (!parser.Step(hits, m_selectedCategoryId, m_selectedTaskId, m_forward))
        return 0;
    m_foundCategoryId = parser.GetFoundCategoryId();
    m_taskFound = parser.IsTaskFound();
    if (m_taskFound)
        m_foundTaskId = parser.GetFoundTaskId();
    return 1;
}
