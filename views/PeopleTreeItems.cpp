#include "views/PeopleTreeItems.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace {

// The label's sort key in the user's locale, as the tree's own comparison of labels weighs them: two keys
// compare (byte by byte) as the labels do, and one key per label spares comparing the labels again and again.
std::string SortKey(const std::wstring& text)
{
    int size = ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, text.c_str(), -1, nullptr, 0);
    if (size <= 0)
        return std::string();
    std::string key(static_cast<size_t>(size), '\0');
    ::LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_SORTKEY, text.c_str(), -1, reinterpret_cast<wchar_t*>(&key[0]),
                   size);
    return key;
}

} // namespace

std::vector<size_t> PeopleTreeItems::InsertionOrder(const std::vector<TreeItemShown>& items)
{
    // Each parent's children in reading order, and whether an item is there before its children.
    std::unordered_map<int, std::vector<size_t>> children;
    std::unordered_set<int> present{-1};
    for (size_t i = 0; i < items.size(); ++i) {
        if (!present.count(items[i].parent) || !present.insert(items[i].data).second)
            continue;
        children[items[i].parent].push_back(i);
    }
    // Labels repeat (a few hundred names among thousands of persons): one key per distinct label.
    std::unordered_map<std::wstring, std::string> keys;
    auto keyOf = [&](size_t i) -> const std::string& {
        auto found = keys.find(items[i].text);
        if (found == keys.end())
            found = keys.emplace(items[i].text, SortKey(items[i].text)).first;
        return found->second;
    };
    for (auto& level : children) {
        std::vector<size_t>& siblings = level.second;
        std::vector<std::pair<const std::string*, size_t>> sorted;
        sorted.reserve(siblings.size());
        for (size_t i : siblings)
            sorted.push_back({&keyOf(i), i});
        // Stable: equal labels stay in reading order, then all but the first of each run turn round.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return *a.first < *b.first; });
        for (size_t run = 0; run < sorted.size();) {
            size_t end = run + 1;
            while (end < sorted.size() && *sorted[end].first == *sorted[run].first)
                ++end;
            std::reverse(sorted.begin() + static_cast<std::ptrdiff_t>(run + 1),
                         sorted.begin() + static_cast<std::ptrdiff_t>(end));
            run = end;
        }
        for (size_t i = 0; i < sorted.size(); ++i)
            siblings[i] = sorted[i].second;
    }
    // A level at a time from the top.
    std::vector<size_t> order;
    order.reserve(items.size());
    std::deque<int> parents{-1};
    while (!parents.empty()) {
        auto level = children.find(parents.front());
        parents.pop_front();
        if (level == children.end())
            continue;
        for (size_t i : level->second) {
            order.push_back(i);
            parents.push_back(items[i].data);
        }
    }
    return order;
}

void PeopleTreeItems::Clear()
{
    m_items.clear();
    m_children.clear();
    m_known = false;
    m_asFilled = false;
}

bool PeopleTreeItems::Matches(const std::vector<TreeItemShown>& items) const
{
    if (!IsAsFilled() || items.size() != m_items.size())
        return false;
    for (const TreeItemShown& item : items) {
        auto found = m_items.find(item.data);
        if (found == m_items.end() || found->second.parent != item.parent || found->second.image != item.image ||
            found->second.text != item.text)
            return false;
    }
    // As many items as held, each held as it is read: the same items (a datum read twice would leave one held
    // item unmatched, but then the count differs from what a fill of the same items holds).
    return true;
}

void PeopleTreeItems::BeginFill()
{
    Clear();
}

void PeopleTreeItems::Appended(const TreeItemShown& item, HTREEITEM handle)
{
    Hold(item, handle, m_children[item.parent].size());
}

void PeopleTreeItems::EndFill()
{
    m_known = true;
    m_asFilled = true;
}

void PeopleTreeItems::Hold(const TreeItemShown& item, HTREEITEM handle, size_t position)
{
    std::vector<int>& siblings = m_children[item.parent];
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(position, siblings.size())), item.data);
    auto holder = m_items.find(item.parent);
    if (holder != m_items.end())
        holder->second.heldChildren = true;
    Item& held = m_items[item.data];
    held.parent = item.parent;
    held.text = item.text;
    held.image = item.image;
    held.handle = handle;
}

void PeopleTreeItems::Inserted(const TreeItemShown& item, HTREEITEM handle, int after)
{
    m_asFilled = false;
    if (!m_known || m_items.count(item.data))
        return;
    std::vector<int>& siblings = m_children[item.parent];
    size_t position = 0;
    if (after != 0) {
        auto found = std::find(siblings.begin(), siblings.end(), after);
        position = found != siblings.end() ? static_cast<size_t>(found - siblings.begin()) + 1 : siblings.size();
    }
    Hold(item, handle, position);
}

void PeopleTreeItems::Relabelled(int data, const std::wstring& text)
{
    m_asFilled = false;
    auto found = m_items.find(data);
    if (found != m_items.end())
        found->second.text = text;
}

void PeopleTreeItems::Removed(int data)
{
    m_asFilled = false;
    auto found = m_items.find(data);
    if (found == m_items.end())
        return;
    std::vector<int>& siblings = m_children[found->second.parent];
    siblings.erase(std::remove(siblings.begin(), siblings.end(), data), siblings.end());
    // Everything under it goes with it.
    std::vector<int> gone{data};
    while (!gone.empty()) {
        int id = gone.back();
        gone.pop_back();
        auto below = m_children.find(id);
        if (below != m_children.end()) {
            gone.insert(gone.end(), below->second.begin(), below->second.end());
            m_children.erase(below);
        }
        m_items.erase(id);
    }
}

HTREEITEM PeopleTreeItems::Find(int data) const
{
    auto found = m_items.find(data);
    return found != m_items.end() ? found->second.handle : nullptr;
}

int PeopleTreeItems::ParentOf(int data) const
{
    auto found = m_items.find(data);
    return found != m_items.end() ? found->second.parent : -1;
}

bool PeopleTreeItems::HasChildren(int data) const
{
    auto found = m_children.find(data);
    return found != m_children.end() && !found->second.empty();
}

std::vector<int> PeopleTreeItems::Children(int parent) const
{
    auto found = m_children.find(parent);
    return found != m_children.end() ? found->second : std::vector<int>();
}

std::vector<int> PeopleTreeItems::OpenItems(const std::function<bool(HTREEITEM)>& isOpen) const
{
    std::vector<int> open;
    // Depth first in the order shown; a stack of the sibling lists still to walk.
    struct Level {
        const std::vector<int>* siblings;
        size_t next;
    };
    std::vector<Level> stack;
    auto top = m_children.find(-1);
    if (top != m_children.end())
        stack.push_back({&top->second, 0});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next >= level.siblings->size()) {
            stack.pop_back();
            continue;
        }
        int data = (*level.siblings)[level.next++];
        auto item = m_items.find(data);
        if (item == m_items.end() || !item->second.heldChildren || !isOpen(item->second.handle))
            continue;
        open.push_back(data);
        auto below = m_children.find(data);
        if (below != m_children.end() && !below->second.empty())
            stack.push_back({&below->second, 0});
    }
    return open;
}
