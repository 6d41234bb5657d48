// A tree view: inserting items with their data, walking the tree, text, state, expanding, selection, the drop
// highlight, hit tests, item rectangles and in-place label editing.
//
//     kit::TreeView tree(GetDlgItem(dialog, IDC_CATEGORIES));
//     HTREEITEM work = tree.InsertItem(TVI_ROOT, L"Work", categoryId);
//     for (HTREEITEM child = tree.Child(work); child; child = tree.NextSibling(child)) ...
//     tree.Expand(work);
//     tree.Select(work);
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <optional>
#include <string>
#include <utility>
#include "kit/Window.h"

namespace kit {

// Where a point of the tree's client area falls (TVM_HITTEST).
struct TreeViewHit {
    HTREEITEM item = nullptr;
    UINT flags = 0; // TVHT_...
    bool OnItem() const { return item && (flags & TVHT_ONITEM) != 0; }
    bool OnButton() const { return item && (flags & TVHT_ONITEMBUTTON) != 0; }
    bool OnStateIcon() const { return item && (flags & TVHT_ONITEMSTATEICON) != 0; }
};

class TreeView : public Window {
public:
    TreeView() = default;
    TreeView(HWND hwnd) : Window(hwnd) {}

    // which: TVSIL_NORMAL or TVSIL_STATE. The tree never destroys its image lists; answers the previous one.
    HIMAGELIST SetImageList(HIMAGELIST images, int which = TVSIL_NORMAL) const
    {
        return reinterpret_cast<HIMAGELIST>(Send(TVM_SETIMAGELIST, static_cast<WPARAM>(which),
                                                 reinterpret_cast<LPARAM>(images)));
    }
    HIMAGELIST GetImageList(int which = TVSIL_NORMAL) const
    {
        return reinterpret_cast<HIMAGELIST>(Send(TVM_GETIMAGELIST, static_cast<WPARAM>(which)));
    }

    // Inserts under parent (TVI_ROOT for the top level) after `after` (an item, TVI_FIRST, TVI_LAST or
    // TVI_SORT); image -1 leaves the images unset. Answers the new item, null when it was not inserted.
    HTREEITEM InsertItem(HTREEITEM parent, const std::wstring& text, LPARAM data = 0, HTREEITEM after = TVI_LAST,
                         int image = -1, int selectedImage = -1) const;
    HTREEITEM InsertItem(const TVINSERTSTRUCTW& insert) const
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    // Deletes the item and everything under it.
    bool DeleteItem(HTREEITEM item) const { return Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != FALSE; }
    bool DeleteAllItems() const { return DeleteItem(TVI_ROOT); }
    int Count() const { return static_cast<int>(Send(TVM_GETCOUNT)); }

    // Walking: each answers null when there is no such item.
    HTREEITEM NextItem(HTREEITEM item, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM Root() const { return NextItem(nullptr, TVGN_ROOT); }
    HTREEITEM Child(HTREEITEM item) const { return NextItem(item, TVGN_CHILD); }
    HTREEITEM NextSibling(HTREEITEM item) const { return NextItem(item, TVGN_NEXT); }
    HTREEITEM PrevSibling(HTREEITEM item) const { return NextItem(item, TVGN_PREVIOUS); }
    HTREEITEM ParentItem(HTREEITEM item) const { return NextItem(item, TVGN_PARENT); }
    HTREEITEM FirstVisible() const { return NextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // The next item shown below this one (into expanded children, then on to later siblings).
    HTREEITEM NextVisible(HTREEITEM item) const { return NextItem(item, TVGN_NEXTVISIBLE); }
    HTREEITEM PrevVisible(HTREEITEM item) const { return NextItem(item, TVGN_PREVIOUSVISIBLE); }
    HTREEITEM Selection() const { return NextItem(nullptr, TVGN_CARET); }
    HTREEITEM DropHighlight() const { return NextItem(nullptr, TVGN_DROPHILITE); }

    // The whole text, however long; empty when there is no such item.
    std::wstring ItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const std::wstring& text) const;
    // 0 when there is no such item.
    LPARAM ItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, LPARAM data) const;
    bool SetItemImage(HTREEITEM item, int image, int selectedImage) const;
    // The image and selected image, nullopt when there is no such item.
    std::optional<std::pair<int, int>> ItemImage(HTREEITEM item) const;
    // Tells the tree whether the item has children before they are inserted (a button to expand).
    bool SetHasChildren(HTREEITEM item, bool hasChildren) const;

    // State bits (TVIS_...) within mask.
    UINT ItemState(HTREEITEM item, UINT mask) const
    {
        return static_cast<UINT>(Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    bool SetItemState(HTREEITEM item, UINT state, UINT mask) const;
    bool IsExpanded(HTREEITEM item) const { return ItemState(item, TVIS_EXPANDED) != 0; }
    // The check box of TVS_CHECKBOXES: state image 2 is checked, 1 clear.
    bool IsChecked(HTREEITEM item) const { return (ItemState(item, TVIS_STATEIMAGEMASK) >> 12) == 2; }
    bool SetChecked(HTREEITEM item, bool checked) const
    {
        return SetItemState(item, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), TVIS_STATEIMAGEMASK);
    }

    // code: TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE, optionally with TVE_COLLAPSERESET.
    bool Expand(HTREEITEM item, UINT code = TVE_EXPAND) const
    {
        return Send(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)) != FALSE;
    }
    bool Collapse(HTREEITEM item) const { return Expand(item, TVE_COLLAPSE); }

    // Makes the item the selected one (null: none), with TVN_SELCHANGING and TVN_SELCHANGED to the parent.
    bool Select(HTREEITEM item) const { return Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != FALSE; }
    // Shows the item as the target of a drag (null: no item).
    bool SelectDropTarget(HTREEITEM item) const
    {
        return Send(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item)) != FALSE;
    }
    // Expands its parents and scrolls so the item shows.
    void EnsureVisible(HTREEITEM item) const { Send(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)); }

    TreeViewHit HitTest(POINT pt) const;
    // The row of the item, or with textOnly the rectangle of its text; nullopt when the item does not show.
    std::optional<RECT> ItemRect(HTREEITEM item, bool textOnly = false) const;

    // In-place label editing (TVS_EDITLABELS): starts on an item (the tree takes the focus), answers the edit
    // box; the tree ends the edit with TVN_ENDLABELEDIT to its parent (when the box loses the focus, on Enter).
    Window EditLabel(HTREEITEM item) const
    {
        return reinterpret_cast<HWND>(Send(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)));
    }
    Window EditControl() const { return reinterpret_cast<HWND>(Send(TVM_GETEDITCONTROL)); }
    // Ends an open edit taking its text (the parent still decides whether the item takes it).
    bool EndEditLabelNow() const { return Send(TVM_ENDEDITLABELNOW, FALSE) != FALSE; }
    // Ends an open edit without taking its text: the parent gets TVN_ENDLABELEDIT with no text.
    void CancelEditLabel() const;
};

} // namespace kit
