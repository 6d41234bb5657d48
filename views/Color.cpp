/*
 * Decides whether a colour is dark and picks a system text colour that contrasts with it.
 */
#include "views/Color.h"

Color::~Color() = default;

bool Color::IsDark(COLORREF colour)
{
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 444;
}

COLORREF Color::TextOn(COLORREF fill)
{
    return GetSysColor(IsDark(fill) ? COLOR_WINDOW : COLOR_BTNTEXT);
}
