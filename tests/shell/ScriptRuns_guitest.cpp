// Import and export scripts that run long, through the real main frame: File > Import and File > Export with the
// real file dialog, a script of the user's own that keeps running (and starts another process of its own), and
// the progress window's Cancel. While the script runs the main window answers; Cancel ends the script and what it
// started, imports nothing, leaves no file behind and shows no box; an export leaves the chosen file as it was.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/Options.h"
#include "features/Flow.h"
#include "kit/TreeView.h"
#include "resources/resource.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/features/ReportTestSupport.h"
#include "tests/shell/WholeProgram.h"

namespace {

using report_test::FilesIn;
using testing_support::FileExists;
using testing_support::FileSize;
using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::PumpFor;
using testing_support::PumpUntil;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

constexpr int kWork = 1;
constexpr int kWeb = 2;

// A script that keeps running: it writes the program's XML of a task to its output at once (a script writing as
// it goes, whose output must never be used), starts a second copy of itself as a process of its own, and then
// both write a line to a file beside the script every 0.1 s ("<script>.beat", "<script>.child") for about 20 s.
// The Script Host here has no WScript.Sleep: the wait is by the clock.
const char kLongScript[] =
    "var fso = new ActiveXObject(\"Scripting.FileSystemObject\");\r\n"
    "var args = WScript.Arguments;\r\n"
    "var child = args.Item(args.Count() - 1) == \"child\";\r\n"
    "var beat = WScript.ScriptFullName + (child ? \".child\" : \".beat\");\r\n"
    "if (!child) {\r\n"
    "    var out = fso.CreateTextFile(args.Item(1), true);\r\n"
    "    out.Write('<ROOT><CATEGORY ID=\"1\" NAME=\"Half\" STATUS=\"0\"><DESCRIPTION/>'\r\n"
    "        + '<TASK ID=\"2\" NAME=\"Half-written\" STATUS=\"0\" IMPORTANCE=\"1\" ESTIMATION=\"0.0\">'\r\n"
    "        + '<DESCRIPTION/></TASK></CATEGORY></ROOT>');\r\n"
    "    out.Close();\r\n"
    "    new ActiveXObject(\"WScript.Shell\").Run('wscript.exe \"' + WScript.ScriptFullName + '\" \"'\r\n"
    "        + args.Item(0) + '\" \"' + args.Item(1) + '\" child', 0, false);\r\n"
    "}\r\n"
    "for (var i = 0; i < 200; i++) {\r\n"
    "    var f = fso.OpenTextFile(beat, 8, true);\r\n"
    "    f.WriteLine(i);\r\n"
    "    f.Close();\r\n"
    "    var until = new Date().getTime() + 100;\r\n"
    "    while (new Date().getTime() < until) {}\r\n"
    "}\r\n"
    "WScript.Quit(0);\r\n";

// Sends the window WM_NULL over and over from a thread of its own while it lives, and keeps the longest answer
// and the answers that did not come within 2 s.
class AnswerWatch {
public:
    explicit AnswerWatch(HWND window) : m_window(window)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                DWORD start = GetTickCount();
                DWORD_PTR result = 0;
                if (!SendMessageTimeoutW(m_window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result))
                    ++m_missed;
                DWORD took = GetTickCount() - start;
                if (took > m_longestMs)
                    m_longestMs = took;
                ++m_asked;
                Sleep(50);
            }
        });
    }
    ~AnswerWatch() { Stop(); }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int Missed() const { return m_missed; }
    int Asked() const { return m_asked; }
    DWORD LongestMs() const { return m_longestMs; }

private:
    HWND m_window;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_missed{0};
    std::atomic<int> m_asked{0};
    std::atomic<DWORD> m_longestMs{0};
};

class ScriptRuns : public whole_program::WholeProgram {
protected:
    void SetUp() override
    {
        WholeProgram::SetUp();
        // A temporary folder of the test's own, so that a file left in it is seen.
        m_temp = m_tempScope.Enter(L"tmp");
        DeleteFileW(GetLogFilePath().c_str());
    }
    void TearDown() override
    {
        WholeProgram::TearDown();
        for (const std::wstring& path : m_made)
            DeleteFileW(path.c_str());
        m_tempScope.Leave();
    }

    // The long script as a script of the user's own of the flow, chosen as the type the file dialog offers first.
    std::wstring InstallLongScript(Flow& flow)
    {
        std::wstring script = flow.GetUserFolder() + L"\\Long_slp.js";
        WriteFileBytes(script, kLongScript);
        m_made = {script, script + L".beat", script + L".child"};
        for (size_t i = 1; i < m_made.size(); ++i)
            DeleteFileW(m_made[i].c_str());
        flow.GetFilter();
        int index = 0;
        for (int i = 2; i < 20 && !index; ++i)
            if (flow.GetScriptPath(i) == script)
                index = i;
        EXPECT_GT(index, 0) << "the script is offered";
        flow.SetRecentType(index);
        return script;
    }

