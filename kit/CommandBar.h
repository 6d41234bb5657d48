// The command bar: the frame's menu as its menu bar, with 16 x 16 icons beside the commands that have one.
// The icons are drawn by the frame when the menu asks (WM_MEASUREITEM / WM_DRAWITEM for menu items), so the
// frame chains CHAIN_MSG_MAP_MEMBER(commandBar). Context menus tracked through it show the same icons.
#pragma once
#include <windows.h>
#include <map>
#include "kit/MessageMap.h"
#include "kit/PrivateMessages.h"

namespace kit {

struct MenuIcon {
    int iconId;
    int commandId;
};

class CommandBar {
public:
    CommandBar() = default;
    ~CommandBar();
    CommandBar(const CommandBar&) = delete;
    CommandBar& operator=(const CommandBar&) = delete;

    // Makes the menu the frame's menu bar (the bar owns it from now on).
    bool Attach(HWND frame, HMENU menu);
    HMENU Menu() const { return m_menu; }
    // Loads the icons (16 x 16) of the table; commands without a loadable icon show none.
    void SetIcons(const MenuIcon* table, size_t count);
    HICON IconFor(UINT command) const;
    // Marks every item of the menu and its sub-menus that has an icon, so the menu asks for it.
    void ApplyIcons(HMENU menu) const;
    // Tracks a popup menu with the icons at a screen point; answers the chosen command, 0 for none.
    UINT TrackPopupMenu(HMENU popup, UINT flags, int x, int y, HWND owner) const;

    // UM_TRACK_POPUP (wParam = popup, lParam = POINT* in screen coordinates), from a view that shows its
    // context menu: tracked with the right button, and the chosen command is sent to the frame.
    BEGIN_MSG_MAP(CommandBar)
        MESSAGE_HANDLER(UM_TRACK_POPUP, OnTrackPopup)
        MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        MESSAGE_HANDLER(WM_MEASUREITEM, OnMeasureItem)
        MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
    END_MSG_MAP()

    LRESULT OnTrackPopup(Msg& m);
    LRESULT OnInitMenuPopup(Msg& m);
    LRESULT OnMeasureItem(Msg& m);
    LRESULT OnDrawItem(Msg& m);

private:
    HWND m_frame = nullptr;
    HMENU m_menu = nullptr;
    std::map<UINT, HICON> m_icons;
};

} // namespace kit
