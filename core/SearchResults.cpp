#include "core/SearchResults.h"

#include <cwchar>
#include <utility>
#include <vector>
#include "core/HtmlResource.h"
#include "core/TextMatcher.h"
#include "core/XSLProcessor.h"
#include "kit/ComError.h"
#include "resources/resource.h"

// What the search knows of the plan: every category under ROOT and every task directly in one, in document
// order (a category before what it holds), with the texts the search matches and the attributes the stylesheet
// reads of a category. A task's other attributes are read only when it is a hit.
// An attribute's text, and whether the element has the attribute at all.
struct AttributeText {
    bool present = false;
    EString text;
};

struct SearchResults::Outline {
    struct Item {
        XmlElement element;
        // The item of the category holding it; -1 for a top-level category.
        long parent = -1;
        bool isCategory = false;
        // A category's ID and STATUS, and the NAME of both, as the document has them.
        AttributeText id, name, status;
    };
    std::vector<Item> items;
    // Two texts per item: the name, then the description.
    std::vector<EString> texts;
};

// What the hits were found for.
struct SearchResults::HitKey {
    EString criteria;
    int matchCase, wholeWordOnly, usingRegExp, filter, sortField, ascending;

    bool operator==(const HitKey& other) const
    {
        return criteria == other.criteria && matchCase == other.matchCase && wholeWordOnly == other.wholeWordOnly &&
               usingRegExp == other.usingRegExp && filter == other.filter && sortField == other.sortField &&
               ascending == other.ascending;
    }
};

namespace {

EString NameOf(const XmlNode& node)
{
    return node ? node.GetNodeName() : EString();
}

bool IsSearched(const XmlNode& node)
{
    EString name = NameOf(node);
    return name == L"CATEGORY" || name == L"TASK";
}

// A category's or task's description (the text the search matches besides the name).
bool IsSearchedDescription(const XmlNode& node)
{
    return NameOf(node) == L"DESCRIPTION" && IsSearched(node.GetParentNode());
}

AttributeText ReadAttribute(const XmlElement& element, const wchar_t* name)
{
    Variant value = element.GetAttribute(name);
    AttributeText attribute;
    if (value.vt == VT_BSTR && value.bstrVal) {
        attribute.present = true;
        attribute.text.assign(value.bstrVal, SysStringLen(value.bstrVal));
    }
    return attribute;
}

// The text of the first DESCRIPTION child; "" without one.
EString DescriptionOf(const XmlNode& element)
{
    for (XmlNode child = element.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (child.GetNodeType() == NODE_ELEMENT && child.GetNodeName() == L"DESCRIPTION")
            return child.GetText();
    }
    return EString();
}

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

} // namespace

SearchResults::SearchResults() = default;

SearchResults::~SearchResults()
{
    UnwatchXmlChanges(this);
}

void SearchResults::SetXml(const EString& text)
{
    bool same = !m_documentGiven && text == m_xml;
    TransformBase::SetXml(text);
    if (same)
        return;
    if (m_documentGiven)
        UnwatchXmlChanges(this);
    m_documentGiven = false;
    m_textParsed = false;
    m_document = XmlDocument();
    ForgetPlan();
}

void SearchResults::SetDocument(const XmlDocument& document)
{
    TransformBase::SetXml(EString());
    if (m_documentGiven && SameObject(m_document.Get(), document.Get()))
        return;
    ForgetPlan();
    m_document = document;
    m_documentGiven = true;
    m_textParsed = false;
    if (document)
        WatchXmlChanges(document, this);
    else
        UnwatchXmlChanges(this);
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
    m_outline.reset();
    m_hitKey.reset();
    m_hits = SearchHitList();
}

void SearchResults::OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t*,
                                const wchar_t*)
{
    if (!m_outline)
        return;
    // Only what a search reads counts: the categories and tasks, their attributes and descriptions, and what
    // holds them. The tree's stored state, the plan entries and the rest change freely.
    bool matters = true;
    switch (change) {
    case Change::AttributeChanged:
        matters = IsSearched(node);
        break;
    case Change::ChildAdded:
    case Change::ChildRemoved:
        matters = IsSearched(child) || NameOf(child) == L"ROOT" || IsSearched(node) || IsSearchedDescription(node);
        break;
    case Change::TextReplaced:
        matters = node.GetNodeType() == NODE_DOCUMENT || NameOf(node) == L"ROOT" || IsSearched(node) ||
                  IsSearchedDescription(node);
        break;
    case Change::ValueChanged: {
        // An attribute's own node does not tell its element.
        DOMNodeType type = node.GetNodeType();
        matters = type == NODE_ATTRIBUTE || IsSearchedDescription(node.GetParentNode());
        break;
    }
    default:
        break;
    }
    if (matters)
        ForgetPlan();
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
    }
    return m_document;
}

