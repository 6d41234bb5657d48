// The planner painted into a memory DC at a fixed size, with a fixed clock and plan, and sampled. The expected
// places come from the metrics of the fonts as this system measures them.
#include <gtest/gtest.h>
#include "core/Options.h"
#include "support/Screenshot.h"
#include "tests/views/DayPlannerTestSupport.h"
#include "views/Color.h"
#include "views/DayPlannerGeometry.h"
#include "views/DayPlannerPainter.h"

#include <cstdint>
#include <map>

using namespace day_planner;
using planner_test::Day;
using planner_test::RecordOf;

namespace {

// A black canvas in memory.
class Canvas : public testing_support::MemoryCanvas {
public:
    Canvas(int width, int height) : MemoryCanvas(width, height) {}
};

// Formats a colour as six hex digits in red, green, blue order, so RGB(255, 214, 214) reads
// "FFD6D6" and a failed comparison prints both colours readably.
std::string Hex(COLORREF colour)
{
    char text[16];
    // Each channel is at most FF, so the text is six characters plus the terminator and always
    // fits the buffer.
    snprintf(text, sizeof(text), "%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

// Builds on the shared item helper, then derives the text colour from the fill through
// Color::TextOn instead of fixing it, so dark and light fills get their text colour the same way.
PlannerItem Entry(long long day, int hour, int minute, int length, int id, COLORREF fill, const wchar_t* name,
                  int completed = 0)
{
    PlannerItem item = planner_test::Item(day, hour, minute, length, id);
    item.fillColour = fill;
    item.textColour = Color::TextOn(fill);
    item.name = name;
    // Entries 3, 5 and 12 pass 1 here; entry 3's tick and entry 4's empty box are the ones
    // checked.
    item.completed = completed;
    return item;
}

// Five working days from Monday 10 March 2025, Wednesday a holiday; it is 14:30 on Monday, the current slot
// Monday 11:00. Monday holds three overlapping entries (the middle one dark), Tuesday two with one completed,
// Thursday six at once (five shown), Friday one long completed entry.
class PaintedPlanner : public testing::Test {
protected:
    // The columns share this width after the vertical scrollbar's width is taken off, as PaneWidth
    // shows.
    static constexpr int kWidth = 760;

    void SetUp() override
    {
        // Cleared before and after each test so each run starts without values stored under this
        // subtree by an earlier one.
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant");
        // The metrics come from a DC compatible with the screen and are measured, not pinned, so
        // every expected position follows this system's fonts.
        HDC screen = CreateCompatibleDC(nullptr);
        settings.UpdateMetrics(screen);
        DeleteDC(screen);
        settings.style = kPlannerRedHolidays;
        settings.minimumLength = 5;
        // CurrentSlotFramedWhileEnabled looks for the frame in Monday's row from 11:00 to 12:00.
        settings.SetCurrentSlot(GridTime::At(monday, 11));
        // Columns 0 to 4 are Monday to Friday; monday + 2, Wednesday, is the only holiday date.
        settings.SetDayCount(5);
        settings.SetFirstDay(monday);
        settings.holidays.SetDates({static_cast<double>(monday + 2)});
        std::vector<PlannerItem> items = {
            Entry(monday, 9, 0, 60, 1, RGB(255, 214, 214), L"Stand-up and mail"),
            Entry(monday, 9, 30, 90, 2, RGB(20, 40, 120), L"Design review"),
            Entry(monday, 10, 30, 90, 3, RGB(214, 245, 214), L"Write the estimate", 1),
            Entry(monday + 1, 8, 0, 45, 4, RGB(230, 230, 255), L"Plan the week"),
            Entry(monday + 1, 13, 0, 120, 5, RGB(255, 240, 190), L"Customer call", 1),
            Entry(monday + 2, 10, 0, 60, 6, RGB(255, 220, 160), L"Holiday errand"),
            Entry(monday + 4, 8, 30, 420, 12, RGB(200, 230, 255), L"Release day", 1),
        };
        // Ids 20 to 25, fill varying with the index: index 0 gives RGB(240, 200, 160), index 5
        // gives RGB(140, 200, 235).
        for (int index = 0; index < 6; ++index)
            items.push_back(Entry(monday + 3, 10, 0, 60, 20 + index, RGB(240 - 20 * index, 200, 160 + 15 * index), L"Talk"));
        settings.SetItems(items);
        // Entry 2, the dark one, whose handles and ODS_SELECTED state are checked later.
        settings.SelectEntry(2);
        // Header plus every hour row, so an unscrolled paint shows the whole day.
        height = settings.HeaderHeight() + settings.PaneHeight();
        // Monday plus 870 of 1440 minutes, about 0.604 of a day, which puts the ruler arrow
        // half-way down the 14:00 row.
        paint.now = monday + (14 * 60 + 30) / 1440.0;
        paint.enabled = true;
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvelant"); }

    // The pane is the control width minus the vertical scrollbar.
    int PaneWidth() const { return kWidth - GetSystemMetrics(SM_CXVSCROLL); }
    // Recomputed at each call from the current settings, so it follows later changes to the day
    // count or style.
    DayColumn Column(int index) const { return Columns(settings, PaneWidth())[static_cast<size_t>(index)]; }
    // The control y of the middle of an hour row.
    int RowMiddle(int hour) const
    {
        // With, say, a 21-pixel header and 33-pixel rows, hour 10 gives 21 + 330 + 16 = 367.
        return settings.HeaderHeight() + hour * settings.RowHeight() + settings.RowHeight() / 2;
    }
    RECT BoxOf(int entryId) const
    {
        // Layout records hold indexes into Items(), not ids, so each one is mapped back to its
        // entry id.
        for (const PlannerLayoutRecord& record : settings.layout) {
            if (settings.Items()[static_cast<size_t>(record.item)].entryId == entryId) {
                // PaintedBox is in pane coordinates; shifting by the header height gives control
                // coordinates for sampling.
                RECT box = PaintedBox(record);
                OffsetRect(&box, 0, settings.HeaderHeight());
                return box;
            }
        }
        // An entry missing from the layout yields an empty rectangle, which ASSERT_LT on left and
        // right catches.
        return RECT{};
    }

    const long long monday = Day(2025, 3, 10);
    CDaySettings settings;
    PlannerPaint paint;
    int height = 0;
};

} // namespace

TEST_F(PaintedPlanner, CellsInWorkingOffHoursAndHolidayColours)
{
    Canvas canvas(kWidth, height);
    ASSERT_TRUE(canvas.Ok());
    PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, height}, 0, paint);

    DayColumn tuesday = Column(1);
    DayColumn wednesday = Column(2);
    // Tuesday is sampled at rows its entries (8:00 and 13:00 to 15:00) leave empty; Monday's rows
    // are covered by entries and the slot frame.
    EXPECT_EQ(Hex(settings.colours.working), Hex(canvas.At(tuesday.left + 5, RowMiddle(10))));
    EXPECT_EQ(Hex(settings.colours.working), Hex(canvas.At(tuesday.left + 5, RowMiddle(16)))) << "work end included";
    EXPECT_EQ(Hex(settings.colours.offHours), Hex(canvas.At(tuesday.left + 5, RowMiddle(5))));
    EXPECT_EQ(Hex(settings.colours.offHours), Hex(canvas.At(tuesday.left + 5, RowMiddle(17))));
    EXPECT_EQ(Hex(settings.colours.offHours), Hex(canvas.At(wednesday.left + 5, RowMiddle(14)))) << "holiday";
    // The last pixel row above 10:00 carries the grid line.
    EXPECT_EQ(Hex(settings.colours.line),
              Hex(canvas.At(tuesday.left + 5, settings.HeaderHeight() + 10 * settings.RowHeight() - 1)));
    EXPECT_EQ(Hex(settings.colours.ruler), Hex(canvas.At(2, RowMiddle(6) + settings.RowHeight() / 2 - 2)));
    // Guards that the colour checks could not all pass with one colour for both kinds of cell.
    EXPECT_NE(settings.colours.working, settings.colours.offHours);
}

TEST_F(PaintedPlanner, EntriesFilledOutlinedAndTicked)
{
    Canvas canvas(kWidth, height);
    PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, height}, 0, paint);

    RECT first = BoxOf(1);
    ASSERT_LT(first.left, first.right);
    int middle = (first.top + first.bottom) / 2;
    // Two pixels in from the left and three up from the bottom, clear of the outline; the hex is
    // entry 1's fill.
    EXPECT_EQ("FFD6D6", Hex(canvas.At(first.left + 2, first.bottom - 3))) << "fill";
    EXPECT_EQ(Hex(settings.colours.outline), Hex(canvas.At(first.left, middle))) << "outline";
    // RECT's right edge is exclusive, so the shadow sits on the first pixel column outside the
    // box.
    EXPECT_EQ(Hex(settings.colours.shadow), Hex(canvas.At(first.right, middle))) << "shadow";

    // The dark entry's name is written in the window colour.
    RECT dark = BoxOf(2);
    RECT text{dark.left + 6, dark.top + 3, dark.right - 6, dark.bottom - 3};
    // More than 10 window-colour pixels inside the box, inset 6 sideways and 3 vertically, means
    // text was written in that colour.
    EXPECT_GT(canvas.Count(text, GetSysColor(COLOR_WINDOW)), 10);

    // The completed entry's tick: its middle stroke passes the lower corner at (L + W / 3 + 1, B - 3).
    RECT done = CompletedBox(BoxOf(3));
    int w = done.right - done.left;
    // For a 12-pixel-wide box the sample is at left + 5, three pixels above the bottom.
    EXPECT_EQ(Hex(RGB(0, 153, 0)), Hex(canvas.At(done.left + w / 3 + 1, done.bottom - 3)));
    EXPECT_GT(canvas.Count(RECT{done.left, done.top - 4, done.right + 1, done.bottom + 2}, RGB(102, 204, 51)), 4);
    // An open entry's completed box is empty.
    RECT open = CompletedBox(BoxOf(4));
    // Entry 4 is open, so its box holds no tick colour and shows the entry's own fill.
    EXPECT_EQ(0, canvas.Count(RECT{open.left, open.top, open.right, open.bottom}, RGB(0, 153, 0)));
    EXPECT_EQ(Hex(RGB(230, 230, 255)), Hex(canvas.At(open.left + 3, open.top + 3)));

    // The selected entry has its four handles.
    int handleX = (dark.left + dark.right) / 2;
    // Handles are centred on the box; the samples sit 3 left of the centre, 3 above the top and 2
    // below the bottom.
    EXPECT_EQ(Hex(settings.colours.outline), Hex(canvas.At(handleX - 3, dark.top - 3)));
    EXPECT_EQ(Hex(settings.colours.outline), Hex(canvas.At(handleX - 3, dark.bottom + 2)));
}

