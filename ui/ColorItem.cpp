/*
 * Holds a named colour entry that owns at most one GDI bitmap, painted by GetBitmap on demand. A
 * copy gets the fields but a null bitmap; copy assignment frees the target's old swatch. A move
 * hands the handle over and nulls the source, so only one destructor deletes it.
 */
#include "ui/ColorItem.h"
#include <utility>

ColorItem::ColorItem(const EString& itemName, COLORREF itemColor, int itemData, SIZE itemSize)
    : name(itemName), color(itemColor), data(itemData), size(itemSize)
{
}

ColorItem::ColorItem(const ColorItem& other) : name(other.name), color(other.color), data(other.data), size(other.size)
{
}

ColorItem& ColorItem::operator=(const ColorItem& other)
{
    if (this != &other) {
        // The old swatch shows the old colour and size, so it goes; the next GetBitmap paints one
        // for the new values.
        FreeBitmap();
        name = other.name;
        color = other.color;
        data = other.data;
        size = other.size;
    }
    return *this;
}

ColorItem::ColorItem(ColorItem&& other) noexcept
    : name(std::move(other.name)), color(other.color), data(other.data), size(other.size),
      bitmap(std::exchange(other.bitmap, nullptr))
{
}

ColorItem& ColorItem::operator=(ColorItem&& other) noexcept
{
    if (this != &other) {
        FreeBitmap();
        name = std::move(other.name);
        color = other.color;
        data = other.data;
        size = other.size;
        bitmap = std::exchange(other.bitmap, nullptr);
    }
    return *this;
}

ColorItem::~ColorItem()
{
    FreeBitmap();
}

void ColorItem::FreeBitmap()
{
    if (bitmap) {
        ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

HBITMAP ColorItem::GetBitmap()
{
    if (bitmap)
        return bitmap;
    // A zero or negative side becomes 1 so the bitmap can still be made: SIZE{0, 14} gives 1 by
    // 14.
    int width = size.cx > 0 ? size.cx : 1;
    int height = size.cy > 0 ? size.cy : 1;
    HWND desktop = ::GetDesktopWindow();
    HDC screen = ::GetDC(desktop);
    if (!screen)
        return nullptr;
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP made = ::CreateCompatibleBitmap(screen, width, height);
    if (memory && made) {
        HBRUSH brush = ::CreateSolidBrush(color);
        // The white pen outlines the swatch and the brush fills it; RoundRect with zero corner
        // sizes draws a plain rectangle.
        HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HGDIOBJ oldBitmap = ::SelectObject(memory, made);
        HGDIOBJ oldBrush = ::SelectObject(memory, brush);
        HGDIOBJ oldPen = ::SelectObject(memory, pen);
        ::RoundRect(memory, 0, 0, width, height, 0, 0);
        ::SelectObject(memory, oldPen);
        ::SelectObject(memory, oldBrush);
        ::SelectObject(memory, oldBitmap);
        ::DeleteObject(pen);
        ::DeleteObject(brush);
        // Only a fully painted bitmap is kept; the pen and brush were selected out before their
        // deletion, since GDI objects are not deleted while selected into a DC.
        bitmap = made;
    } else if (made) {
        ::DeleteObject(made);
    }
    if (memory)
        ::DeleteDC(memory);
    ::ReleaseDC(desktop, screen);
    return bitmap;
}
