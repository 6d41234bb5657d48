// Program entry: OLE in a single-threaded apartment, the common controls, then the start.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include "shell/Startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    if (FAILED(::OleInitialize(nullptr)))
        return 0;
    // Lets the platform set up the thread's window state before the first window exists.
    ::DefWindowProcW(nullptr, WM_NULL, 0, 0);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                     ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_HOTKEY_CLASS | ICC_ANIMATE_CLASS |
                     ICC_DATE_CLASSES | ICC_COOL_CLASSES | ICC_NATIVEFNTCTL_CLASS;
    ::InitCommonControlsEx(&controls);
    int result = Run(commandLine);
    ::OleUninitialize();
    return result;
}
