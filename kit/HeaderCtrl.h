// A header control (the column titles of a report list view): items with text, width, format and data, and
// the sort arrow of a column.
//
//     kit::HeaderCtrl header(list.Header());
//     header.SetSortArrow(2, kit::SortArrow::Down);
//     int width = header.ItemWidth(0);
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <optional>
#include <string>
#include "kit/Window.h"

namespace kit {

enum class SortArrow { None, Up, Down };

class HeaderCtrl : public Window {
public:
    HeaderCtrl() = default;
    HeaderCtrl(HWND hwnd) : Window(hwnd) {}

    int ItemCount() const { return static_cast<int>(Send(HDM_GETITEMCOUNT)); }
    // Answers the new item's index, -1 when it was not inserted.
    int InsertItem(int index, const std::wstring& text, int width, int format = HDF_LEFT, LPARAM data = 0) const;
    bool DeleteItem(int index) const { return Send(HDM_DELETEITEM, static_cast<WPARAM>(index)) != FALSE; }

    // Empty when there is no such item.
    std::wstring ItemText(int index) const;
    bool SetItemText(int index, const std::wstring& text) const;
    // -1 when there is no such item.
    int ItemWidth(int index) const;
    bool SetItemWidth(int index, int width) const;
    // The HDF_ flags; nullopt when there is no such item.
    std::optional<int> ItemFormat(int index) const;
    bool SetItemFormat(int index, int format) const;
    LPARAM ItemData(int index) const;
    bool SetItemData(int index, LPARAM data) const;
    // The item's rectangle in the header's client area.
    std::optional<RECT> ItemRect(int index) const;

    // The arrow is part of the item's format (HDF_SORTUP, HDF_SORTDOWN); the other format bits stay.
    SortArrow GetSortArrow(int index) const;
    bool SetSortArrow(int index, SortArrow arrow) const;

    // The item under a point of the header's client area; nullopt when none is.
    std::optional<int> HitTest(POINT pt) const;
};

} // namespace kit
