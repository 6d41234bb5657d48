// The people tree: the pane "People", the document's people and their groups.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "resources/resource.h"
#include "shell/document/CQuorvelantDoc.h"
#include "views/CViewBase.h"

class CPeopleTreeView : public CViewBase<CPeopleTreeView, CQuorvelantDoc> {
public:
    // The class icon is what the view's docking pane shows in its caption and tab.
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorPeopleTree", 0, 0, WC_TREEVIEWW, IDI_PEOPLE_PANE};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS |
                                    TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;

    // Created inside its docking pane, which sizes it.
    HWND Create(HWND parent) override { return WindowImpl::Create(parent); }

    void OnUpdate(ISubject* subject, int hint) override;
    // The pane's commands, none so far.
    void UpdateUI(int /*flag*/) override {}

    BEGIN_MSG_MAP(CPeopleTreeView)
        CHAIN_MSG_MAP(CViewBase)
    END_MSG_MAP()
};
