// The deadlines calendar painted into a memory DC and sampled: cell colours of holidays and weekends, the boxes'
// fills and text colours, today's frame, the marker, and painting a small part of a long range, which must give
// the picture the whole painting gives while drawing only the columns it touches. Saves a picture of a sample plan.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "model/TaskCard.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "views/CalendarImage.h"
#include "views/Color.h"

namespace {

// Monday 4 March 2024.
const double kFirst = DateTime(2024, 3, 4, 0, 0, 0).GetValue();
// Every canvas starts in this colour, so a pixel that still holds it after painting was left
// untouched. The "no frame", "no marker" and "one triangle only" checks rely on that.
const COLORREF kBackground = RGB(10, 200, 30);
// Two light fills and one dark one. The text-colour test expects button text on the light boxes
// and the window colour on the navy box.
const COLORREF kLight = RGB(255, 221, 221);
const COLORREF kPaleGreen = RGB(221, 255, 221);
const COLORREF kNavy = RGB(0, 0, 128);

// A part of the image (from image x originX on) in memory, painted and sampled in image coordinates.
class Canvas : public testing_support::MemoryCanvas {
public:
    // Width and height size the bitmap. originX shifts it so that a canvas holding only a slice
    // deep into a long range is still sampled with the image's own x values.
    Canvas(int originX, int width, int height) : MemoryCanvas(width, height, kBackground, originX) {}
};

// Every card made here is Important, with an empty second text and 1.0 as its third argument. Only
// the name, deadline, box colour and status vary between tests, and the colour is stored as an
// int.
TaskCard Task(const wchar_t* name, double deadline, COLORREF colour, int status = TaskCard::New)
{
    TaskCard task(name, L"", 1.0, deadline, TaskCard::Important, status);
    task.SetColor(static_cast<int>(colour));
    return task;
}

// Shrinks a rectangle by the given amount on all four sides, so samples cover a cell's or box's
// interior without its one-pixel outline. For example, {10, 10, 20, 20} shrunk by 1 gives {11, 11,
// 19, 19}.
RECT Inner(RECT rect, int by)
{
    InflateRect(&rect, -by, -by);
    return rect;
}

// Covers any image position, so Paint draws every column (5000 of them in the long-range test). A
// quarter of the int range keeps right minus left, about INT_MAX / 2, inside int.
const RECT kWholeImage{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

class CalendarPainting : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once before the suite's first test and stops the suite unless Load reports 1 for
        // the English text file beside the executable.
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
    }
    // The weekend rule is a global option that several tests change. It is saved here and restored
    // in TearDown so that no test sees another's setting.
    void SetUp() override { m_weekendRule = Options::GetIsAutoSatSun(); }
    void TearDown() override { Options::SetIsAutoSatSun(m_weekendRule); }

    // Paints the whole image (far from today unless given) into a canvas that holds it all.
    void PaintAll(const CalendarImage& image, Canvas& canvas, double today = 0)
    {
        // An ASSERT inside a helper returns only from the helper; the calling test carries on
        // after a failure here.
        ASSERT_TRUE(canvas.Ok());
        // With the default today of 0, which lies far outside every range used here, no label gets
        // today's frame.
        image.Paint(canvas.Dc(), kWholeImage, today);
    }

    int m_weekendRule = 1;
};

} // namespace

