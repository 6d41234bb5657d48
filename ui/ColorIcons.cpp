/*
 * Paints one solid swatch per colour and adds it to an image list made on first use, caching the
 * index by colour so a repeated colour reuses its image. The swatch bitmaps are kept until
 * destruction, after the list is released.
 */
#include "ui/ColorIcons.h"

namespace {

constexpr COLORREF kMaskColor = RGB(255, 255, 255);
constexpr int kGrowBy = 10;

} // namespace

ColorIcons::~ColorIcons()
{
    imageList.Reset();
    for (HBITMAP bitmap : bitmaps)
        ::DeleteObject(bitmap);
}

kit::ImageList ColorIcons::GetImageList()
{
    // The list starts empty and grows ten images at a time; while it is null, GetIconIndex answers
    // -1.
    if (imageList.IsNull())
        imageList.Reset(kit::ImageList::Create(kIconSize, kIconSize, ILC_COLORDDB | ILC_MASK, 0, kGrowBy));
    return imageList;
}

int ColorIcons::GetIconIndex(COLORREF color)
{
    auto known = indexByColor.find(color);
    if (known != indexByColor.end())
        return known->second;
    kit::ImageList list = GetImageList();
    if (list.IsNull())
        return -1;

    HWND desktop = ::GetDesktopWindow();
    HDC screen = ::GetDC(desktop);
    if (!screen)
        return -1;
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP swatch = ::CreateCompatibleBitmap(screen, kIconSize, kIconSize);
    int index = -1;
    if (memory && swatch) {
        HGDIOBJ old = ::SelectObject(memory, swatch);
        RECT whole{0, 0, kIconSize, kIconSize};
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(memory, &whole, brush);
        ::DeleteObject(brush);
        ::SelectObject(memory, old);
        // The list takes a copy of the pixels (and makes the mask from the white ones); the swatch stays ours.
        index = ImageList_AddMasked(list, swatch, kMaskColor);
    }
    if (memory)
        ::DeleteDC(memory);
    ::ReleaseDC(desktop, screen);
    if (swatch)
        bitmaps.push_back(swatch);
    // Only a success is cached, so a failed colour is painted again on its next call; the swatch
    // is kept either way and deleted by the destructor.
    if (index >= 0)
        indexByColor[color] = index;
    return index;
}
