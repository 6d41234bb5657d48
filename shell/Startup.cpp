#include "shell/Startup.h"
#include <memory>
#include "core/AppRegistry.h"
#include "core/FileSystem.h"
#include "features/FileSetDialogs.h"
#include "kit/MessageLoop.h"
#include "shell/CMainFrame.h"
#include "shell/HandOver.h"

namespace {

constexpr wchar_t kExitArgument[] = L"exit";

// A path the user typed relative to where the program was started means the same file in every process. Its
// name stays the one typed, also one the system keeps for a device (CON.qrv), so the box names that.
CommandLine WithFullPath(const CommandLine& commandLine)
{
    CommandLine result = commandLine;
    if (result.hasPath) {
        EString full = FileSystem::GetFullFilePath(result.path);
        if (!full.IsEmpty())
            result.path = full;
    }
    return result;
}

// A send that gives up when the running instance does not answer, so a hung instance never hangs this one.
LRESULT SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                               HandOver::kTimeoutMs, &result))
        return 0;
    return static_cast<LRESULT>(result);
}

// Starts of the program take turns from the look for a running one until their own main window exists, so that
// two starts at once (plans opened together from the file manager) never both find none and both run: the later
// one waits, then finds the earlier one's window and hands its path over. A start that held the lock and died
// leaves it to the next; one that holds it too long is not waited for.
class StartupTurn {
public:
    StartupTurn() : m_mutex(::CreateMutexW(nullptr, FALSE, L"Local\\QuorvelantStartup"))
    {
        if (!m_mutex)
            return;
        DWORD waited = ::WaitForSingleObject(m_mutex, kLongestWaitMs);
        m_held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~StartupTurn()
    {
        End();
        if (m_mutex)
            ::CloseHandle(m_mutex);
    }
    StartupTurn(const StartupTurn&) = delete;
    StartupTurn& operator=(const StartupTurn&) = delete;

    void End()
    {
        if (m_held)
            ::ReleaseMutex(m_mutex);
        m_held = false;
    }

private:
    static constexpr DWORD kLongestWaitMs = 30000;
    HANDLE m_mutex;
    bool m_held = false;
};

} // namespace

int ActivatePreviousInstance(const CommandLine& commandLine)
{
    HWND window = ::FindWindowW(CMainFrame::GetWndClassInfo().name, nullptr);
    if (!window)
        return 0;
    HWND popup = ::GetLastActivePopup(window);
    if (!::IsWindowVisible(window))
        SendWithTimeout(window, WM_COMMAND, ID_TRAY_RESTORE, 0);
    ::SetForegroundWindow(popup ? popup : window);
    if (commandLine.hasPath && commandLine.path == kExitArgument) {
        SendWithTimeout(window, WM_COMMAND, ID_APP_EXIT, 0);
    } else if (commandLine.hasPath) {
        HandOver record(WithFullPath(commandLine).path);
        SendWithTimeout(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record.Record()));
    }
    return 1;
}

int Run(const wchar_t* commandLineText)
{
    kit::MessageLoop loop;
    CommandLine commandLine;
    commandLine.Parse(commandLineText ? commandLineText : L"");
    StartupTurn turn;
    if (ActivatePreviousInstance(commandLine))
        return 0;
    MigrateRecentFileList();
    InstallFileSetDialogs();

    auto frame = std::make_unique<CMainFrame>();
    frame->GetDocument().ChooseStartupDocument(WithFullPath(commandLine));
    if (!frame->CreateMainWindow())
        return 0;
    // The window exists: the starts that wait find it.
    turn.End();
    int result = loop.Run();
    // The frame and everything it owns go while the loop still exists, as they came.
    frame.reset();
    return result;
}