TEST_F(CalendarPainting, HolidaysAndWeekendsHaveGreyLabelsAndCells)
{
    // With automatic weekends on, kFirst + 5 and + 6 are Saturday and Sunday and are grey. A
    // listed day flips its state: Wednesday (+2) turns grey and the next Saturday (+12) stays
    // white, while Sunday (+13) is still grey.
    Options::SetIsAutoSatSun(1);
    CalendarImage image;
    image.SetRange(kFirst, kFirst + 13);
    // A listed Wednesday is free; a listed Saturday is worked.
    image.SetHolidays({kFirst + 2, kFirst + 12});
    Canvas canvas(0, image.GetImageSize().cx, image.GetImageSize().cy);
    PaintAll(image, canvas);

    struct Case {
        int dayOffset;
        bool grey;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, false}, {5, true}, {6, true}, {12, false}, {13, true}};
    for (const Case& c : cases) {
        COLORREF expected = c.grey ? Color::kHoliday : Color::kCell;
        double day = kFirst + c.dayOffset;
        RECT label = image.GetDayLabelRect(day);
        // Sampled three pixels inside the label's top-left corner, past its outline.
        EXPECT_EQ(expected, canvas.At(label.left + 3, label.top + 3)) << "label of day " << c.dayOffset;
        for (int group : {PlanItemsMan::kPlan, PlanItemsMan::kReality}) {
            RECT inside = Inner(image.GetCellRect(group, day), 1);
            int area = (inside.right - inside.left) * (inside.bottom - inside.top);
            // The count must equal the interior's whole area, so every pixel inside both rows has
            // the day's colour and nothing else is drawn there.
            EXPECT_EQ(area, canvas.Count(inside, expected)) << "row " << group << " of day " << c.dayOffset;
        }
        // The column's left edge carries the grid line whatever the fill on either side.
        EXPECT_EQ(Color::kGridLine, canvas.At(image.GetCellRect(PlanItemsMan::kPlan, day).left, 70));
    }
}

TEST_F(CalendarPainting, SelectedBoxIsDarkBlueWithWindowTextBesideLightBoxesWithButtonText)
{
    CalendarImage image;
    image.SetRange(kFirst, kFirst + 6);
    // Tuesday's plan cell holds "a" at position 0 and "b" at position 1; Thursday holds only the
    // navy "c".
    std::vector<TaskCard> tasks{Task(L"a", kFirst + 1, kLight), Task(L"b", kFirst + 1, kPaleGreen),
                                Task(L"c", kFirst + 3, kNavy)};
    image.Load(tasks, nullptr);
    // Selecting 1 puts the selection fill on the first card's box in place of its own light
    // colour, as the first case reads.
    image.SetSelected(1);
    Canvas canvas(0, image.GetImageSize().cx, image.GetImageSize().cy);
    PaintAll(image, canvas);

    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF buttonText = GetSysColor(COLOR_BTNTEXT);
    // If the two system colours were equal, the check that the other text colour is absent could
    // not tell them apart.
    ASSERT_NE(window, buttonText);
    struct Case {
        const char* what;
        double day;
        int position;
        COLORREF fill;
        COLORREF text;
    } cases[] = {
        {"selected task 1", kFirst + 1, 0, Color::kSelectedBox, window},
        {"light task 2", kFirst + 1, 1, kPaleGreen, buttonText},
        {"dark task 3", kFirst + 3, 0, kNavy, window},
    };
    for (const Case& c : cases) {
        RECT box = image.FindCell(PlanItemsMan::kPlan, c.day)->GetBoxRect(c.position);
        // The box's left edge, a few rows down, is a grid-line outline.
        EXPECT_EQ(Color::kGridLine, canvas.At(box.left, box.top + 5)) << c.what;
        EXPECT_EQ(c.fill, canvas.At(box.left + 2, box.top + 2)) << c.what;
        RECT inside = Inner(box, 1);
        // The text colour that must not appear: the window colour for a light box, button text for
        // the selected and navy boxes.
        COLORREF otherText = c.text == window ? buttonText : window;
        // More than three pixels in the expected colour shows that the box's number was written
        // and not just its fill.
        EXPECT_GT(canvas.Count(inside, c.text), 3) << c.what << ": the number is written in the text colour";
        EXPECT_EQ(0, canvas.Count(inside, otherText)) << c.what;
    }

    // After moving the selection to 3, the first box paints in its own kLight again. A fresh
    // canvas keeps the first painting from showing through.
    image.SetSelected(3);
    Canvas again(0, image.GetImageSize().cx, image.GetImageSize().cy);
    PaintAll(image, again);
    RECT first = image.FindCell(PlanItemsMan::kPlan, kFirst + 1)->GetBoxRect(0);
    EXPECT_EQ(kLight, again.At(first.left + 2, first.top + 2)) << "the selection moved away";
}

