/*
 * Draws the planner's header row and its 24-hour pane into a DC with plain GDI calls. PaintPlanner
 * paints the header, then clips and shifts the viewport so that PaintPlannerPane draws the pane
 * from its own (0, 0), scrolled by scrollY. The pane is drawn in this order: arrangement when the
 * layout is dirty, the ruler, the hour cells with their grid lines, then the entry boxes on top.
 * Placing cells and boxes while painting also sets the geometry the hit tests read. Each public
 * function wraps its work in SaveDC and RestoreDC and deletes the pens and brushes it makes.
 */
#include "views/DayPlannerPainter.h"

#include <algorithm>
#include <cmath>
#include "model/DateHelpers.h"
#include "views/DayPlannerGeometry.h"

using namespace day_planner;

namespace {

// A GDI object made for one paint: selected into the DC while it lives, deleted afterwards.
class ScopedObject {
public:
    // m_old is declared after m_dc and m_object, so it is initialised last, by the SelectObject
    // that puts the new object in. The destructor selects the old object back before deleting the
    // new one, because GDI objects are not to be deleted while selected.
    ScopedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_object(object), m_old(SelectObject(dc, object)) {}
    ~ScopedObject()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_object);
    }
    ScopedObject(const ScopedObject&) = delete;
    ScopedObject& operator=(const ScopedObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_old;
};

// Falls back when the font is null, as Big and Small are before the fonts are made.
HFONT Or(HFONT font, HFONT fallback)
{
    return font ? font : fallback;
}

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    COLORREF old = SetBkColor(dc, colour);
    // ETO_OPAQUE with no characters fills the rectangle with the background colour, so no brush
    // has to be made.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void Frame3D(HDC dc, const RECT& rect)
{
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, light);
    // Highlight runs along the left and top edges and shadow along the right and bottom. LineTo
    // leaves out its end point, so the last stroke runs to left - 1 to cover the bottom-left
    // pixel.
    Line(dc, rect.left, rect.bottom - 1, rect.left, rect.top);
    LineTo(dc, rect.right - 1, rect.top);
    SelectObject(dc, dark);
    LineTo(dc, rect.right - 1, rect.bottom - 1);
    LineTo(dc, rect.left - 1, rect.bottom - 1);
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

void PutText(HDC dc, const EString& text, RECT rect, UINT format)
{
    DrawTextW(dc, text.c_str(), text.GetLength(), &rect, format);
}

// ---- The pane --------------------------------------------------------------------------------------------------

