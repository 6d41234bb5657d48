// The frame base of the main window: a docking frame that owns the one document and the tab-order provider, and
// routes what the frame itself does not take.
//
//     class CMainFrame : public CSdiFrame<CMainFrame, CQuorvelantDoc> {
//         BEGIN_MSG_MAP(CMainFrame)
//             ... the frame's own messages and commands ...
//             CHAIN_MSG_MAP(CSdiFrame<CMainFrame, CQuorvelantDoc>)
//         END_MSG_MAP()
//         void UpdateCommandUI(int flag);     // the frame's own command states, on UM_REFRESH_UI
//     };
//     AddView(&taskList);                     // the document tells it of changes; it gets the provider
//
// Order of the chain: a command goes first to the document's active view (WM_FORWARDMSG; views answer 0 from
// their command handlers, so a command a view handled still goes on, and only a non-zero answer ends it), then
// to the document's maps (its own commands, then the file commands of the document base), then to the tab-order
// provider (which ends the edit commands and "next pane"), then to the update-UI layer (command states of views),
// and last to the docking frame and the frame window beneath it.
#pragma once
#include <windows.h>
#include "core/MessageBox.h"
#include "kit/DockingFrame.h"
#include "kit/MessageLoop.h"
#include "kit/PrivateMessages.h"
#include "kit/UpdateUI.h"
#include "document/Observer.h"
#include "ui/TabOrderProvider.h"

template <class T, class TDoc>
class CSdiFrame : public kit::DockingFrameImpl<T>, public kit::CUpdateUIEx, public kit::MessageFilter,
                  public kit::IdleHandler {
public:
    CSdiFrame() = default;
    ~CSdiFrame() override { Unpublish(); }

    TDoc& GetDocument() { return m_document; }
    const TDoc& GetDocument() const { return m_document; }
    TabOrderProvider& GetTabOrderProvider() { return m_tabOrder; }
    bool IsDestroying() const { return m_destroying != 0; }

    // Registers a view: the document tells it of every change (in the order views are added), and it is handed
    // the tab-order provider.
    void AddView(IObserver* view)
    {
        if (!view)
            return;
        m_document.Attach(view);
        view->SetTabOrderProvider(&m_tabOrder);
    }

    BEGIN_MSG_MAP(CSdiFrame)
        MESSAGE_HANDLER(UM_REFRESH_UI, OnRefreshUI)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        MESSAGE_HANDLER(WM_COMMAND, OnCommandToView)
        CHAIN_MSG_MAP_MEMBER(m_document)
        CHAIN_MSG_MAP_MEMBER(m_tabOrder)
        CHAIN_MSG_MAP(kit::CUpdateUIEx)
        CHAIN_MSG_MAP(kit::DockingFrameImpl<T>)
    END_MSG_MAP()

    LRESULT OnRefreshUI(kit::Msg&)
    {
        if (!m_destroying)
            static_cast<T*>(this)->UpdateCommandUI(1);
        return 0;
    }

    // The focus comes back to the frame when a box or dialog closes and when the window is activated: it goes on
    // to the view that had it last (the document's active view), and to the client only when that view is not
    // shown. After the category dialog's OK the keys belong to the category tree again, not to the task list.
    LRESULT OnSetFocus(kit::Msg& m)
    {
        HWND view = m_document.GetActiveView();
        if (view && view != this->m_hWnd && ::IsChild(this->m_hWnd, view) && ::IsWindowVisible(view) &&
            ::IsWindowEnabled(view)) {
            ::SetFocus(view);
            return 0;
        }
        m.handled = false;
        return 0;
    }

    LRESULT OnDestroy(kit::Msg& m)
    {
        m_destroying = 1;
        Unpublish();
        m.handled = false;
        return 0;
    }

    LRESULT OnCommandToView(kit::Msg& m)
    {
        m.handled = false;
        HWND view = m_document.GetActiveView();
        if (!view || view == this->m_hWnd || !::IsWindow(view))
            return 0;
        MSG forwarded{};
        forwarded.hwnd = m.hwnd;
        forwarded.message = m.message;
        forwarded.wParam = m.wParam;
        forwarded.lParam = m.lParam;
        if (::SendMessageW(view, WM_FORWARDMSG, 0, reinterpret_cast<LPARAM>(&forwarded)) != 0)
            m.handled = true;
        return 0;
    }

protected:
    // Makes this frame the owner of the program's message boxes and the target of the document's messages.
    void Publish()
    {
        m_published = this->m_hWnd;
        SetMainWindow(m_published);
    }
    void Unpublish()
    {
        if (m_published && GetMainWindow() == m_published)
            SetMainWindow(nullptr);
        m_published = nullptr;
    }

    TDoc m_document;
    TabOrderProvider m_tabOrder;
    int m_destroying = 0;

private:
    HWND m_published = nullptr;
};
