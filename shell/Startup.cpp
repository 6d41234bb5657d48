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

// A path the user typed relative to where the program was started means the same file in every process.
CommandLine WithFullPath(const CommandLine& commandLine)
{
    CommandLine result = commandLine;
    if (result.hasPath) {
        EString full = FileSystem::GetFullPath(result.path);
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
    if (ActivatePreviousInstance(commandLine))
        return 0;
    MigrateRecentFileList();
    InstallFileSetDialogs();

    auto frame = std::make_unique<CMainFrame>();
    frame->GetDocument().ChooseStartupDocument(WithFullPath(commandLine));
    if (!frame->CreateMainWindow())
        return 0;
    int result = loop.Run();
    // The frame and everything it owns go while the loop still exists, as they came.
    frame.reset();
    return result;
}
