// Translation of whole windows and the message box owned by the main window, on the test display.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "core/MessageBox.h"
#include "core/Resource.h"
#include "core/Translator.h"
#include "support/WindowTest.h"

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

using testing_support::WindowText;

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

TEST(ShowMessageBoxWindow, OwnedByTheMainWindowWithTheProductNameAsCaption)
{
    HWND main = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, main);
    SetMainWindow(main);
    EXPECT_EQ(main, GetMainWindow());
    HWND owner = nullptr;
    std::wstring caption, text;
    // Reads the box inside its loop and answers it with No; a box still open after a few seconds is ended and
    // fails the test.
    testing_support::ModalDriver driver(
        [&](HWND box) {
            owner = GetWindow(box, GW_OWNER);
            caption = WindowText(box);
            text = testing_support::MessageBoxText(box);
            testing_support::PressButton(box, IDNO);
        },
        5000);

    int answer = ShowMessageBox(L"Save changes to plan.qrv ?", MB_YESNO | MB_ICONQUESTION);

    SetMainWindow(nullptr);
    DestroyWindow(main);
    EXPECT_EQ(IDNO, answer);
    EXPECT_EQ(1u, driver.Dialogs().size());
    EXPECT_EQ(main, owner);
    EXPECT_EQ(L"Quorvelant", caption);
    EXPECT_EQ(L"Save changes to plan.qrv ?", text);
}

} // namespace
