// The date range and the description edit on the test display: an inverted range comes back as its first day;
// Ctrl+D, Ctrl+T and Ctrl+F type the date, the time and both over the selection as one change that undo takes
// back, judged by the keyboard state that came with the key; the shortcut's own character never reaches the text.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "core/DateTime.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/CDateRangeDialog.h"
#include "features/CDescriptionEdit.h"
#include "kit/DateTimePicker.h"
#include "resources/resource.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::WindowText;

void LoadEnglish()
{
    ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
}

void ForgetPlacement(const wchar_t* name)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, Options::GetKeyPath(name).c_str());
}

// The texts of a dialog's controls and its caption hold no key: every label was translated.
void ExpectTranslated(HWND dialog, std::initializer_list<std::pair<int, const wchar_t*>> controls,
                      const wchar_t* caption)
{
    EXPECT_EQ(WindowText(dialog), caption);
    for (const auto& control : controls)
        EXPECT_EQ(WindowText(GetDlgItem(dialog, control.first)), control.second) << control.first;
}

std::wstring LabelBefore(HWND dialog, int id)
{
    HWND label = GetWindow(GetDlgItem(dialog, id), GW_HWNDPREV);
    return WindowText(label);
}

TEST(DateRange, SinceAfterToComesBackAsThatOneDay)
{
    LoadEnglish();
    ForgetPlacement(L"DateRange");
    CDateRangeDialog dialog;
    dialog.since = DateTime(2024, 5, 10, 0, 0, 0);
    dialog.to = DateTime(2024, 5, 1, 0, 0, 0);
    SYSTEMTIME shownTo{};
    {
        ModalDriver driver([&](HWND d) {
            ExpectTranslated(d, {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}}, L"Date Range");
            EXPECT_EQ(LabelBefore(d, IDC_RANGE_SINCE), L"&Since:");
            EXPECT_EQ(LabelBefore(d, IDC_RANGE_TO), L"&To:");
            EXPECT_FALSE(GetWindowLongPtrW(d, GWL_STYLE) & WS_THICKFRAME) << "a fixed size";
            testing_support::SaveScreenshot(d);
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, IDOK)));
            // Still open here: what the pickers show after OK.
            kit::DateTimePicker(GetDlgItem(d, IDC_RANGE_TO)).Send(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shownTo));
        });
        ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
        ASSERT_TRUE(driver.AllRan());
    }
    EXPECT_EQ(dialog.since.GetDatePart(), DateTime(2024, 5, 10, 0, 0, 0).GetDatePart());
    EXPECT_EQ(dialog.to.GetDatePart(), dialog.since.GetDatePart()) << "To becomes Since";
    EXPECT_EQ(shownTo.wDay, 10) << "the picker shows it too";

    // An ordered range comes back as it was chosen; Cancel leaves the members alone.
    CDateRangeDialog ordered;
    ordered.since = DateTime(2024, 5, 1, 0, 0, 0);
    ordered.to = DateTime(2024, 5, 10, 0, 0, 0);
    {
        ModalDriver okDriver([](HWND d) { PressButton(d, IDOK); });
        ASSERT_EQ(ordered.DoModal(nullptr), IDOK);
    }
    EXPECT_EQ(ordered.to.GetDay(), 10);
    CDateRangeDialog cancelled;
    cancelled.since = DateTime(2024, 6, 9, 0, 0, 0);
    cancelled.to = DateTime(2024, 6, 1, 0, 0, 0);
    {
        ModalDriver cancelDriver([](HWND d) { PressButton(d, IDCANCEL); });
        ASSERT_EQ(cancelled.DoModal(nullptr), IDCANCEL);
    }
    EXPECT_EQ(cancelled.to.GetDay(), 1);
    TranslationTable.Clear();
}

// 2 March 2024, 14:05.
double FixedNow()
{
    return DateTime(2024, 3, 2, 14, 5, 0);
}

class DescriptionEdit : public testing::Test {
protected:
    void SetUp() override
    {
        previousLongDate = Options::GetIsLongDateFormat();
        Options::SetIsLongDateFormat(0);
        HWND control = host.AddControl(L"EDIT", ES_MULTILINE | ES_WANTRETURN | WS_BORDER, RECT{10, 10, 400, 200}, 100);
        ASSERT_TRUE(edit.SubclassWindow(control));
        edit.clock = FixedNow;
        SetFocus(control);
    }
    void TearDown() override
    {
        Keys(false, false);
        Options::SetIsLongDateFormat(previousLongDate);
    }

