// The frame's router for the edit commands (Cut, Copy, Paste, Select All, Undo and the rest of 57632-57644) and
// for "next pane" (F6): a list of focus targets, each a window that can run those commands. The command goes to
// the target holding the focus; "next pane" moves the focus to the next visible target.
//
//     TabOrderProvider provider;                       // a member of the frame, chained after the document:
//     CHAIN_MSG_MAP_MEMBER(provider)                   // it ends every edit command and "next pane"
//     provider.AddEditTarget(searchEdit);              // what a window that wants the commands registers
//
// The frame hands the provider to every view it registers; the views have no use for it, so the list stays
// empty and the commands end here without effect once the views had their turn.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "kit/MessageMap.h"
#include "resources/resource.h"

// One window the provider can give the focus to and run an edit command in.
class ITabOrderTarget {
public:
    virtual ~ITabOrderTarget() = default;
    virtual HWND GetWindow() const = 0;
    // Called once when the provider lets go of the target.
    virtual void Release() {}
    // Runs one of the edit commands; false when the target has nothing for it.
    virtual bool Execute(UINT command) = 0;
};

class ITabOrderProvider {
public:
    // An edit control: the edit commands become its own clipboard and selection messages.
    virtual void AddEditTarget(HWND edit) = 0;
    // A window hosting an ActiveX control: the host gets the command (WM_COMMAND) and passes it to its control.
    virtual void AddActiveXTarget(HWND host) = 0;
    // Any other window: it gets the command as WM_COMMAND.
    virtual void AddWindowTarget(HWND window) = 0;
    // Releases every target.
    virtual ~ITabOrderProvider() = default;
    virtual void AddTarget(std::unique_ptr<ITabOrderTarget> target) = 0;
};

class TabOrderProvider : public ITabOrderProvider, public kit::MessageMap {
public:
    TabOrderProvider() = default;
    ~TabOrderProvider() override;
    TabOrderProvider(const TabOrderProvider&) = delete;
    TabOrderProvider& operator=(const TabOrderProvider&) = delete;

    void AddEditTarget(HWND edit) override;
    void AddActiveXTarget(HWND host) override;
    void AddWindowTarget(HWND window) override;
    void AddTarget(std::unique_ptr<ITabOrderTarget> target) override;
    size_t TargetCount() const { return m_targets.size(); }

    BEGIN_MSG_MAP(TabOrderProvider)
        COMMAND_RANGE_HANDLER(ID_EDIT_FIRST, ID_EDIT_LAST, OnEditCommand)
        COMMAND_ID_HANDLER(ID_NEXT_PANE, OnNextPane)
    END_MSG_MAP()

    // Both count as handled, whether a target took the command or not.
    LRESULT OnEditCommand(kit::Msg& m);
    LRESULT OnNextPane(kit::Msg& m);

    // The first target whose window is the focus window or one of its ancestors below the frame; null for none.
    ITabOrderTarget* FindFocusedTarget(HWND frame) const;

private:
    std::vector<std::unique_ptr<ITabOrderTarget>> m_targets;
};