TEST_F(CalendarPainting, TheNinthBoxShowsTheLastOfTheOverflowingTasks)
{
    CalendarImage image;
    image.SetRange(kFirst, kFirst + 4);
    std::vector<TaskCard> tasks;
    for (int i = 1; i <= 10; ++i)
        tasks.push_back(Task(L"t", kFirst + 2, RGB(250, 20 * i, 200)));
    image.Load(tasks, nullptr);
    Canvas canvas(0, image.GetImageSize().cx, image.GetImageSize().cy);
    PaintAll(image, canvas);

    const Ceil& cell = *image.FindCell(PlanItemsMan::kPlan, kFirst + 2);
    for (int position = 0; position < 9; ++position) {
        RECT box = cell.GetBoxRect(position);
        // Positions 0 to 7 show cards 1 to 8. The ninth box, position 8, shows card 10's colour
        // RGB(250, 200, 200), so card 9 has no box of its own.
        COLORREF expected = position < 8 ? RGB(250, 20 * (position + 1), 200) : RGB(250, 200, 200);
        EXPECT_EQ(expected, canvas.At(box.left + 2, box.top + 2)) << "box " << position;
    }
}

TEST_F(CalendarPainting, TodaysLabelIsFramedAndKeepsItsFill)
{
    // With automatic weekends off, only the listed Friday (kFirst + 4) is grey. Thursday (+3) is
    // plain and Friday (+4) is grey, so the frame is checked on both kinds of fill.
    Options::SetIsAutoSatSun(0);
    CalendarImage image;
    image.SetRange(kFirst, kFirst + 6);
    image.SetHolidays({kFirst + 4});
    for (double todayOffset : {3.0, 4.0}) {
        double today = kFirst + todayOffset;
        Canvas canvas(0, image.GetImageSize().cx, image.GetImageSize().cy);
        // Today carries a time of day (0.4 of a day); the frame still goes to that day's label.
        PaintAll(image, canvas, today + 0.4);
        RECT label = image.GetDayLabelRect(today);
        int middle = (label.left + label.right) / 2;
        // Two frames, one and two pixels outside the label, whole on every side: neither the next day's label nor
        // the cells below cover them.
        int vertical = label.top + 8;
        POINT frame[] = {{middle, label.top - 1}, {middle, label.top - 2}, {label.left - 1, vertical},
                         {label.left - 2, vertical}, {label.right, vertical}, {label.right + 1, vertical},
                         {middle, label.bottom}, {middle, label.bottom + 1}};
        for (POINT p : frame)
            EXPECT_EQ(Color::kTodayFrame, canvas.At(p.x, p.y)) << todayOffset << ": " << p.x << ", " << p.y;
        // The frame surrounds the label's own grid-line outline rather than replacing it.
        EXPECT_EQ(Color::kGridLine, canvas.At(label.left, vertical)) << "the label keeps its outline";
        EXPECT_EQ(todayOffset == 4.0 ? Color::kHoliday : Color::kCell, canvas.At(label.left + 3, label.top + 3))
            << todayOffset;
        RECT other = image.GetDayLabelRect(today + 1);
        // Tomorrow's label, two pixels above its top, still shows the background, so only one
        // label is framed.
        EXPECT_EQ(kBackground, canvas.At((other.left + other.right) / 2, other.top - 2)) << "tomorrow has no frame";
    }
}

