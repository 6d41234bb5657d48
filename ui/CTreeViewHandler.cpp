/*
 * Wraps a tree-view control whose items each carry an int in their lParam, and finds, selects and
 * opens items by that number. The finders walk the tree. TreeContents instead holds a snapshot of
 * the shown items: their data sorted, their handles and their parents. With that snapshot,
 * selecting and opening go by lookup, and without it each call falls back to the walking version.
 * GetExpandedData records the open items in display order, and ExpandByData reopens them in that
 * order.
 */
#include "ui/CTreeViewHandler.h"
#include <algorithm>
#include <unordered_set>

#include "kit/ImageList.h"
#include "kit/Resources.h"

int CTreeViewHandler::GetItemData(HTREEITEM item) const
{
    // A null item answers 0, the same as an item whose data is 0.
    return item ? static_cast<int>(m_tree.ItemData(item)) : 0;
}

int CTreeViewHandler::GetSelectedData() const
{
    return GetItemData(m_tree.Selection());
}

int CTreeViewHandler::GetSelectedParentData() const
{
    HTREEITEM selected = m_tree.Selection();
    // The top item has no parent, so it answers 0 through GetItemData.
    return selected ? GetItemData(m_tree.ParentItem(selected)) : 0;
}

bool CTreeViewHandler::IsExpanded(HTREEITEM item) const
{
    return item && m_tree.IsExpanded(item);
}

bool CTreeViewHandler::HasChildren(HTREEITEM item) const
{
    return item && m_tree.Child(item) != nullptr;
}

void CTreeViewHandler::FillChildrenInfo(NMTVDISPINFOW* info) const
{
    if (!info)
        return;
    // Answers the I_CHILDRENCALLBACK that InsertItem sets, so an item shows its button only while
    // it has a child.
    info->item.cChildren = HasChildren(info->item.hItem) ? 1 : 0;
}

HIMAGELIST CTreeViewHandler::SetImageList(const int* iconIds, int count) const
{
    kit::ImageList images = kit::ImageList::Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
    if (images.IsNull())
        return nullptr;
    // CLR_NONE draws each icon through its mask, so the tree's background shows around it.
    ImageList_SetBkColor(images, CLR_NONE);
    for (int i = 0; iconIds && i < count; ++i) {
        // The list keeps a copy of each icon.
        HICON icon = kit::LoadIconResource(iconIds[i], 16, 16);
        images.AddIcon(icon);
        if (icon)
            DestroyIcon(icon);
    }
    m_tree.SetImageList(images, TVSIL_NORMAL);
    return images;
}

HTREEITEM CTreeViewHandler::InsertItem(HTREEITEM parent, const wchar_t* text, int data) const
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    // Siblings are kept sorted by text. Image 0 is shown normally and image 1 while selected,
    // which are the first two icons given to SetImageList.
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<wchar_t*>(text ? text : L"");
    insert.item.lParam = data;
    insert.item.iImage = 0;
    insert.item.iSelectedImage = 1;
    insert.item.cChildren = I_CHILDRENCALLBACK;
    return m_tree.InsertItem(insert);
}

HTREEITEM CTreeViewHandler::FindChildByData(HTREEITEM start, int id) const
{
    // Searches depth first below start only, so start and its siblings are never compared. On the
    // way back each item between start and the hit is opened, but start is not: for root, A, B
    // with B's data, only A is expanded.
    for (HTREEITEM child = m_tree.Child(start); child; child = m_tree.NextSibling(child)) {
        if (GetItemData(child) == id)
            return child;
        if (HTREEITEM found = FindChildByData(child, id)) {
            m_tree.Expand(child, TVE_EXPAND);
            return found;
        }
    }
    return nullptr;
}

bool CTreeViewHandler::SelectByData(int id) const
{
    HTREEITEM root = m_tree.Root();
    if (!root)
        return false;
    // ID 0 stands for the top item itself, whatever data it carries.
    HTREEITEM hit = id != 0 ? FindChildByData(root, id) : nullptr;
    HTREEITEM target = hit ? hit : root;
    m_tree.Select(target);
    ShowItem(target);
    return hit != nullptr;
}

void CTreeViewHandler::ShowItem(HTREEITEM item) const
{
    // An item in a closed branch has no rectangle.
    if (std::optional<RECT> label = m_tree.ItemRect(item, true)) {
        RECT client{};
        ::GetClientRect(m_tree, &client);
        if (label->top >= client.top && label->bottom <= client.bottom && label->left >= client.left &&
            label->right <= client.right)
            return;
    }
    m_tree.EnsureVisible(item);
}

