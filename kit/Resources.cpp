#include "kit/Resources.h"
#include "core/ResourceModule.h"

namespace kit {

HINSTANCE ResourceInstance()
{
    HMODULE module = GetResourceModule();
    return module ? module : ::GetModuleHandleW(nullptr);
}

HICON LoadIconResource(int id, int cx, int cy)
{
    return static_cast<HICON>(
        ::LoadImageW(ResourceInstance(), MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR));
}

} // namespace kit
