// The document's own windows as the real DocumentUI shows them over the main frame with a plan open: the find
// window (made once, owned by the frame, "Find Next" only with a text, both directions, hidden by Cancel with the
// text kept, its keys through the frame's filter only while it has the focus, its place kept for the next run)
// and the properties dialog (loaded from the document, stored on OK, nothing on Cancel, a long given text kept
// whole).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "core/MessageBox.h"
#include "core/Options.h"
#include "features/CFindDialog.h"
#include "kit/MessageLoop.h"
#include "model/DocProperties.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "shell/DocumentUI.h"
#include "document/Observer.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "tests/document/DocumentTestSupport.h"

namespace {

using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::WindowText;

// The scripted answers of the document tests, with the real find and properties windows.
class RealDialogsUI : public document_test::ScriptedUI {
public:
    void ShowFindDialog(CQuorvelantDoc& document) override { DocumentUI::Instance().ShowFindDialog(document); }
    bool RunPropertiesDialog(DocProperties& properties) override
    {
        return DocumentUI::Instance().RunPropertiesDialog(properties);
    }
};

// Hears the hints and, on a search hit, selects it as the views do.
class HitFollower : public IObserver {
public:
    explicit HitFollower(CQuorvelantDoc& doc) : m_doc(doc) {}
    void OnUpdate(ISubject*, int hint) override
    {
        hints.push_back(hint);
        if (hint != HintFindHit)
            return;
        SearchResults& found = m_doc.GetSearchResults();
        int task = found.IsTaskFound() ? found.GetFoundTaskId() : 0;
        hits.push_back(std::to_string(found.GetFoundCategoryId()) + "/" + std::to_string(task));
        m_doc.SetCurrentCategory(found.GetFoundCategoryId());
        m_doc.SetSelectedTasks(task ? std::vector<int>{task} : std::vector<int>{});
    }
    std::vector<int> hints;
    std::vector<std::string> hits;

private:
    CQuorvelantDoc& m_doc;
};

class DocumentWindows : public main_frame_test::MainFrame {
protected:
    void SetUp() override
    {
        main_frame_test::MainFrame::SetUp();
        folder = testing_support::MakeTempFolder(L"docwindows");
        plan = folder + L"\\Plan.qrv";
        ASSERT_TRUE(CopyFileW((testing_support::ExecutableFolder() + L"\\fixtures\\HandWrittenPlan.qrv").c_str(),
                              plan.c_str(), FALSE));
        OpenPlan();
    }
    void TearDown() override
    {
        DestroyFrame();
        main_frame_test::MainFrame::TearDown();
    }

    // The plan in the frame, with the real find and properties windows and the views' answer to a hit.
    void OpenPlan()
    {
        ASSERT_NE(frame, nullptr);
        real.mainWindow = *frame;
        frame->SetUserInterface(&real);
        ASSERT_EQ(frame->GetDocument().OpenDocument(plan), 1);
        // Every task and category counts, whatever the fixture's filter boxes say.
        frame->GetDocument().SetStatusFilter(0);
        follower = std::make_unique<HitFollower>(frame->GetDocument());
        frame->GetDocument().Attach(follower.get());
    }
    void DestroyFrame()
    {
        if (frame && follower)
            frame->GetDocument().Detach(follower.get());
        if (frame && frame->m_hWnd)
            DestroyWindow(*frame);
        frame.reset();
        follower.reset();
    }

    HWND FindWindow()
    {
        CFindDialog* dialog = DocumentUI::Instance().GetFindDialog();
        return dialog ? dialog->m_hWnd : nullptr;
    }
    HWND Item(int id) { return GetDlgItem(FindWindow(), id); }
    void Command(UINT id) { SendMessageW(*frame, WM_COMMAND, id, 0); }
    void ClickFindNext()
    {
        SendMessageW(FindWindow(), WM_COMMAND, MAKEWPARAM(IDC_FIND_NEXT, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(IDC_FIND_NEXT)));
    }
    // A key as the user types it: into the queue of the focus window, through the loop and its filter.
    void Key(HWND target, UINT key)
    {
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PumpFor(150);
    }

