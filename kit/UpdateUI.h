// Command states (enabled, checked, text) kept in one table and pushed to menus, toolbars and the status bar.
//
// The frame lists its own elements once (UIAddElement), registers its toolbars and status bar, and pushes the
// states when idle (UIUpdateToolBar, UIUpdateStatusBar); menus are brought up to date as they open
// (WM_INITMENUPOPUP) or on request (UIUpdateMenu). Commands that views report at run time join the table as
// dynamic elements (CUpdateUIEx below).
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "kit/CommandUIState.h"
#include "kit/MessageMap.h"
#include "kit/PrivateMessages.h"

namespace kit {

// Where an element's state is shown.
enum UIType : unsigned { kUIMenuPopup = 1, kUIToolBar = 2, kUIStatusBar = 4 };

class UpdateUI {
public:
    struct Element {
        UINT id = 0;          // command id; for the status bar, the pane index
        unsigned types = 0;
        bool enabled = true;
        int check = 0;        // 0 clear, 1 checked, 2 indeterminate
        std::wstring text;
        bool hasText = false;
        bool textDirty = false;
        bool dynamic = false; // added at run time by a state record
    };

    virtual ~UpdateUI() = default;

    // Adds an element (or widens the kinds of an existing one); answers it.
    Element& UIAddElement(UINT id, unsigned types, bool dynamic = false);
    Element* UIFind(UINT id);
    const Element* UIFind(UINT id) const;

    // Setting a state of an id that is no element does nothing and answers false.
    bool UIEnable(UINT id, bool enable);
    bool UISetCheck(UINT id, int check);
    bool UISetText(UINT id, const std::wstring& text);
    bool UIGetEnabled(UINT id) const;
    int UIGetCheck(UINT id) const;

    // Disables every element added at run time; the frame's own elements keep their states.
    void UIDisableDynamic();

    void UIAddToolBar(HWND toolbar);
    void UIAddStatusBar(HWND statusBar);
    // Pushes the states to every registered toolbar (buttons whose state differs) and the pane texts to the
    // status bar (texts changed since the last push).
    void UIUpdateToolBar();
    void UIUpdateStatusBar();
    // Applies the states of the menu elements to the items of a popup menu.
    void UIUpdateMenu(HMENU menu) const;

    const std::vector<Element>& UIElements() const { return m_elements; }

    BEGIN_MSG_MAP(UpdateUI)
        MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
    END_MSG_MAP()

    LRESULT OnInitMenuPopup(Msg& m);

private:
    std::vector<Element> m_elements;
    std::vector<HWND> m_toolbars;
    std::vector<HWND> m_statusBars;
};

// The frame's handling of the state messages of views and the document:
// UM_COMMAND_STATE (a CommandUIState record: the command joins the table for menus and toolbars when new,
// then takes the record's check and enabled states), UM_UPDATE_POPUP (bring a popup up to date),
// UM_ADD_TOOLBAR (register a toolbar), UM_DISABLE_DYNAMIC (disable every run-time element).
class CUpdateUIEx : public UpdateUI {
public:
    void ApplyState(const CommandUIState& state);

    BEGIN_MSG_MAP(CUpdateUIEx)
        MESSAGE_HANDLER(UM_COMMAND_STATE, OnCommandState)
        MESSAGE_HANDLER(UM_UPDATE_POPUP, OnUpdatePopup)
        MESSAGE_HANDLER(UM_ADD_TOOLBAR, OnAddToolBar)
        MESSAGE_HANDLER(UM_DISABLE_DYNAMIC, OnDisableDynamic)
        CHAIN_MSG_MAP(UpdateUI)
    END_MSG_MAP()

    LRESULT OnCommandState(Msg& m);
    LRESULT OnUpdatePopup(Msg& m);
    LRESULT OnAddToolBar(Msg& m);
    LRESULT OnDisableDynamic(Msg& m);
};

} // namespace kit
