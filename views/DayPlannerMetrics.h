// Sizes, fonts and colours of the time-grid day planner, apart from any window.
//
//     DayPlannerFonts fonts;                                 // owns the big and the small font
//     fonts.Recreate();                                      // after WM_WININICHANGE too
//     PlannerTextMeasures measures = fonts.Measure(dc);      // any DC of the screen's kind
//     DayPlannerMetrics metrics = ComputeMetrics(measures, 30);
//     DayPlannerColours colours = ComputeColours(SystemColours::Current());
//
// The metrics are computed from text measures given as numbers, so a table can pin them; the fonts are
// measured through a DC because the fonts a system substitutes (Tahoma, Arial) differ from machine to machine.
#pragma once
#include <windows.h>

// What the planner needs to know of its three fonts.
struct PlannerTextMeasures {
    int controlHeight = 0;  // tmHeight of the control font
    int bigHeight = 0;      // tmHeight of the big font (ruler hours)
    int smallHeight = 0;    // tmHeight of the small font (ruler minutes, designators)
    int bigTwoDigits = 0;   // width of "99" in the big font
    int smallTwoDigits = 0; // width of "99" in the small font
};

struct DayPlannerMetrics {
    int headerHeight = 0;
    int rulerWidth = 0;
    // One hour row; the whole day is 24 of them.
    int rowHeight = 0;
    // One line of minute labels on the ruler.
    int minuteLineHeight = 0;
};

// Row height: room for the big hour text (with the 12-hour clock, and the designator below it), and for one
// minute label per slot of the hour.
DayPlannerMetrics ComputeMetrics(const PlannerTextMeasures& measures, int slotMinutes, bool twelveHour = false);

// Each channel c of the colour moved percent % toward target: c + percent * (target - c) / 100, integer division
// truncating toward zero, low 8 bits kept.
COLORREF MoveToward(COLORREF colour, int percent, int target);

// The system colours the planner's colours follow.
struct SystemColours {
    COLORREF face = RGB(192, 192, 192);      // COLOR_BTNFACE
    COLORREF infoBack = RGB(255, 255, 225);  // COLOR_INFOBK
    COLORREF shadow = RGB(128, 128, 128);    // COLOR_BTNSHADOW
    COLORREF text = RGB(0, 0, 0);            // COLOR_BTNTEXT
    static SystemColours Current();
};

struct DayPlannerColours {
    COLORREF offHours = 0;    // cells outside the working hours and on holidays
    COLORREF ruler = 0;       // background of the time ruler
    COLORREF working = 0;     // cells inside the working hours
    COLORREF face = 0;
    COLORREF text = 0;
    COLORREF line = 0;        // grid lines of the pane
    COLORREF outline = 0;     // entry boxes (text moved 40 % toward white)
    COLORREF shadow = 0;      // shadow outline of entry boxes (80 %)
    COLORREF slotFrame = 0;   // dotted frame of the current slot (50 %)
};
DayPlannerColours ComputeColours(const SystemColours& system);

// Colours fixed in the drawing.
const COLORREF kHolidayHeaderText = RGB(200, 40, 40);
const COLORREF kTodayUnderline = RGB(204, 28, 0);
const COLORREF kTimeArrow = RGB(76, 28, 156);
const COLORREF kTickMiddle = RGB(0, 153, 0);
const COLORREF kTickOuter = RGB(102, 204, 51);

// Text on an entry's fill: Color::TextOn (views/Color.h), the rule the deadlines calendar shares.

// The planner's fonts: the control font is the stock DEFAULT_GUI_FONT (never deleted); the big font (face
// "Tahoma", height -23) and the small one ("Arial", -11) are made from its LOGFONT and owned here.
class DayPlannerFonts {
public:
    DayPlannerFonts() = default;
    ~DayPlannerFonts();
    DayPlannerFonts(const DayPlannerFonts&) = delete;
    DayPlannerFonts& operator=(const DayPlannerFonts&) = delete;

    // Makes the big and small fonts again (the old ones are deleted).
    void Recreate();
    void Release();

    HFONT Control() const { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
    // Null until Recreate.
    HFONT Big() const { return m_big; }
    HFONT Small() const { return m_small; }

    // The measures of the three fonts in the DC (its selected font is left as it was). Recreates the fonts
    // when there are none.
    PlannerTextMeasures Measure(HDC dc);

private:
    HFONT m_big = nullptr;
    HFONT m_small = nullptr;
};
