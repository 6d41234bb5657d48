/*
 * Owns the 16 x 16 icons loaded for command ids, marks menu items that have one as callback
 * bitmaps, and paints them when the menu asks. SetIcons fills m_icons. ApplyIcons marks the
 * frame's menu, each popup as it opens and popups before tracking. OnMeasureItem and OnDrawItem
 * then size and paint each marked item. Handlers that do not own the message clear handled so
 * other maps see it.
 */
#include "kit/CommandBar.h"
#include "kit/Resources.h"

namespace kit {

CommandBar::~CommandBar()
{
    // The icons came from LoadImageW in SetIcons and belong to the bar alone.
    for (auto& entry : m_icons)
        ::DestroyIcon(entry.second);
}

bool CommandBar::Attach(HWND frame, HMENU menu)
{
    m_frame = frame;
    m_menu = menu;
    // Items are marked before the menu goes on the frame, so icons loaded earlier show at once.
    ApplyIcons(menu);
    return ::SetMenu(frame, menu) != FALSE;
}

void CommandBar::SetIcons(const MenuIcon* table, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        UINT command = static_cast<UINT>(table[i].commandId);
        // A command listed twice keeps its first icon; loading again would overwrite the handle
        // without destroying it.
        if (m_icons.count(command))
            continue;
        HICON icon = static_cast<HICON>(::LoadImageW(kit::ResourceInstance(), MAKEINTRESOURCEW(table[i].iconId),
                                                     IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
        if (icon)
            m_icons[command] = icon;
    }
    // Icons loaded after Attach still reach the existing menu, and DrawMenuBar repaints the bar.
    ApplyIcons(m_menu);
    if (m_frame && m_menu)
        ::DrawMenuBar(m_frame);
}

HICON CommandBar::IconFor(UINT command) const
{
    auto it = m_icons.find(command);
    return it == m_icons.end() ? nullptr : it->second;
}

void CommandBar::ApplyIcons(HMENU menu) const
{
    if (!menu || m_icons.empty())
        return;
    int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_BITMAP | MIIM_FTYPE;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info))
            continue;
        if (info.hSubMenu) {
            ApplyIcons(info.hSubMenu);
            continue;
        }
        // HBMMENU_CALLBACK makes the menu send WM_MEASUREITEM and WM_DRAWITEM for the item's
        // bitmap. Separators, commands without an icon and items already marked are left alone.
        if ((info.fType & MFT_SEPARATOR) || !IconFor(info.wID) || info.hbmpItem == HBMMENU_CALLBACK)
            continue;
        info.fMask = MIIM_BITMAP;
        info.hbmpItem = HBMMENU_CALLBACK;
        ::SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    }
}

UINT CommandBar::TrackPopupMenu(HMENU popup, UINT flags, int x, int y, HWND owner) const
{
    if (!popup)
        return 0;
    ApplyIcons(popup);
    // TPM_RETURNCMD makes the call answer the chosen command instead of posting WM_COMMAND.
    // TPM_NONOTIFY keeps the owner from getting the menu's notifications.
    return static_cast<UINT>(
        ::TrackPopupMenuEx(popup, flags | TPM_RETURNCMD | TPM_NONOTIFY, x, y, owner ? owner : m_frame, nullptr));
}

LRESULT CommandBar::OnTrackPopup(Msg& m)
{
    auto* menu = reinterpret_cast<HMENU>(m.wParam);
    auto* point = reinterpret_cast<const POINT*>(m.lParam);
    if (!menu || !point || !::IsMenu(menu))
        return 0;
    HWND frame = m_frame ? m_frame : m.hwnd;
    ::SetForegroundWindow(frame);
    UINT command = TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_VERTICAL | TPM_LEFTALIGN, point->x, point->y, frame);
    // The command is sent as if picked from a menu (notification code 0), so the frame handles it
    // like any other.
    if (command)
        ::SendMessageW(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return command;
}

LRESULT CommandBar::OnInitMenuPopup(Msg& m)
{
    // Items added while the program runs (the recent documents) get their icons as the menu opens.
    ApplyIcons(reinterpret_cast<HMENU>(m.wParam));
    // Left unhandled so the frame's own map still sees the menu opening.
    m.handled = false;
    return 0;
}

LRESULT CommandBar::OnMeasureItem(Msg& m)
{
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(m.lParam);
    if (!item || item->CtlType != ODT_MENU || !IconFor(item->itemID)) {
        m.handled = false;
        return 0;
    }
    item->itemWidth = 16;
    item->itemHeight = 16;
    return TRUE;
}

LRESULT CommandBar::OnDrawItem(Msg& m)
{
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(m.lParam);
    HICON icon = item && item->CtlType == ODT_MENU ? IconFor(item->itemID) : nullptr;
    if (!icon) {
        m.handled = false;
        return 0;
    }
    // Centres the icon in the item rectangle: a rectangle from left 100 that is 30 wide puts it at
    // x = 107.
    int x = item->rcItem.left + ((item->rcItem.right - item->rcItem.left) - 16) / 2;
    int y = item->rcItem.top + ((item->rcItem.bottom - item->rcItem.top) - 16) / 2;
    // Grayed or disabled items get the icon drawn in the system's disabled style.
    if (item->itemState & (ODS_GRAYED | ODS_DISABLED))
        ::DrawStateW(item->hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 16, 16,
                     DST_ICON | DSS_DISABLED);
    else
        ::DrawIconEx(item->hDC, x, y, icon, 16, 16, 0, nullptr, DI_NORMAL);
    return TRUE;
}

} // namespace kit
