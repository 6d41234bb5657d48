// Small helpers shared by the store tests: fixture files, dates, and ways to look at DOM nodes.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "core/DateTime.h"
#include "core/XmlNode.h"
#include "kit/ComError.h"
#include "support/Sandbox.h"

namespace plan_test {

// The status an action raises, S_OK when it raises nothing.
inline HRESULT StatusOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ComError& error) {
        return error.Error();
    }
    return S_OK;
}

inline std::wstring FixturePath(const wchar_t* name)
{
    return testing_support::ExecutableFolder() + L"\\fixtures\\" + name;
}

inline double Date(int year, int month, int day, int hour = 0, int minute = 0)
{
    return DateTime(year, month, day, hour, minute, 0).GetValue();
}

inline double Time(int hour, int minute)
{
    return (hour * 60 + minute) / 1440.0;
}

inline double Today()
{
    return DateTime::Today().GetValue();
}

// The names of the element's attributes in document order.
inline std::vector<std::wstring> AttributeNames(const XmlNode& element)
{
    std::vector<std::wstring> names;
    XmlNamedNodeMap attributes = element.GetAttributes();
    for (long i = 0, n = attributes.GetLength(); i < n; ++i)
        names.push_back(attributes.GetItem(i).GetNodeName());
    return names;
}

// The names of the element's child elements in document order.
inline std::vector<std::wstring> ChildNames(const XmlNode& element)
{
    std::vector<std::wstring> names;
    for (XmlNode child = element.GetFirstChild(); child; child = child.GetNextSibling()) {
        if (child.GetNodeType() == NODE_ELEMENT)
            names.push_back(child.GetNodeName());
    }
    return names;
}

// Where a node stands: its name and position among its siblings at every level, from the top down. Two
// handles of one node give the same text; a node outside the document gives a text that starts with "-".
inline std::wstring NodePath(const XmlNode& node)
{
    if (!node)
        return L"(null)";
    std::wstring path;
    XmlNode current = node;
    for (;;) {
        XmlNode parent = current.GetParentNode();
        if (!parent)
            return (current.GetNodeType() == NODE_DOCUMENT ? L"" : L"-") + path;
        int index = 0;
        for (XmlNode sibling = current.GetPreviousSibling(); sibling; sibling = sibling.GetPreviousSibling())
            ++index;
        path = L"/" + current.GetNodeName() + L"[" + std::to_wstring(index) + L"]" + path;
        current = parent;
    }
}

inline long Count(const XmlNode& context, const wchar_t* xpath)
{
    return context.SelectNodes(xpath).GetLength();
}

} // namespace plan_test