TEST_F(PaintedPlanner, RulerArrowAtTheTimeAndTodayUnderlined)
{
    Canvas canvas(kWidth, height);
    PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, height}, 0, paint);

    // 14.5 rows for 14:30; the cast truncates, so 33-pixel rows would give 478 from 478.5.
    int arrowY = settings.HeaderHeight() + static_cast<int>(settings.RowHeight() * 14.5);
    int x = settings.RulerWidth() - 2;
    EXPECT_EQ(Hex(RGB(76, 28, 156)), Hex(canvas.At(x - 12, arrowY)));
    EXPECT_EQ(Hex(RGB(76, 28, 156)), Hex(canvas.At(x - 12, arrowY + 1)));
    // Four pixels further down the arrow's colour is gone.
    EXPECT_NE(Hex(RGB(76, 28, 156)), Hex(canvas.At(x - 12, arrowY + 4)));

    // Monday is today: the two lines under its header text, 4 pixels in from the column's edges.
    DayColumn today = Column(0);
    // The two lines lie at textBottom - 1 and textBottom.
    int textBottom = settings.HeaderHeight() - 2;
    EXPECT_EQ(Hex(RGB(204, 28, 0)), Hex(canvas.At(today.left + 10, textBottom - 1)));
    EXPECT_EQ(Hex(RGB(204, 28, 0)), Hex(canvas.At(today.right - 5, textBottom)));
    // left + 3 is inside the 4-pixel inset, so no underline pixel is there.
    EXPECT_NE(Hex(RGB(204, 28, 0)), Hex(canvas.At(today.left + 3, textBottom)));
    // Only today's header is underlined.
    EXPECT_EQ(0, canvas.Count(RECT{Column(1).left, 0, Column(1).right, settings.HeaderHeight()}, RGB(204, 28, 0)));

    // The current slot's day is highlighted; the holiday's date is red.
    EXPECT_EQ(Hex(GetSysColor(COLOR_HIGHLIGHT)), Hex(canvas.At(today.left + 3, 3)));
    EXPECT_EQ(Hex(GetSysColor(COLOR_BTNFACE)), Hex(canvas.At(Column(1).left + 3, 3)));
    RECT holidayHeader{Column(2).left, 0, Column(2).right, settings.HeaderHeight()};
    EXPECT_GT(canvas.Count(holidayHeader, RGB(200, 40, 40)), 10);
}

