// A docking pane: a child window of the frame with a small caption (icon, text, pin and close buttons) that
// hosts one view in its client area.
#pragma once
#include <windows.h>
#include "kit/WindowImpl.h"

namespace kit {

class DockPane;

// What a pane asks of the frame that docks it.
class DockHost {
public:
    virtual ~DockHost() = default;
    virtual void OnPanePin(DockPane* pane) = 0;
    virtual void OnPaneClose(DockPane* pane) = 0;
    // The pane's window is gone (and a self-deleting pane with it): the host forgets the pane.
    virtual void OnPaneDestroyed(DockPane* pane) = 0;
};

class DockPane : public WindowImpl<DockPane> {
public:
    DECLARE_WND_CLASS_EX(L"QuorDockPane", CS_DBLCLKS, COLOR_BTNFACE)
    static constexpr DWORD kStyle = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;

    // A pane made with new may delete itself when its window is destroyed.
    explicit DockPane(bool deleteWithWindow = false) : m_deleteWithWindow(deleteWithWindow) {}

    // Creates the pane, hidden, as a child of the frame.
    HWND CreatePane(HWND frame, DockHost* host, const wchar_t* caption);

    // The hosted view: the pane takes its small icon and sizes it to its client area.
    void SetClient(HWND view);
    HWND GetClient() const { return m_client; }
    // The smallest size the docking layer gives the pane.
    static SIZE MinSize() { return SIZE{100, 100}; }
    // While pinned away the pin shows as loose.
    void SetPinnedAway(bool pinnedAway);
    bool IsPinnedAway() const { return m_pinnedAway; }

    // Passes a key message to the view (WM_FORWARDMSG) when the focus is in the view; true when it took it.
    bool PreTranslateMessage(MSG* msg);

    static int CaptionHeight();
    // The caption's buttons in window coordinates (relative to the window's top-left corner).
    RECT CloseButtonRect() const;
    RECT PinButtonRect() const;

    BEGIN_MSG_MAP(DockPane)
        MESSAGE_HANDLER(WM_NCCALCSIZE, OnNcCalcSize)
        MESSAGE_HANDLER(WM_NCPAINT, OnNcPaint)
        MESSAGE_HANDLER(WM_NCACTIVATE, OnNcActivate)
        MESSAGE_HANDLER(WM_NCHITTEST, OnNcHitTest)
        MESSAGE_HANDLER(WM_NCLBUTTONDOWN, OnNcLButtonDown)
        MESSAGE_HANDLER(WM_SETTEXT, OnSetText)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

    LRESULT OnNcCalcSize(Msg& m);
    LRESULT OnNcPaint(Msg& m);
    LRESULT OnNcActivate(Msg& m);
    LRESULT OnNcHitTest(Msg& m);
    LRESULT OnNcLButtonDown(Msg& m);
    LRESULT OnSetText(Msg& m);
    LRESULT OnSize(Msg& m);
    LRESULT OnEraseBackground(Msg& m);
    LRESULT OnSetFocus(Msg& m);
    LRESULT OnGetMinMaxInfo(Msg& m);
    void OnFinalMessage(HWND hwnd) override;

    // Draws the caption again (the frame does so when the focus moves in or out of the pane).
    void RedrawCaption();

private:
    void FitClient();
    HWND m_client = nullptr;
    DockHost* m_host = nullptr;
    bool m_pinnedAway = false;
    bool m_deleteWithWindow;
};

} // namespace kit
