/*
 * Lays out and paints the deadlines calendar image, whose two rows of day cells come from
 * PlanItemsMan. Every position comes from GetColumnLeft, which turns a day into an offset from
 * kFirstColumnLeft; the cell and label rectangles build on it, and DayAt turns an x back into a
 * day. Load fills the rows through SetItem, after which TaskAt and TipText ask the cells under a
 * point. Paint draws only the columns that a paint rectangle reaches, with PaintDay drawing each
 * column's grid before the task boxes are drawn over all of them.
 */
#include "views/CalendarImage.h"

#include <algorithm>
#include <cmath>
#include "core/DateTime.h"
#include "core/Locale.h"
#include "core/Resource.h"
#include "model/DateHelpers.h"
#include "views/Color.h"

namespace {

// Integer division rounding toward minus infinity.
long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    // C++ division truncates toward zero, so a negative quotient with a remainder comes out one
    // too high: -7 / 60 gives 0, which is lowered to -1.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// How far left of and right of its column a day's drawing reaches: the today frame and the boxes two pixels left,
// the text of the boxes three; the month label up to 64 pixels right of the column's left edge.
const int kReachLeft = 3;
const int kReachRight = 64;

void DrawLine(HDC dc, const wchar_t* text, RECT rect, UINT format)
{
    // Every text is drawn as one vertically centred line; the caller only chooses the horizontal
    // alignment.
    DrawTextW(dc, text, -1, &rect, format | DT_SINGLELINE | DT_VCENTER);
}

} // namespace

SIZE CalendarImage::GetImageSize() const
{
    // With 10 days this is 60 + 10 + 600 = 670 wide and 16 + 20 + 16 + 120 = 172 high.
    return SIZE{kLabelWidth + 2 * kLeftMargin + kColumnWidth * GetDayCount(),
                kMonthLabelHeight + 2 * kTopMargin + kDayLabelHeight + 2 * kRowHeight};
}

int CalendarImage::GetColumnLeft(double day) const
{
    // The floor drops the time of day, so 3.75 shares day 3's column. The day two after the first
    // day starts at 65 + 2 * 60 = 185.
    return kFirstColumnLeft + static_cast<int>(std::floor(day) - GetFirstDay()) * kColumnWidth;
}

RECT CalendarImage::GetCellRect(int group, double day) const
{
    int left = GetColumnLeft(day);
    // Any group other than kReality is treated as the plan row.
    int top = group == kReality ? kRealityTop : kPlanTop;
    // For the first day's plan cell this gives {65, 42, 126, 103}.
    return RECT{left, top, left + kColumnWidth + 1, top + kRowHeight + 1};
}

RECT CalendarImage::GetDayLabelRect(double day) const
{
    int left = GetColumnLeft(day);
    return RECT{left, kDayLabelTop, left + kColumnWidth + 1, kDayLabelTop + kDayLabelHeight + 1};
}

RECT CalendarImage::GetMonthLabelRect(double day) const
{
    int left = GetColumnLeft(day);
    // The label runs from 3 to 64 pixels right of the column's left edge, 4 pixels into the next
    // column; kReachRight covers that overhang.
    return RECT{left + 3, kTopMargin, left + kColumnWidth + 4, kTopMargin + kMonthLabelHeight + 1};
}

int CalendarImage::RowAt(int y)
{
    // The comparisons are strict, so y 102 (the shared outline) and y 162 fall to the plan row.
    return y > kRealityTop && y < kRealityTop + kRowHeight ? kReality : kPlan;
}

int CalendarImage::TaskAt(POINT point) const
{
    // A box reaches at most a few pixels into the neighbouring columns, so the cells of the day at the point and
    // of its two neighbours, asked in day order, answer as all cells would.
    const auto& cells = GetCells(RowAt(point.y));
    double day = DayAt(point.x);
    // The cells are keyed by day, so this range visits only the point's column and its two
    // neighbours. For a point in the day after the first, the cells of the first three days are
    // asked.
    for (auto it = cells.lower_bound(day - 1); it != cells.end() && it->first <= day + 1; ++it) {
        // HitTest answers 0 for a miss, so the first non-zero number ends the search.
        if (int number = it->second.HitTest(point))
            return number;
    }
    return 0;
}

double CalendarImage::DayAt(int x) const
{
    return GetFirstDay() + (x - kFirstColumnLeft) / kColumnWidth;
}

std::optional<double> CalendarImage::DayLabelAt(POINT point) const
{
    if (point.y > kDayLabelTop && point.y < kPlanTop && point.x > kFirstColumnLeft)
        return DayAt(point.x);
    return std::nullopt;
}