void PaintRuler(HDC dc, const CDaySettings& settings, int height, const PlannerPaint& paint)
{
    const int width = settings.RulerWidth();
    const int row = settings.RowHeight();
    const DayPlannerMetrics& metrics = settings.Metrics();
    const PlannerTextMeasures& measures = settings.TextMeasures();
    HFONT big = Or(settings.Fonts().Big(), settings.Fonts().Control());
    HFONT minor = Or(settings.Fonts().Small(), settings.Fonts().Control());
    std::vector<EString> minutes = MinuteLabels(settings.SlotMinutes());
    SetTextColor(dc, settings.colours.text);
    for (int hour = 0; hour < 24; ++hour) {
        RECT cell{0, hour * row, width, (hour + 1) * row};
        Fill(dc, cell, settings.colours.ruler);
        RECT inner{cell.left + 3, cell.top + 3, cell.right - 3, cell.bottom - 3};
        RECT hourRect = inner;
        // The hour text is right-aligned to just past the middle of the inner cell, which leaves
        // the right half for the minute labels.
        hourRect.right = inner.left + (inner.right - inner.left) / 2 + 2;
        SelectObject(dc, big);
        PutText(dc, RulerHourText(hour, settings.Is24HourClock()), hourRect, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
        EString designator = RulerDesignator(hour, settings.Is24HourClock());
        SelectObject(dc, minor);
        if (!designator.IsEmpty()) {
            RECT below = hourRect;
            // The designator line starts one big-font height below the hour's top and uses the
            // small font selected just before.
            below.top += measures.bigHeight;
            below.bottom = below.top + metrics.minuteLineHeight;
            PutText(dc, designator, below, DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
        }
        // Minute labels stack from the top of the cell, one per minuteLineHeight; ComputeMetrics
        // made the row tall enough to hold them.
        RECT label{cell.left + 3, cell.top, cell.right - 3, cell.top + metrics.minuteLineHeight};
        for (const EString& text : minutes) {
            PutText(dc, text, label, DT_RIGHT | DT_TOP | DT_SINGLELINE);
            OffsetRect(&label, 0, metrics.minuteLineHeight);
        }
    }
    // The ruler's right edge, drawn with the line pen that PaintPlannerPane selected.
    Line(dc, width - 1, 0, width - 1, height);

    HPEN arrow = CreatePen(PS_SOLID, 1, kTimeArrow);
    HGDIOBJ old = SelectObject(dc, arrow);
    int x = width - 2;
    // Whole seconds of the day: a time held as a day fraction would put 14:30 a pixel above its place.
    int y = static_cast<int>(static_cast<long long>(row) * GridTime::FromDate(paint.now).second / 3600);
    // Example: with a row of 41 at 14:30, y is 41 * 52200 / 3600 = 594 after truncation. The two
    // 20-pixel lines make the shaft, and the two short ones below make the head at the ruler edge.
    Line(dc, x - 20, y, x, y);
    Line(dc, x - 20, y + 1, x, y + 1);
    Line(dc, x - 7, y - 2, x - 1, y);
    Line(dc, x - 7, y + 3, x - 1, y + 1);
    SelectObject(dc, old);
    DeleteObject(arrow);
}

void PaintCells(HDC dc, CDaySettings& settings, int width, const PlannerPaint& paint)
{
    const int row = settings.RowHeight();
    const int height = settings.PaneHeight();
    // The cells are placed before drawing, so the hit tests see the same columns as this paint.
    PlaceCells(settings, width);
    const GridTime& current = settings.CurrentSlot();
    for (const DayColumn& column : Columns(settings, width)) {
        bool holiday = settings.holidays.IsHoliday(static_cast<double>(column.day));
        for (int hour = 0; hour < 24; ++hour) {
            RECT cell{column.left, hour * row, column.right, (hour + 1) * row};
            // IsOffHours chooses between the two fills from the hour and the day's holiday flag.
            Fill(dc, cell, IsOffHours(settings, holiday, hour) ? settings.colours.offHours : settings.colours.working);
            // The dotted frame marks the current slot's hour in its day, and only when painting
            // for an enabled window.
            if (paint.enabled && column.day == current.day && hour == current.Hour()) {
                HPEN dotted = CreatePen(PS_DOT, 1, settings.colours.slotFrame);
                HGDIOBJ oldPen = SelectObject(dc, dotted);
                HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
                // The frame ends 3 pixels short at the right and bottom, inside the grid lines
                // drawn at right - 1 and bottom - 1.
                Rectangle(dc, cell.left + 1, cell.top + 1, cell.right - 3, cell.bottom - 3);
                SelectObject(dc, oldBrush);
                SelectObject(dc, oldPen);
                DeleteObject(dotted);
            }
            // The hour's bottom grid line, drawn across the full pane width.
            Line(dc, 0, cell.bottom - 1, width, cell.bottom - 1);
        }
        Line(dc, column.right - 1, 0, column.right - 1, height);
    }
}

void PaintTick(HDC dc, const RECT& box)
{
    int w = box.right - box.left;
    int h = box.bottom - box.top;
    auto stroke = [&](int dy, COLORREF colour) {
        // A check mark runs from a third of the way down the left edge, down to near the bottom a
        // third of the way across, then up to 2 pixels above the top right. dy shifts the whole
        // stroke to give it thickness.
        POINT points[3] = {{box.left, box.top + h / 3 + dy},
                           {box.left + w / 3 + 1, box.bottom - 3 + dy},
                           {box.right, box.top - 2 + dy}};
        // Each stroke's pen is selected, used and deleted within one call of the lambda.
        ScopedObject pen(dc, CreatePen(PS_SOLID, 1, colour));
        Polyline(dc, points, 3);
    };
    // The middle stroke last, so the outer ones never cover it where the tick is steep.
    stroke(1, kTickOuter);
    stroke(-1, kTickOuter);
    stroke(0, kTickMiddle);
}

void PaintEntries(HDC dc, CDaySettings& settings, int width)
{
    // Boxes are placed before drawing, so the layout records hold rectangles for this width.
    PlaceBoxes(settings, width);
    HPEN outline = CreatePen(PS_SOLID, 1, settings.colours.outline);
    HPEN shadow = CreatePen(PS_SOLID, 1, settings.colours.shadow);
    HGDIOBJ oldPen = SelectObject(dc, outline);
    SelectObject(dc, settings.Fonts().Control());
    const std::vector<PlannerItem>& items = settings.Items();
    for (const PlannerLayoutRecord& record : settings.layout) {
        // Records that are not visible or not drawn are skipped; record.item indexes Items().
        if (!record.visible || !record.drawn)
            continue;
        const PlannerItem& item = items[static_cast<size_t>(record.item)];
        bool selected = record.item == settings.SelectedIndex();
        RECT box = PaintedBox(record);
        // With a hook set, each entry is first offered as a DRAWITEMSTRUCT carrying the entry id
        // in itemData. A true answer means the hook drew it, and the default drawing is skipped.
        if (settings.drawItemHook) {
            DRAWITEMSTRUCT offer{};
            offer.CtlType = ODT_STATIC;
            offer.itemID = static_cast<UINT>(record.item);
            offer.itemAction = ODA_DRAWENTIRE;
            offer.itemState = selected ? ODS_SELECTED : 0;
            offer.hDC = dc;
            offer.rcItem = box;
            offer.itemData = static_cast<ULONG_PTR>(item.entryId);
            if (settings.drawItemHook(offer))
                continue;
        }
        // The shadow is filled with the DC's own brush (white by default); the box covers all but its rim.
        SelectObject(dc, shadow);
        Rectangle(dc, box.left + 1, box.top + 1, box.right + 1, box.bottom + 1);
        SelectObject(dc, outline);
        // The entry's fill brush stays selected for the box, the completion box and the handles,
        // and is deleted after the last of them.
        HBRUSH fill = CreateSolidBrush(item.fillColour);
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        Rectangle(dc, box.left, box.top, box.right, box.bottom);

        SetTextColor(dc, item.textColour);
        // The text is inset 6 pixels at the sides and 3 at the top and bottom, and wraps at word
        // breaks. DT_NOPREFIX keeps & characters as written.
        RECT text{box.left + 6, box.top + 3, box.right - 6, box.bottom - 3};
        PutText(dc, item.name, text, DT_EDITCONTROL | DT_NOPREFIX | DT_WORDBREAK);

        RECT done = CompletedBox(box);
        // The completion box is drawn with the outline pen and the entry's fill, then ticked when
        // the entry is completed.
        Rectangle(dc, done.left, done.top, done.right, done.bottom);
        if (item.completed) {
            PaintTick(dc, done);
            // Selects the outline pen again for the handles that follow.
            SelectObject(dc, outline);
        }
        if (selected) {
            int middleX = (box.left + box.right) / 2;
            int middleY = (box.top + box.bottom) / 2;
            // Handles sit at the middle of each edge, each a 6-by-6 square centred on its point.
            const POINT handles[4] = {{box.left, middleY}, {box.right, middleY}, {middleX, box.top}, {middleX, box.bottom}};
            for (const POINT& at : handles)
                Rectangle(dc, at.x - 3, at.y - 3, at.x + 3, at.y + 3);
        }
        SelectObject(dc, oldBrush);
        DeleteObject(fill);
    }
    SelectObject(dc, oldPen);
    DeleteObject(outline);
    DeleteObject(shadow);
}

} // namespace

PlannerPaint PlannerPaint::Now(bool enabled)
{
    PlannerPaint paint;
    paint.now = GetCurrentDateTime();
    paint.enabled = enabled;
    return paint;
}

void PaintPlannerHeader(HDC dc, const CDaySettings& settings, const RECT& client, const PlannerPaint& paint)
{
    if (settings.style & kPlannerNoHeader)
        return;
    int saved = SaveDC(dc);
    // A strip as wide as a vertical scroll bar is kept at the right, above the pane's scroll bar.
    int strip = GetSystemMetrics(SM_CXVSCROLL);
    // width never falls below client.left, even when the client is narrower than the strip.
    int width = std::max(static_cast<int>(client.left), static_cast<int>(client.right) - strip);
    Fill(dc, RECT{width, client.top, client.right, client.bottom}, GetSysColor(COLOR_BTNFACE));
    const int height = settings.HeaderHeight();

    // The shadow pen draws the column separators and the bottom line; Frame3D selects its own pens
    // and then restores this one.
    ScopedObject pen(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)));
    SelectObject(dc, settings.Fonts().Control());
    SetBkMode(dc, TRANSPARENT);

    if (!(settings.style & kPlannerNoRuler)) {
        RECT corner{0, 0, settings.RulerWidth(), height};
        Fill(dc, corner, GetSysColor(COLOR_BTNFACE));
        Frame3D(dc, corner);
    }
    // Today is the whole-day part of now and drives the underline. The highlight follows the
    // current slot's day, so the two can mark different columns.
    long long today = static_cast<long long>(std::floor(paint.now));
    for (const DayColumn& column : Columns(settings, width)) {
        bool current = column.day == settings.CurrentSlot().day;
        bool highlighted = current && !(settings.style & kPlannerNoTodayHighlight);
        RECT cell{column.left, 0, column.right, height};
        Fill(dc, cell, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        Frame3D(dc, cell);

        COLORREF colour = GetSysColor(COLOR_BTNTEXT);
        // Holiday red applies only with kPlannerRedHolidays; on the highlighted column the
        // highlight text colour overrides it.
        if ((settings.style & kPlannerRedHolidays) && settings.holidays.IsHoliday(static_cast<double>(column.day)))
            colour = kHolidayHeaderText;
        if (highlighted)
            colour = GetSysColor(COLOR_HIGHLIGHTTEXT);
        SetTextColor(dc, colour);
        RECT text{cell.left, cell.top + 2, cell.right, cell.bottom - 2};
        // DT_END_ELLIPSIS shortens dates that do not fit the column.
        PutText(dc, HeaderDateText(column.day), text,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);

        Line(dc, column.right - 1, client.top, column.right - 1, client.bottom);
        if (column.day == today) {
            // Today's date gets a two-pixel red underline inset 4 pixels at each end, with a pen
            // deleted at the end of this block.
            ScopedObject underline(dc, CreatePen(PS_SOLID, 1, kTodayUnderline));
            Line(dc, text.left + 4, text.bottom - 1, text.right - 4, text.bottom - 1);
            Line(dc, text.left + 4, text.bottom, text.right - 4, text.bottom);
        }
    }
    Line(dc, 0, height - 1, width, height - 1);
    RestoreDC(dc, saved);
}

