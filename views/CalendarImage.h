// The picture of the deadlines calendar, free of any window: its geometry, what lies at a point, the items of the
// two rows built from the calendar's task list, and the painting into any DC.
//
// The image is a strip of day columns, 60 pixels each, after a label column: from the top a month label (on the
// first day of the range and of every month), a day label ("Mon, 5"), then the plan row and the reality row,
// 60 pixels high each. All points and rectangles are in image coordinates: a window adds its scroll offset to a
// client point first.
//
// What the window does with it:
//
//     // reload: the document's timeline range, the task list's calendar feed, the current category's deadline
//     image.SetRange(start, end);
//     image.SetMarkerDate(categoryIsRoot ? 0 : category.GetDeadline());
//     image.Load(tasks, [&](int taskId) { return doc->GetLastPlanDate(taskId); });  // asked for completed tasks
//     image.SetHolidays(holidayDates);
//     SetScrollSize(image.GetImageSize().cx, image.GetImageSize().cy);
//     SetScrollLine(CalendarImage::kColumnWidth, CalendarImage::kRowHeight);
//
//     // painting (DoPaint, the DC already shifted by the scroll offset): only the columns the clip box touches
//     RECT clip; GetClipBox(dc, &clip);
//     image.Paint(dc, clip, TruncateToDate(GetCurrentDateTime()));
//
//     // mouse (point = client point + scroll offset)
//     int row = CalendarImage::RowAt(point.y);               // 0 plan, 1 reality
//     int number = image.TaskAt(point);                      // 1-based position in the task list, 0 for none
//     double day = image.DayAt(point.x);                     // the day a dragged deadline lands on
//     image.MoveItem(PlanItemsMan::kPlan, number, day);      // ignored outside the range
//     std::optional<double> label = image.DayLabelAt(point); // the context menu's and the tip's day
//     EString tip = image.TipText(point, tasks);
//
//     // scrolling a day into view: centred when it is not visible
//     if (auto rc = CalendarImage::CentringScrollRect(image.TodayPoint(today), visibleImageRect))
//         ScrollToView(*rc);
#pragma once
#include <windows.h>
#include <functional>
#include <optional>
#include <vector>
#include "core/EString.h"
#include "core/Holidays.h"
#include "model/TaskCard.h"
#include "views/PlanItemsMan.h"

class CalendarImage : public PlanItemsMan {
public:
    static constexpr int kLabelWidth = 60;
    static constexpr int kLeftMargin = 5;
    static constexpr int kTopMargin = 10;
    static constexpr int kMonthLabelHeight = 16;
    static constexpr int kDayLabelHeight = 16;
    static constexpr int kColumnWidth = 60;
    static constexpr int kRowHeight = 60;
    // Where the first day's column starts, and the tops of the rows and labels.
    static constexpr int kFirstColumnLeft = kLabelWidth + kLeftMargin;                          // 65
    static constexpr int kPlanTop = kTopMargin + kMonthLabelHeight + kDayLabelHeight;           // 42
    static constexpr int kRealityTop = kPlanTop + kRowHeight;                                   // 102
    static constexpr int kDayLabelTop = kTopMargin + kMonthLabelHeight;                         // 26

    // The size the scroll range takes: the label column, both margins and a column per day; the labels, both
    // margins and both rows.
    SIZE GetImageSize() const;

    // The left edge of a day's column; days outside the range give columns outside the strip.
    int GetColumnLeft(double day) const;
    // The cell of a row: one pixel wider and higher than the column and row, so neighbours share an outline.
    RECT GetCellRect(int group, double day) const override;
    RECT GetDayLabelRect(double day) const;
    RECT GetMonthLabelRect(double day) const;

    // 1 (reality) for a point strictly inside the reality row, else 0 (plan), wherever the point is.
    static int RowAt(int y);
    // The number of the task whose box holds the point in the point's row (the cells asked in day order); 0 when
    // none, or when the point is on a "..." box.
    int TaskAt(POINT point) const;
    // The first day plus (x - 65) / 60, the division truncating toward zero: x 5 is the day before the range,
    // x 64 still the first day.
    double DayAt(int x) const;
    // The day whose label holds the point (26 < y < 42 and x > 65); none elsewhere.
    std::optional<double> DayLabelAt(POINT point) const;

    // The current category's deadline, marked by a triangle above its day; 0 for none.
    void SetMarkerDate(double date) { m_markerDate = date; }
    double GetMarkerDate() const { return m_markerDate; }
    void SetHolidays(const std::vector<double>& dates) { m_holidays.SetDates(dates); }
    const Holidays& GetHolidays() const { return m_holidays; }

    // Both rows from the calendar's task list, task number i + 1 at index i: every task on its deadline in the
    // plan row, and a completed task whose last plan date (asked only for completed tasks; 0 for none) is known on
    // that date in the reality row. Items outside the range are dropped. Fills the colour of a task that has the
    // default one.
    void Load(std::vector<TaskCard>& tasks, const std::function<double(int taskId)>& lastPlanDate);

    // The hover tip's text at a point: the name of the task there (when its number lies within the list),
    // else the long date of the day label there, else empty (no tip).
    EString TipText(POINT point, const std::vector<TaskCard>& tasks) const;
    // The centre of today's plan cell.
    POINT TodayPoint(double today) const;
    // The top of the column of a task's plan item; none when the task has no plan item.
    std::optional<POINT> ItemPoint(int number) const;
    // The rectangle to hand to ScrollToView so that the point ends in the middle of the visible width; none
    // while the point is already visible (visible: the shown part of the image).
    static std::optional<RECT> CentringScrollRect(POINT point, const RECT& visible);

    // RUSSIAN_CHARSET for the user-interface language 25 (Russian), else DEFAULT_CHARSET.
    static BYTE FontCharSet(int uiLanguage);
    // The calendar's font, 14 pixels high, in the character set of the user-interface language; the caller
    // deletes it.
    static HFONT CreateCalendarFont();

    // Paints the part of the image inside the rectangle: the marker, the label column, then the day columns that
    // the rectangle touches, the frame around today's label and the task boxes on them. The picture inside the rectangle is the same as when the
    // whole image is painted. The DC is left as it was found. Answers how many day columns were drawn.
    int Paint(HDC dc, const RECT& paintRect, double today) const;

private:
    void PaintDay(HDC dc, double day, HBRUSH cellBrush, HBRUSH holidayBrush, HPEN gridPen) const;

    double m_markerDate = 0;
    Holidays m_holidays;
};
