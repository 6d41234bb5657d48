// The main-window base: a rebar at the top, a status bar at the bottom and a client window between them;
// accelerators; status-bar prompts for highlighted menu items (simple mode) and toolbar tooltips, both from
// the command's text "prompt\ntip" (a backslash and an n between the two).
//
//     class CMainFrame : public kit::FrameWindowImpl<CMainFrame> {
//     public:
//         DECLARE_FRAME_WND_CLASS(L"QuorvelantMainWndClass", 128)
//         BEGIN_MSG_MAP(CMainFrame)
//             MESSAGE_HANDLER(WM_CREATE, OnCreate)
//             CHAIN_MSG_MAP(kit::FrameWindowImpl<CMainFrame>)
//         END_MSG_MAP()
//         std::wstring GetCommandText(UINT id);   // optional: the translated text of a command
//     };
//
// T may declare GetCommandText to translate; the default loads the command's string resource.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "kit/StatusBar.h"
#include "kit/WindowImpl.h"

namespace kit {

// The string that describes a highlighted menu item: system commands map into the 0xEF00 range, the recent
// documents (57616-57631) to 61402, ids above 65279 to 61215.
UINT MapMenuPromptId(UINT id, UINT flags);
// Splits a command text at the first backslash-n: the status prompt before it, the tooltip after it. Without
// the separator the prompt and the tooltip are both empty. Answers whether a separator was found.
bool SplitPromptAndTip(const std::wstring& text, std::wstring& prompt, std::wstring& tip);
// A string resource (at most 256 characters) with its line breaks written as backslash-n.
std::wstring LoadCommandString(UINT id);
// Fills a tooltip request (either character set) with the tip of a text, cut to the record's buffer.
void FillToolTip(NMHDR* header, const std::wstring& tip);

// What every frame keeps, apart from the class type.
class FrameCore {
public:
    HWND m_hWndToolBar = nullptr; // the rebar
    MultiPaneStatusBar m_statusBar;
    HWND m_hWndClient = nullptr;
    HACCEL m_accelerators = nullptr;

    bool LoadAcceleratorTable(int resourceId);
    bool TranslateAccelerators(HWND frame, MSG* msg) const;
    // The command the accelerator table gives a key message (WM_KEYDOWN and WM_SYSKEYDOWN for virtual-key
    // entries, WM_CHAR and WM_SYSCHAR for character entries) with the shift, control and alt keys as they are
    // now; 0 when no entry matches. Lets a frame look at the command before it runs it.
    UINT AcceleratorCommand(const MSG* msg) const;
    // The rectangle left for the client after the rebar and the status bar (both resized first).
    RECT LayoutBars(HWND frame);
    bool IsStatusBarVisible() const;

private:
    std::vector<ACCEL> m_acceleratorEntries;
};

template <class T>
class FrameWindowImpl : public WindowImpl<T>, public FrameCore {
public:
    static constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    static constexpr DWORD kExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;

    // Creates the frame as a top-level window (hidden unless the style says WS_VISIBLE).
    HWND CreateFrame(const wchar_t* title, HMENU menu = nullptr, const RECT* rect = nullptr, DWORD style = 0)
    {
        HWND hwnd = this->Create(nullptr, rect, title, style ? style : T::kStyle, T::kExStyle);
        if (hwnd && menu)
            ::SetMenu(hwnd, menu);
        return hwnd;
    }

    // Lays the bars and the client out again; a docking frame places its panes in LayoutClient.
    void UpdateLayout()
    {
        if (!this->m_hWnd)
            return;
        RECT rc = LayoutBars(this->m_hWnd);
        static_cast<T*>(this)->LayoutClient(rc);
    }
    void LayoutClient(const RECT& rc)
    {
        if (m_hWndClient)
            ::SetWindowPos(m_hWndClient, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }

    std::wstring GetCommandText(UINT id) { return LoadCommandString(id); }
    // The exit code posted with WM_QUIT when the window is destroyed; -1 posts nothing.
    void SetQuitOnDestroy(int exitCode) { m_quitCode = exitCode; }

    BEGIN_MSG_MAP(FrameWindowImpl)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(WM_MENUSELECT, OnMenuSelect)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnToolTipText)
        NOTIFY_CODE_HANDLER(TTN_GETDISPINFOA, OnToolTipText)
    END_MSG_MAP()

    LRESULT OnSize(Msg& m)
    {
        if (m.wParam != SIZE_MINIMIZED)
            UpdateLayout();
        m.handled = false;
        return 0;
    }
    LRESULT OnEraseBackground(Msg& m)
    {
        // The client covers the frame; erasing underneath would only flicker.
        if (!m_hWndClient)
            m.handled = false;
        return 1;
    }
    LRESULT OnSetFocus(Msg& m)
    {
        if (m_hWndClient && ::IsWindowVisible(m_hWndClient))
            ::SetFocus(m_hWndClient);
        m.handled = false;
        return 0;
    }
    LRESULT OnMenuSelect(Msg& m)
    {
        m.handled = false;
        if (!m_statusBar.m_hWnd)
            return 0;
        UINT flags = HIWORD(m.wParam);
        if (flags == 0xFFFF && m.lParam == 0) {
            m_statusBar.SetSimple(false);
            return 0;
        }
        std::wstring prompt, tip;
        if (!(flags & (MF_POPUP | MF_SEPARATOR))) {
            UINT id = MapMenuPromptId(LOWORD(m.wParam), flags);
            SplitPromptAndTip(static_cast<T*>(this)->GetCommandText(id), prompt, tip);
        }
        m_statusBar.SetSimple(true);
        m_statusBar.SetSimpleText(prompt);
        return 0;
    }
    LRESULT OnToolTipText(Msg& m)
    {
        NMHDR* header = m.Nmhdr();
        auto* wide = reinterpret_cast<NMTTDISPINFOW*>(header);
        if (wide->uFlags & TTF_IDISHWND) {
            m.handled = false;
            return 0;
        }
        std::wstring prompt, tip;
        SplitPromptAndTip(static_cast<T*>(this)->GetCommandText(static_cast<UINT>(header->idFrom)), prompt, tip);
        FillToolTip(header, tip);
        return 0;
    }
    LRESULT OnDestroy(Msg& m)
    {
        if (m_quitCode >= 0)
            ::PostQuitMessage(m_quitCode);
        m.handled = false;
        return 0;
    }

protected:
    int m_quitCode = -1;
};

} // namespace kit
