/*
 * Turns measured font sizes and system colours into the planner's sizes and palette, and owns the
 * two fonts made for it. DayPlannerFonts::Measure selects each font into a DC to read heights and
 * digit widths. ComputeMetrics derives the header, ruler and row sizes from those numbers alone,
 * and ComputeColours blends the system colours with MoveToward. Big and Small are null until
 * Recreate runs, though Measure calls Recreate itself when either font is missing.
 */
#include "views/DayPlannerMetrics.h"

#include <algorithm>

DayPlannerMetrics ComputeMetrics(const PlannerTextMeasures& measures, int slotMinutes, bool twelveHour)
{
    DayPlannerMetrics metrics;
    metrics.headerHeight = measures.controlHeight + 8;
    metrics.rulerWidth = measures.bigTwoDigits + measures.smallTwoDigits + 12;
    metrics.minuteLineHeight = measures.smallHeight + 2;
    // One minute label per slot in the hour: 30 gives 2 and 10 gives 6. A slot of zero or less
    // counts as one label, so nothing divides by zero.
    int labels = slotMinutes > 0 ? 60 / slotMinutes : 1;
    int hourText = measures.bigHeight + (twelveHour ? measures.smallHeight : 0) + 6;
    // With big 23 and small 12 on the 12-hour clock, hourText is 23 + 12 + 6 = 41. Thirty-minute
    // slots need 14 * 2 = 28, so the row is 41. Ten-minute slots need 14 * 6 = 84, so the row is
    // 84.
    metrics.rowHeight = std::max(hourText, metrics.minuteLineHeight * labels);
    return metrics;
}

namespace {

int MoveChannel(int channel, int percent, int target)
{
    // Example: 192 moved 15 % toward 204 is 192 + 15 * 12 / 100 = 193. The mask keeps the result
    // within one byte for RGB.
    return (channel + percent * (target - channel) / 100) & 0xFF;
}

} // namespace

COLORREF MoveToward(COLORREF colour, int percent, int target)
{
    return RGB(MoveChannel(GetRValue(colour), percent, target), MoveChannel(GetGValue(colour), percent, target),
               MoveChannel(GetBValue(colour), percent, target));
}

SystemColours SystemColours::Current()
{
    SystemColours colours;
    colours.face = GetSysColor(COLOR_BTNFACE);
    colours.infoBack = GetSysColor(COLOR_INFOBK);
    colours.shadow = GetSysColor(COLOR_BTNSHADOW);
    colours.text = GetSysColor(COLOR_BTNTEXT);
    return colours;
}

DayPlannerColours ComputeColours(const SystemColours& system)
{
    DayPlannerColours colours;
    colours.offHours = MoveToward(system.face, 15, 204);
    colours.ruler = system.infoBack;
    colours.working = MoveToward(system.infoBack, 25, 255);
    colours.face = system.face;
    colours.text = system.text;
    colours.line = MoveToward(system.shadow, 15, 255);
    colours.outline = MoveToward(system.text, 40, 255);
    colours.shadow = MoveToward(system.text, 80, 255);
    colours.slotFrame = MoveToward(system.text, 50, 255);
    return colours;
}

DayPlannerFonts::~DayPlannerFonts()
{
    Release();
}

void DayPlannerFonts::Release()
{
    if (m_big)
        DeleteObject(m_big);
    if (m_small)
        DeleteObject(m_small);
    m_big = m_small = nullptr;
}

void DayPlannerFonts::Recreate()
{
    Release();
    LOGFONTW base{};
    // Copies the stock font's LOGFONT so its charset, weight and quality carry over; only the face
    // and size are replaced below.
    GetObjectW(Control(), sizeof(base), &base);
    LOGFONTW big = base;
    wcscpy_s(big.lfFaceName, L"Tahoma");
    // A negative height asks for that character height in logical units, and a zero width lets GDI
    // pick the matching width.
    big.lfHeight = -23;
    big.lfWidth = 0;
    m_big = CreateFontIndirectW(&big);
    LOGFONTW minor = base;
    wcscpy_s(minor.lfFaceName, L"Arial");
    minor.lfHeight = -11;
    minor.lfWidth = 0;
    m_small = CreateFontIndirectW(&minor);
}

PlannerTextMeasures DayPlannerFonts::Measure(HDC dc)
{
    if (!m_big || !m_small)
        Recreate();
    PlannerTextMeasures measures;
    TEXTMETRICW tm{};
    SIZE size{};
    // Selecting the control font first captures the DC's own font, which is put back at the end.
    HGDIOBJ old = SelectObject(dc, Control());
    GetTextMetricsW(dc, &tm);
    measures.controlHeight = tm.tmHeight;
    SelectObject(dc, m_big);
    GetTextMetricsW(dc, &tm);
    measures.bigHeight = tm.tmHeight;
    GetTextExtentPoint32W(dc, L"99", 2, &size);
    measures.bigTwoDigits = size.cx;
    SelectObject(dc, m_small);
    GetTextMetricsW(dc, &tm);
    measures.smallHeight = tm.tmHeight;
    GetTextExtentPoint32W(dc, L"99", 2, &size);
    measures.smallTwoDigits = size.cx;
    SelectObject(dc, old);
    return measures;
}