void CTreeViewHandler::HighlightDropTarget(POINT point) const
{
    kit::TreeViewHit hit = m_tree.HitTest(point);
    // Only the icon, the label or the state icon count, so pointing at the indentation leaves the
    // highlight where it was.
    if (hit.item && (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        m_tree.SelectDropTarget(hit.item);
}

HTREEITEM CTreeViewHandler::GetNextVisibleItem(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    // An item still marked expanded after its last child went shows nothing below it: the walk goes on to its
    // sibling, so the open items after it are still found.
    if (IsExpanded(item)) {
        if (HTREEITEM child = m_tree.Child(item))
            return child;
    }
    // With no child to enter, the next item is the following sibling of the item or of its nearest
    // ancestor that has one. For C, the last child of B, which is itself last under A, the walk
    // goes on to A's next sibling.
    for (HTREEITEM at = item; at; at = m_tree.ParentItem(at)) {
        if (HTREEITEM next = m_tree.NextSibling(at))
            return next;
    }
    return nullptr;
}

HTREEITEM CTreeViewHandler::FindVisibleItemByData(HTREEITEM after, int id) const
{
    // A null start begins at the top item and compares it too; otherwise the search begins after
    // the given item.
    for (HTREEITEM item = after ? GetNextVisibleItem(after) : m_tree.Root(); item; item = GetNextVisibleItem(item)) {
        if (GetItemData(item) == id)
            return item;
    }
    return nullptr;
}

void TreeContents::Clear()
{
    m_known = false;
    m_items.clear();
    m_handles.clear();
    m_parents.clear();
}

void TreeContents::Set(std::vector<TreeItemShown> items, std::unordered_map<int, HTREEITEM> handles)
{
    // Sorting makes the later comparison in Matches independent of the order in which the items
    // were gathered.
    std::sort(items.begin(), items.end());
    m_parents.clear();
    m_parents.reserve(items.size());
    for (const TreeItemShown& item : items)
        m_parents.emplace(item.data, item.parent);
    m_items = std::move(items);
    m_handles = std::move(handles);
    m_known = true;
}

bool TreeContents::Matches(std::vector<TreeItemShown> items) const
{
    if (!m_known || items.size() != m_items.size())
        return false;
    std::sort(items.begin(), items.end());
    return items == m_items;
}

HTREEITEM TreeContents::Find(int data) const
{
    auto found = m_handles.find(data);
    return found != m_handles.end() ? found->second : nullptr;
}

int TreeContents::ParentOf(int data) const
{
    auto found = m_parents.find(data);
    // -1 marks data missing from the snapshot.
    return found != m_parents.end() ? found->second : -1;
}

bool CTreeViewHandler::SelectByData(int id, const TreeContents& known) const
{
    // Walks the tree instead when there is no snapshot, when the id is 0, or when the snapshot has
    // no handle for the id.
    HTREEITEM hit = known.IsKnown() && id != 0 ? known.Find(id) : nullptr;
    if (!hit)
        return SelectByData(id);
    // Its ancestors open, nearest first, as the search by walking leaves them.
    for (int parent = known.ParentOf(id); parent > 0; parent = known.ParentOf(parent))
        if (HTREEITEM item = known.Find(parent))
            m_tree.Expand(item, TVE_EXPAND);
    m_tree.Select(hit);
    ShowItem(hit);
    return true;
}

void CTreeViewHandler::ExpandByData(const std::vector<int>& ids, const TreeContents& known,
                                    const std::vector<int>& openAlready) const
{
    if (!known.IsKnown()) {
        ExpandByData(ids);
        return;
    }
    // An item is opened when it is shown, that is when its parent is open (or it has none).
    std::unordered_set<int> open(openAlready.begin(), openAlready.end());
    for (int id : ids) {
        HTREEITEM item = known.Find(id);
        if (!item || open.count(id))
            continue;
        int parent = known.ParentOf(id);
        // Ids must come parents first. For 9 under 5, the order {5, 9} opens both, while {9, 5}
        // skips 9 because 5 is not yet open. A parent of -1 counts as a top item.
        if (parent != -1 && !open.count(parent))
            continue;
        m_tree.Expand(item, TVE_EXPAND);
        open.insert(id);
    }
}

void CTreeViewHandler::GetExpandedData(std::vector<int>& ids) const
{
    // Only shown items are walked, so an open item inside a closed branch is not recorded, and the
    // ids come out in display order.
    for (HTREEITEM item = m_tree.Root(); item; item = GetNextVisibleItem(item)) {
        if (IsExpanded(item))
            ids.push_back(GetItemData(item));
    }
}

void CTreeViewHandler::ExpandByData(const std::vector<int>& ids) const
{
    HTREEITEM position = nullptr;
    for (int id : ids) {
        // Each search begins after the last opened item, so ids must follow display order. An id
        // that is not found leaves the position as it was.
        if (HTREEITEM item = FindVisibleItemByData(position, id)) {
            m_tree.Expand(item, TVE_EXPAND);
            position = item;
        }
    }
}