    RealDialogsUI real;
    std::unique_ptr<HitFollower> follower;
    std::wstring folder;
    std::wstring plan;
};

TEST_F(DocumentWindows, FindWindowSearchesBothWaysHidesWithItsTextAndTakesKeysOnlyWithTheFocus)
{
    Command(ID_EDIT_FIND);
    HWND find = FindWindow();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(find) != FALSE; }));
    EXPECT_EQ(GetWindow(find, GW_OWNER), frame->m_hWnd) << "owned by the main window";
    EXPECT_EQ(GetFocus(), Item(IDC_FIND_WHAT));
    EXPECT_EQ(WindowText(find), L"Find");
    EXPECT_EQ(WindowText(Item(IDC_FIND_NEXT)), L"Find &Next");
    EXPECT_EQ(WindowText(Item(IDC_FIND_WHOLE_WORD)), L"Match &whole word only");
    EXPECT_EQ(WindowText(Item(IDCANCEL)), L"Cancel");
    EXPECT_EQ(SendMessageW(Item(IDC_FIND_DOWN), BM_GETCHECK, 0, 0), BST_CHECKED) << "down at first";
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FIND_NEXT))) << "nothing to find yet";

    // One character typed enables "Find Next"; deleting it disables it again.
    SendMessageW(Item(IDC_FIND_WHAT), WM_CHAR, L'L', 1);
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_FIND_NEXT)));
    SendMessageW(Item(IDC_FIND_WHAT), WM_CHAR, VK_BACK, 1);
    EXPECT_EQ(WindowText(Item(IDC_FIND_WHAT)), L"");
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_FIND_NEXT)));

    // "line" is in Work's description (1/0), in "Review..." (1/7) and in "Design the pages" of Web (2/3).
    SetWindowTextW(Item(IDC_FIND_WHAT), L"line");
    ASSERT_TRUE(IsWindowEnabled(Item(IDC_FIND_NEXT)));
    testing_support::SaveScreenshot(find);
    // The direction's group box is painted inside (a dialog that clips its controls leaves it unpainted).
    HWND group = GetWindow(Item(IDC_FIND_UP), GW_HWNDPREV);
    ASSERT_EQ(WindowText(group), L"Direction");
    RECT box = kit::Window(group).RectInParent();
    testing_support::WindowImage image = testing_support::RenderWindow(find);
    EXPECT_EQ(image.AtClient(box.left + 5, box.bottom - 4), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(image.AtClient(box.right - 5, box.bottom - 4), GetSysColor(COLOR_BTNFACE));
    ClickFindNext();
    ClickFindNext();
    ClickFindNext();
    EXPECT_EQ(follower->hits, (std::vector<std::string>{"1/0", "1/7", "2/3"}));
    EXPECT_NE(std::find(follower->hints.begin(), follower->hints.end(), HintFindHit), follower->hints.end());
    CheckRadioButton(find, IDC_FIND_UP, IDC_FIND_DOWN, IDC_FIND_UP);
    ClickFindNext();
    EXPECT_EQ(follower->hits.back(), "1/7") << "up steps back";
    EXPECT_EQ(frame->GetDocument().GetSearchResults().GetForward(), 0);
    EXPECT_EQ(frame->GetDocument().GetSearchResults().GetCriteria(), L"line");

    // Keys reach it through the frame's filter while it has the focus: Tab moves inside it.
    SetFocus(Item(IDC_FIND_WHAT));
    ASSERT_EQ(GetFocus(), Item(IDC_FIND_WHAT));
    Key(Item(IDC_FIND_WHAT), VK_TAB);
    PumpUntil([&] { return GetFocus() != Item(IDC_FIND_WHAT); }, 2000);
    EXPECT_EQ(GetFocus(), Item(IDC_FIND_WHOLE_WORD))
        << "Tab goes to the next control of the find window, not to control " << GetDlgCtrlID(GetFocus());
    // With the focus elsewhere its keys are not its: Esc in the task list leaves it up.
    SetFocus(frame->GetTaskList());
    Key(frame->GetTaskList(), VK_ESCAPE);
    EXPECT_TRUE(IsWindowVisible(find));
    // Esc with the focus in it is its Cancel.
    SetFocus(Item(IDC_FIND_WHAT));
    Key(Item(IDC_FIND_WHAT), VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(find)) << "Esc hides it";

    // Cancel hides it; the next find shows the same window with the text.
    Command(ID_EDIT_FIND);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(find) != FALSE; }));
    PressButton(find, IDCANCEL);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(find); }));
    Command(ID_EDIT_FIND);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(find) != FALSE; }));
    EXPECT_EQ(FindWindow(), find) << "made once";
    EXPECT_EQ(WindowText(Item(IDC_FIND_WHAT)), L"line");
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_FIND_NEXT)));

    // Find Next (F3's command) repeats the search without the window.
    PressButton(find, IDCANCEL);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindowVisible(find); }));
    size_t before = follower->hits.size();
    Command(ID_EDIT_FIND_NEXT);
    EXPECT_EQ(follower->hits.size(), before + 1);
    EXPECT_FALSE(IsWindowVisible(find));
}