SearchResults::Outline& SearchResults::ReadPlan()
{
    if (m_outline)
        return *m_outline;
    auto outline = std::make_unique<Outline>();
    XmlDocument document = Source();
    XmlElement root = document ? document.GetDocumentElement() : XmlElement();
    if (root && XmlNode(root).GetNodeName() == L"ROOT") {
        // Depth first without recursion: a plan may nest deeper than the stack would like.
        std::vector<std::pair<XmlNode, long>> pending;  // a child to look at, the item of its category
        for (XmlNode child = XmlNode(root).GetLastChild(); child; child = child.GetPreviousSibling())
            pending.emplace_back(child, -1);
        while (!pending.empty()) {
            XmlNode node = pending.back().first;
            long parent = pending.back().second;
            pending.pop_back();
            if (node.GetNodeType() != NODE_ELEMENT)
                continue;
            EString name = node.GetNodeName();
            bool category = name == L"CATEGORY";
            // Tasks directly under ROOT belong to no category and are never hits.
            if (!category && !(name == L"TASK" && parent >= 0))
                continue;
            Outline::Item item;
            item.element = node.AsElement();
            item.parent = parent;
            item.isCategory = category;
            item.name = ReadAttribute(item.element, L"NAME");
            if (category) {
                item.id = ReadAttribute(item.element, L"ID");
                item.status = ReadAttribute(item.element, L"STATUS");
            }
            outline->texts.push_back(item.name.text);
            outline->texts.push_back(DescriptionOf(node));
            long index = static_cast<long>(outline->items.size());
            outline->items.push_back(std::move(item));
            if (category) {
                for (XmlNode child = node.GetLastChild(); child; child = child.GetPreviousSibling())
                    pending.emplace_back(child, index);
            }
        }
    }
    ++m_planReads;
    m_outline = std::move(outline);
    return *m_outline;
}

const SearchHitList& SearchResults::OrderedHits()
{
    HitKey key{m_criteria, m_matchCase, m_wholeWordOnly, m_usingRegExp, m_filter, m_sortField, m_ascending};
    if (m_hitKey && m_outline && *m_hitKey == key)
        return m_hits;
    // An invalid pattern raises before anything is read.
    TextMatcher matcher(m_criteria, m_matchCase != 0, m_wholeWordOnly != 0, m_usingRegExp != 0);
    Outline& outline = ReadPlan();
    std::vector<char> matches = matcher.MatchAll(outline.texts);

    // The outline the stylesheet orders: every category, marked, with its matching tasks; each with the
    // attributes the stylesheet reads (ID, NAME, STATUS and the sort column's).
    const wchar_t* sortAttribute = GetSortAttribute(m_sortField);
    EString xml = L"<ROOT>";
    std::vector<long> open;  // the categories whose element is not closed yet
    for (size_t i = 0; i < outline.items.size(); ++i) {
        const Outline::Item& item = outline.items[i];
        while (!open.empty() && open.back() != item.parent) {
            xml += L"</CATEGORY>";
            open.pop_back();
        }
        bool hit = matches[2 * i] || matches[2 * i + 1];
        if (item.isCategory) {
            xml += L"<CATEGORY";
            AppendAttribute(xml, L"ID", item.id);
            AppendAttribute(xml, L"NAME", item.name);
            AppendAttribute(xml, L"STATUS", item.status);
            xml += hit ? L" SEARCHHIT=\"1\">" : L" SEARCHHIT=\"0\">";
            open.push_back(static_cast<long>(i));
        } else if (hit) {
            xml += L"<TASK";
            AppendAttribute(xml, L"ID", ReadAttribute(item.element, L"ID"));
            AppendAttribute(xml, L"NAME", item.name);
            AppendAttribute(xml, L"STATUS", ReadAttribute(item.element, L"STATUS"));
            if (sortAttribute && wcscmp(sortAttribute, L"STATUS") != 0)
                AppendAttribute(xml, sortAttribute, ReadAttribute(item.element, sortAttribute));
            xml += L" SEARCHHIT=\"1\"/>";
        }
    }
    for (size_t i = 0; i < open.size(); ++i)
        xml += L"</CATEGORY>";
    xml += L"</ROOT>";

    XSLProcessor processor;
    processor.SetXml(xml);
    processor.SetXsl(BuildStylesheet());
    processor.AddStringParameter(L"sCriteria", m_criteria);
    // The list is made without a selection; each search steps from its own.
    processor.AddIntParameter(L"selCategory", 0);
    processor.AddIntParameter(L"selTask", 0);
    processor.AddIntParameter(L"matchCase", m_matchCase);
    processor.AddIntParameter(L"wholeWordOnly", m_wholeWordOnly);
    processor.AddIntParameter(L"usingRegExp", m_usingRegExp);
    EString output = processor.Transform();
    // The stylesheet always writes its ROOT: no output at all means the processor did not run it.
    if (EString(output).Trim(L" \t\r\n").empty())
        throw ComError(E_FAIL, L"The search stylesheet gave no output");
    ++m_orderings;
    m_hitKey.reset();
    SearchHitList::Read(output, m_hits);
    m_hitKey = std::make_unique<HitKey>(key);
    return m_hits;
}

int SearchResults::Find()
{
    if (m_criteria.empty())
        return 0;
    if (!Source())
        return 0;
    const SearchHitList& hits = OrderedHits();
    long found = hits.Step(m_selectedCategoryId, m_selectedTaskId, m_forward);
    if (found < 0)
        return 0;
    const SearchHit& hit = hits.hits[static_cast<size_t>(found)];
    m_foundCategoryId = hit.categoryId;
    m_taskFound = hit.taskId != 0 ? 1 : 0;
    if (m_taskFound)
        m_foundTaskId = hit.taskId;
    return 1;
}
