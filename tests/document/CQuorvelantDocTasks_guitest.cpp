// The document's summary and current category as the real main window shows them: the summary text in pane 1
// of the status bar, and the deadline and priority filter boxes enabled only for the root category.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include "core/Options.h"
#include "kit/MessageLoop.h"
#include "kit/StatusBar.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "shell/DocumentUI.h"
#include "support/Sandbox.h"
#include "support/WindowTest.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

const wchar_t kProductKey[] = L"Software\\Quorvelant\\Quorvelant";

// Scripted answers to every question, but the status bar is the real one.
class StatusBarUI : public document_test::ScriptedUI {
public:
    void SetStatusText(int pane, const EString& text) override { DocumentUI::Instance().SetStatusText(pane, text); }
};

std::wstring PaneText(HWND bar, int pane)
{
    wchar_t text[512] = {};
    if (LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(pane), 0)) < 512)
        SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(pane), reinterpret_cast<LPARAM>(text));
    return text;
}

TEST(DocumentSummaryOnScreen, SummaryGoesToTheStatusBarAndTheRootEnablesTheFilterBoxes)
{
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES |
                                              ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
    Options::SetRegularHours(8);
    Options::SetShowTipOnSturtup(0);
    kit::MessageLoop loop;
    StatusBarUI ui;
    auto frame = std::make_unique<CMainFrame>();
    ASSERT_NE(frame->CreateMainWindow(), nullptr);
    ui.mainWindow = *frame;
    CQuorvelantDoc& doc = frame->GetDocument();
    frame->SetUserInterface(&ui);
    frame->SetQuitOnDestroy(-1);
    // The start-up open makes a new document before the test loads its own plan.
    ASSERT_TRUE(testing_support::PumpUntil([&] {
        return frame->IsVisible() && testing_support::WindowText(*frame) == L"Untitled - Quorvelant";
    }));

    DataManager& store = doc.GetDataManager();
    store.LoadXml(L"<ROOT><CATEGORY ID=\"1\" NAME=\"Work\" STATUS=\"0\">"
                  L"<TASK ID=\"2\" NAME=\"One\" STATUS=\"0\" IMPORTANCE=\"1\" ESTIMATION=\"17.0\"/></CATEGORY>"
                  L"</ROOT>");
    store.OnLoaded();
    HWND bar = GetDlgItem(*frame, kit::MultiPaneStatusBar::kDefaultId);
    ASSERT_NE(bar, nullptr);
    struct Case {
        int category;
        bool filtersEnabled;
    };
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.category);
        SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L""));
        doc.SetCurrentCategory(c.category);
        EXPECT_EQ(PaneText(bar, 1), L"Day: 0 entries, 0 hours    Tasks: 1, 17 hours, 3 days");
        EXPECT_EQ(IsWindowEnabled(frame->GetFilterBox(IDC_DEADLINE_FILTER)) != FALSE, c.filtersEnabled);
        EXPECT_EQ(IsWindowEnabled(frame->GetFilterBox(IDC_PRIORITY_FILTER)) != FALSE, c.filtersEnabled);
    }

    DestroyWindow(*frame);
    frame.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, kProductKey);
}

} // namespace
