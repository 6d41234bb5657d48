// The hover tip on the test display: asked for its text only over a list's body, wrapped and cut to a third of the
// work area, placed below or above its anchor and kept on the monitor, passed over by clicks, shown half a second
// after the pointer rests, hidden by a key, a double click and (only when made so) after five seconds; and how it
// paints.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <string>
#include "kit/ListView.h"
#include "kit/PrivateMessages.h"
#include "kit/WindowImpl.h"
#include "ui/CYellowTip.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

using testing_support::HostWindow;
using testing_support::PumpFor;
using testing_support::PumpUntil;

// A list view that answers the tip's question, counting the questions.
class AnsweringList : public kit::WindowImpl<AnsweringList> {
public:
    // Answers UM_TIP_TEXT by giving the tip the current answer; tip must be set before any
    // question arrives, because the handler uses it without a check.
    BEGIN_MSG_MAP(AnsweringList)
        MESSAGE_HANDLER(UM_TIP_TEXT, OnTipText)
    END_MSG_MAP()
    LRESULT OnTipText(kit::Msg&)
    {
        // Counted before answering, so a test can tell whether the tip asked at all, apart from
        // whether it showed.
        ++asks;
        tip->SetText(answer);
        return 0;
    }
    CYellowTip* tip = nullptr;
    // Non-empty by default; a test that clears it makes the list answer with an empty text.
    std::wstring answer = L"Write the quarterly report";
    int asks = 0;
};

RECT MonitorOf(const RECT& rect)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // MONITOR_DEFAULTTONEAREST picks the closest monitor, so even a rectangle off every screen
    // gets one.
    GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
}

int DesktopWidth()
{
    RECT desktop{};
    // Width of the desktop window's client area; the wrapped tip's width is checked against half
    // and a quarter of it.
    GetClientRect(GetDesktopWindow(), &desktop);
    return desktop.right - desktop.left;
}

std::wstring LongText()
{
    std::wstring text;
    // 80 words, "word0 " to "word79 ", about 550 characters, which is more than one line of the
    // tip holds.
    for (int i = 0; i < 80; ++i)
        text += L"word" + std::to_wstring(i) + L" ";
    return text;
}

class YellowTip : public testing::Test {
protected:
    void SetUp() override
    {
        // A report-style list at (20, 20)-(420, 320) in the host, with control id 100.
        HWND control = host.AddControl(WC_LISTVIEWW, LVS_REPORT, RECT{20, 20, 420, 320}, 100);
        // Subclassed so that a UM_TIP_TEXT sent to the list reaches AnsweringList's map.
        list.SubclassWindow(control);
        kit::ListView view(control);
        view.InsertColumn(0, L"Task", 300);
        for (int i = 0; i < 5; ++i)
            view.InsertItem(i, L"Row " + std::to_wstring(i));
        // The tip's owner is the list; list.tip is linked to it right after, before any pointer
        // movement can raise a question.
        ASSERT_NE(tip.Create(list), nullptr);
        list.tip = &tip;
        // Waits until the list is visible, so that later pointer positions and screen conversions
        // use its final place.
        ASSERT_TRUE(PumpUntil([&] { return list.IsVisible(); }));
    }
    void TearDown() override { tip.Hide(); }

    // Puts the pointer at a point of the list's client area.
    void PointerAt(POINT client)
    {
        POINT screen = client;
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
        // SetCursorPos only moves the pointer; the 30 ms pump lets the resulting mouse messages be
        // handled before the test goes on.
        PumpFor(30);
    }
    int HeaderHeight()
    {
        RECT header{};
        // Height of the header control in pixels; the list's rows start below it.
        GetWindowRect(kit::ListView(list).Header(), &header);
        return header.bottom - header.top;
    }

    HostWindow host{L"Tip owner", RECT{60, 60, 560, 460}};
    AnsweringList list;
    CYellowTip tip{true, false, false};
};

