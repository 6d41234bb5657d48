// A list view: columns, items with their text, data (lParam), state and check box, sorting, the header's sort
// arrow, hit tests and in-place label editing.
//
//     kit::ListView list(GetDlgItem(dialog, IDC_TASKS));
//     list.InsertColumn(0, L"Name", 200);
//     int row = list.InsertItem(list.ItemCount(), L"Write report", taskId);
//     list.SetItemText(row, 1, L"High");
//     list.SortItems([](LPARAM a, LPARAM b) { return a < b ? -1 : a > b; });
//     if (std::optional<int> selected = list.FirstSelected()) ...
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include "kit/HeaderCtrl.h"
#include "kit/Window.h"

namespace kit {

// Where a point of the list's client area falls (LVM_SUBITEMHITTEST).
struct ListViewHit {
    int item = -1;
    int subItem = 0;
    UINT flags = 0; // LVHT_...
    bool OnItem() const { return item >= 0 && (flags & LVHT_ONITEM) != 0; }
    // On the state image, where the check box of LVS_EX_CHECKBOXES is drawn.
    bool OnStateIcon() const { return item >= 0 && (flags & LVHT_ONITEMSTATEICON) != 0; }
};

class ListView : public Window {
public:
    ListView() = default;
    ListView(HWND hwnd) : Window(hwnd) {}

    DWORD ExtendedStyle() const { return static_cast<DWORD>(Send(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    // Changes the bits of mask to those of style (mask 0: all bits); answers the previous style.
    DWORD SetExtendedStyle(DWORD style, DWORD mask = 0) const
    {
        return static_cast<DWORD>(Send(LVM_SETEXTENDEDLISTVIEWSTYLE, mask, style));
    }
    HeaderCtrl Header() const { return reinterpret_cast<HWND>(Send(LVM_GETHEADER)); }
    // which: LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE. Answers the list's previous image list.
    HIMAGELIST SetImageList(HIMAGELIST images, int which) const
    {
        return reinterpret_cast<HIMAGELIST>(Send(LVM_SETIMAGELIST, static_cast<WPARAM>(which),
                                                 reinterpret_cast<LPARAM>(images)));
    }
    HIMAGELIST GetImageList(int which) const
    {
        return reinterpret_cast<HIMAGELIST>(Send(LVM_GETIMAGELIST, static_cast<WPARAM>(which)));
    }

    // Columns. InsertColumn answers the new column's index, -1 when it was not inserted.
    int InsertColumn(int index, const std::wstring& text, int width, int format = LVCFMT_LEFT) const;
    bool DeleteColumn(int index) const { return Send(LVM_DELETECOLUMN, static_cast<WPARAM>(index)) != FALSE; }
    int ColumnCount() const { return Header().ItemCount(); }
    int ColumnWidth(int index) const { return static_cast<int>(Send(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index))); }
    bool SetColumnWidth(int index, int width) const
    {
        return Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), MAKELPARAM(width, 0)) != FALSE;
    }
    std::wstring ColumnText(int index) const;
    // Keeps the column's alignment (Wine's list otherwise drops it from the header when only the text is set).
    bool SetColumnText(int index, const std::wstring& text) const;
    // Shows the arrow on one column and takes it off every other (SortArrow::None: off all).
    bool SetSortIndicator(int column, SortArrow arrow) const;
    // The column that shows an arrow and which, nullopt when none does.
    std::optional<std::pair<int, SortArrow>> SortIndicator() const;

    // Items. InsertItem answers the new item's index, -1 when it was not inserted.
    int ItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }
    int InsertItem(int index, const std::wstring& text, LPARAM data = 0, int image = I_IMAGENONE) const;
    // An item whose text the list asks its parent for (LVN_GETDISPINFO).
    int InsertCallbackItem(int index, LPARAM data = 0, int image = I_IMAGECALLBACK) const;
    bool DeleteItem(int index) const { return Send(LVM_DELETEITEM, static_cast<WPARAM>(index)) != FALSE; }
    bool DeleteAllItems() const { return Send(LVM_DELETEALLITEMS) != FALSE; }

