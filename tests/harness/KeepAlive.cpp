// Owns the Wine desktop for the length of a test run, so each test process starts in milliseconds and no
// Wine service started on demand (the desktop, the COM services) holds a test's output pipes open.
// It starts those services itself, then creates the file named by its argument to say it is ready.
// Ends when the test run stops the Wine server.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND hwnd = CreateWindowExW(0, L"STATIC", L"keep-alive", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CLSID clsid;
    IUnknown* unknown = nullptr;
    if (SUCCEEDED(CLSIDFromProgID(L"Msxml2.DOMDocument.4.0", &clsid)) &&
        SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&unknown))))
        unknown->Release();
    wchar_t folder[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, folder);
    if (commandLine && *commandLine) {
        HANDLE ready = CreateFileW(commandLine, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (ready != INVALID_HANDLE_VALUE)
            CloseHandle(ready);
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    DestroyWindow(hwnd);
    CoUninitialize();
    return 0;
}