TEST_F(YellowTip, AListAsksOnlyOverItsBodyAwayFromTheEdges)
{
    RECT client = list.ClientRect();
    int header = HeaderHeight();
    ASSERT_GT(header, 0);
    // point is in the list's client coordinates; asks says whether the tip must question the list
    // there and show.
    struct Case {
        const char* where;
        POINT point;
        bool asks;
    } cases[] = {
        {"over the header", {100, header / 2}, false},
        {"just below the header", {100, header + 2}, false},
        {"at the left edge", {2, header + 40}, false},
        {"at the right edge", {client.right - 3, header + 40}, false},
        {"at the bottom edge", {100, client.bottom - 2}, false},
        {"inside the margin's end", {5, header + 5}, true},
        {"in the body", {150, header + 40}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        tip.Hide();
        // Stale text is set first, so a refused position must also leave the text empty rather
        // than keep it.
        tip.SetText(L"left from before");
        list.asks = 0;
        PointerAt(c.point);
        tip.Popup();
        EXPECT_EQ(list.asks, c.asks ? 1 : 0);
        EXPECT_EQ(tip.IsVisible(), c.asks);
        EXPECT_EQ(tip.GetText(), c.asks ? list.answer : L"");
    }

    // An owner with nothing to say there: no tip.
    list.answer.clear();
    // With an empty answer the list is still asked once, but the tip stays hidden.
    list.asks = 0;
    PointerAt(POINT{150, header + 40});
    tip.Popup();
    EXPECT_EQ(list.asks, 1);
    EXPECT_FALSE(tip.IsVisible());
}

TEST_F(YellowTip, ShowsBelowTheAnchorWrappedWithinTheWorkAreaAndPaintsItsFrameAndText)
{
    int header = HeaderHeight();
    PointerAt(POINT{40, header + 40});
    tip.SetAnchor(POINT{40, header + 40});
    tip.Popup();
    ASSERT_TRUE(tip.IsVisible());
    RECT shown = tip.WindowRect();
    POINT anchor{40, header + 40};
    ClientToScreen(list, &anchor);
    EXPECT_EQ(shown.left, anchor.x);
    // The left edge is at the anchor's x and the top 21 pixels below its y, both in screen
    // coordinates.
    EXPECT_EQ(shown.top, anchor.y + 21) << "below the pointer";
    // Kept for height comparisons: one line's height less 4 serves below as the height of a line
    // of text.
    RECT oneLine = shown;

    list.answer = LongText();
    tip.Popup();
    RECT wrapped = tip.WindowRect();
    int width = wrapped.right - wrapped.left;
    // The width is bounded by half the desktop plus 6 and must exceed a quarter of it, so the
    // wrapped lines run wide rather than in a narrow column.
    EXPECT_LE(width, DesktopWidth() / 2 + 6);
    EXPECT_GT(width, DesktopWidth() / 4) << "the lines fill the width";
    // Requires at least three lines of text: the height must reach three times the one-line height
    // less 4.
    EXPECT_GE(wrapped.bottom - wrapped.top, 3 * (oneLine.bottom - oneLine.top - 4))
        << "the text wraps onto several lines";
    // A popup rather than a child, so it can extend beyond the list.
    EXPECT_EQ(GetWindowLongPtrW(tip, GWL_STYLE) & (WS_POPUP | WS_CHILD), static_cast<LONG_PTR>(WS_POPUP));
    EXPECT_EQ(GetWindow(tip, GW_OWNER), GetAncestor(list, GA_ROOT)) << "owned by the list's window";
    EXPECT_TRUE(GetWindowLongPtrW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(GetActiveWindow(), static_cast<HWND>(tip)) << "shown without taking the activation";

    testing_support::SaveScreenshot(tip);
    testing_support::WindowImage image = testing_support::RenderWindow(tip);
    ASSERT_FALSE(image.Empty());
    // The corner pixels are black and the pixel at x = 1 is in the info background colour, so the
    // frame is exactly one pixel wide.
    EXPECT_EQ(image.At(0, 0), RGB(0, 0, 0)) << "a one-pixel black frame";
    EXPECT_EQ(image.At(image.Width() - 1, image.Height() - 1), RGB(0, 0, 0));
    EXPECT_EQ(image.At(1, image.Height() / 2), GetSysColor(COLOR_INFOBK)) << "on the tip colour";
    int textPixels = 0;
    // Counts only pixels exactly in the info text colour, inside the outer two pixels of frame and
    // edge.
    for (int y = 2; y < image.Height() - 2; ++y)
        for (int x = 2; x < image.Width() - 2; ++x)
            textPixels += image.At(x, y) == GetSysColor(COLOR_INFOTEXT);
    EXPECT_GT(textPixels, 200) << "the text is drawn in the tip's text colour";
}

TEST_F(YellowTip, AboveTheAnchorInScreenCoordinatesAndKeptOnTheMonitor)
{
    // Owned by the host and never shown; only CalcWindowRect is used on it.
    CYellowTip trayLike(true, true, true);
    ASSERT_NE(trayLike.Create(host), nullptr);
    // The monitor holding the host window; every rectangle computed below must stay within its
    // bounds.
    RECT monitor = MonitorOf(kit::Window(host).WindowRect());
    struct Case {
        const char* where;
        POINT anchor;
    } cases[] = {
        {"in the middle", {monitor.left + 300, monitor.top + 400}},
        {"near the right edge", {monitor.right - 8, monitor.top + 400}},
    };
    trayLike.SetText(L"09:00 Review the budget\n10:30 Call the client about the proposal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        trayLike.SetAnchor(c.anchor);
        RECT rect = trayLike.CalcWindowRect();
        // The anchor is taken in screen coordinates here, and the tip's bottom edge sits 3 pixels
        // above it.
        EXPECT_EQ(rect.bottom, c.anchor.y - 3) << "just above the anchor";
        EXPECT_LE(rect.right, monitor.right);
        EXPECT_GE(rect.left, monitor.left);
        // If the tip would overrun the right edge when starting at the anchor, it has to move
        // left, otherwise its left edge is the anchor's x; with the anchor 8 pixels from the edge,
        // any tip wider than 8 pixels takes the first branch.
        if (c.anchor.x + (rect.right - rect.left) > monitor.right)
            EXPECT_LT(rect.left, c.anchor.x) << "moved left to stay on the monitor";
        else
            EXPECT_EQ(rect.left, c.anchor.x);
    }
    // Below the bottom of the monitor a tip comes back up onto it.
    CYellowTip below(true, false, true);
    ASSERT_NE(below.Create(host), nullptr);
    below.SetText(L"x");
    below.SetAnchor(POINT{monitor.left + 100, monitor.bottom - 5});
    // Anchored 5 pixels above the monitor's bottom, a tip placed below would fall off, so its
    // bottom must come back within the monitor.
    EXPECT_LE(below.CalcWindowRect().bottom, monitor.bottom);
    // Create with no owner returns null instead of a window.
    EXPECT_EQ(below.Create(nullptr), nullptr) << "no tip without an owner";
}

TEST_F(YellowTip, RestingPointerShowsItAKeyOrDoubleClickHidesItAndOnlyAutoHideTipsGoByThemselves)
{
    int header = HeaderHeight();
    POINT rest{150, header + 40};
    PointerAt(rest);
    DWORD start = GetTickCount();
    // TrackPoint arms a delayed show rather than showing at once, as the next line checks.
    tip.TrackPoint(rest.x, rest.y);
    EXPECT_FALSE(tip.IsVisible());
    ASSERT_TRUE(PumpUntil([&] { return tip.IsVisible(); }, 3000)) << "shown once the pointer rested";
    // After up to 3 s of pumping, at least 400 ms must have passed, which is the half-second delay
    // less some timer slack.
    EXPECT_GE(GetTickCount() - start, 400u);
    EXPECT_EQ(tip.GetAnchor().x, rest.x);

    tip.TrackPoint(rest.x, rest.y);
    // Tracking the same point again must neither hide the tip nor arm a new show.
    EXPECT_TRUE(tip.IsVisible()) << "an unmoved pointer changes nothing";

    // The MSG fields are hwnd, message, wParam and lParam, so this is a WM_CHAR for 'a' addressed
    // to the owner.
    MSG key{tip.GetOwnerWindow(), WM_CHAR, L'a', 0};
    tip.RelayEvent(&key);
    EXPECT_FALSE(tip.IsVisible()) << "a key hides it";

    tip.Popup();
    ASSERT_TRUE(tip.IsVisible());
    MSG other{tip.GetOwnerWindow(), WM_MOUSEMOVE, 0, 0};
    tip.RelayEvent(&other);
    // A null message must be ignored, just like a plain mouse move.
    tip.RelayEvent(nullptr);
    EXPECT_TRUE(tip.IsVisible()) << "other messages change nothing";

    // A double click hides it and cancels the show a move had armed.
    tip.TrackPoint(rest.x + 1, rest.y);
    MSG doubleClick{tip.GetOwnerWindow(), WM_LBUTTONDBLCLK, 0, 0};
    tip.RelayEvent(&doubleClick);
    PumpFor(900);
    EXPECT_FALSE(tip.IsVisible());

    // The time grid's tip stays; every other one goes after five seconds.
    CYellowTip staying(false, true, false);
    // Shown at the same time as the list's tip, so one waiting period tests both.
    ASSERT_NE(staying.Create(host), nullptr);
    staying.SetText(L"Stays until the pointer moves");
    staying.SetAnchor(POINT{100, 300});
    tip.Popup();
    staying.Popup();
    ASSERT_TRUE(tip.IsVisible());
    ASSERT_TRUE(staying.IsVisible());
    // After 4 s the auto-hiding tip must still be up, and within 2.5 s more, by 6.5 s after
    // showing, it must be gone; together these bracket the five seconds.
    PumpFor(4000);
    EXPECT_TRUE(tip.IsVisible()) << "not before five seconds";
    EXPECT_TRUE(PumpUntil([&] { return !tip.IsVisible(); }, 2500));
    EXPECT_TRUE(staying.IsVisible());
    // A move of one pixel from its anchor is enough for TrackPoint to hide it.
    staying.TrackPoint(101, 300);
    EXPECT_FALSE(staying.IsVisible()) << "a move hides it";
}

TEST_F(YellowTip, ALongTextIsCutWithAnEllipsisToAThirdOfTheWorkArea)
{
    int header = HeaderHeight();
    tip.SetAnchor(POINT{40, header + 40});
    POINT anchor{40, header + 40};
    ClientToScreen(list, &anchor);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint(anchor, MONITOR_DEFAULTTONEAREST), &monitor);
    // The work area of the monitor under the anchor; each computed rectangle may be at most a
    // third of its width and a third of its height.
    const RECT& work = monitor.rcWork;
    std::wstring lines;
    for (int i = 0; i < 200; ++i)
        lines += L"line " + std::to_wstring(i) + L"\n";
    struct Case {
        const char* what;
        std::wstring text;
        bool cut;
    } cases[] = {
        {"many words", LongText() + LongText() + LongText() + LongText() + LongText(), true},
        {"one word of 3000 letters", std::wstring(3000, L'x'), true},
        {"two hundred short lines", lines, true},
        {"a text far beyond what is measured", std::wstring(200000, L'y'), true},
        {"a short text with an ampersand", L"Tom & Jerry", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tip.SetText(c.text);
        RECT rect = tip.CalcWindowRect();
        EXPECT_LE(rect.right - rect.left, (work.right - work.left) / 3);
        EXPECT_LE(rect.bottom - rect.top, (work.bottom - work.top) / 3);
        EXPECT_GE(rect.left, monitor.rcMonitor.left);
        EXPECT_LE(rect.right, monitor.rcMonitor.right);
        // ShownText is the text after cutting, the one the window size was computed for.
        std::wstring shown = tip.ShownText();
        if (c.cut) {
            ASSERT_FALSE(shown.empty());
            // A cut text must end with U+2026, the horizontal ellipsis, and keep its first five
            // characters.
            EXPECT_EQ(shown.back(), L'\u2026');
            EXPECT_EQ(shown.substr(0, 5), c.text.substr(0, 5)) << "the beginning is shown";
        } else {
            // The ampersand is kept exactly as given.
            EXPECT_EQ(shown, c.text);
        }
    }
    // Twenty lines at most.
    tip.SetText(L"line");
    RECT oneLine = tip.CalcWindowRect();
    tip.SetText(lines);
    RECT twenty = tip.CalcWindowRect();
    // kMaxLines lines may be no taller than that many one-line heights (each less 4), plus 4 once.
    EXPECT_LE(twenty.bottom - twenty.top, CYellowTip::kMaxLines * (oneLine.bottom - oneLine.top - 4) + 4);
    std::wstring shownLines = tip.ShownText();
    // kMaxLines lines contain kMaxLines - 1 line breaks; the ellipsis then ends the last of them.
    EXPECT_EQ(std::count(shownLines.begin(), shownLines.end(), L'\n'), CYellowTip::kMaxLines - 1);

    // 3000 letters without a space, supplied through the list, so Popup shows the cut tip on
    // screen.
    list.answer = std::wstring(3000, L'x');
    PointerAt(POINT{40, header + 40});
    tip.Popup();
    ASSERT_TRUE(tip.IsVisible());
    testing_support::SaveScreenshot(tip);
    // A point on the tip is the window's beneath it.
    RECT shownRect = tip.WindowRect();
    POINT inside{(shownRect.left + shownRect.right) / 2, (shownRect.top + shownRect.bottom) / 2};
    // At the tip's centre, WindowFromPoint must find a window other than the tip.
    EXPECT_NE(WindowFromPoint(inside), static_cast<HWND>(tip));
    LONG_PTR exStyle = GetWindowLongPtrW(tip, GWL_EXSTYLE);
    // Both extended styles together make the window layered and transparent to hit testing, which
    // the WindowFromPoint check above depends on.
    EXPECT_EQ(exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_LAYERED | WS_EX_TRANSPARENT)
        << "passed over by the hit test of every thread";
}

} // namespace
