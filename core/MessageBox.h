// The program's main window, the owner of every message box, and the message box all error paths use.
#pragma once
#include <windows.h>

// The main window; null before the main frame exists and after it is gone.
HWND GetMainWindow();
// Set by the main frame's constructor and cleared (null) by its destructor.
void SetMainWindow(HWND window);

// A system message box owned by the main window, with the product name as caption and the given MB_ style
// flags; answers the pressed button's id. Without a main window nothing is shown and the answer is IDCANCEL.
// The caller translates the text when it should be translated.
int ShowMessageBox(const wchar_t* text, UINT style);
