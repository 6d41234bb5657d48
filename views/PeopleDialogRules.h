// What the person and group dialogs share: OK is enabled exactly while the name control holds any text.
#pragma once
#include <windows.h>
#include "resources/resource.h"

inline void EnableOkByName(HWND dialog)
{
    ::EnableWindow(::GetDlgItem(dialog, IDOK),
                   ::GetWindowTextLengthW(::GetDlgItem(dialog, IDC_PERSON_NAME)) > 0);
}
