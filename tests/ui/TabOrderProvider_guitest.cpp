// The tab-order provider with targets on the test display: "next pane" walks the visible targets round, and an
// edit command runs in the target holding the focus (or holding the window with the focus).
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "kit/WindowImpl.h"
#include "resources/resource.h"
#include "ui/TabOrderProvider.h"
#include "support/WindowTest.h"

namespace {

using testing_support::HostWindow;
using testing_support::WindowText;

// A plain window that records the commands it gets.
class CommandRecorder : public kit::WindowImpl<CommandRecorder> {
public:
    DECLARE_WND_CLASS(L"QuorTestCommandRecorder")
    static constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE;
    BEGIN_MSG_MAP(CommandRecorder)
        MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    END_MSG_MAP()
    LRESULT OnCommand(kit::Msg& m)
    {
        // Commands only; the notifications of a child control are no concern here.
        if (m.Code() == 0 && m.lParam == 0)
            commands.push_back(m.Id());
        return 0;
    }
    std::vector<UINT> commands;
};

void Send(TabOrderProvider& provider, HWND frame, UINT command)
{
    kit::Msg m;
    m.hwnd = frame;
    m.message = WM_COMMAND;
    m.wParam = MAKEWPARAM(command, 0);
    LRESULT result = 0;
    EXPECT_TRUE(provider.ProcessWindowMessage(m, result)) << command;
}

TEST(TabOrderProviderOnScreen, NextPaneWalksTheVisibleTargetsRoundAndCommandsRunWhereTheFocusIs)
{
    HostWindow host(L"Tab order");
    HWND first = host.AddControl(L"EDIT", ES_AUTOHSCROLL | WS_BORDER, RECT{10, 10, 200, 34}, 101, L"first");
    HWND hidden = host.AddControl(L"EDIT", ES_AUTOHSCROLL | WS_BORDER, RECT{10, 40, 200, 64}, 102, L"hidden");
    HWND third = host.AddControl(L"EDIT", ES_AUTOHSCROLL | WS_BORDER, RECT{10, 70, 200, 94}, 103, L"");
    ShowWindow(hidden, SW_HIDE);
    CommandRecorder panel;
    ASSERT_NE(panel.Create(host, RECT{220, 10, 400, 200}), nullptr);
    HWND inner = CreateWindowExW(0, L"EDIT", L"inner", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 150, 24, panel,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(inner, nullptr);

    TabOrderProvider provider;
    provider.AddEditTarget(first);
    provider.AddEditTarget(hidden);
    provider.AddEditTarget(third);
    provider.AddWindowTarget(panel);

    SetFocus(first);
    Send(provider, host, ID_NEXT_PANE);
    EXPECT_EQ(GetFocus(), third) << "the hidden target is passed over";
    Send(provider, host, ID_NEXT_PANE);
    EXPECT_EQ(GetFocus(), panel.m_hWnd);
    Send(provider, host, ID_NEXT_PANE);
    EXPECT_EQ(GetFocus(), first) << "round to the first";

    // Select All, Cut and Paste run in the edit holding the focus.
    Send(provider, host, ID_EDIT_SELECT_ALL);
    DWORD start = 0, end = 0;
    SendMessageW(first, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    Send(provider, host, ID_EDIT_CUT);
    EXPECT_EQ(WindowText(first), L"");
    SetFocus(third);
    Send(provider, host, ID_EDIT_PASTE);
    EXPECT_EQ(WindowText(third), L"first");
    Send(provider, host, ID_EDIT_UNDO);
    EXPECT_EQ(WindowText(third), L"");

    // A window inside a target holds the focus for it: the target gets the command.
    SetFocus(inner);
    Send(provider, host, ID_EDIT_COPY);
    EXPECT_EQ(panel.commands, std::vector<UINT>{ID_EDIT_COPY});
    // Focus outside every target: the command ends without effect.
    SetFocus(host);
    Send(provider, host, ID_EDIT_COPY);
    EXPECT_EQ(panel.commands.size(), 1u);
}

} // namespace
