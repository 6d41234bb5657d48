#include "core/ResourceHelper.h"

#include "core/ResourceModule.h"

ResourceHelper::~ResourceHelper() = default;

HICON ResourceHelper::LoadIcon(UINT id)
{
    // A null resource module means the executable; the icon loader would read that as "a system icon".
    HMODULE module = GetResourceModule();
    if (!module)
        module = GetModuleHandleW(nullptr);
    return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}
