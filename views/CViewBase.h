// The base of every view the main window hosts (the task list and the four pane views): the document it
// learns from its first notification, the frame's ways in (ICreatableWindow, IObserver), and the handling every
// view shares: becoming the active view on the focus, commands the frame forwards, the drag loop, command-state
// refreshes, context menus and Enter as the edit command.
//
//     class CCategoryTree : public CViewBase<CCategoryTree, CQuorvelantDoc> {
//     public:
//         ...window class and styles...
//         HWND Create(HWND parent) override { return WindowImpl::Create(parent); }
//         BEGIN_MSG_MAP(CCategoryTree)
//             COMMAND_ID_HANDLER(ID_TASK_ADD, OnAddCategory)     // handled, answers 0: routing goes on
//             CHAIN_MSG_MAP(CViewBase)                          // after the view's own entries
//         END_MSG_MAP()
//         void OnUpdate(ISubject* subject, int hint) override
//         {
//             CViewBase::OnUpdate(subject, hint);              // first: the document
//             ...
//         }
//         // One record per command the view serves, in a fixed order; enabled when flag is set, with the
//         // view's own rule for the check (and to disable again), all disabled and unchecked otherwise.
//         void UpdateUI(int flag) override
//         {
//             CommandUIState add(ID_TASK_ADD);
//             add.SetEnabled(flag ? 1 : 0);
//             SendCommandState(add);
//         }
//     };
//
// A view that becomes active has the frame disable every command views report (UM_DISABLE_DYNAMIC), lets the
// document refresh the frame's own states and report its own, and then reports the commands it serves; the
// frame routes those commands to it from then on. Before the first notification a view knows no document and
// none of this happens.
#pragma once
#include <windows.h>
#include "core/MessageBox.h"
#include "core/Translator.h"
#include "kit/CommandUIState.h"
#include "kit/PrivateMessages.h"
#include "kit/Resources.h"
#include "kit/WindowImpl.h"
#include "resources/resource.h"
#include "document/Observer.h"
#include "ui/CAtlDropSource.h"
#include "views/ICreatableWindow.h"

