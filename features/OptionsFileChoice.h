// Stand-in until the shared file chooser exists: the open-file dialog for an existing file.
#pragma once
#include <windows.h>
#include "core/EString.h"

// filter: pairs of zero-ended texts, the whole ended by one more zero. "" when the user cancels.
EString ChooseOptionsFile(const wchar_t* filter, HWND owner);
