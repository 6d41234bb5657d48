// XML from outside through the doors that take it into an open plan, on the real main frame: File > Import of the
// program's own XML type, File > Import through an import script (a tiny script run by the Script Host, whose
// output is the file it was given), and Edit > Paste of text on the clipboard under the program's own format, as
// its copy puts it there. Each is read as a plan file is opened: a text the reading refuses gives one box naming
// the file (and the script) or the clipboard and the true cause, adds nothing, leaves the plan as it was and not
// marked changed, and the window answers within 2 s meanwhile; a good text is still taken.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "features/ImportExport.h"
#include "kit/TreeView.h"
#include "model/Category.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "support/Sandbox.h"
#include "support/WindowTest.h"
#include "tests/model/HostilePlans.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "ui/Clipboard.h"

namespace {

using hostile_plans::Case;
using hostile_plans::Plan;
using hostile_plans::Repeated;
using main_frame_test::CopyPlan;
using main_frame_test::MainFrame;
using testing_support::PumpPending;
using testing_support::PumpUntil;
using testing_support::WindowText;

constexpr DWORD kAnswerWithinMs = 2000;

// The hostile plans of the open that its reading refuses, by their causes (the others break rules of a plan's IDs,
// which a paste does not keep), and what else an import or a paste meets; then good texts, which are taken.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = [] {
        std::vector<Case> all;
        const wchar_t* readingCauses[] = {L"document type declaration", L"attributes;", L"an attribute value of",
                                          L"a name of", L"levels deep", L"not well-formed"};
        for (const Case& c : hostile_plans::Cases()) {
            for (const wchar_t* cause : readingCauses) {
                if (c.refusedFor.find(cause) != std::wstring::npos) {
                    all.push_back(c);
                    break;
                }
            }
        }
        const std::string externalEntity =
            "<!DOCTYPE ROOT [<!ENTITY secret SYSTEM \"file:///C:/windows/win.ini\">]>\n";
        all.push_back({"a document type whose entity grows a name of 50 MB",
                       [] {
                           return "<!DOCTYPE ROOT [<!ENTITY big \"" + std::string(1000 * 1000, 'x') + "\">]>\n" +
                                  Plan("<TASK ID=\"5\" NAME=\"" + Repeated("&big;", 50) + "\"/>");
                       },
                       L"document type declaration"});
        all.push_back({"an external entity in a description",
                       [=] {
                           return externalEntity +
                                  Plan("<TASK ID=\"5\" NAME=\"Leak\"><DESCRIPTION>&secret;</DESCRIPTION></TASK>");
                       },
                       L"document type declaration"});
        all.push_back({"an external entity in a name",
                       [=] { return externalEntity + Plan("<TASK ID=\"5\" NAME=\"&secret;\"/>"); },
                       L"document type declaration"});
        all.push_back({"elements nested 300 levels deep",
                       [] { return Plan(Repeated("<CATEGORY NAME=\"n\">", 299) + Repeated("</CATEGORY>", 299)); },
                       L"nested 300 levels deep"});
        all.push_back({"a name of 60,000 characters",
                       [] { return Plan("<TASK ID=\"5\" " + std::string(60000, 'N') + "=\"x\"/>"); },
                       L"a name of 60000 characters"});
        all.push_back({"a file cut short on its third line",
                       [] { return std::string("<ROOT>\n<CATEGORY ID=\"1\" NAME=\"Work\">\n<TASK ID=\"2\" NAME=\"Wri"); },
                       L"not well-formed XML"});
        all.push_back({"no XML at all", [] { return std::string("Design, Plan and Other\r\nTest, Later\r\n"); },
                       L"It does not begin as XML does: XML begins with \"<\", and its first bytes are 44 65 73 69 "
                       L"67 6E 2C 20."});
        all.push_back({"a category of the program's XML", [] { return Plan(""); }, L""});
        all.push_back({"a category of the program's XML in UTF-16", [] { return hostile_plans::Utf16(Plan("")); },
                       L""});
        return all;
    }();
    return cases;
}

// The file's text as the clipboard holds it: UTF-16 after its byte-order mark, else UTF-8.
std::wstring TextOf(const std::string& bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], length);
    return text;
}

