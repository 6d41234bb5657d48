#include "kit/Resources.h"

namespace kit {

HINSTANCE ResourceInstance()
{
    // The program keeps its resources in the executable (the program's resource module is null).
    return ::GetModuleHandleW(nullptr);
}

HICON LoadIconResource(int id, int cx, int cy)
{
    return static_cast<HICON>(
        ::LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
}

} // namespace kit
