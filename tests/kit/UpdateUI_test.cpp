// The command-state table and the frame's text helpers, without windows.
#include <gtest/gtest.h>
#include <windows.h>
#include "kit/FrameWindow.h"
#include "kit/PrivateMessages.h"
#include "kit/StatusBar.h"
#include "kit/UpdateUI.h"
#include "resources/resource.h"

namespace {

// Passes a message straight to the table's ProcessWindowMessage without a window. It expects the
// message to be handled and returns what was written to the result, which starts at -1 so an
// untouched result shows.
LRESULT Send(kit::CUpdateUIEx& ui, UINT message, WPARAM wParam, LPARAM lParam)
{
    kit::Msg m{nullptr, message, wParam, lParam};
    LRESULT result = -1;
    EXPECT_TRUE(ui.ProcessWindowMessage(m, result)) << message;
    return result;
}

// Builds a command-state record on the stack and sends its address with UM_COMMAND_STATE. The
// record only has to outlive the call, because Send returns only after it is processed.
void ReportState(kit::CUpdateUIEx& ui, int id, int enabled, int check)
{
    CommandUIState state(id);
    state.SetEnabled(enabled);
    state.SetCheck(check);
    Send(ui, UM_COMMAND_STATE, 0, reinterpret_cast<LPARAM>(&state));
}

TEST(UpdateUI, ViewStatesJoinTheTableAndAreDisabledTogetherOnActivation)
{
    kit::CUpdateUIEx ui;
    // The frame's own elements: status-bar panes and the pane toggles.
    ui.UIAddElement(1, kit::kUIStatusBar);
    // Relies on the pane-toggle ids being consecutive from ID_VIEW_CALENDAR_PANE to
    // ID_VIEW_PEOPLE_PANE.
    for (UINT id = ID_VIEW_CALENDAR_PANE; id <= ID_VIEW_PEOPLE_PANE; ++id)
        ui.UIAddElement(id, kit::kUIMenuPopup | kit::kUIToolBar);
    ui.UISetCheck(ID_VIEW_CATEGORIES_PANE, 1);

    EXPECT_FALSE(ui.UIFind(ID_TASK_ADD));
    ReportState(ui, ID_TASK_ADD, 1, 0);
    ReportState(ui, ID_TASK_COMPLETE, 1, 2);
    ASSERT_TRUE(ui.UIFind(ID_TASK_ADD));
    // A command first reported by a record becomes a run-time element with the menu-popup and
    // toolbar types.
    EXPECT_TRUE(ui.UIFind(ID_TASK_ADD)->dynamic);
    EXPECT_EQ(ui.UIFind(ID_TASK_ADD)->types, static_cast<unsigned>(kit::kUIMenuPopup | kit::kUIToolBar));
    EXPECT_TRUE(ui.UIGetEnabled(ID_TASK_ADD));
    EXPECT_EQ(ui.UIGetCheck(ID_TASK_COMPLETE), 2);

    // A view that becomes active: every run-time element is disabled, the frame's own keep their state.
    Send(ui, UM_DISABLE_DYNAMIC, 0, 0);
    EXPECT_FALSE(ui.UIGetEnabled(ID_TASK_ADD));
    EXPECT_FALSE(ui.UIGetEnabled(ID_TASK_COMPLETE));
    EXPECT_EQ(ui.UIGetCheck(ID_TASK_COMPLETE), 2) << "disabling keeps the check state";
    EXPECT_TRUE(ui.UIGetEnabled(ID_VIEW_CATEGORIES_PANE));
    EXPECT_EQ(ui.UIGetCheck(ID_VIEW_CATEGORIES_PANE), 1);

    // The new view re-enables what it serves; a record for a known command does not add it twice.
    ReportState(ui, ID_TASK_ADD, 1, 1);
    EXPECT_TRUE(ui.UIGetEnabled(ID_TASK_ADD));
    EXPECT_EQ(ui.UIGetCheck(ID_TASK_ADD), 1);
    size_t count = ui.UIElements().size();
    // Reporting a frame element updates its state but neither adds it again nor marks it as
    // run-time.
    ReportState(ui, ID_VIEW_CATEGORIES_PANE, 0, 0);
    EXPECT_EQ(ui.UIElements().size(), count);
    EXPECT_FALSE(ui.UIFind(ID_VIEW_CATEGORIES_PANE)->dynamic) << "a frame element reported by a view stays the frame's";

    // No record: nothing happens.
    Send(ui, UM_COMMAND_STATE, 0, 0);
    EXPECT_EQ(ui.UIElements().size(), count);
    EXPECT_FALSE(ui.UIEnable(40000, true)) << "an unknown id is no element";
    ui.UISetCheck(ID_TASK_ADD, 7);
    EXPECT_EQ(ui.UIGetCheck(ID_TASK_ADD), 0) << "only 0, 1 and 2 are check states";
}

TEST(UpdateUI, PopupMenusTakeTheStoredStates)
{
    kit::CUpdateUIEx ui;
    // The table now holds Add as enabled and checked, Delete as disabled and unchecked, and
    // element 5 as a status-bar pane only.
    ReportState(ui, ID_TASK_ADD, 1, 1);
    ReportState(ui, ID_TASK_DELETE, 0, 0);
    ui.UIAddElement(5, kit::kUIStatusBar);
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, ID_TASK_ADD, L"Add");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_STRING | MF_CHECKED, ID_TASK_DELETE, L"Delete");
    AppendMenuW(popup, MF_STRING | MF_GRAYED, 32999, L"Unknown");
    AppendMenuW(popup, MF_STRING, 5, L"Not a menu element");
    // With the menu in wParam, each item whose element has the menu-popup type takes the stored
    // state. Add becomes checked and not grayed, and Delete becomes grayed and loses its preset
    // check. Item 32999 has no element, and element 5 is not a menu element, so both stay as they
    // are.
    Send(ui, UM_UPDATE_POPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_EQ(GetMenuState(popup, ID_TASK_ADD, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(popup, ID_TASK_DELETE, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(popup, 32999, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED))
        << "items without an element are left as they are";
    EXPECT_EQ(GetMenuState(popup, 5, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // A null menu is still handled.
    Send(ui, UM_UPDATE_POPUP, 0, 0);
    DestroyMenu(popup);
}

TEST(FrameText, MenuPromptIdsAndTheirTextsSplitIntoPromptAndTip)
{
    // Pins the mapping of ids to prompt ids; both ends of the recent-file range map to the same
    // prompt id, so the whole range shares one text.
    EXPECT_EQ(kit::MapMenuPromptId(SC_CLOSE, MF_SYSMENU), 0xEF06u);
    EXPECT_EQ(kit::MapMenuPromptId(ID_FILE_MRU_FIRST, 0), 61402u);
    EXPECT_EQ(kit::MapMenuPromptId(ID_FILE_MRU_LAST, 0), 61402u);
    EXPECT_EQ(kit::MapMenuPromptId(ID_EDIT_FIRST, 0), 57632u);
    EXPECT_EQ(kit::MapMenuPromptId(65280, 0), 61215u);
    EXPECT_EQ(kit::MapMenuPromptId(ID_TASK_ADD, 0), 32772u);

    struct Case {
        const wchar_t* text;
        const wchar_t* prompt;
        const wchar_t* tip;
    } cases[] = {
        {L"Adds a task\\nAdd task", L"Adds a task", L"Add task"},
        {L"Only a prompt", L"", L""},
        {L"\\nTip only", L"", L"Tip only"},
        {L"One\\nTwo\\nThree", L"One", L"Two\\nThree"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        // Both outputs start as "old" so every case proves they are overwritten, emptied included.
        std::wstring prompt = L"old", tip = L"old";
        // Splits at the first line break: the text before it becomes the prompt and all of the
        // rest becomes the tip, later breaks included. A text without a break gives an empty
        // prompt and an empty tip.
        kit::SplitPromptAndTip(c.text, prompt, tip);
        EXPECT_EQ(prompt, c.prompt) << c.text;
        EXPECT_EQ(tip, c.tip) << c.text;
    }
}

TEST(FrameText, ToolTipsAreCutToTheRecordsBuffer)
{
    std::wstring longTip(200, L'x');
    NMTTDISPINFOW wide{};
    wide.hdr.code = TTN_GETDISPINFOW;
    // The wide record's inline buffer holds 80 characters including the terminator, so a
    // 200-character tip is cut to 79.
    kit::FillToolTip(&wide.hdr, longTip);
    EXPECT_EQ(std::wstring(wide.lpszText), std::wstring(79, L'x'));
    NMTTDISPINFOA narrow{};
    narrow.hdr.code = TTN_GETDISPINFOA;
    // For a narrow record the text is converted to the narrow character set.
    kit::FillToolTip(&narrow.hdr, L"Add task");
    EXPECT_STREQ(narrow.lpszText, "Add task");
}

TEST(StatusBarLayout, FixedPanesSitAtTheRightAndTheFirstTakesTheRest)
{
    // Edges are right ends, with the fixed panes placed from the right. 500 minus 16 gives 484, so
    // the last pane (50 wide) starts at 434 and the 100-wide pane at 334. The first pane ends at
    // 334, and the last edge is -1, which stretches to the right edge.
    std::vector<int> edges = kit::StatusPaneEdges(500, {100, 50}, 16);
    EXPECT_EQ(edges, (std::vector<int>{334, 434, -1}));
    EXPECT_EQ(kit::StatusPaneEdges(500, {}, 16), (std::vector<int>{-1}));
    // Too narrow: the panes keep their widths and the first shrinks to nothing.
    EXPECT_EQ(kit::StatusPaneEdges(100, {100, 50}, 0), (std::vector<int>{0, 50, -1}));
}

} // namespace
