// The docking frame: a frame window whose area between the bars holds docking panes around the client.
//
//     class CMainFrame : public kit::DockingFrameImpl<CMainFrame> { ... };
//
//     auto* pane = new kit::DockPane(true);                 // deletes itself with its window
//     pane->CreatePane(m_hWnd, this, L"Categories");
//     int index = DockPaneAt(pane, kit::kDockLeft, SIZE{200, 150});
//     categoryTree.Create(*pane);
//     pane->SetClient(categoryTree);
//     if (pinned) PinUp(index);
//
// Panes are known by index in the order they were docked. RestoreLayout and SaveLayout keep the panes, the
// rebar's bands, the status bar's visibility and the window placement under "<product key>\Main Window".
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "kit/DockLayout.h"
#include "kit/DockPane.h"
#include "kit/FrameWindow.h"

namespace kit {

class DockingCore : public DockHost {
public:
    // Timers of the slide-out; the frame's own timers must use other ids.
    static constexpr UINT_PTR kSlideTimer = 0xD0C0;
    static constexpr UINT_PTR kWatchTimer = 0xD0C1;

    int DockPaneAt(DockPane* pane, int side, SIZE requested);
    int PaneCount() const { return static_cast<int>(m_panes.size()); }
    DockPane* Pane(int index) const;
    int IndexOf(const DockPane* pane) const;
    const PaneLayout& Layout(int index) const { return m_panes[static_cast<size_t>(index)].layout; }

    // Pins a docked pane away to a tab on its side's strip.
    void PinUp(int index);
    // Docks a pinned-away pane again.
    void PinDown(int index);
    // A shown pane is docked or pinned away; hiding closes it, showing brings back what it was.
    void ShowPane(int index, bool show);
    bool IsPaneVisible(int index) const;
    void TogglePane(int index);
    // Slides a pinned-away pane out over the client, or back in.
    void SlideOut(int index);
    void SlideIn();
    int SlidOutPane() const { return m_slid; }

    // Lets each pane holding the focus look at a key message first (WM_FORWARDMSG to its view).
    bool PreTranslatePanes(MSG* msg);
    // Draws the captions of the panes the focus entered or left since the last call (the frame's idle
    // handler calls it); answers the pane holding the focus, -1 for none.
    int RefreshCaptions();

    const DockGeometry& Geometry() const { return m_geometry; }
    const DockMetrics& Metrics() const { return m_metrics; }

    // Layout persistence (see the file comment). RestoreLayout shows the window: with the stored placement
    // when a layout is stored (answers true), else with showCmd.
    bool RestoreLayout(HKEY root, const std::wstring& productKey, int showCmd);
    bool SaveLayout(HKEY root, const std::wstring& productKey);

    // DockHost
    void OnPanePin(DockPane* pane) override;
    void OnPaneClose(DockPane* pane) override;
    void OnPaneDestroyed(DockPane* pane) override;

protected:
    // Wired by DockingFrameImpl.
    void AttachFrame(HWND frame, FrameCore* bars) { m_frame = frame, m_bars = bars; }
    void LayoutDockArea(const RECT& area);
    void Relayout();
    virtual void RequestLayout() = 0;
    bool OnDockMessage(Msg& m, LRESULT& result);
    void PaintDockArea(HDC dc);
    int TabAt(POINT pt) const;
    int SplitterAt(POINT pt) const;

    struct Entry {
        DockPane* pane;
        PaneLayout layout;
    };
    std::vector<Entry> m_panes;
    DockGeometry m_geometry;
    DockMetrics m_metrics;
    RECT m_area{};
    HWND m_frame = nullptr;
    FrameCore* m_bars = nullptr;
    int m_slid = -1;            // the pane slid out, -1 for none
    int m_slideStep = 0;
    int m_dragSplitter = -1;    // index into the geometry's splitters while dragging
    int m_focusPane = -1;       // the pane whose caption is drawn active
};

template <class T>
class DockingFrameImpl : public FrameWindowImpl<T>, public DockingCore {
public:
    void LayoutClient(const RECT& rc)
    {
        this->AttachFrame(this->m_hWnd, this);
        LayoutDockArea(rc);
        if (this->m_hWndClient) {
            // Without copying its old pixels: the panes placed a moment ago may already stand where the client
            // was, and a copy would carry their picture into the client's new place as if it were its own.
            const RECT& c = m_geometry.client;
            ::SetWindowPos(this->m_hWndClient, nullptr, c.left, c.top, c.right - c.left, c.bottom - c.top,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        }
    }

    BEGIN_MSG_MAP(DockingFrameImpl)
        if (this->m_hWnd) {
            this->AttachFrame(this->m_hWnd, this);
            if (OnDockMessage(msg_, result_))
                return true;
        }
        CHAIN_MSG_MAP(FrameWindowImpl<T>)
    END_MSG_MAP()

protected:
    void RequestLayout() override { this->UpdateLayout(); }
};

} // namespace kit
