// The category tree: the pane "Categories", the document's categories under one root item.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "kit/WindowImpl.h"
#include "resources/resource.h"
#include "shell/document/Observer.h"

class CCategoryTree : public kit::WindowImpl<CCategoryTree>, public IObserver {
public:
    // The class icon is what the view's docking pane shows in its caption and tab.
    static kit::WndClassInfo& GetWndClassInfo()
    {
        static kit::WndClassInfo info{L"QuorCategoryTree", 0, 0, WC_TREEVIEWW, IDI_CATEGORIES_PANE};
        return info;
    }
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS |
                                    TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;

    // Created inside its docking pane, which sizes it.
    HWND Create(HWND parent) { return WindowImpl::Create(parent); }

    void OnUpdate(ISubject* subject, int hint) override;
    // Selects the first root item, the whole document ("Back to all tasks").
    void SelectRootItem();

    BEGIN_MSG_MAP(CCategoryTree)
        MESSAGE_HANDLER(WM_FORWARDMSG, OnForwardMsg)
    END_MSG_MAP()

    // Keys and commands the frame forwards run through this map; non-zero only when a handler took one and
    // said so.
    LRESULT OnForwardMsg(kit::Msg& m);
};