TEST_F(PaintedPlanner, CurrentSlotFramedWhileEnabled)
{
    // Monday's 11:00 row, the slot set in SetUp.
    RECT cell{Column(0).left, settings.HeaderHeight() + 11 * settings.RowHeight(), Column(0).right,
              settings.HeaderHeight() + 12 * settings.RowHeight()};
    {
        // Scoped so the first canvas is released before the second is made.
        Canvas canvas(kWidth, height);
        PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, height}, 0, paint);
        EXPECT_GT(canvas.Count(cell, settings.colours.slotFrame), 20);
    }
    Canvas canvas(kWidth, height);
    // With painting disabled no slot-frame pixel may remain.
    paint.enabled = false;
    PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, height}, 0, paint);
    EXPECT_EQ(0, canvas.Count(cell, settings.colours.slotFrame));
}

TEST_F(PaintedPlanner, NoEntryInATooNarrowColumn)
{
    // Fourteen columns of 12 pixels: Monday's two lanes would be 6 pixels wide, Tuesday's single lane 12.
    settings.SetDayCount(14);
    // Ruler plus 14 columns of 12 pixels plus the scrollbar, so each day column gets exactly 12
    // pixels.
    int width = settings.RulerWidth() + 14 * 12 + GetSystemMetrics(SM_CXVSCROLL);
    Canvas canvas(width, height);
    PaintPlanner(canvas.Dc(), settings, RECT{0, 0, width, height}, 0, paint);

    int monday0 = settings.RulerWidth();
    // Item 0 is entry 1; entries 1 and 3 do not overlap, so Monday's three entries need two lanes,
    // each too narrow to draw.
    EXPECT_FALSE(RecordOf(settings, 0)->drawn);
    EXPECT_EQ(Hex(settings.colours.working), Hex(canvas.At(monday0 + 5, RowMiddle(9))));
    EXPECT_EQ(Hex(settings.colours.working), Hex(canvas.At(monday0 + 5, RowMiddle(11))));
    EXPECT_TRUE(RecordOf(settings, 3)->drawn);
    // monday0 + 12 is Tuesday's column, where entry 4 fills its single lane.
    EXPECT_EQ(Hex(RGB(230, 230, 255)), Hex(canvas.At(monday0 + 12 + 5, BoxOf(4).bottom - 2)));
}

