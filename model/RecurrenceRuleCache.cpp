#include "model/RecurrenceRuleCache.h"

#include <cwchar>
#include "model/DataManager.h"
#include "model/ElementIndex.h"

namespace {

// Nodes whose coming or going changes no element list.
bool IsInert(DOMNodeType type)
{
    return type == NODE_TEXT || type == NODE_CDATA_SECTION || type == NODE_COMMENT ||
           type == NODE_PROCESSING_INSTRUCTION;
}

// A RECURRENCE without a namespace: what the section's search for its rules finds.
bool IsRuleElement(const XmlNode& element)
{
    if (element.GetNodeName() != L"RECURRENCE")
        return false;
    Bstr namespaceUri;
    xml_detail::Check(element->get_namespaceURI(namespaceUri.Receive()));
    return namespaceUri.Length() == 0;
}

} // namespace

RecurrenceRuleCache::RecurrenceRuleCache(DataManager& store) : m_store(store) {}

RecurrenceRuleCache::~RecurrenceRuleCache() = default;

void RecurrenceRuleCache::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    Forget();
    if (!enabled)
        m_watch.Stop();
}

void RecurrenceRuleCache::Forget()
{
    m_known = false;
    m_followed = false;
    m_slots.clear();
    m_byId.clear();
    m_stale.clear();
    m_holidays.clear();
}

// The store's document may have been replaced since the last question: the memory watches the one it answers
// for, and what it heard of another one does not count.
void RecurrenceRuleCache::Watch()
{
    if (m_watch.Follow(m_store.GetDocument(false)))
        Forget();
}

bool RecurrenceRuleCache::Update()
{
    if (!m_enabled)
        return false;
    Watch();
    if (!m_known) {
        ReadAll();
        return true;
    }
    // A plan without rules is not given a holiday list by asking for its rules.
    if (!m_slots.empty())
        UpdateHolidays();
    ReadStale();
    return true;
}

void RecurrenceRuleCache::ReadAll()
{
    Forget();
    ++m_fullReads;
    XmlNodeList rules = m_store.GetRecurrenceSection().SelectNodes(L"RECURRENCE");
    long count = rules.GetLength();
    if (count > 0)
        m_store.GetHolidays(m_holidays);
    // Rules are followed one by one only where a changed rule element can be told apart from every other by its
    // ID text and the section it stands in is the only one of that name.
    bool followed =
        m_store.GetRootElement().SelectNodes(L"*[name()='RECURRENCESECTION']").GetLength() == 1;
    for (long i = 0; i < count; ++i) {
        m_slots.emplace_back();
        Slot& slot = m_slots.back();
        slot.element = rules.GetItem(i);
        ReadSlot(slot);
        if (followed && (!slot.hasId || !m_byId.emplace(slot.id, std::prev(m_slots.end())).second))
            followed = false;
    }
    m_followed = followed;
    m_known = true;
}

void RecurrenceRuleCache::ReadSlot(Slot& slot)
{
    RecurrenceInfo rule;
    m_store.ReadRecurrenceElement(slot.element, rule);
    rule.SetDates(m_holidays);
    EString id;
    slot.hasId = ReadAttributeText(slot.element, L"ID", id);
    slot.id = id;
    slot.rule = rule;
    slot.stale = false;
    ++m_ruleReads;
}

// The stale rules are read from their elements; each is then found again under the ID text it has now.
void RecurrenceRuleCache::ReadStale()
{
    if (m_stale.empty())
        return;
    // Their old entries go first: one may have taken the ID text another stale rule had.
    for (SlotRef slot : m_stale) {
        auto found = m_byId.find(slot->id);
        if (found != m_byId.end() && found->second == slot)
            m_byId.erase(found);
    }
    while (!m_stale.empty()) {
        SlotRef slot = m_stale.back();
        ReadSlot(*slot);
        m_stale.pop_back();
        if (m_followed && (!slot->hasId || !m_byId.emplace(slot->id, slot).second))
            m_followed = false;
    }
}

void RecurrenceRuleCache::UpdateHolidays()
{
    std::vector<double> holidays;
    m_store.GetHolidays(holidays);
    if (holidays == m_holidays)
        return;
    m_holidays.swap(holidays);
    for (Slot& slot : m_slots)
        slot.rule.SetDates(m_holidays);
}

