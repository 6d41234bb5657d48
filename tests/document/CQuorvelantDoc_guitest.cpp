// Keyboard routing to the document's modeless windows on the test display: a window gets the keys only while
// it is shown and holds the focus (itself or one of its controls).
#include <gtest/gtest.h>
#include <windows.h>
#include "document/CQuorvelantDoc.h"

namespace {

struct CountingFilter : kit::MessageFilter {
    BOOL answer = TRUE;
    int calls = 0;
    BOOL PreTranslateMessage(MSG*) override
    {
        ++calls;
        return answer;
    }
};

struct Popup {
    HWND window = nullptr;
    HWND edit = nullptr;
    explicit Popup(int x)
    {
        window = CreateWindowExW(0, L"STATIC", L"modeless", WS_POPUP | WS_CAPTION | WS_VISIBLE, x, 10, 200, 120,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 150, 24, window, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
    ~Popup() { DestroyWindow(window); }
    void Focus(HWND target) const
    {
        SetActiveWindow(window);
        SetFocus(target);
    }
};

TEST(PlanDocumentKeyboard, OnlyTheShownWindowHoldingTheFocusGetsTheKeys)
{
    Popup find(10), plan(260), other(510);
    ASSERT_TRUE(find.window && plan.window && other.window);
    CountingFilter findFilter, planFilter, trackingFilter;
    CQuorvelantDoc doc;
    doc.SetFindDialog(find.window, &findFilter);
    doc.SetPlanDialog(plan.window, &planFilter);
    doc.SetTrackingDialog(nullptr, &trackingFilter);
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;

    // The find window is shown, but another window holds the focus.
    other.Focus(other.edit);
    ASSERT_EQ(GetFocus(), other.edit);
    EXPECT_EQ(doc.PreTranslateMessage(&msg), 0);
    EXPECT_EQ(findFilter.calls + planFilter.calls + trackingFilter.calls, 0);

    // A control inside the plan-entry window holds the focus.
    plan.Focus(plan.edit);
    ASSERT_EQ(GetFocus(), plan.edit);
    EXPECT_EQ(doc.PreTranslateMessage(&msg), 1);
    EXPECT_EQ(planFilter.calls, 1);
    EXPECT_EQ(findFilter.calls, 0);

    // A window whose filter does not take the message lets the routing answer 0.
    planFilter.answer = FALSE;
    EXPECT_EQ(doc.PreTranslateMessage(&msg), 0);
    EXPECT_EQ(planFilter.calls, 2);

    // The find window itself holding the focus; then hidden, it gets nothing.
    find.Focus(find.window);
    EXPECT_EQ(doc.PreTranslateMessage(&msg), 1);
    EXPECT_EQ(findFilter.calls, 1);
    ShowWindow(find.window, SW_HIDE);
    EXPECT_EQ(doc.PreTranslateMessage(&msg), 0);
    EXPECT_EQ(findFilter.calls, 1);
}

} // namespace
