// The list inside a colour picker's drop-down: one row per entry of the picker, its name beside a swatch icon.
// A click on a row, Enter or Space choose the selected entry and close the drop-down; Esc closes it without a
// choice, and so does the list losing the focus. A choice reaches notifyWindow as UM_COLOR_CHOSEN with the
// entry's data in lParam.
//
//     ColorListControl list(items);                 // the picker's entries, read on every Fill
//     list.Create(dropDown, &rect);
//     list.notifyWindow = button;
//     list.Fill();
//     list.SelectData(selected);
//
// The drop-down must reflect notifications (CDropDownWindow does): clicks and selection changes arrive here
// reflected.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "kit/PrivateMessages.h"
#include "kit/WindowImpl.h"
#include "ui/ColorIcons.h"
#include "ui/ColorItem.h"

class ColorListControl : public kit::WindowImpl<ColorListControl> {
public:
    DECLARE_WND_SUPERCLASS(L"QuorColorList", WC_LISTVIEWW)
    // The icons belong to ColorIcons, not to the list (LVS_SHAREIMAGELISTS).
    static constexpr DWORD kStyle =
        WS_CHILD | WS_VISIBLE | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;

    explicit ColorListControl(std::vector<ColorItem>& entries) : items(&entries) {}
    ~ColorListControl() override;

    // Replaces the rows by one per entry, in order: name, swatch, the entry's data as the row's data.
    void Fill();
    // Selects (and shows) the first row with the data; nothing when no row has it.
    void SelectData(int data);
    // Takes the selected row's data (-1 for none) as the choice and sends it to notifyWindow.
    void Choose();
    // The size the rows take, one below the other in one column; 0 by 0 without rows.
    SIZE RowsSize() const;
    // The data of the selected row, -1 when none is selected or the list was closed with Esc.
    int GetChosen() const { return chosen; }
    ColorIcons& GetIcons() { return icons; }

    BEGIN_MSG_MAP(ColorListControl)
        MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(UM_INITIAL_UPDATE, OnInitialUpdate)
        REFLECTED_NOTIFY_CODE_HANDLER(NM_CLICK, OnClick)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        REFLECTED_NOTIFY_CODE_HANDLER(LVN_ITEMCHANGED, OnItemChanged)
    END_MSG_MAP()

    LRESULT OnKillFocus(kit::Msg& m);
    LRESULT OnCreate(kit::Msg& m);
    LRESULT OnInitialUpdate(kit::Msg& m);
    LRESULT OnClick(kit::Msg& m);
    LRESULT OnKeyDown(kit::Msg& m);
    LRESULT OnItemChanged(kit::Msg& m);

    // The window a choice is sent to (the picker's button).
    HWND notifyWindow = nullptr;

private:
    void HideDropDown() const;
    // The data of the first selected row; -1 when none is selected.
    int SelectedData() const;

    ColorIcons icons;
    int chosen = 0;
    std::vector<ColorItem>* items;
};