    // The whole text of a cell, however long; empty when there is no such cell.
    std::wstring ItemText(int index, int subItem = 0) const;
    bool SetItemText(int index, int subItem, const std::wstring& text) const;
    // 0 when there is no such item.
    LPARAM ItemData(int index) const;
    bool SetItemData(int index, LPARAM data) const;
    std::optional<int> ItemImage(int index) const;
    bool SetItemImage(int index, int image) const;
    // The item holding the data, from start + 1 on (-1: from the first); nullopt when none does.
    std::optional<int> FindItemByData(LPARAM data, int start = -1) const;

    // State bits (LVIS_...) within mask; index -1 sets them on every item.
    UINT ItemState(int index, UINT mask) const
    {
        return static_cast<UINT>(Send(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    bool SetItemState(int index, UINT state, UINT mask) const;
    bool IsSelected(int index) const { return ItemState(index, LVIS_SELECTED) != 0; }
    bool Select(int index, bool select = true) const
    {
        return SetItemState(index, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    // Selects and focuses one item and takes the selection off the others.
    bool SelectOnly(int index) const;
    int SelectedCount() const { return static_cast<int>(Send(LVM_GETSELECTEDCOUNT)); }
    // The next item after start (-1: from the first) with the LVNI_ flags; nullopt when there is none.
    std::optional<int> NextItem(int start, UINT flags) const;
    std::optional<int> FirstSelected() const { return NextItem(-1, LVNI_SELECTED); }
    std::optional<int> FocusedItem() const { return NextItem(-1, LVNI_FOCUSED); }
    bool EnsureVisible(int index, bool partialOk = false) const
    {
        return Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk) != FALSE;
    }

    // The check box of LVS_EX_CHECKBOXES: state image 2 is checked, 1 clear.
    bool IsChecked(int index) const { return ((ItemState(index, LVIS_STATEIMAGEMASK) >> 12) == 2); }
    bool SetChecked(int index, bool checked) const
    {
        return SetItemState(index, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
    }

    // Sorting: the comparison answers below, at or above zero as for qsort.
    // LVM_SORTITEMS: the comparison gets two items' data.
    bool SortItems(PFNLVCOMPARE compare, LPARAM context) const
    {
        return Send(LVM_SORTITEMS, static_cast<WPARAM>(context), reinterpret_cast<LPARAM>(compare)) != FALSE;
    }
    bool SortItems(const std::function<int(LPARAM, LPARAM)>& compare) const;
    // LVM_SORTITEMSEX: the comparison gets two items' indexes. Under Wine those indexes name places in a copy
    // that is being sorted while the list itself stays as it was, so reading the items at them gives the
    // wrong items and a wrong order: sort by rows with the form below.
    bool SortItemsEx(PFNLVCOMPARE compare, LPARAM context) const
    {
        return Send(LVM_SORTITEMSEX, static_cast<WPARAM>(context), reinterpret_cast<LPARAM>(compare)) != FALSE;
    }
    // Sorts by a comparison of two rows, which may read anything of them (texts of other columns, states): the
    // list stays unchanged while the order is worked out (stable: equal rows keep their order), then the
    // order is applied through the items' data. False, and nothing moves, when two items hold the same data.
    bool SortRows(const std::function<int(int, int)>& compare) const;

    // Where a point of the client area falls, with the column and whether it is on the state image.
    ListViewHit HitTest(POINT pt) const;
    // code: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS; in the list's client area.
    std::optional<RECT> ItemRect(int index, int code = LVIR_BOUNDS) const;
    std::optional<RECT> SubItemRect(int index, int subItem, int code = LVIR_BOUNDS) const;
    int TopIndex() const { return static_cast<int>(Send(LVM_GETTOPINDEX)); }

    // In-place label editing (LVS_EDITLABELS): starts on an item (the list takes the focus), answers the edit
    // box; the list ends the edit with LVN_ENDLABELEDIT to its parent (when the box loses the focus, on Enter).
    Window EditLabel(int index) const { return reinterpret_cast<HWND>(Send(LVM_EDITLABELW, static_cast<WPARAM>(index))); }
    Window EditControl() const { return reinterpret_cast<HWND>(Send(LVM_GETEDITCONTROL)); }
    // Ends an open edit without taking its text: the parent gets LVN_ENDLABELEDIT with no text.
    void CancelEditLabel() const;
};

} // namespace kit