TEST_F(DocumentWindows, FindWindowOpensWhereTheUserLeftItInTheNextRun)
{
    Command(ID_EDIT_FIND);
    HWND find = FindWindow();
    ASSERT_TRUE(PumpUntil([&] { return find && IsWindowVisible(find); }));
    PumpFor(100);
    RECT before{};
    GetWindowRect(find, &before);
    SetWindowPos(find, nullptr, 333, 222, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT moved{};
    GetWindowRect(find, &moved);

    DestroyFrame();
    EXPECT_FALSE(IsWindow(find)) << "the window goes with its owner";
    frame = MakeFrame();
    OpenPlan();
    Command(ID_EDIT_FIND);
    HWND again = FindWindow();
    ASSERT_TRUE(PumpUntil([&] { return again && IsWindowVisible(again); }));
    RECT shown{};
    ASSERT_TRUE(PumpUntil([&] {
        GetWindowRect(again, &shown);
        return EqualRect(&shown, &moved) != FALSE;
    }, 3000)) << shown.left << "," << shown.top << " is not " << moved.left << "," << moved.top;
    EXPECT_EQ(shown.right - shown.left, before.right - before.left) << "a fixed size";
    EXPECT_EQ(WindowText(GetDlgItem(again, IDC_FIND_WHAT)), L"") << "a new document's window starts empty";
    EXPECT_EQ(GetWindow(again, GW_OWNER), frame->m_hWnd);
}

TEST_F(DocumentWindows, PropertiesAreLoadedStoredOnOkAndLeftAloneOnCancel)
{
    CQuorvelantDoc& doc = frame->GetDocument();
    const std::wstring longAuthor = std::wstring(290, L'a') + L"0123456789";
    DocProperties given;
    given.SetAuthor(longAuthor.c_str());
    given.SetCompany(L"Acme & Sons");
    given.SetTitle(L"Weekly plan");
    given.SetManager(L"Bob");
    given.SetAddress(L"Main Street 1\r\nSpringfield");
    doc.GetDataManager().SetProperties(given);
    doc.SetModified(0);
    ASSERT_EQ(WindowText(*frame).find(L"*"), std::wstring::npos);

    std::map<int, std::wstring> shown;
    std::wstring caption;
    {
        ModalDriver driver([&](HWND d) {
            caption = WindowText(d);
            for (int id : {IDC_PROPERTIES_AUTHOR, IDC_PROPERTIES_COMPANY, IDC_PROPERTIES_TITLE, IDC_PROPERTIES_MANAGER,
                           IDC_PROPERTIES_ADDRESS})
                shown[id] = WindowText(GetDlgItem(d, id));
            EXPECT_EQ(WindowText(GetWindow(GetDlgItem(d, IDC_PROPERTIES_AUTHOR), GW_HWNDPREV)), L"&Employee name:");
            EXPECT_EQ(WindowText(GetWindow(GetDlgItem(d, IDC_PROPERTIES_TITLE), GW_HWNDPREV)), L"&Template name:");
            EXPECT_EQ(WindowText(GetDlgItem(d, IDOK)), L"OK");
            EXPECT_FALSE(GetWindowLongPtrW(d, GWL_STYLE) & WS_THICKFRAME) << "a fixed size";
            testing_support::SaveScreenshot(d);
            SetWindowTextW(GetDlgItem(d, IDC_PROPERTIES_MANAGER), L"Carol");
            PressButton(d, IDOK);
        });
        Command(ID_FILE_PROPERTIES);
        ASSERT_TRUE(driver.AllRan());
    }
    EXPECT_EQ(caption, L"Properties");
    EXPECT_EQ(shown[IDC_PROPERTIES_AUTHOR], longAuthor) << "a given text longer than the limit shows whole";
    EXPECT_EQ(shown[IDC_PROPERTIES_COMPANY], L"Acme & Sons");
    EXPECT_EQ(shown[IDC_PROPERTIES_TITLE], L"Weekly plan");
    EXPECT_EQ(shown[IDC_PROPERTIES_MANAGER], L"Bob");
    EXPECT_EQ(shown[IDC_PROPERTIES_ADDRESS], L"Main Street 1\r\nSpringfield");

    DocProperties stored;
    doc.GetDataManager().GetProperties(stored);
    EXPECT_EQ(stored.GetManager(), L"Carol");
    EXPECT_EQ(stored.GetAuthor(), longAuthor) << "the long author survives an edit of another field whole";
    EXPECT_EQ(stored.GetCompany(), L"Acme & Sons");
    EXPECT_EQ(stored.GetTitle(), L"Weekly plan");
    EXPECT_EQ(stored.GetAddress(), L"Main Street 1\r\nSpringfield");
    EXPECT_EQ(doc.IsModified(), 1);
    EXPECT_EQ(WindowText(*frame), plan + L"* - Quorvelant");

    // Cancel changes nothing, not even the modified flag.
    doc.SetModified(0);
    ModalDriver cancel([&](HWND d) {
        SetWindowTextW(GetDlgItem(d, IDC_PROPERTIES_COMPANY), L"Other");
        PressButton(d, IDCANCEL);
    });
    Command(ID_FILE_PROPERTIES);
    ASSERT_TRUE(cancel.AllRan());
    doc.GetDataManager().GetProperties(stored);
    EXPECT_EQ(stored.GetCompany(), L"Acme & Sons");
    EXPECT_EQ(doc.IsModified(), 0);
    EXPECT_EQ(WindowText(*frame), plan + L" - Quorvelant");
}

} // namespace