TEST_F(PaintedPlanner, EntriesAreOfferedToTheOwnerFirst)
{
    std::map<int, DRAWITEMSTRUCT> offers;
    // Records each offer by its entry id; returning true for entry 4 tells the painter the owner
    // drew it.
    settings.drawItemHook = [&](DRAWITEMSTRUCT& item) {
        offers[static_cast<int>(item.itemData)] = item;
        return item.itemData == 4; // the owner draws entry 4 itself (here: not at all)
    };
    Canvas canvas(kWidth, height);
    PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, height}, 0, paint);

    // Offers are keyed by id, one per layout record; the hidden sixth Talk is not in the layout.
    ASSERT_EQ(settings.layout.size(), offers.size()) << "every arranged entry, the hidden sixth not";
    const DRAWITEMSTRUCT& selected = offers[2];
    EXPECT_EQ(static_cast<UINT>(ODT_STATIC), selected.CtlType);
    EXPECT_EQ(static_cast<UINT>(ODA_DRAWENTIRE), selected.itemAction);
    EXPECT_EQ(static_cast<UINT>(ODS_SELECTED), selected.itemState);
    // Entry 2 was given second to SetItems, so its item index is 1.
    EXPECT_EQ(1u, selected.itemID);
    EXPECT_EQ(canvas.Dc(), selected.hDC);
    EXPECT_EQ(0u, offers[1].itemState);

    RECT drawnByOwner = BoxOf(4);
    // The owner claimed entry 4 and drew nothing, so the working-hours cell shows through.
    EXPECT_EQ(Hex(settings.colours.working), Hex(canvas.At(drawnByOwner.left + 3, drawnByOwner.top + 3)))
        << "the pane drew nothing there";
    RECT drawnHere = BoxOf(5);
    EXPECT_EQ(Hex(RGB(255, 240, 190)), Hex(canvas.At(drawnHere.left + 3, drawnHere.bottom - 3)));
}

