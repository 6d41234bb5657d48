/*
 * Wraps an XmlDoc around a report stylesheet. Load turns on white-space preservation before
 * parsing and afterwards sets XPath selection with the xsl prefix bound, so every later query can
 * use that prefix; all queries go through GetDocument(false). The report name lives in a meta
 * element: braces are doubled on write and made single on read.
 */
#include "features/XslManager.h"

namespace {

// Returns "" for a node that is not an element, a missing attribute (a variant that is not a
// BSTR), or a null BSTR. SysStringLen keeps any embedded nulls.
EString AttributeText(const XmlNode& node, const wchar_t* name)
{
    XmlElement element = node.AsElement();
    if (!element)
        return EString();
    Variant value = element.GetAttribute(name);
    if (value.vt != VT_BSTR || !value.bstrVal)
        return EString();
    return EString(std::wstring(value.bstrVal, SysStringLen(value.bstrVal)));
}

} // namespace

XslManager::XslManager(const EString& path)
{
    Load(path);
}

void XslManager::Load(const EString& path)
{
    XmlDocument document = GetDocument(false);
    // This must be set before XmlDoc::Load parses, since the parser drops white space otherwise.
    xml_detail::Check(document->put_preserveWhiteSpace(VARIANT_TRUE));
    XmlDoc::Load(path);
    // The document is fetched again after loading, and the selection properties are set on it.
    document = GetDocument(false);
    document.SetProperty(L"SelectionNamespaces",
                         Variant(L"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"));
    document.SetProperty(L"SelectionLanguage", Variant(L"XPath"));
}

bool XslManager::HasNode(const wchar_t* xpath)
{
    return static_cast<bool>(GetDocument(false).SelectSingleNode(xpath));
}

void XslManager::GetIncludes(std::vector<EString>& list)
{
    XmlNodeList includes = GetDocument(false).SelectNodes(L"//xsl:include");
    for (long i = 0; i < includes.GetLength(); ++i)
        list.push_back(AttributeText(includes.GetItem(i), L"href"));
}

XmlNode XslManager::FindNameMeta()
{
    EString xpath;
    // This builds //meta[@name="Report"]. Matching is case-sensitive, and the first match in
    // document order is returned.
    xpath.Format(L"//%s[@%s=\"Report\"]", L"meta", L"name");
    return GetDocument(false).SelectSingleNode(xpath.c_str());
}

XmlNode XslManager::FindHead()
{
    EString xpath;
    xpath.Format(L"//%s", L"head");
    return GetDocument(false).SelectSingleNode(xpath.c_str());
}

EString XslManager::GetReportName()
{
    XmlNode meta = FindNameMeta();
    if (!meta)
        return EString();
    return UnescapeBraces(AttributeText(meta, L"content"));
}

bool XslManager::SetReportName(const EString& name)
{
    XmlNode meta = FindNameMeta();
    if (!meta) {
        XmlNode head = FindHead();
        if (!head)
            return false;
        XmlElement element = GetDocument(false).CreateElement(L"meta");
        element.SetAttribute(L"name", Variant(L"Report"));
        // The new meta element becomes the last child of the first head.
        meta = head.AppendChild(XmlNode(element));
    }
    meta.AsElement().SetAttribute(L"content", Variant(static_cast<const std::wstring&>(EscapeBraces(name))));
    return true;
}

// Doubles each brace: "a{b}" becomes "a{{b}}".
EString XslManager::EscapeBraces(const EString& text)
{
    EString result;
    for (wchar_t ch : text) {
        result += ch;
        if (ch == L'{' || ch == L'}')
            result += ch;
    }
    return result;
}

EString XslManager::UnescapeBraces(const EString& text)
{
    EString result;
    for (size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        // Collapses a doubled brace: "{{x}}" becomes "{x}", while "{x}" stays as it is because
        // neither brace is followed by its twin.
        if ((text[i] == L'{' || text[i] == L'}') && i + 1 < text.size() && text[i + 1] == text[i])
            ++i;
    }
    return result;
}
