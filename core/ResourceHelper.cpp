#include "core/ResourceHelper.h"

#include "core/ResourceModule.h"

ResourceHelper::~ResourceHelper() = default;

namespace {

// A null resource module means the executable; the icon loader would read that as "a system icon".
HMODULE IconModule()
{
    HMODULE module = GetResourceModule();
    return module ? module : GetModuleHandleW(nullptr);
}

} // namespace

HICON ResourceHelper::LoadIcon(UINT id)
{
    return static_cast<HICON>(LoadImageW(IconModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

HICON ResourceHelper::LoadSmallIcon(UINT id)
{
    return static_cast<HICON>(LoadImageW(IconModule(), MAKEINTRESOURCEW(id), IMAGE_ICON,
                                         GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
}
