// The open-file chooser of the option pages and the customise dialogs: an existing file, picked in a sizable
// dialog owned by the active window.
//
//     EString sound = ChooseFile(L"Sounds (*.wav)\0*.wav\0All files\0*.*\0", m_hWnd);
//     if (!sound.IsEmpty()) ...
#pragma once
#include <windows.h>
#include "core/EString.h"

// The room the file dialogs give a chosen path: long paths (\\?\ and deep folders) fit whole.
constexpr DWORD kFileDialogPathLength = 32768;

// Runs the open-file dialog with the filter (description and pattern pairs, each ending in a zero); owner: the
// active window, else the parent. Answers the chosen file, "" when the user cancelled.
EString ChooseFile(const EString& filter, HWND parent);