// From another thread, asks the window again and again whether it answers (WM_NULL with a time-out), and keeps
// the longest wait for an answer while it ran.
class AnswerWatch {
public:
    explicit AnswerWatch(HWND window) : m_window(window)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                DWORD asked = GetTickCount();
                DWORD_PTR result = 0;
                SendMessageTimeoutW(m_window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerWithinMs * 5, &result);
                DWORD waited = GetTickCount() - asked;
                if (waited > m_longest)
                    m_longest = waited;
                Sleep(20);
            }
            m_ended = true;
        });
    }
    ~AnswerWatch() { Stop(); }
    // Waits for the watch to end, answering it meanwhile; the longest wait in milliseconds.
    DWORD Stop()
    {
        m_stop = true;
        while (!m_ended) {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            Sleep(1);
        }
        if (m_thread.joinable())
            m_thread.join();
        return m_longest;
    }

private:
    HWND m_window;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ended{false};
    std::atomic<DWORD> m_longest{0};
    std::thread m_thread;
};

// Writes the file it is given as its output, as it is.
const char kCopyJs[] =
    "var fso = new ActiveXObject(\"Scripting.FileSystemObject\");\r\n"
    "fso.CopyFile(WScript.Arguments.Item(0), WScript.Arguments.Item(1), true);\r\n";

