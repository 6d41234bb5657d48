// A colour picker: a push button showing the swatch of the selected entry; a click drops down the list of the
// named entries with their swatches, and choosing one selects it and tells the button's parent with
// WM_COMMAND (the button's id, kColorChosen). The main window's mood picker is one.
//
//     CPsyColorButton picker;
//     picker.Create(holder, RECT{0, 1, 90, 23}, nullptr, 0, 0, IDC_MOOD_PICKER);
//     picker.ClearItems();
//     for (const MoodItem& mood : moods) picker.AddItem(mood.GetName(), mood.GetColor(), mood.GetId());
//     picker.SelectData(currentMood);
//
//     // The owner passes the button's own commands through its map, and hears of the choice:
//     CHAIN_COMMAND_ID_MEMBER(IDC_MOOD_PICKER, picker)
//     COMMAND_HANDLER(IDC_MOOD_PICKER, CPsyColorButton::kColorChosen, OnMoodChosen)   // picker.GetSelectedData()
//
// A parent that reflects notifications may leave out the chaining: the click then arrives here reflected.
#pragma once
#include <windows.h>
#include <vector>
#include "core/EString.h"
#include "kit/PrivateMessages.h"
#include "kit/WindowImpl.h"
#include "ui/CDropDownWindow.h"
#include "ui/ColorItem.h"
#include "ui/ColorListControl.h"

class CPsyColorButton : public kit::WindowImpl<CPsyColorButton> {
public:
    DECLARE_WND_SUPERCLASS(L"QuorColorButton", WC_BUTTONW)
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_BITMAP;

    // The notification code of a choice (the value of CBN_SELENDOK).
    static constexpr WORD kColorChosen = 9;
    // The drop-down's largest size: it ends one pixel inside the button's right edge and overlaps its bottom
    // edge; within these it takes the size of its rows, never narrower than the button.
    static constexpr int kDropDownWidth = 299;
    static constexpr int kDropDownHeight = 301;
    // The entry a button without entries shows.
    static constexpr COLORREF kBlankColor = RGB(0xCC, 0xCC, 0xCC);

    CPsyColorButton() : list(items) {}
    ~CPsyColorButton() override;

    void ClearItems();
    // Appends an entry whose swatch is the button's client area less 4 pixels on every side.
    void AddItem(const EString& name, COLORREF color, int data);
    // Remembers the data and shows the swatch of FindItem (data).
    void SelectData(int data);
    int GetSelectedData() const { return selectedData; }
    // The first entry with the data; when none has it, the first entry, after adding "Blank" (light grey,
    // data 0) to a button without entries.
    ColorItem& FindItem(int data);

    const std::vector<ColorItem>& Items() const { return items; }
    // The window is the drop-down or inside it (the list): keys typed there are the list's.
    bool IsInDropDown(HWND window) const
    {
        return window && dropDown.m_hWnd && (window == dropDown.m_hWnd || ::IsChild(dropDown.m_hWnd, window));
    }
    CDropDownWindow& GetDropDown() { return dropDown; }
    ColorListControl& GetList() { return list; }

    BEGIN_MSG_MAP(CPsyColorButton)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        MESSAGE_HANDLER(kit::Reflected(WM_COMMAND), OnCommand)
        MESSAGE_HANDLER(UM_COLOR_CHOSEN, OnColorChosen)
    END_MSG_MAP()

    LRESULT OnCreate(kit::Msg& m);
    // BN_CLICKED of this button, passed through by the owner or reflected by the parent.
    LRESULT OnCommand(kit::Msg& m);
    LRESULT OnColorChosen(kit::Msg& m);
    // Drops the list down below the button, as large as its rows, and selects the current entry in it.
    void OnClicked();

private:
    std::vector<ColorItem> items;
    int selectedData = 0;
    CDropDownWindow dropDown;
    ColorListControl list;
};