TEST_F(CalendarPainting, TheMarkerTriangleStandsAboveTheCategorysDeadline)
{
    CalendarImage image;
    image.SetRange(kFirst, kFirst + 6);
    image.SetMarkerDate(kFirst + 4);
    Canvas canvas(0, image.GetImageSize().cx, image.GetImageSize().cy);
    PaintAll(image, canvas);
    // The sample points are fixed offsets from the marked column's left: two inside the triangle,
    // one above it, and one 50 pixels left of c on the same row.
    int c = image.GetColumnLeft(kFirst + 4) + 30;
    EXPECT_EQ(Color::kMarker, canvas.At(c + 10, 19));
    EXPECT_EQ(Color::kMarker, canvas.At(c + 6, 16));
    EXPECT_EQ(kBackground, canvas.At(c + 10, 12));
    EXPECT_EQ(kBackground, canvas.At(c - 50, 19)) << "one triangle only";

    // A marker date of 0 removes the triangle; the pixel that was inside it shows the background
    // again.
    image.SetMarkerDate(0);
    Canvas none(0, image.GetImageSize().cx, image.GetImageSize().cy);
    PaintAll(image, none);
    EXPECT_EQ(kBackground, none.At(c + 10, 19));
}

TEST_F(CalendarPainting, ASmallRectangleFarIntoALongRangeDrawsOnlyItsColumnsAndTheSamePicture)
{
    Options::SetIsAutoSatSun(1);
    // Some 14 years of days; the part looked at lies around the 1st of January 2035, where a month label starts.
    CalendarImage image;
    // kFirst to kFirst + 4999 inclusive is 5000 days, and that count is what the whole painting
    // reports.
    image.SetRange(kFirst, kFirst + 4999);
    const double newYear = DateTime(2035, 1, 1, 0, 0, 0).GetValue();
    // Keeps the sampled part deep into the range, past day 3000, where painting every column to
    // reach it would be costly.
    ASSERT_GT(newYear, kFirst + 3000);
    std::vector<TaskCard> tasks;
    for (int i = 0; i < 40; ++i)
        tasks.push_back(Task(L"t", newYear - 4 + i % 9, RGB(255, 120 + 3 * i, 40 * (i % 6)),
                             i % 3 == 0 ? TaskCard::Completed : TaskCard::New));
    tasks.push_back(Task(L"dark", newYear + 1, kNavy));
    // The callback gives each card a date from newYear - 3 to newYear + 1, chosen by its id modulo
    // 5.
    image.Load(tasks, [&](int id) { return newYear - 3 + id % 5; });
    image.SetSelected(8);
    image.SetHolidays({newYear + 2});
    image.SetMarkerDate(newYear + 1);
    const double today = newYear - 1;

    int lb = image.GetColumnLeft(newYear - 3);
    // Every canvas starts 20 pixels left of the column of newYear - 3 and is 520 pixels wide, so
    // all the cases' rectangles fall inside it.
    int origin = lb - 20;
    const int width = 520;
    const int height = image.GetImageSize().cy;
    Canvas whole(origin, width, height);
    ASSERT_TRUE(whole.Ok());
    // The unclipped painting is the reference picture. It reports all 5000 columns even though the
    // canvas keeps only 520 pixels of them.
    EXPECT_EQ(5000, image.Paint(whole.Dc(), kWholeImage, today));
    int newYearLeft = image.GetColumnLeft(newYear);

    struct Case {
        const char* what;
        RECT rect;
    } cases[] = {
        {"one column", {lb, 0, lb + 60, height}},
        {"a sliver across a shared outline", {lb + 59, 20, lb + 62, 160}},
        {"the month label reaching into the next column", {newYearLeft + 61, 0, newYearLeft + 70, 40}},
        {"the left reach of boxes and today's frame", {newYearLeft - 4, 0, newYearLeft + 1, height}},
        {"six columns", {lb - 3, 0, lb + 357, height}},
        {"a band across rows", {lb + 10, 95, lb + 250, 110}},
    };
    for (const Case& c : cases) {
        Canvas part(origin, width, height);
        // A fresh canvas for each case, clipped to the case's rectangle. GetClipBox then gives the
        // rectangle Paint must limit itself to.
        part.ClipTo(c.rect);
        RECT clip{};
        GetClipBox(part.Dc(), &clip); // what a window's paint handler has to go on
        int drawn = image.Paint(part.Dc(), clip, today);
        // The number of whole columns the rectangle spans, by integer division; a rectangle
        // narrower than a column gives 0.
        int columns = (c.rect.right - c.rect.left) / CalendarImage::kColumnWidth;
        EXPECT_GE(drawn, 1) << c.what;
        // The allowance of four extra columns lets Paint draw neighbours whose boxes, month label
        // or today's frame reach into the rectangle. Far more would mean Paint walked the range.
        EXPECT_LE(drawn, columns + 4) << c.what;
        int differing = 0;
        // Every pixel in the rectangle must match the whole painting. The clip keeps anything
        // outside it from being drawn, so only the inside is compared.
        for (int y = c.rect.top; y < c.rect.bottom; ++y)
            for (int x = c.rect.left; x < c.rect.right; ++x)
                differing += part.At(x, y) != whole.At(x, y) ? 1 : 0;
        EXPECT_EQ(0, differing) << c.what;
    }
}

