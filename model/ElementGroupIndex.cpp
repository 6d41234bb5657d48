/*
 * Groups the elements of one name by their normalized key attribute and keeps those groups right
 * as elements change. Build selects every such element with "//name" and files each under its
 * normalized key. Find builds the groups lazily, then filters the requested group in place:
 * elements that lost the key or left the document are dropped, and a group left empty is erased.
 * NoteKeyWritten adds an element to its new key's group. NormalKey, through ParseWholeNumber,
 * gives numeric text a plain decimal form, so "07" and "7.0" share one group.
 */
#include "model/ElementGroupIndex.h"
#include <climits>
#include <cwchar>
#include "model/ElementIndex.h"

namespace {

// True when the chain of parents ends at a document node; a removed element's chain ends at itself or at the
// top of the removed subtree.
bool IsInDocument(const XmlNode& element)
{
    XmlNode node = element;
    for (;;) {
        XmlNode parent = node.GetParentNode();
        if (!parent)
            return node.GetNodeType() == NODE_DOCUMENT;
        node = parent;
    }
}

} // namespace

bool ParseWholeNumber(const EString& text, int& value)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    // wcstod skips leading blanks and accepts forms such as "7.0" or "1e1"; end marks where
    // reading stopped, so for " 07 " it rests on the trailing blank, which the loop below skips.
    double number = wcstod(begin, &end);
    if (end == begin)
        return false;
    while (*end == L' ' || *end == L'\t' || *end == L'\r' || *end == L'\n')
        ++end;
    // The range test comes before the cast because converting an out-of-range double to int is
    // undefined. The round trip then rejects a fraction: 7.5 becomes 7, and 7.0 differs from 7.5,
    // so the result is false.
    if (*end || number < INT_MIN || number > INT_MAX || number != static_cast<double>(static_cast<int>(number)))
        return false;
    value = static_cast<int>(number);
    return true;
}

EString ElementGroupIndex::NormalKey(const EString& text)
{
    int number = 0;
    if (!ParseWholeNumber(text, number))
        return text;
    // Sixteen characters hold the longest int text, "-2147483648" (eleven characters), plus the
    // terminator.
    wchar_t digits[16];
    swprintf(digits, 16, L"%d", number);
    return digits;
}

ElementGroupIndex::ElementGroupIndex(const wchar_t* elementName, const wchar_t* keyAttribute)
    : m_elementName(elementName), m_keyAttribute(keyAttribute)
{
}

void ElementGroupIndex::Clear()
{
    m_built = false;
    m_groups.clear();
}

bool ElementGroupIndex::Carries(const XmlNode& element, const EString& key) const
{
    EString text;
    return ReadAttributeText(element, m_keyAttribute.c_str(), text) && NormalKey(text) == key;
}

void ElementGroupIndex::Build(const XmlNode& context)
{
    m_groups.clear();
    // Counted so that Builds() shows how often the whole document was read.
    ++m_builds;
    EString path = L"//" + m_elementName;
    XmlNodeList list = context.SelectNodes(path.c_str());
    EString key;
    for (long i = 0, count = list.GetLength(); i < count; ++i) {
        XmlNode element = list.GetItem(i);
        if (ReadAttributeText(element, m_keyAttribute.c_str(), key))
            m_groups[NormalKey(key)].push_back(element);
    }
    m_built = true;
}

std::vector<XmlNode> ElementGroupIndex::Find(const XmlNode& context, const EString& text)
{
    EString key = NormalKey(text);
    if (!m_built)
        Build(context);
    ++m_lookups;
    std::vector<XmlNode> found;
    auto group = m_groups.find(key);
    if (group == m_groups.end())
        return found;
    std::vector<XmlNode>& elements = group->second;
    size_t kept = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        // An element is kept only if it still carries the key and its parent chain still reaches a
        // document node.
        if (!Carries(elements[i], key) || !IsInDocument(elements[i]))
            continue;
        found.push_back(elements[i]);
        // Compaction is in place: kept never exceeds i, so no write overtakes a read, and the
        // group keeps only its survivors for later look-ups.
        elements[kept++] = elements[i];
    }
    elements.resize(kept);
    // An emptied group is erased, so a key that has lost every holder costs no scan the next time
    // it is looked up.
    if (elements.empty())
        m_groups.erase(group);
    return found;
}

void ElementGroupIndex::NoteKeyWritten(const XmlNode& element, const EString& text)
{
    EString key = NormalKey(text);
    // Before the first build there is nothing to update, since the first Find reads the document.
    // An element that already carries the key is skipped, so it is not listed twice.
    if (!m_built || Carries(element, key))
        return;
    // Creates an empty group when the key has none yet.
    std::vector<XmlNode>& elements = m_groups[key];
    // An element that left the group and now comes back would otherwise be listed twice: what no longer
    // carries the key goes first (the element itself carries another value at this moment).
    size_t kept = 0;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (Carries(elements[i], key))
            elements[kept++] = elements[i];
    }
    elements.resize(kept);
    elements.push_back(element);
}
