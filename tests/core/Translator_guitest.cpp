// Translation of whole windows and the message box owned by the main window, on the test display.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "core/MessageBox.h"
#include "core/Resource.h"
#include "core/Translator.h"

namespace {

class TranslatorWindows : public testing::Test {
protected:
    void SetUp() override
    {
        TranslationTable.Clear();
        TranslationTable.Parse(L"OK=Gut\nLabel=Beschriftung\nTyped text=Must stay\nInside=Drinnen\n"
                               L"Dialog=Dialogfeld\nSaveQuestion=Speichern?\n");
    }
    void TearDown() override { TranslationTable.Clear(); }
};

std::wstring WindowText(HWND window)
{
    wchar_t text[260] = L"";
    GetWindowTextW(window, text, 260);
    return text;
}

// Labels are translated; a window with a scroll bar holds content (an edit box, a list) and keeps its text,
// while its own children are still visited.
TEST_F(TranslatorWindows, WindowAndAllDescendants)
{
    HWND top = CreateWindowExW(0, L"STATIC", L"Dialog", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, top);
    auto child = [](HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style) {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
    };
    HWND label = child(top, L"STATIC", L"Label", 0);
    HWND button = child(top, L"BUTTON", L"OK", BS_PUSHBUTTON);
    HWND edit = child(top, L"EDIT", L"Typed text", WS_VSCROLL | ES_MULTILINE);
    HWND inner = child(edit, L"STATIC", L"Inside", 0);
    HWND group = child(top, L"STATIC", L"Group", 0);
    HWND deep = child(group, L"BUTTON", L"OK", BS_CHECKBOX);
    HWND untranslated = child(top, L"STATIC", L"Not a key", 0);
    for (HWND w : {label, button, edit, inner, group, deep, untranslated})
        ASSERT_NE(nullptr, w);

    Translator::TranslateWindow(top);

    EXPECT_EQ(L"Dialogfeld", WindowText(top));
    EXPECT_EQ(L"Beschriftung", WindowText(label));
    EXPECT_EQ(L"Gut", WindowText(button));
    EXPECT_EQ(L"Typed text", WindowText(edit));
    EXPECT_EQ(L"Drinnen", WindowText(inner));
    EXPECT_EQ(L"Group", WindowText(group));
    EXPECT_EQ(L"Gut", WindowText(deep));
    EXPECT_EQ(L"Not a key", WindowText(untranslated));
    DestroyWindow(top);
}

struct BoxSeen {
    HWND mainWindow = nullptr;
    HWND owner = nullptr;
    std::wstring caption;
    std::wstring text;
    int boxes = 0;
} g_seen;

// Reads the message box as it becomes active and answers it with No.
LRESULT CALLBACK WatchBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t className[32] = L"";
        GetClassNameW(box, className, 32);
        if (std::wstring(className) == L"#32770") {
            ++g_seen.boxes;
            g_seen.owner = GetWindow(box, GW_OWNER);
            wchar_t text[256] = L"";
            GetWindowTextW(box, text, 256);
            g_seen.caption = text;
            GetDlgItemTextW(box, 0xFFFF, text, 256);
            g_seen.text = text;
            PostMessageW(box, WM_COMMAND, IDNO, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Ends any box still open after a few seconds, so a missed answer fails the test instead of hanging it.
void CALLBACK CloseLeftoverBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM) -> BOOL {
        wchar_t className[32] = L"";
        GetClassNameW(window, className, 32);
        if (std::wstring(className) == L"#32770")
            EndDialog(window, IDABORT);
        return TRUE;
    }, 0);
}

TEST(ShowMessageBoxWindow, OwnedByTheMainWindowWithTheProductNameAsCaption)
{
    HWND main = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, main);
    SetMainWindow(main);
    EXPECT_EQ(main, GetMainWindow());
    g_seen = BoxSeen();
    HHOOK hook = SetWindowsHookExW(WH_CBT, WatchBoxes, nullptr, GetCurrentThreadId());
    UINT_PTR timer = SetTimer(nullptr, 0, 5000, CloseLeftoverBoxes);

    int answer = ShowMessageBox(L"Save changes to plan.qrv ?", MB_YESNO | MB_ICONQUESTION);

    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(hook);
    SetMainWindow(nullptr);
    DestroyWindow(main);
    EXPECT_EQ(IDNO, answer);
    EXPECT_EQ(1, g_seen.boxes);
    EXPECT_EQ(main, g_seen.owner);
    EXPECT_EQ(L"Quorvelant", g_seen.caption);
    EXPECT_EQ(L"Save changes to plan.qrv ?", g_seen.text);
}

} // namespace
