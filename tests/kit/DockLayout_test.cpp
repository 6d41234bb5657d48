// The docking area's arithmetic and the stored layout's registry round trip.
#include <gtest/gtest.h>
#include <windows.h>
#include "kit/DockLayout.h"

namespace {

using kit::PaneLayout;
using kit::PaneState;

// Formats a RECT as "{left,top,right,bottom}", so a failed comparison prints both rectangles as
// readable coordinates.
std::string Str(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}
// Compares the printed forms of the two rectangles, so a mismatch reports all four expected and
// actual edges at once.
#define EXPECT_RECT(actual, l, t, r, b) EXPECT_EQ(Str(actual), Str(RECT{l, t, r, b}))

// The program's first start: calendar pinned away at the top, categories left, daily plan bottom, people right.
std::vector<PaneLayout> FirstStart()
{
    // Pane indices follow this order and the tests rely on it: 0 is the auto-hidden top pane with
    // extent 150, 1 is left, 2 is bottom and 3 is right.
    return {
        {kit::kDockTop, PaneState::AutoHidden, 150},
        {kit::kDockLeft, PaneState::Docked, 200},
        {kit::kDockBottom, PaneState::Docked, 150},
        {kit::kDockRight, PaneState::Docked, 200},
    };
}

TEST(DockLayout, FirstStartLayoutDocksThreeSidesAndPinsOneAway)
{
    RECT area{0, 0, 1000, 600};
    // The last argument holds one tab length per pane, in pane order. The top pane's 90 gives its
    // tab the span 2 to 92.
    kit::DockGeometry g = kit::ComputeDockLayout(area, FirstStart(), {90, 80, 80, 80});
    // Only a side with an auto-hidden pane gets a 24-pixel strip, so here only the top has one.
    // The loop further down checks that the other three strips stay empty.
    EXPECT_RECT(g.strips[kit::kDockTop], 0, 0, 1000, 24);
    EXPECT_RECT(g.tabs[0], 2, 1, 92, 23);
    // The inner area is what remains below the top strip. Docked panes and the client share it.
    EXPECT_RECT(g.inner, 0, 24, 1000, 600);
    // An auto-hidden pane has no docked place, so its rectangle is all zeros.
    EXPECT_RECT(g.panes[0], 0, 0, 0, 0);
    // The left pane gets its requested 200 pixels of width across the full inner height, 24 to
    // 600.
    EXPECT_RECT(g.panes[1], 0, 24, 200, 600);
    EXPECT_RECT(g.panes[3], 800, 24, 1000, 600);
    // The bottom side lies between the left and right sides.
    EXPECT_RECT(g.panes[2], 204, 450, 796, 600);
    // The client is framed by 4-pixel splitters: 200 + 4 = 204 on the left, 800 − 4 = 796 on the
    // right, and 450 − 4 = 446 above the bottom pane.
    EXPECT_RECT(g.client, 204, 24, 796, 446);
    // There is one splitter per docked side, listed left, right, bottom. The auto-hidden top side
    // has none.
    ASSERT_EQ(g.splitters.size(), 3u);
    EXPECT_EQ(g.splitters[0].side, kit::kDockLeft);
    EXPECT_RECT(g.splitters[0].rect, 200, 24, 204, 600);
    EXPECT_RECT(g.splitters[1].rect, 796, 24, 800, 600);
    EXPECT_RECT(g.splitters[2].rect, 204, 446, 796, 450);
    for (int side : {kit::kDockLeft, kit::kDockRight, kit::kDockBottom})
        EXPECT_TRUE(IsRectEmpty(&g.strips[side])) << side;

    // Sliding the pinned pane out covers the top of the inner area, its extent deep.
    EXPECT_RECT(kit::SlideOutRect(g, kit::kDockTop, 150), 0, 24, 1000, 174);
    // A slide-out extent deeper than the inner area is cut off at the inner bottom, 600.
    EXPECT_RECT(kit::SlideOutRect(g, kit::kDockTop, 5000), 0, 24, 1000, 600);
}

TEST(DockLayout, PanesAtOneSideShareItAndClosedPanesTakeNoRoom)
{
    // Two docked panes share the left side. The right pane is closed, and two more left panes are
    // auto-hidden, so their tabs sit on the left strip.
    std::vector<PaneLayout> panes = {
        {kit::kDockLeft, PaneState::Docked, 180},
        {kit::kDockLeft, PaneState::Docked, 220},
        {kit::kDockRight, PaneState::Closed, 200},
        {kit::kDockLeft, PaneState::AutoHidden, 200},
        {kit::kDockLeft, PaneState::AutoHidden, 200},
    };
    // Tab lengths 60 and 70 belong to the two auto-hidden panes, indices 3 and 4.
    kit::DockGeometry g = kit::ComputeDockLayout(RECT{0, 0, 800, 404}, panes, {50, 50, 50, 60, 70});
    EXPECT_RECT(g.strips[kit::kDockLeft], 0, 0, 24, 404);
    // Tabs on a vertical strip stack downward with a 2-pixel gap: 2..62 holds 60 pixels, and
    // 64..134 holds 70.
    EXPECT_RECT(g.tabs[3], 1, 2, 23, 62);
    EXPECT_RECT(g.tabs[4], 1, 64, 23, 134);
    // The wider request wins; the two stack with a gap.
    EXPECT_RECT(g.panes[0], 24, 0, 244, 200);
    // The 404-pixel height splits into 0..200, a 4-pixel gap, and 204..404.
    EXPECT_RECT(g.panes[1], 24, 204, 244, 404);
    EXPECT_RECT(g.panes[2], 0, 0, 0, 0);
    // The client begins after the left panes' 244 plus a 4-pixel splitter. The closed right pane
    // takes no room, so the client runs to 800.
    EXPECT_RECT(g.client, 248, 0, 800, 404);
    EXPECT_EQ(g.splitters.size(), 1u);
}

TEST(DockLayout, NarrowAreasShrinkTheSidesToKeepTheClientAndDragsKeepTheMinimum)
{
    std::vector<PaneLayout> panes = {
        {kit::kDockLeft, PaneState::Docked, 200},
        {kit::kDockRight, PaneState::Docked, 200},
    };
    // Two 200-pixel panes do not fit in 300 pixels alongside a client. Both sides shrink by the
    // same amount, and the client keeps at least 40 pixels.
    kit::DockGeometry g = kit::ComputeDockLayout(RECT{0, 0, 300, 200}, panes, {});
    EXPECT_GE(g.client.right - g.client.left, 40);
    EXPECT_EQ(g.panes[0].right - g.panes[0].left, g.panes[1].right - g.panes[1].left);
    // A tiny request still gets the minimum pane size when there is room.
    panes[0].extent = 10;
    g = kit::ComputeDockLayout(RECT{0, 0, 1000, 200}, panes, {});
    // The 10-pixel request is raised to the 100-pixel minimum.
    EXPECT_EQ(g.panes[0].right - g.panes[0].left, 100);

    // A left-side extent is the pointer's distance from the inner left edge, here 350 − 0.
    EXPECT_EQ(kit::ExtentFromDrag(g, kit::kDockLeft, POINT{350, 5}), 350);
    // A drag to 30 is clamped up to the 100-pixel minimum.
    EXPECT_EQ(kit::ExtentFromDrag(g, kit::kDockLeft, POINT{30, 5}), 100);
    // A right-side extent is measured from the inner right edge. The expected 296 is 1000 − 700
    // less four.
    EXPECT_EQ(kit::ExtentFromDrag(g, kit::kDockRight, POINT{700, 5}), 296);
}

TEST(SavedLayout, RoundTripsThroughTheRegistryAndRepairsBadValues)
{
    // The test writes real values under the current user's hive at this path.
    const std::wstring path = L"Software\\Quorvelant\\Quorvelant\\Main Window";
    kit::SavedLayout none;
    // A key that does not exist makes the load report false.
    EXPECT_FALSE(kit::LoadSavedLayout(HKEY_CURRENT_USER, path + L" Missing", none));

    kit::SavedLayout saved;
    saved.normal = RECT{40, 30, 940, 670};
    saved.showCmd = SW_SHOWMAXIMIZED;
    saved.statusBarVisible = false;
    saved.panes = FirstStart();
    saved.panes[1].state = PaneState::Closed;
    saved.panes[1].reopenAs = PaneState::AutoHidden;
    saved.panes[2].extent = 260;
    // Each band entry holds id, width, new-row flag and visible flag, as the checks after the load
    // read them back.
    saved.bands = {{0xEB01, 300, false, true}, {0xEB00, 0, true, false}};
    // The load below depends on this write, so a failed save stops the test.
    ASSERT_TRUE(kit::SaveSavedLayout(HKEY_CURRENT_USER, path, saved));

    kit::SavedLayout loaded;
    ASSERT_TRUE(kit::LoadSavedLayout(HKEY_CURRENT_USER, path, loaded));
    EXPECT_TRUE(EqualRect(&loaded.normal, &saved.normal));
    EXPECT_EQ(loaded.showCmd, SW_SHOWMAXIMIZED);
    EXPECT_FALSE(loaded.statusBarVisible);
    ASSERT_EQ(loaded.panes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loaded.panes[i].side, saved.panes[i].side);
        EXPECT_EQ(loaded.panes[i].state, saved.panes[i].state);
        EXPECT_EQ(loaded.panes[i].extent, saved.panes[i].extent);
        EXPECT_EQ(loaded.panes[i].reopenAs, saved.panes[i].reopenAs);
    }
    ASSERT_EQ(loaded.bands.size(), 2u);
    EXPECT_EQ(loaded.bands[0].id, 0xEB01u);
    EXPECT_EQ(loaded.bands[0].width, 300);
    EXPECT_TRUE(loaded.bands[1].newRow);
    EXPECT_FALSE(loaded.bands[1].visible);

