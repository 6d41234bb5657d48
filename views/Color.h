// The fixed palette of the deadlines calendar and the rule that picks a readable text colour for a box.
//
//     HBRUSH holiday = CreateSolidBrush(Color::kHoliday);
//     SetTextColor(dc, Color::TextOn(taskColour));   // window colour on a dark box, button text otherwise
#pragma once
#include <windows.h>

class Color {
public:
    virtual ~Color() = 0;

    // Day labels, plan and reality cells, the label column.
    static constexpr COLORREF kCell = RGB(255, 255, 255);
    // Day label and cells of a holiday.
    static constexpr COLORREF kHoliday = RGB(204, 204, 204);
    // The frame around today's day label.
    static constexpr COLORREF kTodayFrame = RGB(157, 157, 255);
    // The box of the selected task.
    static constexpr COLORREF kSelectedBox = RGB(32, 96, 144);
    // The triangle that marks the current category's deadline (outline and fill).
    static constexpr COLORREF kMarker = RGB(255, 159, 159);
    // The 1-pixel outline of every rectangle.
    static constexpr COLORREF kGridLine = RGB(156, 156, 156);

    // Dark: red + green + blue below 444.
    static bool IsDark(COLORREF colour);
    // The text colour on a box of that colour: the window colour on a dark box, else the button-text colour.
    static COLORREF TextOn(COLORREF fill);
};
