// The tray popup: a small captioned window above the taskbar's notification corner that announces the plan entry
// that has just become current. It appears half a second after the last request (requests in quick succession
// show it once, with the last text) without taking the focus, and goes away ten seconds later; its close box
// only hides it.
//
//     TrayPopupWindow popup;                     // one for the whole run, kept by its owner
//     popup.Request(entry);                      // made on the first request
#pragma once
#include <windows.h>
#include <string>
#include "kit/MessageMap.h"
#include "kit/WindowImpl.h"
#include "model/TaskPlanEntry.h"
#include "resources/resource.h"

class TrayPopupWindow : public kit::WindowImpl<TrayPopupWindow> {
public:
    DECLARE_WND_CLASS_EX(L"QuorTrayPopup", CS_HREDRAW | CS_VREDRAW, COLOR_INFOBK)
    static constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    static constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 120;
    static constexpr UINT kShowDelayMs = 500;
    static constexpr UINT kHideDelayMs = 10000;

    // The text the popup shows for the entry: its name, then its hours ("1 hour", "1.5 hours").
    static std::wstring TextFor(const TaskPlanEntry& entry);
    // Where the popup goes: above the right end of the taskbar when there is one (taskbar null: none), else in
    // the bottom right corner of the desktop; in either case kept on the monitor.
    static RECT PlaceRect(const RECT* taskbar, const RECT& desktop, const RECT& monitor);

    // Sets the text and shows the popup half a second from now (the first request makes the window).
    void Request(const TaskPlanEntry& entry);
    const std::wstring& GetText() const { return m_text; }

    BEGIN_MSG_MAP(TrayPopupWindow)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_CLOSE, OnClose)
        MESSAGE_HANDLER(WM_PAINT, OnPaint)
    END_MSG_MAP()

    LRESULT OnTimer(kit::Msg& m);
    LRESULT OnClose(kit::Msg& m);
    LRESULT OnPaint(kit::Msg& m);
    // Draws the text as the window shows it.
    void Paint(HDC dc);

private:
    void MakeWindow();

    std::wstring m_text;
};
