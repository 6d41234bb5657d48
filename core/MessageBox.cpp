/*
 * Holds the main window in one file-local handle and shows message boxes owned by it.
 */
#include "core/MessageBox.h"

#include "core/EString.h"
#include "resources/resource.h"

namespace {
HWND g_mainWindow = nullptr;
}

HWND GetMainWindow()
{
    return g_mainWindow;
}

void SetMainWindow(HWND window)
{
    g_mainWindow = window;
}

int ShowMessageBox(const wchar_t* text, UINT style)
{
    HWND owner = GetMainWindow();
    if (!owner)
        return IDCANCEL;
    EString caption;
    caption.LoadString(IDS_PRODUCT_NAME);
    // A null text is shown as an empty one rather than passed on as null.
    return MessageBoxW(owner, text ? text : L"", caption.c_str(), style);
}
