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
    CategoriesChanged();
    return std::nullopt;
}

void PlanChanges::Stop()
{
    if (!m_watch.Stop())
        return;
    ++m_counts.any;
    CategoriesChanged();
}

void PlanChanges::OnXmlChange(Change change, const XmlNode& node, const XmlNode& child, const wchar_t* name,
                              const wchar_t* /*oldValue*/)
{
    ++m_counts.any;
    try {
        switch (change) {
        case Change::ContentReplaced:
            CategoriesChanged();
            break;
        case Change::AttributeChanged:
            if (IsShownAttribute(name) && NameOf(node) == L"CATEGORY")
                CategoriesChanged();
            break;
        case Change::TextReplaced: {
            // Told before the change: every child of the node goes.
            DOMNodeType type = node.GetNodeType();
            if (type == NODE_DOCUMENT || type == NODE_DOCUMENT_FRAGMENT) {
                CategoriesChanged();
            } else if (type == NODE_ELEMENT) {
                EString element = node.GetNodeName();
                if (element == L"ROOT" || element == L"CATEGORY")
                    CategoriesChanged();
            }
            break;
        }
        case Change::ValueChanged:
            // An attribute's own node does not tell its element.
            if (node.GetNodeType() == NODE_ATTRIBUTE)
                CategoriesChanged();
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
            } else if (type != NODE_TEXT && type != NODE_CDATA_SECTION && type != NODE_COMMENT &&
                       type != NODE_PROCESSING_INSTRUCTION) {
                CategoriesChanged();
            }
            break;
        }
        }
    } catch (const ComError&) {
        CategoriesChanged();
    }
}