    // The keyboard state this thread's messages come with.
    static void Keys(bool control, bool alt)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        for (int key : {VK_CONTROL, VK_LCONTROL})
            keys[key] = control ? 0x80 : 0;
        for (int key : {VK_MENU, VK_RMENU})
            keys[key] = alt ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    // A key as the loop delivers it: the key going down, then the character TranslateMessage made of it.
    void Type(UINT key, wchar_t character)
    {
        SendMessageW(edit, WM_KEYDOWN, key, 1);
        SendMessageW(edit, WM_CHAR, character, 1);
        SendMessageW(edit, WM_KEYUP, key, 0xC0000001);
    }
    void SetText(const wchar_t* text, int selectFrom, int selectTo)
    {
        SetWindowTextW(edit, text);
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(selectFrom), selectTo);
        SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    }

    testing_support::HostWindow host{L"Description"};
    CDescriptionEdit edit;
    int previousLongDate = 0;
};

TEST_F(DescriptionEdit, ShortcutsReplaceTheSelectionAsOneUndoableChange)
{
    struct Case {
        UINT key;
        wchar_t character;  // what Ctrl with the key makes
        const wchar_t* inserted;
    } cases[] = {
        {'D', 0x04, L"3/2/2024"},
        {'T', 0x14, L"02:05 PM"},
        {'F', 0x06, L"3/2/2024 02:05 PM"},
    };
    for (const Case& c : cases) {
        SetText(L"Call Ann REPLACE me", 9, 16);
        Keys(true, false);
        Type(c.key, c.character);
        EXPECT_EQ(WindowText(edit), std::wstring(L"Call Ann ") + c.inserted + L" me") << c.key;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(end, 9 + wcslen(c.inserted)) << "the caret after the inserted text";
        Keys(false, false);
        ASSERT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
        SendMessageW(edit, EM_UNDO, 0, 0);
        EXPECT_EQ(WindowText(edit), L"Call Ann REPLACE me") << "undo takes it back whole";
    }

    // Without Ctrl the letters are typed; Ctrl with another letter is the edit's own; Ctrl with Alt (AltGr on
    // many keyboards) types what the layout gives.
    SetText(L"", 0, 0);
    Type('F', L'f');
    Type('D', L'd');
    EXPECT_EQ(WindowText(edit), L"fd");
    Keys(true, true);
    Type('D', L'\u0110');
    Keys(false, false);
    EXPECT_EQ(WindowText(edit), L"fd\u0110");

    Options::SetIsLongDateFormat(1);
    SetText(L"", 0, 0);
    Keys(true, false);
    Type('D', 0x04);
    Keys(false, false);
    EXPECT_EQ(WindowText(edit), std::wstring(FormatLocaleDate(FixedNow(), true)));
    EXPECT_NE(WindowText(edit).find(L"March"), std::wstring::npos) << "the long form under the option";
    testing_support::SaveScreenshot(host);
}

// The key is judged by the keyboard state that came with it, not by the keys as they are when it is handled:
// a key handled late (the program was busy) is what the user typed then.
TEST_F(DescriptionEdit, CtrlIsJudgedByTheStateThatCameWithTheKey)
{
    ASSERT_FALSE(GetAsyncKeyState(VK_CONTROL) & 0x8000) << "nobody holds Ctrl on the test display";
    SetText(L"", 0, 0);
    Keys(true, false);
    Type('T', 0x14);
    EXPECT_EQ(WindowText(edit), L"02:05 PM") << "Ctrl came with the key, though no Ctrl is down now";

    // A "d" that came without Ctrl stays a "d" whatever happens to Ctrl afterwards.
    SetText(L"", 0, 0);
    Keys(false, false);
    SendMessageW(edit, WM_KEYDOWN, 'D', 1);
    Keys(true, false);
    SendMessageW(edit, WM_CHAR, L'd', 1);
    Keys(false, false);
    EXPECT_EQ(WindowText(edit), L"d");
}

} // namespace
