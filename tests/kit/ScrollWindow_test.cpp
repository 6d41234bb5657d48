// Where scroll-bar requests move a scrolled view.
#include <gtest/gtest.h>
#include <windows.h>
#include "kit/ScrollWindow.h"

namespace {

TEST(ScrollPosition, RequestsMoveByLinesPagesAndThumbWithinTheRange)
{
    struct Case {
        int code, current, expected;
    } cases[] = {
        {SB_LINEDOWN, 0, 20},   {SB_LINEUP, 10, 0},      {SB_PAGEDOWN, 100, 300}, {SB_PAGEUP, 100, 0},
        {SB_PAGEDOWN, 650, 700}, {SB_THUMBTRACK, 0, 555}, {SB_THUMBPOSITION, 0, 555}, {SB_TOP, 400, 0},
        {SB_BOTTOM, 0, 700},    {SB_ENDSCROLL, 123, 123},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit::NextScrollPosition(c.code, c.current, 20, 200, 555, 700), c.expected) << c.code;
    // An image smaller than the window does not scroll at all.
    EXPECT_EQ(kit::NextScrollPosition(SB_LINEDOWN, 0, 20, 200, 0, -50), 0);
}

} // namespace