class HostileImports : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        folder = testing_support::MakeTempFolder(L"hostile-imports");
        plan = CopyPlan(folder, L"plan.qrv");
        hostile = folder + L"\\hostile.xml";
        script = folder + L"\\Copy_xml.js";
        testing_support::WriteFileBytes(script, kCopyJs);
        previousDialog = SetFlowDialogRunner([this](HWND, FlowChoice& choice) -> INT_PTR {
            ++dialogs;
            choice.path = hostile;
            choice.scriptPath = chosenScript;
            return IDOK;
        });
    }
    void TearDown() override
    {
        SetFlowDialogRunner(previousDialog);
        MainFrame::TearDown();
    }

    CQuorvelantDoc& Doc() { return frame->GetDocument(); }

    // What the user does, run by the program's loop until the box or the change comes (the loop counts the press,
    // as it counts the user's: each box answers a command of its own); the longest wait for the window's answer
    // meanwhile.
    DWORD RunAction(const std::function<void()>& act)
    {
        AnswerWatch watch(*frame);
        act();
        PumpUntil([&] { return !ui.messages.empty() || Doc().IsModified(); }, 60000);
        PumpPending();
        return watch.Stop();
    }

    // File > Import as the menu gives it.
    DWORD Import()
    {
        return RunAction([&] { PostMessageW(*frame, WM_COMMAND, ID_FILE_IMPORT, 0); });
    }

    // Edit > Paste as the menu gives it.
    DWORD Paste()
    {
        return RunAction([&] { PostMessageW(*frame, WM_COMMAND, ID_EDIT_PASTE, 0); });
    }

    // Posts a click on the item of a category of the top level, as the user picks it.
    void ClickCategory(int categoryId)
    {
        kit::TreeView tree(frame->GetCategoryTree());
        HTREEITEM item = nullptr;
        for (HTREEITEM child = tree.Child(tree.Root()); child && !item; child = tree.NextSibling(child))
            if (static_cast<int>(tree.ItemData(child)) == categoryId)
                item = child;
        ASSERT_NE(item, nullptr);
        RECT rect{};
        *reinterpret_cast<HTREEITEM*>(&rect) = item;
        ASSERT_TRUE(SendMessageW(frame->GetCategoryTree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
        LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        PostMessageW(frame->GetCategoryTree(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(frame->GetCategoryTree(), WM_LBUTTONUP, 0, at);
    }

    // Opens the plan afresh with "Work" chosen by a click (a press of the user's, which each box follows) and the
    // pane that carries the command out focused. The choice is kept in the plan (which marks it changed): the
    // mark is taken away again, so a change the command makes shows.
    void Prepare(HWND pane)
    {
        Doc().SetModified(0);
        ASSERT_EQ(Doc().OpenDocument(plan), 1);
        PumpPending();
        // A click on the chosen item would start editing its name.
        frame->GetCategoryTree().SelectRootItem();
        PumpPending();
        ClickCategory(kWork);
        PumpUntil([&] { return Doc().GetCurrentCategory() == kWork; });
        SetFocus(pane);
        PumpUntil([&] { return Doc().GetActiveView() == pane; });
        PumpPending();
        ASSERT_EQ(Doc().GetActiveView(), pane) << "the pane carries the command out";
        ASSERT_EQ(Doc().GetCurrentCategory(), kWork);
        Doc().SetModified(0);
        ASSERT_EQ(WindowText(*frame), plan + L" - Quorvelant");
        ui.messages.clear();
    }

    // What one case through one door must do: one box that starts with the heading and holds the cause, nothing
    // added, the plan unchanged and not marked, the window answering; a good text adds the category it holds.
    void Expect(const Case& c, const std::wstring& heading, const std::wstring& xmlBefore, DWORD longestWait)
    {
        EXPECT_LT(longestWait, kAnswerWithinMs) << "the window answered within 2 s";
        if (c.refusedFor.empty()) {
            EXPECT_TRUE(ui.messages.empty()) << testing::PrintToString(ui.messages);
            EXPECT_EQ(Doc().IsModified(), 1);
            std::vector<Category> below;
            Doc().GetSubCategories(kWork, below);
            ASSERT_EQ(below.size(), 2u) << "the category it holds was added beside Web";
            EXPECT_EQ(below[1].GetName(), L"Work");
            return;
        }
        ASSERT_EQ(ui.messages.size(), 1u) << testing::PrintToString(ui.messages);
        const std::wstring& box = ui.messages[0];
        EXPECT_EQ(box.find(heading), 0u) << testing::PrintToString(box);
        EXPECT_NE(box.find(c.refusedFor), std::wstring::npos) << testing::PrintToString(box);
        EXPECT_EQ(box.find(L"Cannot load"), std::wstring::npos) << "no temporary file is named";
        EXPECT_EQ(std::wstring(Doc().GetDataManager().GetXml()), xmlBefore) << "nothing added";
        EXPECT_EQ(Doc().IsModified(), 0);
        EXPECT_EQ(WindowText(*frame), plan + L" - Quorvelant");
    }

    // File > Import of every case, of the program's own XML type or through the script.
    void ImportEveryCase(bool throughScript)
    {
        chosenScript = throughScript ? script : std::wstring();
        HWND tree = frame->GetCategoryTree();
        for (const Case& c : Cases()) {
            SCOPED_TRACE(c.what);
            Prepare(tree);
            if (HasFatalFailure())
                return;
            testing_support::WriteFileBytes(hostile, c.bytes());
            std::wstring xml = Doc().GetDataManager().GetXml();
            int asked = dialogs;
            DWORD waited = Import();
            ASSERT_EQ(dialogs, asked + 1) << "the import ran";
            std::wstring heading = throughScript ? L"Cannot import \"" + hostile + L"\": what the script \"" +
                                                       script + L"\" wrote cannot be read."
                                                 : L"Cannot import \"" + hostile + L"\".";
            Expect(c, heading, xml, waited);
        }
    }

    static constexpr int kWork = 1;
    std::wstring folder, plan, hostile, script, chosenScript;
    int dialogs = 0;
    FlowDialogRunner previousDialog;
};

TEST_F(HostileImports, ImportOfTheProgramsXmlReadsAsTheOpen)
{
    ImportEveryCase(false);
}

TEST_F(HostileImports, ImportThroughAScriptReadsItsOutputAsTheOpen)
{
    ImportEveryCase(true);
}

TEST_F(HostileImports, PasteReadsTheClipboardAsTheOpen)
{
    HWND list = frame->GetTaskList();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        Prepare(list);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Clipboard::SetText(TextOf(c.bytes()), *frame));
        std::wstring xml = Doc().GetDataManager().GetXml();
        DWORD waited = Paste();
        Expect(c, L"Cannot paste what the clipboard holds.", xml, waited);
    }
}

} // namespace
