#include "model/PlanChanges.h"

#include <cwchar>
#include "kit/ComError.h"

namespace {

EString NameOf(const XmlNode& node)
{
    return node ? node.GetNodeName() : EString();
}

// The attributes a view of the categories reads: which category it is, its name, and its status (a completed
// category is hidden under some filters).
bool IsShownAttribute(const wchar_t* name)
{
    return name && (std::wcscmp(name, L"ID") == 0 || std::wcscmp(name, L"NAME") == 0 ||
                    std::wcscmp(name, L"STATUS") == 0);
}

// The attributes the people tree reads: which person it is, whether a group, and what names it (the full name,
// else the name, else the e-mail address).
bool IsShownPersonAttribute(const wchar_t* name)
{
    return name && (std::wcscmp(name, L"ID") == 0 || std::wcscmp(name, L"NAME") == 0 ||
                    std::wcscmp(name, L"FULLNAME") == 0 || std::wcscmp(name, L"EMAIL") == 0 ||
                    std::wcscmp(name, L"ISGROUP") == 0);
}

// Elements that hold, or are, people the people tree shows.
bool HoldsPeople(const EString& element)
{
    return element == L"PERSON" || element == L"PEOPLESECTION" || element == L"ROOT";
}

} // namespace

PlanChanges::~PlanChanges()
{
    Stop();
}

std::optional<PlanChanges::Counts> PlanChanges::CountsFor(const XmlDocument& document)
{
    if (!document) {
        Stop();
        return std::nullopt;
    }
    // Watching another document replaces the watch of the one before.
    if (!m_watch.Follow(document))
        return m_counts;
    ++m_counts.any;
    AnythingChanged();
    return std::nullopt;
}

void PlanChanges::Stop()
{
    if (!m_watch.Stop())
        return;
    ++m_counts.any;
    AnythingChanged();
}

void PlanChanges::OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                              const wchar_t* /*oldValue*/)
{
    ++m_counts.any;
    try {
        switch (change) {
        case Change::ContentReplaced:
            AnythingChanged();
            break;
        case Change::AttributeChanged: {
            bool shown = IsShownAttribute(name), personShown = IsShownPersonAttribute(name);
            if (!shown && !personShown)
                break;
            EString element = NameOf(node);
            if (shown && element == L"CATEGORY")
                CategoriesChanged();
            if (personShown && element == L"PERSON")
                PeopleChanged();
            break;
        }
        case Change::TextReplaced: {
            // Told before the change: every child of the node goes.
            DOMNodeType type = node.GetNodeType();
            if (type == NODE_DOCUMENT || type == NODE_DOCUMENT_FRAGMENT) {
                AnythingChanged();
            } else if (type == NODE_ELEMENT) {
                EString element = node.GetNodeName();
                if (element == L"ROOT" || element == L"CATEGORY")
                    CategoriesChanged();
                if (HoldsPeople(element))
                    PeopleChanged();
            }
            break;
        }
        case Change::ValueChanged:
            // An attribute's own node does not tell its element.
            if (node.GetNodeType() == NODE_ATTRIBUTE)
                AnythingChanged();
            break;
        case Change::ChildAdded:
        case Change::ChildRemoved: {
            if (!child)
                break;
            DOMNodeType type = child.GetNodeType();
            if (type == NODE_ELEMENT) {
                EString element = child.GetNodeName();
                if (element == L"CATEGORY" || element == L"ROOT")
                    CategoriesChanged();
                if (HoldsPeople(element))
                    PeopleChanged();
            } else if (type != NODE_TEXT && type != NODE_CDATA_SECTION && type != NODE_COMMENT &&
                       type != NODE_PROCESSING_INSTRUCTION) {
                AnythingChanged();
            }
            break;
        }
        }
    } catch (const ComError&) {
        AnythingChanged();
    }
}
