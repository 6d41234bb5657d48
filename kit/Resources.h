// The module the kit loads dialogs, icons, menus, accelerators and strings from. A null resource module
// means the executable, but a null instance means the system's own images to LoadImage, so the kit always
// passes a real handle.
#pragma once
#include <windows.h>
#include <string>

namespace kit {

HINSTANCE ResourceInstance();
// A 16 x 16 (or other size) icon of the program's resources; null when there is none.
HICON LoadIconResource(int id, int cx = 16, int cy = 16);
// The caption a dialog resource gives its dialog; empty when there is no such resource or it has none.
std::wstring DialogCaption(LPCWSTR resource);

} // namespace kit