TEST_F(PaintedPlanner, ScrolledPaneAndArrangementReported)
{
    Canvas canvas(kWidth, 300);
    int scrollY = 8 * settings.RowHeight();
    // PaintPlanner returns true when it arranged; a second paint with unchanged settings returns
    // false.
    EXPECT_TRUE(PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, 300}, scrollY, paint)) << "arranged";
    EXPECT_FALSE(PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, 300}, scrollY, paint)) << "not again";
    // 08:00 is the first row below the header.
    DayColumn tuesday = Column(1);
    // Scrolled by 8 rows, Tuesday's 8:00 entry lies just below the header.
    EXPECT_EQ(Hex(RGB(230, 230, 255)), Hex(canvas.At(tuesday.left + 8, settings.HeaderHeight() + 8)));
    EXPECT_EQ(Hex(GetSysColor(COLOR_HIGHLIGHT)), Hex(canvas.At(Column(0).left + 3, 3))) << "the header stays";
}

TEST_F(PaintedPlanner, TwelveHourRulerShowsDesignators)
{
    Options::SetTimeFormat(2);
    settings.Set24HourClock(false);
    // Recomputed because the header and pane heights are read again after the clock change.
    height = settings.HeaderHeight() + settings.PaneHeight();
    Canvas canvas(kWidth, height);
    PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, height}, 0, paint);
    // Saved for inspection only; the result is not checked.
    testing_support::SavePng(canvas.Image(), testing_support::ScreenshotFolder() + L"\\" +
                                                 testing_support::CurrentTestName() + L".png");
    // Text in the lower left of an hour row: the designator under the hour.
    int row = settings.HeaderHeight() + 3 * settings.RowHeight();
    // Left half of the ruler, one small-text line starting a big-text height below the row's top.
    RECT below{3, row + settings.TextMeasures().bigHeight, settings.RulerWidth() / 2 + 2,
               row + settings.TextMeasures().bigHeight + settings.TextMeasures().smallHeight};
    EXPECT_GT(canvas.Count(below, settings.colours.text), 3);
}

TEST_F(PaintedPlanner, Screenshot)
{
    Canvas canvas(kWidth, height);
    PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, height}, 0, paint);
    // Named after the running test so each test's image lands in its own file.
    std::wstring path = testing_support::ScreenshotFolder() + L"\\" + testing_support::CurrentTestName() + L".png";
    EXPECT_TRUE(testing_support::SavePng(canvas.Image(), path));
    // Half a day, as the pane usually shows it.
    Canvas part(kWidth, 480);
    // 480 pixels scrolled by 7 rows start the view at 07:00.
    PaintPlanner(part.Dc(), settings, RECT{0, 0, kWidth, 480}, 7 * settings.RowHeight(), paint);
    EXPECT_TRUE(testing_support::SavePng(part.Image(), testing_support::ScreenshotFolder() + L"\\" +
                                                           testing_support::CurrentTestName() + L"-morning.png"));
}

TEST_F(PaintedPlanner, WithoutHeaderAndRulerTheCellsFillTheControl)
{
    // Both flags together; Column(0).left being 0 confirms the ruler is gone.
    settings.style = kPlannerNoHeader | kPlannerNoRuler;
    int paneHeight = settings.PaneHeight();
    Canvas canvas(kWidth, paneHeight);
    PaintPlanner(canvas.Dc(), settings, RECT{0, 0, kWidth, paneHeight}, 0, paint);
    int row = settings.RowHeight();
    EXPECT_EQ(0, Column(0).left);
    // (5, 3) lands in Monday's midnight row, an off-hours cell.
    EXPECT_EQ(Hex(settings.colours.offHours), Hex(canvas.At(5, 3))) << "midnight's cell at the top";
    EXPECT_EQ(Hex(settings.colours.working), Hex(canvas.At(Column(1).left + 5, 10 * row + row / 2)));
    // Without a ruler, no pixel of the arrow colour is painted.
    EXPECT_EQ(0, canvas.Count(RECT{0, 0, kWidth, paneHeight}, RGB(76, 28, 156))) << "no ruler, no arrow";
}
