// The task list: the main window's client, a report list of the tasks of the current category under the
// document's filters. The frame creates it, attaches it to the document and lets it see keys first while it
// holds the focus.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "kit/PrivateMessages.h"
#include "resources/resource.h"
#include "shell/document/CQuorvelantDoc.h"
#include "views/CViewBase.h"

class CQuorvelantView : public CViewBase<CQuorvelantView, CQuorvelantDoc> {
public:
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorTaskList", 0, 0, WC_LISTVIEWW};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_REPORT |
                                    LVS_SHOWSELALWAYS | LVS_EDITLABELS;
    static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;

    // The frame lays the list out, so it starts with an empty rectangle.
    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    // Keys the list must handle before the frame's accelerators see them; 1 when it took the message.
    BOOL PreTranslateMessage(MSG* msg);

    void OnUpdate(ISubject* subject, int hint) override;
    // The list's commands, none so far.
    void UpdateUI(int /*flag*/) override {}

    BEGIN_MSG_MAP(CQuorvelantView)
        MESSAGE_HANDLER(WM_CREATE, OnCreate)
        MESSAGE_HANDLER(UM_INITIAL_UPDATE, OnInitialUpdate)
        COMMAND_ID_HANDLER(ID_TASK_TRACK_NOW_NAME_LATER, OnTrackNowNameLater)
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()

    // "Track now, name later", which the frame passes here whichever view is active; nothing until tracking
    // exists.
    void OnTrackNowNameLater() {}

    LRESULT OnCreate(kit::Msg& m);
    // Once the window exists: the columns with their translated headers.
    LRESULT OnInitialUpdate(kit::Msg& m);
};
