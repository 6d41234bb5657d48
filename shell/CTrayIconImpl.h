// A window's icon in the notification area, with its menu: a right click shows the menu (its default item in
// bold), a double click runs the default item, a move of the pointer over it reaches OnTrayMouseMove. The icon comes back by itself when the taskbar is made again
// (Explorer restarted).
//
//     class CMainFrame : ..., public CTrayIconImpl<CMainFrame> {
//         BEGIN_MSG_MAP(CMainFrame)
//             ...
//             CHAIN_MSG_MAP(CTrayIconImpl<CMainFrame>)
//         END_MSG_MAP()
//     };
//     InstallTrayIcon(L"Quorvelant", smallIcon, IDR_TRAY_MENU);   // once the window exists
//     RemoveTrayIcon();                                           // when it goes
//
// T is a kit window (it has m_hWnd). The menu resource's first sub-menu is shown, translated.
#pragma once
#include <windows.h>
#include <shellapi.h>
#include <functional>
#include "core/Translator.h"
#include "kit/MessageMap.h"
#include "kit/Resources.h"

// The notification-area call every tray icon makes; tests give their own to see the calls or to have the shell
// refuse the icon (the test display has no taskbar to refuse it). Answers the previous one; an empty one puts
// the system's back.
using TrayNotifyFunction = std::function<BOOL(DWORD message, NOTIFYICONDATAW* record)>;
TrayNotifyFunction SetTrayNotifyFunction(TrayNotifyFunction function);
BOOL CallTrayNotify(DWORD message, NOTIFYICONDATAW* record);
// The message the icon sends its window, and the one the taskbar broadcasts when it is made.
UINT TrayCallbackMessage();
UINT TaskbarCreatedMessage();

template <class T>
class CTrayIconImpl {
public:
    CTrayIconImpl()
    {
        // The record the oldest shells know (a tip of 64 characters); nothing newer is used.
        m_record.cbSize = NOTIFYICONDATAW_V1_SIZE;
        m_record.uFlags = NIF_ICON | NIF_MESSAGE;
        m_record.uCallbackMessage = TrayCallbackMessage();
    }
    virtual ~CTrayIconImpl() = default;
    CTrayIconImpl(const CTrayIconImpl&) = delete;
    CTrayIconImpl& operator=(const CTrayIconImpl&) = delete;

    // Adds the icon; menuId is both the menu resource and the icon's id. The tip is kept in the record; the
    // shell's own tip is not asked for. Answers whether the shell took the icon.
    bool InstallTrayIcon(const wchar_t* tip, HICON icon, UINT menuId)
    {
        m_record.hWnd = static_cast<T*>(this)->m_hWnd;
        m_record.uID = menuId;
        m_record.hIcon = icon;
        lstrcpynW(m_record.szTip, tip ? tip : L"", 64);
        m_installed = CallTrayNotify(NIM_ADD, &m_record) != FALSE;
        return m_installed;
    }
    // Removes the icon when it is there.
    void RemoveTrayIcon()
    {
        if (!m_installed)
            return;
        CallTrayNotify(NIM_DELETE, &m_record);
        m_installed = false;
    }
    bool IsTrayIconInstalled() const { return m_installed; }
    // The menu item (by position) shown in bold and run by a double click.
    void SetTrayDefaultItem(UINT position) { m_defaultItem = position; }
    // Lets the window adjust the menu before it shows.
    virtual void PrepareTrayMenu(HMENU /*menu*/) {}
    // The pointer moved over the icon (the shell tells no more than that: read the cursor for where).
    virtual void OnTrayMouseMove() {}

    BEGIN_MSG_MAP(CTrayIconImpl)
        if (msg_.message != 0 && msg_.message == m_record.uCallbackMessage && KIT_CALL_(OnTrayNotification))
            return true;
        if (msg_.message != 0 && msg_.message == TaskbarCreatedMessage() && KIT_CALL_(OnTaskbarCreated))
            return true;
    END_MSG_MAP()

    LRESULT OnTrayNotification(kit::Msg& m)
    {
        if (m.wParam != m_record.uID || !m_record.hWnd)
            return 0;
        switch (static_cast<UINT>(m.lParam)) {
        case WM_MOUSEMOVE:
            OnTrayMouseMove();
            break;
        case WM_RBUTTONUP:
            ShowTrayMenu();
            break;
        case WM_LBUTTONDBLCLK:
            RunDefaultItem();
            break;
        default:
            break;
        }
        return 0;
    }

    // The taskbar is new (Explorer restarted, or it started after this program): it knows no icon yet. A
    // window hidden to the tray would be out of reach without it.
    LRESULT OnTaskbarCreated(kit::Msg& m)
    {
        if (m_record.hWnd && ::IsWindow(m_record.hWnd))
            m_installed = CallTrayNotify(NIM_ADD, &m_record) != FALSE;
        m.handled = false;
        return 0;
    }

protected:
    void ShowTrayMenu()
    {
        HMENU menu = ::LoadMenuW(kit::ResourceInstance(), MAKEINTRESOURCEW(m_record.uID));
        if (!menu)
            return;
        Translator::TranslateMenu(menu);
        HMENU popup = ::GetSubMenu(menu, 0);
        if (popup) {
            PrepareTrayMenu(popup);
            // Without the foreground the menu would not close when the user clicks elsewhere.
            ::SetForegroundWindow(m_record.hWnd);
            ::SetMenuDefaultItem(popup, m_defaultItem, TRUE);
            POINT at{};
            ::GetCursorPos(&at);
            ::TrackPopupMenu(popup, TPM_LEFTBUTTON, at.x, at.y, 0, m_record.hWnd, nullptr);
            ::PostMessageW(m_record.hWnd, WM_NULL, 0, 0);
        }
        ::DestroyMenu(menu);
    }

    void RunDefaultItem()
    {
        HMENU menu = ::LoadMenuW(kit::ResourceInstance(), MAKEINTRESOURCEW(m_record.uID));
        if (!menu)
            return;
        HMENU popup = ::GetSubMenu(menu, 0);
        UINT command = popup ? ::GetMenuItemID(popup, static_cast<int>(m_defaultItem)) : static_cast<UINT>(-1);
        ::DestroyMenu(menu);
        ::SetForegroundWindow(m_record.hWnd);
        if (command != static_cast<UINT>(-1) && command != 0)
            ::SendMessageW(m_record.hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }

    NOTIFYICONDATAW m_record{};
    bool m_installed = false;
    UINT m_defaultItem = 0;
};
