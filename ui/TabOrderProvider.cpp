/*
 * Routes edit commands and "next pane" to registered focus targets. Edit controls get the commands
 * as their own messages; other windows get them as WM_COMMAND. The frame's message map calls
 * OnEditCommand and OnNextPane. Both find the target that holds the focus by walking up from the
 * focus window to the frame.
 */
#include "ui/TabOrderProvider.h"

namespace {

// An edit control runs the commands through its own messages.
class EditTarget : public ITabOrderTarget {
public:
    explicit EditTarget(HWND edit) : m_edit(edit) {}
    HWND GetWindow() const override { return m_edit; }
    bool Execute(UINT command) override
    {
        switch (command) {
        case ID_EDIT_COPY: ::SendMessageW(m_edit, WM_COPY, 0, 0); return true;
        case ID_EDIT_CUT: ::SendMessageW(m_edit, WM_CUT, 0, 0); return true;
        case ID_EDIT_PASTE: ::SendMessageW(m_edit, WM_PASTE, 0, 0); return true;
        // Start 0 and end -1 select the whole text.
        case ID_EDIT_SELECT_ALL: ::SendMessageW(m_edit, EM_SETSEL, 0, -1); return true;
        case ID_EDIT_UNDO: ::SendMessageW(m_edit, EM_UNDO, 0, 0); return true;
        default: return false;
        }
    }

private:
    HWND m_edit;
};

// A window that takes the command as WM_COMMAND (a plain window, or the host of an ActiveX control, which passes
// it on to its control).
class CommandTarget : public ITabOrderTarget {
public:
    explicit CommandTarget(HWND window) : m_window(window) {}
    HWND GetWindow() const override { return m_window; }
    bool Execute(UINT command) override
    {
        if (!::IsWindow(m_window))
            return false;
        ::SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        return true;
    }

private:
    HWND m_window;
};

// A window must be visible and enabled to receive the focus from "next pane".
bool CanTakeFocus(HWND window)
{
    return window && ::IsWindow(window) && ::IsWindowVisible(window) && ::IsWindowEnabled(window);
}

} // namespace

TabOrderProvider::~TabOrderProvider()
{
    // Each target is released before the unique_ptrs in the vector delete it.
    for (auto& target : m_targets)
        target->Release();
}

void TabOrderProvider::AddEditTarget(HWND edit)
{
    AddTarget(std::make_unique<EditTarget>(edit));
}

void TabOrderProvider::AddActiveXTarget(HWND host)
{
    AddTarget(std::make_unique<CommandTarget>(host));
}

void TabOrderProvider::AddWindowTarget(HWND window)
{
    AddTarget(std::make_unique<CommandTarget>(window));
}

void TabOrderProvider::AddTarget(std::unique_ptr<ITabOrderTarget> target)
{
    // A null target, or one without a window, is dropped and never owned.
    if (target && target->GetWindow())
        m_targets.push_back(std::move(target));
}

ITabOrderTarget* TabOrderProvider::FindFocusedTarget(HWND frame) const
{
    HWND focus = ::GetFocus();
    // Targets are tried in the order they were added, so an earlier target that is an ancestor of
    // the focus wins over a later one that holds the focus itself.
    for (const auto& target : m_targets) {
        HWND window = target->GetWindow();
        for (HWND w = focus; w && w != frame; w = ::GetParent(w))
            if (w == window)
                return target.get();
    }
    return nullptr;
}

LRESULT TabOrderProvider::OnEditCommand(kit::Msg& m)
{
    if (ITabOrderTarget* target = FindFocusedTarget(m.hwnd))
        target->Execute(m.Id());
    return 0;
}

LRESULT TabOrderProvider::OnNextPane(kit::Msg& m)
{
    if (m_targets.empty())
        return 0;
    const ITabOrderTarget* focused = FindFocusedTarget(m.hwnd);
    size_t count = m_targets.size();
    // With no target focused, the round starts at the first target. With targets A, B, C and the
    // focus in B, start is 2, so C is tried, then A, and B is skipped.
    size_t start = 0;
    for (size_t i = 0; i < count; ++i)
        if (m_targets[i].get() == focused)
            start = i + 1;
    // At most one round: a list whose windows are all hidden leaves the focus where it is.
    for (size_t step = 0; step < count; ++step) {
        ITabOrderTarget* candidate = m_targets[(start + step) % count].get();
        if (candidate == focused)
            continue;
        if (CanTakeFocus(candidate->GetWindow())) {
            ::SetFocus(candidate->GetWindow());
            return 0;
        }
    }
    return 0;
}
