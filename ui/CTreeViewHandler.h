// Operations on a tree view whose items carry record IDs as their data (a category ID in the category tree and
// the category picker, a person ID in the people tree). The handler holds only the control's handle: make one on
// the fly over a view's tree, copy it freely and drop it.
//
//     CTreeViewHandler tree(m_hWnd);
//     HTREEITEM item = tree.InsertItem(TVI_ROOT, L"Work", categoryId);    // sorted, images 0 and 1
//     tree.SelectByData(currentCategory);                                 // expands down to it, shows it
//     std::vector<int> open;
//     tree.GetExpandedData(open);                                         // ... rebuild the tree ...
//     tree.ExpandByData(open);                                            // the same items open again
//
// Items are inserted with the child count asked back (I_CHILDRENCALLBACK); the tree's owner answers
// TVN_GETDISPINFO with FillChildrenInfo, so an item shows an expand button exactly while it has children.
// Item handles are the tree control's; null (0) stands for no item, and for no data.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <unordered_map>
#include <vector>
#include "kit/TreeView.h"

// What a tree of record IDs shows of one item: its parent's data (-1 for a top-level item), its own data, its
// text and its image. A view compares what it would insert with what the tree holds, and rebuilds only when
// they differ.
struct TreeItemShown {
    int parent = -1;
    int data = 0;
    std::wstring text;
    int image = 0;
    bool operator==(const TreeItemShown& other) const
    {
        return parent == other.parent && data == other.data && image == other.image && text == other.text;
    }
    bool operator<(const TreeItemShown& other) const
    {
        if (parent != other.parent)
            return parent < other.parent;
        if (data != other.data)
            return data < other.data;
        if (image != other.image)
            return image < other.image;
        return text < other.text;
    }
};

// What a view last put into its tree: the items as inserted, and each one's handle by its data. The view keeps
// it so it need not ask the tree, whose every answer about an item takes longer the more items it holds (the
// tree checks the handle against all of its items), and so it can tell that a refill would change nothing. Known
// only from a fill until the view changes an item by itself (insert, rename, delete), when it forgets it.
class TreeContents {
public:
    void Clear();
    bool IsKnown() const { return m_known; }
    void Set(std::vector<TreeItemShown> items, std::unordered_map<int, HTREEITEM> handles);
    // True when known and these are exactly the items (in any order).
    bool Matches(std::vector<TreeItemShown> items) const;
    // The item holding the data; null when there is none or nothing is known.
    HTREEITEM Find(int data) const;
    // The data of the item's parent; -1 at the top and when unknown.
    int ParentOf(int data) const;

private:
    bool m_known = false;
    std::vector<TreeItemShown> m_items;
    std::unordered_map<int, HTREEITEM> m_handles;
    std::unordered_map<int, int> m_parents;
};

class CTreeViewHandler {
public:
    CTreeViewHandler(HWND tree = nullptr) : m_tree(tree) {}
    virtual ~CTreeViewHandler() = default;

    kit::TreeView GetTreeCtrl() const { return m_tree; }

    // The item's data; 0 for no item.
    int GetItemData(HTREEITEM item) const;
    // The data of the selected item, 0 when nothing is selected.
    int GetSelectedData() const;
    // The data of the selected item's parent; 0 without a selection or at the top level.
    int GetSelectedParentData() const;
    bool IsExpanded(HTREEITEM item) const;
    bool HasChildren(HTREEITEM item) const;

    // Answers a TVN_GETDISPINFO that asks for the child count: 1 when the item has a child, else 0.
    void FillChildrenInfo(NMTVDISPINFOW* info) const;

    // Makes a 16 x 16 image list (32-bit colour with mask, growing by 4) of the icon resources in their order and
    // sets it as the tree's normal image list. The caller owns the list (the tree never destroys it); null when
    // it could not be made.
    HIMAGELIST SetImageList(const int* iconIds, int count) const;

    // Inserts under parent (TVI_ROOT for the top) in sorted place with the text, the data, image 0, selected
    // image 1 and the child count asked back; null when it was not inserted.
    HTREEITEM InsertItem(HTREEITEM parent, const wchar_t* text, int data) const;

    // Depth first below start (children in order, start itself not compared): the first item whose data is the
    // ID. Every item between start and the hit is expanded on the way back, start itself is not; null when none.
    HTREEITEM FindChildByData(HTREEITEM start, int id) const;
    // Selects the item of the ID below the first top-level item and makes it visible; ID 0 (and an ID that is
    // not there) selects the first top-level item itself. True only when the ID was found; false for an empty
    // tree, which changes nothing.
    bool SelectByData(int id) const;
    // Scrolls the item into view (opening its ancestors) unless all of its label is in view already: the control's
    // own test takes long with many items, and every change of the plan selects the current category again.
    void ShowItem(HTREEITEM item) const;

    // At a client point on an item's icon, label or state icon, that item becomes the drop target; elsewhere
    // nothing changes.
    void HighlightDropTarget(POINT point) const;

    // The next item in the order the tree shows them, entering only expanded items: an expanded item's first
    // child, else its next sibling, else the next sibling of the nearest ancestor that has one; null after the
    // last.
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    // Walks GetNextVisibleItem from the item after `after` (from the first top-level item when `after` is null)
    // to the first item whose data is the ID; null when there is none.
    HTREEITEM FindVisibleItemByData(HTREEITEM after, int id) const;

    // SelectByData and ExpandByData with what the view knows the tree holds: each item found by its data at
    // once, where the tree's own answers take longer the more items it holds. Without that knowledge they
    // search the tree. openAlready: the data of the items open before (a filled tree's root item).
    bool SelectByData(int id, const TreeContents& known) const;
    void ExpandByData(const std::vector<int>& ids, const TreeContents& known, const std::vector<int>& openAlready) const;

    // Appends the data of every expanded item, in GetNextVisibleItem order from the first top-level item.
    void GetExpandedData(std::vector<int>& ids) const;
    // Expands the items of the IDs in list order, each searched for after the last one expanded, so a list made
    // by GetExpandedData opens the same items, parents before children. An ID that is not found is skipped.
    void ExpandByData(const std::vector<int>& ids) const;

private:
    kit::TreeView m_tree;
};