void CalendarImage::Load(std::vector<TaskCard>& tasks, const std::function<double(int taskId)>& lastPlanDate)
{
    // Both rows are emptied first, so a reload drops the items of tasks that are no longer in the
    // list.
    ClearItems();
    for (size_t i = 0; i < tasks.size(); ++i) {
        TaskCard& task = tasks[i];
        // Numbers are list positions, which lets TipText find a task again at index number - 1.
        int number = static_cast<int>(i) + 1;
        COLORREF colour = static_cast<COLORREF>(task.GetColor());
        SetItem(kPlan, number, task.GetDeadline(), colour);
        // An empty lastPlanDate makes no reality items at all.
        if (task.GetStatus() == TaskCard::Completed && lastPlanDate) {
            double last = lastPlanDate(task.GetId());
            if (last != 0)
                SetItem(kReality, number, last, colour);
        }
    }
}

EString CalendarImage::TipText(POINT point, const std::vector<TaskCard>& tasks) const
{
    int number = TaskAt(point);
    // The bound check keeps a number that lies past this list from indexing outside it.
    if (number > 0 && static_cast<size_t>(number) <= tasks.size())
        return tasks[static_cast<size_t>(number) - 1].GetName();
    // The day label is tried only when no task box holds the point, so a task's name wins over the
    // date.
    if (std::optional<double> day = DayLabelAt(point))
        return FormatLocaleDate(*day, true);
    return EString();
}

