// One named colour of a colour picker: its text, its colour, the caller's value for it (a mood's ID) and the
// swatch the picker's button shows for it.
//
//     ColorItem item(L"Calm", RGB(120, 170, 255), moodId, SIZE{82, 14});
//     ::SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(item.GetBitmap()));
//
// The swatch is painted on first use and belongs to the entry. A copy starts without one (it paints its own);
// a move takes the swatch along, so entries moving inside a growing vector keep the bitmap a button shows.
#pragma once
#include <windows.h>
#include "core/EString.h"

class ColorItem {
public:
    ColorItem(const EString& name, COLORREF color, int data, SIZE size);
    ColorItem(const ColorItem& other);
    ColorItem& operator=(const ColorItem& other);
    ColorItem(ColorItem&& other) noexcept;
    ColorItem& operator=(ColorItem&& other) noexcept;
    virtual ~ColorItem();

    // The swatch: a rectangle of size filled with the colour, outlined in white; made on the first call.
    // Null only when the system cannot make a bitmap.
    HBITMAP GetBitmap();
    // The swatch made so far (null before the first GetBitmap).
    HBITMAP PeekBitmap() const { return bitmap; }

    EString name;
    COLORREF color = 0;
    int data = 0;
    SIZE size{0, 0};

private:
    void FreeBitmap();

    HBITMAP bitmap = nullptr;
};
