#include "model/ElementIndex.h"

bool ReadAttributeText(const XmlNode& element, const wchar_t* name, EString& text)
{
    text.clear();
    XmlElement asElement = element.AsElement();
    if (!asElement)
        return false;
    Variant value = asElement.GetAttribute(name);
    if (value.vt != VT_BSTR)
        return false;
    if (value.bstrVal)
        text.assign(value.bstrVal, SysStringLen(value.bstrVal));
    return true;
}

ElementIndex::ElementIndex(const wchar_t* elementName, const wchar_t* keyAttribute, const wchar_t* sectionName)
    : m_elementName(elementName), m_keyAttribute(keyAttribute), m_sectionName(sectionName)
{
}

void ElementIndex::Clear()
{
    m_built = false;
    m_entries.clear();
}

EString ElementIndex::SearchPath(const EString& key) const
{
    // Keys are numbers and dates the store formats itself; a quotation mark would only change the quoting.
    const wchar_t* quote = key.find(L'"') == EString::npos ? L"\"" : L"'";
    EString path;
    path.Format(L"%s%s[@%s=%s%s%s]", m_sectionName.empty() ? L"//" : L"", m_elementName.c_str(),
                m_keyAttribute.c_str(), quote, key.c_str(), quote);
    return path;
}

void ElementIndex::Build(const XmlNode& context)
{
    m_entries.clear();
    EString path = (m_sectionName.empty() ? L"//" : L"") + m_elementName;
    XmlNodeList list = context.SelectNodes(path.c_str());
    long count = list.GetLength();
    EString key;
    for (long i = 0; i < count; ++i) {
        XmlNode element = list.GetItem(i);
        if (ReadAttributeText(element, m_keyAttribute.c_str(), key))
            Remember(key, element);
    }
    m_built = true;
}

void ElementIndex::BeginSeed()
{
    // The bucket array stays: a plan read again, or one of about the same size, needs no rehashing.
    m_built = false;
    m_entries.clear();
}

void ElementIndex::SeedHolder(const wchar_t* key, size_t length, const XmlNode& element)
{
    Remember(std::wstring(key, length), element);
}

void ElementIndex::EndSeed()
{
    m_built = true;
}

void ElementIndex::Remember(const std::wstring& key, const XmlNode& element)
{
    auto placed = m_entries.try_emplace(key);
    if (placed.second)
        placed.first->second.element = element;
    else
        placed.first->second.state = Shared;
}

bool ElementIndex::IsInScope(const XmlNode& element) const
{
    if (m_sectionName.empty()) {
        // In the document when the chain of parents ends at a document node; a removed element's chain ends at
        // itself or at the removed subtree's top.
        XmlNode node = element;
        for (;;) {
            XmlNode parent = node.GetParentNode();
            if (!parent)
                return node.GetNodeType() == NODE_DOCUMENT;
            node = parent;
        }
    }
    XmlNode section = element.GetParentNode();
    if (!section || section.GetNodeName() != m_sectionName)
        return false;
    XmlNode root = section.GetParentNode();
    if (!root)
        return false;
    XmlNode document = root.GetParentNode();
    return document && document.GetNodeType() == NODE_DOCUMENT;
}

bool ElementIndex::IsCurrent(const XmlNode& element, const EString& key) const
{
    EString text;
    return ReadAttributeText(element, m_keyAttribute.c_str(), text) && text == key && IsInScope(element);
}

XmlNode ElementIndex::Find(const XmlNode& context, const EString& key)
{
    if (!m_built)
        Build(context);
    auto found = m_entries.find(key);
    if (found != m_entries.end() && found->second.state == Unique && IsCurrent(found->second.element, key)) {
        ++m_hits;
        return found->second.element;
    }
    if (found == m_entries.end()) {
        // No element in scope has held the key since the scope was read, and none has been given it: there is
        // none (a miss is common, as for the rule of a task that has none, and must not read the scope).
        ++m_hits;
        return XmlNode();
    }
    ++m_searches;
    EString path = SearchPath(key);
    if (found != m_entries.end() && found->second.state == Shared)
        return context.SelectSingleNode(path.c_str());
    // Counted, so that a second holder (one put back into the document, say) is noticed.
    XmlNodeList list = context.SelectNodes(path.c_str());
    long count = list.GetLength();
    Entry& entry = m_entries[key];
    if (count == 0) {
        // Remembered as unknown rather than forgotten: an element holding the key may be out of the document
        // for a moment and come back, so a later write of the key must not make another element its only holder.
        entry = Entry{XmlNode(), Unknown};
        return XmlNode();
    }
    entry = Entry{list.GetItem(0), count > 1 ? Shared : Unique};
    return entry.element;
}

void ElementIndex::NoteKeyWritten(const XmlNode& element, const EString& key)
{
    if (!m_built)
        return;
    EString current;
    if (ReadAttributeText(element, m_keyAttribute.c_str(), current) && current == key)
        return;
    auto found = m_entries.find(key);
    if (found == m_entries.end()) {
        // No element has held the key since the index was built, so the element becomes its only holder; one
        // outside the scope may be put into it later, so the key is then searched for until it is found.
        m_entries.emplace(key, IsInScope(element) ? Entry{element, Unique} : Entry{XmlNode(), Unknown});
        return;
    }
    Entry& entry = found->second;
    if (entry.state != Unique)
        return;
    if (IsCurrent(entry.element, key))
        entry.state = Shared;
    else if (IsInScope(element))
        entry.element = element;
    else
        entry = Entry{XmlNode(), Unknown};
}
