// What the people tree holds, kept beside the tree control by the pane: each item's handle, parent, label and
// image, and each parent's children in the order the tree shows them. The pane asks it instead of the control,
// whose every answer about an item takes longer the more items the tree holds (the control looks the handle up
// among all of its items), so that filling the tree, finding, selecting and opening items and storing the open
// ones cost in proportion to the number of persons, not to its square.
//
//     PeopleTreeItems items;
//     items.BeginFill();
//     for (size_t i : PeopleTreeItems::InsertionOrder(people))   // each appended after its siblings
//         items.Appended(people[i], tree.InsertItem(...TVI_LAST...));
//     items.EndFill();
//     std::vector<int> open = items.OpenItems([&](HTREEITEM item) { return tree.IsExpanded(item); });
//
// The record follows every change the pane makes (an item inserted, relabelled or deleted); the control changes
// nothing by itself. It keeps no window: handles are only kept and handed back.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include "ui/CTreeViewHandler.h"

class PeopleTreeItems {
public:
    // The order in which a fill inserts the items (given in reading order, each after its parent, parent -1 at
    // the top) so that the tree shows them as its sorted insertion of them one by one in reading order would:
    // each parent's children ordered by their labels as the control orders them (the user's locale's order,
    // letter case told apart, lower case first, marks such as hyphens and apostrophes weighed last), and among
    // equal labels the first read first, then the others from the last read back (the control puts a label
    // equal to one it holds right after the first that equals it). Each item comes after its siblings that go
    // before it, so it can be appended as its parent's last child; a level at a time from the top, so every
    // parent comes early, where the control finds it at once. Items whose parent is not among the items before
    // them are left out.
    static std::vector<size_t> InsertionOrder(const std::vector<TreeItemShown>& items);

    void Clear();
    // Known from the first fill on, until Clear.
    bool IsKnown() const { return m_known; }
    // True when the tree holds exactly these items (any order) as the last fill put them: false after any change
    // the pane made to an item since, whose label or place a fill may give otherwise.
    bool Matches(const std::vector<TreeItemShown>& items) const;
    bool IsAsFilled() const { return m_known && m_asFilled; }

    // A fill: the tree was emptied; then each inserted item, as its parent's last child, in insertion order.
    void BeginFill();
    void Appended(const TreeItemShown& item, HTREEITEM handle);
    void EndFill();

    // Changes the pane makes: an item inserted after its sibling holding the data after (0: as the first child),
    // an item's label changed in place (the tree does not move it), an item deleted with everything under it. Any
    // other change to an item: Changed.
    void Inserted(const TreeItemShown& item, HTREEITEM handle, int after);
    void Relabelled(int data, const std::wstring& text);
    void Removed(int data);
    void Changed() { m_asFilled = false; }

    // The item holding the data; null when there is none.
    HTREEITEM Find(int data) const;
    // The data of the item's parent: -1 at the top and for an unknown item.
    int ParentOf(int data) const;
    bool HasChildren(int data) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    // The children's data of a parent (-1: the top level), in the order the tree shows them.
    std::vector<int> Children(int parent) const;
    // The data of the open items in the order the tree shows them, entering only open items (what
    // CTreeViewHandler::GetExpandedData gives). isOpen asks the tree about one item; only items that hold
    // children, or held some since the fill, are asked about, since no other can be open.
    std::vector<int> OpenItems(const std::function<bool(HTREEITEM)>& isOpen) const;

private:
    struct Item {
        int parent = -1;
        std::wstring text;
        int image = 0;
        HTREEITEM handle = nullptr;
        bool heldChildren = false;
    };
    // The item held as its parent's child at the position (at most its last).
    void Hold(const TreeItemShown& item, HTREEITEM handle, size_t position);

    std::unordered_map<int, Item> m_items;
    // By the parent's data, -1 for the top level.
    std::unordered_map<int, std::vector<int>> m_children;
    bool m_known = false;
    bool m_asFilled = false;
};
