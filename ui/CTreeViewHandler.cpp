#include "ui/CTreeViewHandler.h"

#include "kit/ImageList.h"
#include "kit/Resources.h"

int CTreeViewHandler::GetItemData(HTREEITEM item) const
{
    return item ? static_cast<int>(m_tree.ItemData(item)) : 0;
}

int CTreeViewHandler::GetSelectedData() const
{
    return GetItemData(m_tree.Selection());
}

int CTreeViewHandler::GetSelectedParentData() const
{
    HTREEITEM selected = m_tree.Selection();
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
    info->item.cChildren = HasChildren(info->item.hItem) ? 1 : 0;
}

HIMAGELIST CTreeViewHandler::SetImageList(const int* iconIds, int count) const
{
    kit::ImageList images = kit::ImageList::Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
    if (images.IsNull())
        return nullptr;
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
    m_tree.EnsureVisible(target);
    return hit != nullptr;
}

void CTreeViewHandler::HighlightDropTarget(POINT point) const
{
    kit::TreeViewHit hit = m_tree.HitTest(point);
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
    for (HTREEITEM at = item; at; at = m_tree.ParentItem(at)) {
        if (HTREEITEM next = m_tree.NextSibling(at))
            return next;
    }
    return nullptr;
}

HTREEITEM CTreeViewHandler::FindVisibleItemByData(HTREEITEM after, int id) const
{
    for (HTREEITEM item = after ? GetNextVisibleItem(after) : m_tree.Root(); item; item = GetNextVisibleItem(item)) {
        if (GetItemData(item) == id)
            return item;
    }
    return nullptr;
}

void CTreeViewHandler::GetExpandedData(std::vector<int>& ids) const
{
    for (HTREEITEM item = m_tree.Root(); item; item = GetNextVisibleItem(item)) {
        if (IsExpanded(item))
            ids.push_back(GetItemData(item));
    }
}

void CTreeViewHandler::ExpandByData(const std::vector<int>& ids) const
{
    HTREEITEM position = nullptr;
    for (int id : ids) {
        if (HTREEITEM item = FindVisibleItemByData(position, id)) {
            m_tree.Expand(item, TVE_EXPAND);
            position = item;
        }
    }
}