POINT CalendarImage::TodayPoint(double today) const
{
    RECT cell = GetCellRect(kPlan, today);
    // With today as the first day, this gives ((65 + 126) / 2, (42 + 103) / 2) = (95, 72).
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

std::optional<POINT> CalendarImage::ItemPoint(int number) const
{
    const Item* item = FindItem(kPlan, number);
    if (!item)
        return std::nullopt;
    // Only x matters for scrolling; y 0 is the top of the image.
    return POINT{GetColumnLeft(item->day), 0};
}

std::optional<RECT> CalendarImage::CentringScrollRect(POINT point, const RECT& visible)
{
    // PtInRect leaves out the right and bottom edges, so a point on them still scrolls.
    if (PtInRect(&visible, point))
        return std::nullopt;
    int width = visible.right - visible.left;
    // For x 1000 and a visible width of 400, the rectangle spans 800 to 1200, so ScrollToView
    // brings x 1000 to the middle.
    int left = point.x - width / 2;
    return RECT{left, point.y, left + width, point.y + 1};
}

BYTE CalendarImage::FontCharSet(int uiLanguage)
{
    return uiLanguage == LANG_RUSSIAN ? RUSSIAN_CHARSET : DEFAULT_CHARSET;
}

HFONT CalendarImage::CreateCalendarFont()
{
    return CreateFontW(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, FontCharSet(Locale::GetUiLanguage()),
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       L"MS Sans Serif");
}

int CalendarImage::Paint(HDC dc, const RECT& paintRect, double today) const
{
    // RestoreDC at the end undoes every SelectObject and mode change below, so the caller's DC
    // comes back unchanged.
    int saved = SaveDC(dc);
    HFONT font = CreateCalendarFont();
    HPEN gridPen = CreatePen(PS_SOLID, 1, Color::kGridLine);
    HPEN todayPen = CreatePen(PS_SOLID, 1, Color::kTodayFrame);
    HPEN markerPen = CreatePen(PS_SOLID, 1, Color::kMarker);
    HBRUSH cellBrush = CreateSolidBrush(Color::kCell);
    HBRUSH holidayBrush = CreateSolidBrush(Color::kHoliday);
    HBRUSH markerBrush = CreateSolidBrush(Color::kMarker);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SelectObject(dc, font);
    SelectObject(dc, gridPen);

    // A marker date of 0 draws nothing. Otherwise the triangle sits just right of the column's
    // centre and points down to y 26, the top of the day labels.
    if (m_markerDate > 0) {
        int c = GetColumnLeft(m_markerDate) + kColumnWidth / 2;
        POINT corners[3] = {{c + 5, 16}, {c + 15, 16}, {c + 10, 26}};
        SelectObject(dc, markerPen);
        SelectObject(dc, markerBrush);
        Polygon(dc, corners, 3);
        // The grid pen is put back because the outlines below rely on it.
        SelectObject(dc, gridPen);
    }

    SelectObject(dc, cellBrush);
    // The corner above the row labels is outlined and crossed by a diagonal.
    Rectangle(dc, kLeftMargin, kDayLabelTop, kFirstColumnLeft + 1, kPlanTop + 1);
    MoveToEx(dc, kLeftMargin, kDayLabelTop + 1, nullptr);
    LineTo(dc, kFirstColumnLeft + 2, kPlanTop);
    RECT plan{kLeftMargin, kPlanTop, kFirstColumnLeft + 1, kPlanTop + kRowHeight + 1};
    Rectangle(dc, plan.left, plan.top, plan.right, plan.bottom);
    DrawLine(dc, Resource::Translate(L"PLAN").c_str(), plan, DT_CENTER);
    RECT reality{kLeftMargin, kRealityTop, kFirstColumnLeft + 1, kRealityTop + kRowHeight + 1};
    Rectangle(dc, reality.left, reality.top, reality.right, reality.bottom);
    DrawLine(dc, Resource::Translate(L"REALITY").c_str(), reality, DT_CENTER);

    // Only the columns whose drawing reaches into the rectangle: a range of years holds thousands of columns.
    int drawn = 0;
    int days = GetDayCount();
    if (days > 0) {
        // The bounds are widened by how far a day's drawing reaches. For a rectangle from 300 to
        // 500, from is floor((300 - 65 - 64) / 60) = 2 and to is floor((500 - 65 + 3) / 60) = 7.
        // The long long arithmetic keeps extreme rectangles from overflowing.
        long long from = FloorDiv(static_cast<long long>(paintRect.left) - kFirstColumnLeft - kReachRight, kColumnWidth);
        long long to = FloorDiv(static_cast<long long>(paintRect.right) - kFirstColumnLeft + kReachLeft, kColumnWidth);
        // The bounds are clamped to the existing columns; a rectangle wholly outside the strip
        // leaves from above to, and nothing is drawn.
        from = std::max(from, 0LL);
        to = std::min(to, static_cast<long long>(days) - 1);
        if (from <= to) {
            double firstDay = GetFirstDay() + static_cast<double>(from);
            double lastDay = GetFirstDay() + static_cast<double>(to);
            for (double day = firstDay; day <= lastDay; day += 1)
                PaintDay(dc, day, cellBrush, holidayBrush, gridPen);
            drawn = static_cast<int>(to - from + 1);
            // Today's frame goes over the finished columns, or the next day's label and the cells below would
            // cover its right and lower sides. Frames only: the label keeps its fill, grey on a holiday.
            double todayDay = std::floor(today);
            if (todayDay >= firstDay && todayDay <= lastDay) {
                RECT label = GetDayLabelRect(todayDay);
                SelectObject(dc, todayPen);
                SelectObject(dc, GetStockObject(NULL_BRUSH));
                // Two frames, one and two pixels outside the label, make a 2-pixel border over the
                // grid outline.
                for (int grow = 1; grow <= 2; ++grow)
                    Rectangle(dc, label.left - grow, label.top - grow, label.right + grow, label.bottom + grow);
            }
            // The grid pen replaces the today pen because Ceil::Paint draws its boxes with
            // whatever pen is selected.
            SelectObject(dc, gridPen);
            for (int group = kPlan; group <= kReality; ++group) {
                const auto& cells = GetCells(group);
                // The lower_bound skips straight to the first drawn day, so cells outside the
                // range cost nothing.
                for (auto it = cells.lower_bound(firstDay); it != cells.end() && it->first <= lastDay; ++it)
                    it->second.Paint(dc, GetSelected());
            }
        }
    }

    // RestoreDC comes before DeleteObject so that no object is still selected into the DC when it
    // is deleted.
    RestoreDC(dc, saved);
    DeleteObject(font);
    DeleteObject(gridPen);
    DeleteObject(todayPen);
    DeleteObject(markerPen);
    DeleteObject(cellBrush);
    DeleteObject(holidayBrush);
    DeleteObject(markerBrush);
    return drawn;
}

void CalendarImage::PaintDay(HDC dc, double day, HBRUSH cellBrush, HBRUSH holidayBrush, HPEN gridPen) const
{
    DateTime date(day);
    // The month name is written on the range's first day and on the 1st of each month.
    if (day == GetFirstDay() || date.GetDay() == 1)
        DrawLine(dc, Locale::GetMonthName(day).c_str(), GetMonthLabelRect(day), DT_LEFT);

    RECT label = GetDayLabelRect(day);
    SelectObject(dc, gridPen);
    // The fill chosen here stays selected for the two cells below, so a holiday's cells are grey
    // as well as its label.
    SelectObject(dc, m_holidays.IsHoliday(day) ? holidayBrush : cellBrush);
    Rectangle(dc, label.left, label.top, label.right, label.bottom);

    DrawLine(dc, Locale::FormatWeekdayAndDay(day).c_str(), label, DT_CENTER);

    for (int group = kPlan; group <= kReality; ++group) {
        RECT cell = GetCellRect(group, day);
        Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
    }
}
