#include "core/SearchResults.h"

#include <vector>
#include "core/HtmlResource.h"
#include "core/ResultsParser.h"
#include "core/TextMatcher.h"
#include "core/XSLProcessor.h"
#include "kit/ComError.h"
#include "resources/resource.h"

namespace {

EString ReadName(const XmlElement& element)
{
    Variant name = element.GetAttribute(L"NAME");
    if (name.vt != VT_BSTR || !name.bstrVal)
        return EString();
    return EString(std::wstring(name.bstrVal, SysStringLen(name.bstrVal)));
}

// Marks every CATEGORY and every TASK of a category whose name or description matches; every other one is
// marked as not matching, so that nothing the document itself holds can pose as a mark.
void MarkMatches(const XmlDocument& document, const TextMatcher& matcher)
{
    XmlNodeList categories = document.SelectNodes(L"//CATEGORY");
    XmlNodeList tasks = document.SelectNodes(L"//CATEGORY/TASK");
    std::vector<XmlElement> elements;
    std::vector<EString> texts;
    for (const XmlNodeList& list : {categories, tasks}) {
        long count = list.GetLength();
        for (long i = 0; i < count; ++i) {
            XmlNode node = list.GetItem(i);
            XmlElement element = node.AsElement();
            if (!element)
                continue;
            elements.push_back(element);
            texts.push_back(ReadName(element));
            XmlNode description = node.SelectSingleNode(L"DESCRIPTION");
            texts.push_back(description ? description.GetText() : EString());
        }
    }
    std::vector<char> matches = matcher.MatchAll(texts);
    for (size_t i = 0; i < elements.size(); ++i) {
        bool hit = matches[2 * i] || matches[2 * i + 1];
        elements[i].SetAttribute(SearchResults::kHitAttribute, Variant(hit ? L"1" : L"0"));
    }
}

} // namespace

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

EString SearchResults::GetPrimarySort(int sortField)
{
    // Spent and planned hours and the category are not stored with the task; the name is the secondary key.
    // The numbers sort as numbers, as the task list shows them (as text, 10.0 would come before 2.0).
    const wchar_t* attribute = nullptr;
    bool number = false;
    switch (sortField) {
    case 1:
        attribute = L"ESTIMATION";
        number = true;
        break;
    case 4:
        attribute = L"ORIGINALESTIMATION";
        number = true;
        break;
    case 5:
        attribute = L"IMPORTANCE";
        number = true;
        break;
    case 6:
        attribute = L"DEADLINE";
        break;
    case 7:
        attribute = L"STATUS";
        number = true;
        break;
    default:
        return EString();
    }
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

int SearchResults::Find()
{
    if ((m_xml.empty() && !m_document) || m_criteria.empty())
        return 0;
    XSLProcessor processor;
    if (m_document) {
        // The matches are marked in the copy only.
        ComPtr<IXMLDOMNode> copy;
        ThrowIfFailed(m_document->cloneNode(VARIANT_TRUE, copy.Receive()));
        XmlDocument input(copy.As<IXMLDOMDocument2>(IID_IXMLDOMDocument2));
        if (!input)
            throw ComError(E_NOINTERFACE, L"The copy of the document is no document");
        processor.SetInput(input);
    } else {
        processor.SetXml(m_xml);
    }
    TextMatcher matcher(m_criteria, m_matchCase != 0, m_wholeWordOnly != 0, m_usingRegExp != 0);
    MarkMatches(processor.GetInput(), matcher);
    processor.SetXsl(BuildStylesheet());
    processor.AddStringParameter(L"sCriteria", m_criteria);
    processor.AddIntParameter(L"selCategory", m_selectedCategoryId);
    processor.AddIntParameter(L"selTask", m_selectedTaskId);
    processor.AddIntParameter(L"matchCase", m_matchCase);
    processor.AddIntParameter(L"wholeWordOnly", m_wholeWordOnly);
    processor.AddIntParameter(L"usingRegExp", m_usingRegExp);
    EString output = processor.Transform();
    // The stylesheet always writes its ROOT: no output at all means the processor did not run it.
    if (EString(output).Trim(L" \t\r\n").empty())
        throw ComError(E_FAIL, L"The search stylesheet gave no output");

    ResultsParser parser;
    if (!parser.Parse(output, m_forward))
        return 0;
    m_foundCategoryId = parser.GetFoundCategoryId();
    m_taskFound = parser.IsTaskFound();
    if (m_taskFound)
        m_foundTaskId = parser.GetFoundTaskId();
    return 1;
}
