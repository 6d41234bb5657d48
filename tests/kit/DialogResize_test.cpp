// Where a resized dialog puts the controls of its resize map.
#include <gtest/gtest.h>
#include "kit/DialogResize.h"

namespace {

TEST(DialogResizeMath, EachFlagMovesOrStretchesOneEdge)
{
    RECT r{10, 20, 110, 70};
    SIZE grow{30, 15};
    struct Case {
        unsigned flags;
        RECT expected;
    } cases[] = {
        {0, {10, 20, 110, 70}},
        {kit::kSizeX, {10, 20, 140, 70}},
        {kit::kSizeY, {10, 20, 110, 85}},
        {kit::kMoveX, {40, 20, 140, 70}},
        {kit::kMoveY, {10, 35, 110, 85}},
        {kit::kSizeX | kit::kMoveY, {10, 35, 140, 85}},
        {kit::kMoveX | kit::kMoveY, {40, 35, 140, 85}},
    };
    for (const Case& c : cases) {
        RECT got = kit::ResizedRect(r, c.flags, grow);
        EXPECT_TRUE(EqualRect(&got, &c.expected)) << c.flags;
    }
    // Shrinking further than the control's size leaves it empty, never inverted.
    RECT shrunk = kit::ResizedRect(r, kit::kSizeX | kit::kSizeY, SIZE{-500, -500});
    EXPECT_EQ(shrunk.right, shrunk.left);
    EXPECT_EQ(shrunk.bottom, shrunk.top);
}

} // namespace