bool PaintPlannerPane(HDC dc, CDaySettings& settings, int width, const PlannerPaint& paint)
{
    // Arranges first so that the ruler, cells and boxes use a current layout. The answer is handed
    // back so the caller can rebuild its tooltips.
    bool arranged = ArrangeIfDirty(settings);
    int saved = SaveDC(dc);
    // The ruler and cell grid lines use this line-colour pen. The slot frame and PaintEntries
    // select their own pens and restore this one.
    ScopedObject pen(dc, CreatePen(PS_SOLID, 1, settings.colours.line));
    SelectObject(dc, settings.Fonts().Control());
    SetBkMode(dc, TRANSPARENT);
    if (!(settings.style & kPlannerNoRuler))
        PaintRuler(dc, settings, settings.PaneHeight(), paint);
    PaintCells(dc, settings, width, paint);
    PaintEntries(dc, settings, width);
    RestoreDC(dc, saved);
    return arranged;
}

bool PaintPlanner(HDC dc, CDaySettings& settings, const RECT& client, int scrollY, const PlannerPaint& paint)
{
    PaintPlannerHeader(dc, settings, client, paint);
    // The pane's width leaves room for the scroll bar strip and is never negative.
    int width = std::max(0, static_cast<int>(client.right - client.left) - GetSystemMetrics(SM_CXVSCROLL));
    int top = client.top + settings.HeaderHeight();
    // Fills the scroll bar's place below the header with the button face colour.
    Fill(dc, RECT{client.left + width, top, client.right, client.bottom}, GetSysColor(COLOR_BTNFACE));
    int saved = SaveDC(dc);
    // Clips to the pane area, so rows scrolled above the header or past the bottom are not drawn
    // there.
    IntersectClipRect(dc, client.left, top, client.left + width, client.bottom);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    // Moves the viewport so the pane's (0, 0) lands at the pane area's top-left, raised by
    // scrollY. Example: with a header of 21 and scrollY 100, pane y 100 lands at client y 21.
    SetViewportOrgEx(dc, origin.x + client.left, origin.y + top - scrollY, nullptr);
    bool arranged = PaintPlannerPane(dc, settings, width, paint);
    RestoreDC(dc, saved);
    return arranged;
}