template <class T, class TDoc>
class CViewBase : public kit::WindowImpl<T>, public ICreatableWindow, public IObserver {
public:
    // ICreatableWindow, on the view's window (Create stays with the view).
    HWND GetHwnd() const override { return this->m_hWnd; }
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return ::SendMessageW(this->m_hWnd, message, wParam, lParam);
    }
    bool PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return ::PostMessageW(this->m_hWnd, message, wParam, lParam) != FALSE;
    }
    bool KillTimer(UINT_PTR id) override { return ::KillTimer(this->m_hWnd, id) != FALSE; }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) override { return ::SetTimer(this->m_hWnd, id, elapse, nullptr); }

    // IObserver: a view knows its document from the first notification. A view's own OnUpdate calls this first.
    void OnUpdate(ISubject* subject, int /*hint*/) override
    {
        if (auto* given = dynamic_cast<TDoc*>(subject))
            document = given;
    }

    // Null before the first notification.
    TDoc* GetDocument() const { return document; }

    // Runs a message through the view's whole map; true only when an entry kept it and answered non-zero.
    bool PreTranslateMessage(MSG* msg) { return msg && this->RunThroughMap(msg); }

    // Makes the view the document's active view, the one the frame routes commands to, and reports its
    // command states. Nothing before the first notification.
    void Activate()
    {
        if (!document)
            return;
        document->SetActiveView(this->m_hWnd);
        UpdateCommandUI(TRUE);
    }

    // The frame disables every command views report; with flag set the document refreshes the frame's own
    // states and reports its own; then the view reports the commands it serves (UpdateUI). The menus show what
    // the active view does, since the frame hands the commands to it: a view that is not the active one (its
    // row was selected from the calendar) has the active view report again instead of reporting its own.
    void UpdateCommandUI(int flag)
    {
        if (flag && document) {
            HWND active = document->GetActiveView();
            if (active && active != this->m_hWnd && ::IsWindow(active)) {
                ::SendMessageW(active, UM_REFRESH_UI, 0, 0);
                return;
            }
        }
        if (HWND main = ::GetMainWindow())
            ::SendMessageW(main, UM_DISABLE_DYNAMIC, 0, 0);
        if (flag && document)
            document->RefreshFrameUI();
        UpdateUI(flag);
    }

    // The first sub-menu of a menu resource, translated, with the commands' current states, tracked by the
    // frame at a screen point (the frame runs the chosen command in the active view, so the view whose menu it
    // is becomes the active one first). Nothing for a null point, a menu that is not there or one without a
    // sub-menu.
    void ShowContextMenu(const POINT* point, UINT menuId)
    {
        if (!point)
            return;
        HMENU menu = ::LoadMenuW(kit::ResourceInstance(), MAKEINTRESOURCEW(menuId));
        if (!menu)
            return;
        Translator::TranslateMenu(menu);
        if (HMENU popup = ::GetSubMenu(menu, 0)) {
            if (document && document->GetActiveView() != this->m_hWnd)
                document->SetActiveView(this->m_hWnd);
            OnMenuPopup(popup);
            if (HWND main = ::GetMainWindow()) {
                POINT at = *point;
                ::SendMessageW(main, UM_TRACK_POPUP, reinterpret_cast<WPARAM>(popup), reinterpret_cast<LPARAM>(&at));
            }
        }
        ::DestroyMenu(menu);
    }

    // Brings a popup menu's items up to the view's command states.
    void OnMenuPopup(HMENU popup)
    {
        UpdateCommandUI(TRUE);
        if (HWND main = ::GetMainWindow())
            ::SendMessageW(main, UM_UPDATE_POPUP, reinterpret_cast<WPARAM>(popup), 0);
    }

    // The commands the view serves, one record each in the view's fixed order (SendCommandState).
    virtual void UpdateUI(int flag) = 0;

    BEGIN_MSG_MAP(CViewBase)
        MESSAGE_HANDLER(WM_FORWARDMSG, OnForwardMsg)
        MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        MESSAGE_HANDLER(UM_ACTIVATE_VIEW, OnActivateView)
        MESSAGE_HANDLER(UM_START_DRAG, OnStartDrag)
        MESSAGE_HANDLER(WM_DESTROY, OnDestroyView)
        MESSAGE_HANDLER(UM_REFRESH_UI, OnUpdateUIRequest)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
    END_MSG_MAP()

    // A command the frame forwards runs through the view's map; other forwarded messages are not the view's.
    LRESULT OnForwardMsg(kit::Msg& m)
    {
        auto* forwarded = reinterpret_cast<MSG*>(m.lParam);
        if (!forwarded || forwarded->message != WM_COMMAND)
            return 0;
        return CViewBase::PreTranslateMessage(forwarded) ? 1 : 0;
    }
    LRESULT OnSetFocus(kit::Msg& m)
    {
        Activate();
        m.handled = false;
        return 0;
    }
    // Sent by the frame and by a view's inner controls.
    LRESULT OnActivateView(kit::Msg&)
    {
        Activate();
        return 0;
    }
    LRESULT OnStartDrag(kit::Msg& m)
    {
        CAtlDropSource::RunPosted(m.wParam);
        return 0;
    }
    // A drag posted to the view and not run yet goes with the view (a view's own handler leaves the message on).
    LRESULT OnDestroyView(kit::Msg& m)
    {
        CAtlDropSource::DiscardPosted(this->m_hWnd);
        m.handled = false;
        return 0;
    }
    LRESULT OnUpdateUIRequest(kit::Msg&)
    {
        UpdateCommandUI(TRUE);
        return 0;
    }
    // Enter edits; the control still gets the key.
    LRESULT OnKeyDown(kit::Msg& m)
    {
        if (m.wParam == VK_RETURN)
            ::PostMessageW(this->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_TASK_EDIT, 0), 0);
        m.handled = false;
        return 0;
    }

protected:
    // Sends one command's state to the main window; nothing without one.
    void SendCommandState(CommandUIState& state)
    {
        if (HWND main = ::GetMainWindow())
            ::SendMessageW(main, UM_COMMAND_STATE, 0, reinterpret_cast<LPARAM>(&state));
    }

    TDoc* document = nullptr;
};
