// The tab-order provider without windows: which commands end at it, and that it lets go of its targets.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include "resources/resource.h"
#include "ui/TabOrderProvider.h"

namespace {

// Sends a WM_COMMAND carrying the command ID in the low word of wParam and returns what
// ProcessWindowMessage answers. True means the provider took the command, so it goes no further
// down the chain. The result starts at -1, so the helper does not rely on any value the provider
// writes there.
bool Ends(TabOrderProvider& provider, UINT command)
{
    kit::Msg m;
    m.message = WM_COMMAND;
    m.wParam = MAKEWPARAM(command, 0);
    LRESULT result = -1;
    return provider.ProcessWindowMessage(m, result);
}

TEST(TabOrderProvider, EndsTheEditCommandsAndNextPaneEvenWithoutTargets)
{
    TabOrderProvider provider;
    EXPECT_EQ(provider.TargetCount(), 0u);
    // The range is walked inclusively, so both ends, ID_EDIT_FIRST and ID_EDIT_LAST, must also be
    // taken with no targets added.
    for (UINT command = ID_EDIT_FIRST; command <= ID_EDIT_LAST; ++command)
        EXPECT_TRUE(Ends(provider, command)) << command;
    EXPECT_TRUE(Ends(provider, ID_NEXT_PANE));
    // Everything else goes on down the frame's chain.
    for (UINT command : {ID_EDIT_FIRST - 1, ID_EDIT_LAST + 1, ID_PREV_PANE, ID_TASK_ADD, ID_EDIT_FIND})
        EXPECT_FALSE(Ends(provider, command)) << command;
    // The wParam holds an edit command's number but the message is WM_KEYDOWN, so only WM_COMMAND
    // is matched, not the number alone.
    kit::Msg other;
    other.message = WM_KEYDOWN;
    other.wParam = ID_EDIT_COPY;
    LRESULT result = 0;
    EXPECT_FALSE(provider.ProcessWindowMessage(other, result));
}

// A target whose Release adds one to a counter the test owns. The counter outlives the provider,
// so releases are still visible after the provider is destroyed. GetWindow returns a fixed
// non-null handle that belongs to no real window.
class CountingTarget : public ITabOrderTarget {
public:
    explicit CountingTarget(int& released) : m_released(released) {}
    HWND GetWindow() const override { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234)); }
    void Release() override { ++m_released; }
    bool Execute(UINT) override { return true; }

private:
    // This refers to the test's local counter, which must outlive every CountingTarget made with
    // it.
    int& m_released;
};

TEST(TabOrderProvider, ReleasesEveryTargetWhenItGoes)
{
    int released = 0;
    {
        TabOrderProvider provider;
        provider.AddTarget(std::make_unique<CountingTarget>(released));
        provider.AddTarget(std::make_unique<CountingTarget>(released));
        // A null target is not counted, so the count stays at the two real targets.
        provider.AddTarget(nullptr);
        EXPECT_EQ(provider.TargetCount(), 2u);
        EXPECT_EQ(released, 0);
    }
    // Leaving the scope destroyed the provider, and each of the two targets was released exactly
    // once.
    EXPECT_EQ(released, 2);
}

} // namespace
