// The 16 x 16 swatch icons of a colour list: one image per distinct colour, painted when the colour is first
// asked for and kept for the list's life. White is the mask colour, so a white swatch shows the list's own
// background.
//
//     ColorIcons icons;
//     list.SetImageList(icons.GetImageList(), LVSIL_SMALL);   // a list with LVS_SHAREIMAGELISTS: icons owns it
//     list.InsertItem(row, name, data, icons.GetIconIndex(RGB(255, 0, 0)));
#pragma once
#include <windows.h>
#include <map>
#include <vector>
#include "kit/ImageList.h"

class ColorIcons {
public:
    static constexpr int kIconSize = 16;

    ColorIcons() = default;
    virtual ~ColorIcons();
    ColorIcons(const ColorIcons&) = delete;
    ColorIcons& operator=(const ColorIcons&) = delete;

    // The image of the colour, added on first use; -1 when the system cannot make it.
    int GetIconIndex(COLORREF color);
    // The image list, made on first use.
    kit::ImageList GetImageList();

private:
    kit::OwnedImageList imageList;
    std::map<COLORREF, int> indexByColor;
    std::vector<HBITMAP> bitmaps;
};
