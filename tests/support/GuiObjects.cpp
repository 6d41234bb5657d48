#include "support/GuiObjects.h"

#include <windows.h>

namespace testing_support {
namespace {

// Both tables hand out numbers below 0x10000 in their lower half.
constexpr UINT_PTR kHandleSpace = 0x10000;

} // namespace

long GdiObjectCount()
{
    if (DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<long>(count);
    long count = 0;
    for (UINT_PTR handle = 1; handle < kHandleSpace; ++handle)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(handle)))
            ++count;
    return count;
}

long IconCount()
{
    // The system counts all user objects together; icons alone are counted by walking the handles.
    long count = 0;
    for (UINT_PTR handle = 2; handle < kHandleSpace; handle += 2) {
        ICONINFO info{};
        if (!GetIconInfo(reinterpret_cast<HICON>(handle), &info))
            continue;
        ++count;
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    }
    return count;
}

} // namespace testing_support