    // Values written by hand or by another version are brought back into range.
    HKEY key = nullptr;
    // Each pane is stored in its own subkey, "Pane" plus its index, with State, Extent and Side
    // values.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (path + L"\\Pane0").c_str(), 0, KEY_WRITE, &key), ERROR_SUCCESS);
    // Each of these is outside its allowed range: an unknown state, a huge extent and a side
    // number that is too large.
    DWORD state = 9, extent = 0x7FFFFFFF, side = 6;
    RegSetValueExW(key, L"State", 0, REG_DWORD, reinterpret_cast<BYTE*>(&state), sizeof(state));
    RegSetValueExW(key, L"Extent", 0, REG_DWORD, reinterpret_cast<BYTE*>(&extent), sizeof(extent));
    RegSetValueExW(key, L"Side", 0, REG_DWORD, reinterpret_cast<BYTE*>(&side), sizeof(side));
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, &key), ERROR_SUCCESS);
    // A stored count this large would otherwise make the load build a million panes.
    DWORD show = SW_SHOWMINIMIZED, count = 1000000;
    RegSetValueExW(key, L"ShowCmd", 0, REG_DWORD, reinterpret_cast<BYTE*>(&show), sizeof(show));
    RegSetValueExW(key, L"PaneCount", 0, REG_DWORD, reinterpret_cast<BYTE*>(&count), sizeof(count));
    RegCloseKey(key);
    // Bad values do not make the load fail; they are repaired during the load.
    ASSERT_TRUE(kit::LoadSavedLayout(HKEY_CURRENT_USER, path, loaded));
    EXPECT_EQ(loaded.showCmd, SW_SHOWNORMAL) << "a window never comes back minimised";
    EXPECT_EQ(loaded.panes.size(), 64u) << "a huge count is capped";
    // The unknown state becomes Docked, side 6 becomes 2, and the extent is capped at 8000.
    EXPECT_EQ(loaded.panes[0].state, PaneState::Docked);
    EXPECT_EQ(loaded.panes[0].side, 2);
    EXPECT_EQ(loaded.panes[0].extent, 8000);
    // Panes with no stored subkey, such as index 10, get the default state.
    EXPECT_EQ(loaded.panes[10].state, PaneState::Docked) << "panes never stored get the defaults";
}

} // namespace