TEST_F(CalendarPainting, SamplePlan)
{
    Options::SetIsAutoSatSun(1);
    CalendarImage image;
    // kFirst - 6 to kFirst + 13 inclusive is 20 days, the count Paint returns below.
    image.SetRange(kFirst - 6, kFirst + 13);
    std::vector<TaskCard> tasks{
        Task(L"Quarterly report", kFirst - 2, RGB(221, 221, 255), TaskCard::Completed),
        Task(L"Budget review", kFirst + 1, RGB(255, 255, 255)),
        Task(L"Call the supplier", kFirst + 1, RGB(221, 255, 221)),
        Task(L"Team meeting notes", kFirst + 1, RGB(255, 221, 221)),
        Task(L"Release 2.1", kFirst + 3, kNavy),
        Task(L"Backup check", kFirst - 4, RGB(255, 221, 221), TaskCard::Completed),
    };
    // Ten cards on one day, one more than the nine boxes a day shows, so the picture includes the
    // overflow case.
    for (int i = 0; i < 10; ++i)
        tasks.push_back(Task(L"Small fix", kFirst + 8, RGB(255 - 8 * i, 230, 150 + 10 * i)));
    // Only the first card gets kFirst - 3 and the sixth card kFirst - 5; every other card gets
    // 0.0.
    image.Load(tasks, [&](int id) {
        return id == tasks[0].GetId() ? kFirst - 3 : id == tasks[5].GetId() ? kFirst - 5 : 0.0;
    });
    // Selecting 3 lands on "Call the supplier", the second box on kFirst + 1, as the final check
    // reads.
    image.SetSelected(3);
    image.SetHolidays({kFirst + 4});
    image.SetMarkerDate(kFirst + 9);

    Canvas canvas(0, image.GetImageSize().cx, image.GetImageSize().cy);
    ASSERT_TRUE(canvas.Ok());
    // As the window shows it: its background first.
    RECT all{0, 0, image.GetImageSize().cx, image.GetImageSize().cy};
    // Paint draws over whatever is already there, so the window background is laid down first for
    // the saved picture.
    FillRect(canvas.Dc(), &all, GetSysColorBrush(COLOR_WINDOW));
    EXPECT_EQ(20, image.Paint(canvas.Dc(), kWholeImage, kFirst + 2));

    std::wstring path = testing_support::ScreenshotFolder() + L"\\" + testing_support::CurrentTestName() + L".png";
    EXPECT_TRUE(testing_support::SavePng(canvas.Image(), path)) << "picture of the sample plan";
    RECT selected = image.FindCell(PlanItemsMan::kPlan, kFirst + 1)->GetBoxRect(1);
    EXPECT_EQ(Color::kSelectedBox, canvas.At(selected.left + 2, selected.top + 2));
}