// The rule whose element carries (or, when the ID itself changed, carried) the ID text is read again. A text
// found under no entry belongs to a rule that is stale already: every rule that is not stale has its entry, and
// its element has carried its text since it was read.
void RecurrenceRuleCache::MarkStale(const std::wstring& id, bool idChanged)
{
    auto found = m_byId.find(id);
    if (found == m_byId.end())
        return;
    SlotRef slot = found->second;
    if (idChanged)
        m_byId.erase(found);
    if (!slot->stale) {
        slot->stale = true;
        m_stale.push_back(slot);
    }
}

// A rule appended to the section is a new last slot. A rule put before another one would have to be placed
// among them: everything is read again instead.
void RecurrenceRuleCache::RuleAdded(const XmlNode& element)
{
    for (XmlNode next = element.GetNextSibling(); next; next = next.GetNextSibling()) {
        if (!IsInert(next.GetNodeType())) {
            Forget();
            return;
        }
    }
    m_slots.emplace_back();
    m_slots.back().element = element;
    m_stale.push_back(std::prev(m_slots.end()));
}

// Told while the rule is still in the section. Once the stale rules are read, every slot has its entry under the
// ID text its element carries, and no two share one: the rule's text finds its own slot.
void RecurrenceRuleCache::RuleRemoved(const XmlNode& element)
{
    ReadStale();
    EString id;
    auto found = m_followed && ReadAttributeText(element, L"ID", id) ? m_byId.find(id) : m_byId.end();
    if (found == m_byId.end()) {
        Forget();
        return;
    }
    SlotRef slot = found->second;
    m_byId.erase(found);
    m_slots.erase(slot);
}

// The first RECURRENCESECTION child of the document element; the memory follows rules one by one only where
// that element holds no other child of the name.
bool RecurrenceRuleCache::IsRuleSection(const XmlNode& node)
{
    if (node.GetNodeType() != NODE_ELEMENT || node.GetNodeName() != L"RECURRENCESECTION")
        return false;
    XmlNode root = node.GetParentNode();
    return root && IsRootElement(root);
}

bool RecurrenceRuleCache::IsRootElement(const XmlNode& node)
{
    XmlNode parent = node.GetParentNode();
    return parent && parent.GetNodeType() == NODE_DOCUMENT;
}

void RecurrenceRuleCache::OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                                      const wchar_t* oldValue)
{
    if (!m_known)
        return;
    try {
        switch (change) {
        case Change::ContentReplaced:
            Forget();
            break;
        case Change::AttributeChanged: {
            if (node.GetNodeName() != L"RECURRENCE")
                break;
            XmlNode parent = node.GetParentNode();
            if (!parent || !IsRuleSection(parent))
                break;  // a rule being made, or one that stands elsewhere: the section's rules are as they were
            if (!m_followed) {
                Forget();
                break;
            }
            // A rule element with no ID text (before or after the change) is not one that is read already.
            bool idChanged = name && std::wcscmp(name, L"ID") == 0;
            if (idChanged) {
                if (oldValue)
                    MarkStale(oldValue, true);
            } else {
                EString id;
                if (ReadAttributeText(node, L"ID", id))
                    MarkStale(id, false);
            }
            break;
        }
        case Change::TextReplaced:
        case Change::ValueChanged: {
            // The text of an element replaces its children; a rule's children (its completed plan entries) are
            // not read into it. An attribute node set on its own does not tell whose it is.
            DOMNodeType type = node.GetNodeType();
            if (type == NODE_ELEMENT ? IsRootElement(node) || IsRuleSection(node) : !IsInert(type))
                Forget();
            break;
        }
        case Change::ChildAdded:
        case Change::ChildRemoved: {
            if (!child)
                break;
            if (node.GetNodeType() == NODE_DOCUMENT) {
                Forget();  // the document element came or went
                break;
            }
            DOMNodeType childType = child.GetNodeType();
            if (IsRuleSection(node)) {
                if (childType != NODE_ELEMENT) {
                    if (!IsInert(childType))
                        Forget();
                } else if (IsRuleElement(child)) {
                    if (!m_followed)
                        Forget();
                    else if (change == Change::ChildAdded)
                        RuleAdded(child);
                    else
                        RuleRemoved(child);
                }
            } else if (IsRootElement(node)) {
                // Another section of the name, or one taken away: which one is the rules' may change.
                if (childType == NODE_ELEMENT ? child.GetNodeName() == L"RECURRENCESECTION" : !IsInert(childType))
                    Forget();
            }
            break;
        }
        }
    } catch (const ComError&) {
        Forget();
    }
}