    // A step for the progress window: waits until the script and the process it started run, then looks at the
    // window and presses Cancel.
    ModalDriver::Step CancelOnceRunning(const std::wstring& script, const std::wstring& picture)
    {
        return [=](HWND progress) {
            m_progress = progress;
            EXPECT_TRUE(PumpUntil([&] { return FileSize(script + L".beat") > 8 && FileSize(script + L".child") > 8; },
                                  30000))
                << "the script and the process it started run";
            m_progressText = testing_support::WindowText(GetDlgItem(progress, IDC_SCRIPT_PROGRESS_FILE));
            m_progressScript = testing_support::WindowText(GetDlgItem(progress, IDC_SCRIPT_PROGRESS_SCRIPT));
            m_ownerWasEnabled = IsWindowEnabled(Frame()) != FALSE;
            RedrawWindow(progress, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            testing_support::SaveScreenshot(progress, picture);
            PressButton(progress, IDCANCEL);
        };
    }

    // The script and the process it started have stopped: their files no longer grow.
    void ExpectScriptsEnded(const std::wstring& script)
    {
        long long beat = FileSize(script + L".beat"), child = FileSize(script + L".child");
        PumpFor(1500);
        EXPECT_EQ(FileSize(script + L".beat"), beat) << "the script was ended";
        EXPECT_EQ(FileSize(script + L".child"), child) << "the process the script started was ended";
    }

    void ExpectNoError()
    {
        EXPECT_EQ(ReadFileBytes(GetLogFilePath()).find("CATCH"), std::string::npos) << "cancelling is no error";
    }

    testing_support::TempFolderScope m_tempScope;
    std::wstring m_temp;
    std::vector<std::wstring> m_made;
    HWND m_progress = nullptr;
    std::wstring m_progressText, m_progressScript;
    bool m_ownerWasEnabled = true;
};

} // namespace

TEST_F(ScriptRuns, ALongImportScriptIsCancelledWithTheWindowAnswering)
{
    Import imports;
    std::wstring script = InstallLongScript(imports);
    std::wstring source = m_folder + L"\\tasks.slp";
    WriteFileBytes(source, "anything");
    Start(Fixture());
    ClickCategory(kWeb);
    std::vector<int> rows = RowIds();
    int modified = Doc().IsModified();
    EString plan = Doc().GetDataManager().GetXml();
    {
        AnswerWatch watch(Frame());
        ModalDriver driver(60000);
        driver
            .Then([&](HWND chooser) {
                SendMessageW(chooser, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(source.c_str()));
                SendMessageW(chooser, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(source.c_str()));
                PostMessageW(chooser, WM_COMMAND, IDOK, 0);
            })
            .Then(CancelOnceRunning(script, L"import-progress"));
        Command(ID_FILE_IMPORT);
        watch.Stop();
        EXPECT_TRUE(driver.AllRan()) << "the file dialog, then the progress window; no box after Cancel";
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_GT(watch.Asked(), 5);
        EXPECT_EQ(watch.Missed(), 0) << "the main window answered while the script ran (longest answer "
                                     << watch.LongestMs() << " ms)";
    }
    EXPECT_EQ(m_progressText, L"Importing \"" + source + L"\"");
    EXPECT_EQ(m_progressScript, L"through the script \"" + script + L"\"");
    EXPECT_FALSE(m_ownerWasEnabled) << "the main window waits under the progress window";
    EXPECT_FALSE(IsWindow(m_progress)) << "the progress window is gone";
    EXPECT_TRUE(IsWindowEnabled(Frame()));
    ExpectScriptsEnded(script);
    ExpectNoError();
    EXPECT_EQ(RowIds(), rows) << "nothing imported";
    EXPECT_TRUE(Doc().GetDataManager().GetXml() == plan) << "the plan is as it was";
    EXPECT_EQ(Doc().IsModified(), modified);
    EXPECT_TRUE(FilesIn(m_temp).empty()) << "the script's output is deleted";
    ExpectPanesShowTheSavedPlan("import cancelled");
}

TEST_F(ScriptRuns, ALongExportScriptIsCancelledAndTheFileStaysAsItWas)
{
    Export exports;
    std::wstring script = InstallLongScript(exports);
    std::wstring target = m_folder + L"\\out\\tasks.slp";
    CreateDirectoryW((m_folder + L"\\out").c_str(), nullptr);
    WriteFileBytes(target, "the file as it was");
    Start(Fixture());
    ClickCategory(kWork);
    {
        AnswerWatch watch(Frame());
        ModalDriver driver(60000);
        driver
            .Then([&](HWND chooser) {
                SendMessageW(chooser, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(target.c_str()));
                SendMessageW(chooser, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(target.c_str()));
                PostMessageW(chooser, WM_COMMAND, IDOK, 0);
            })
            .Then([](HWND replace) { PressButton(replace, IDYES); })
            .Then(CancelOnceRunning(script, L"export-progress"));
        Command(ID_FILE_EXPORT);
        watch.Stop();
        EXPECT_TRUE(driver.AllRan()) << "the file dialog, its question, then the progress window; no box after Cancel";
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_EQ(watch.Missed(), 0) << "the main window answered while the script ran (longest answer "
                                     << watch.LongestMs() << " ms)";
    }
    EXPECT_EQ(m_progressText, L"Exporting to \"" + target + L"\"");
    ExpectScriptsEnded(script);
    ExpectNoError();
    EXPECT_EQ(ReadFileBytes(target), "the file as it was");
    EXPECT_EQ(FilesIn(m_folder + L"\\out"), std::vector<EString>{L"tasks.slp"}) << "no file left beside it";
    EXPECT_TRUE(FilesIn(m_temp).empty()) << "the script's input is deleted";
}
