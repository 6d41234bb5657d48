// The dialog base's exchanges on a small test dialog run modally: what opening shows, what OK reads back, and OK
// that cannot read everything naming the field and keeping the dialog open until the input is fixed.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "core/Resource.h"
#include "kit/ComboBox.h"
#include "kit/DateTimePicker.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/ui/SampleDialogs.h"

namespace {

using samples::ExchangeSample;
using testing_support::ModalDriver;
using testing_support::PressButton;
using testing_support::WindowText;

// Each test starts with the en-US locale checked, the translations loaded and the sample dialog's
// stored placement forgotten; TearDown clears the table, so no test sees another's translations.
class DialogExchange : public testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts below are exact en-US strings, so any other user locale stops the
        // test here.
        ASSERT_EQ(0x0409u, GetUserDefaultLCID()) << "the expected texts are those of en-US";
        samples::LoadTranslations();
        // Without this, a placement saved by an earlier test would decide where this test's dialog
        // opens.
        samples::ForgetPlacement(L"TestExchangeSample");
    }
    void TearDown() override { TranslationTable.Clear(); }
};

std::wstring Text(HWND dialog, int id)
{
    return WindowText(GetDlgItem(dialog, id));
}
void SetText(HWND dialog, int id, const std::wstring& text)
{
    SetDlgItemTextW(dialog, id, text.c_str());
}
int Selection(HWND dialog, int id)
{
    // Gives -1 when the combo has nothing selected, so the tests can compare the result with a
    // plain int.
    return kit::ComboBox(GetDlgItem(dialog, id)).Selection().value_or(-1);
}
bool HoldsFocus(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    HWND focus = GetFocus();
    // True when the focus is on the control itself or on any window inside it, so a control that
    // passes focus to a child of its own still counts.
    return focus && (focus == control || IsChild(control, focus));
}

TEST_F(DialogExchange, OpensTranslatedWithTheSmallIconAndEveryControlLoaded)
{
    ExchangeSample dialog;
    // Item 0 is selected before the load; the load then moves the selection to index 1, the first
    // item whose data matches the member.
    dialog.preselectedLanguage = 0;
    ModalDriver driver([](HWND d) {
        EXPECT_EQ(WindowText(d), L"Exchange sample");
        EXPECT_EQ(Text(d, IDC_TEST_LABEL), L"Name");
        EXPECT_EQ(Text(d, IDOK), L"OK");
        EXPECT_NE(SendMessageW(d, WM_GETICON, ICON_SMALL, 0), 0) << "the program's small icon";
        EXPECT_TRUE(GetWindowLongPtrW(d, GWL_STYLE) & WS_CLIPCHILDREN);

        EXPECT_EQ(Text(d, IDC_TEST_NAME), L"Ann");
        EXPECT_EQ(Text(d, IDC_TEST_COUNT), L"7");
        auto due = kit::DateTimePicker(GetDlgItem(d, IDC_TEST_DUE)).Time();
        ASSERT_TRUE(due.has_value());
        EXPECT_EQ(due->wYear, 2024);
        EXPECT_EQ(due->wMonth, 3);
        EXPECT_EQ(due->wDay, 15);
        EXPECT_EQ(Text(d, IDC_TEST_HOURS), L"7.5");
        // The time field shows the hour with a leading zero, then the minutes and AM or PM.
        EXPECT_EQ(Text(d, IDC_TEST_START), L"09:30 AM");
        // The colour shows as six upper-case hex digits in red, green and blue order, here pure
        // green.
        EXPECT_EQ(Text(d, IDC_TEST_COLOR), L"00FF00");
        EXPECT_EQ(Selection(d, IDC_TEST_PERIOD), 1);
        EXPECT_EQ(Selection(d, IDC_TEST_LANGUAGE), 1) << "the first item holding 9";
        testing_support::SaveScreenshot(d);

        // Cancel reads nothing back.
        SetText(d, IDC_TEST_NAME, L"Changed");
        PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_TRUE(driver.AllRan());
    // Cancel leaves the member as loaded and OnOKSaved uncalled, even though the edit had been
    // changed.
    EXPECT_EQ(dialog.name, L"Ann");
    EXPECT_EQ(dialog.okSaved, 0);
}

TEST_F(DialogExchange, OkReadsEveryControlBack)
{
    ExchangeSample dialog;
    // Two items hold 7; the load picks the first of them, at index 2.
    dialog.language = 7;
    ModalDriver driver([](HWND d) {
        EXPECT_EQ(Selection(d, IDC_TEST_LANGUAGE), 2) << "the first of the two items holding 7";
        SetText(d, IDC_TEST_NAME, L"Bob");
        SetText(d, IDC_TEST_COUNT, L"100");
        // SYSTEMTIME holds year, month, day of week and day, in that order, so this is 31 January
        // 2025, with the day of week left at 0.
        SYSTEMTIME due{2025, 1, 0, 31, 0, 0, 0, 0};
        kit::DateTimePicker(GetDlgItem(d, IDC_TEST_DUE)).SetTime(due);
        // A comma as the decimal separator must read back as 7.25, just as a point would.
        SetText(d, IDC_TEST_HOURS, L"7,25");
        // Lower-case "pm" and an hour without a leading zero must read back as 14:45.
        SetText(d, IDC_TEST_START, L"2:45 pm");
        // Lower-case hex is accepted: ff8000 reads as red 255, green 128 and blue 0.
        SetText(d, IDC_TEST_COLOR, L"ff8000");
        kit::ComboBox(GetDlgItem(d, IDC_TEST_PERIOD)).SetSelection(2);
        kit::ComboBox(GetDlgItem(d, IDC_TEST_LANGUAGE)).SetSelection(0);
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(dialog.okSaved, 1);
    EXPECT_EQ(dialog.name, L"Bob");
    EXPECT_EQ(dialog.count, 100);
    EXPECT_TRUE(dialog.due.IsValid());
    EXPECT_EQ(dialog.due.GetYear(), 2025);
    EXPECT_EQ(dialog.due.GetMonth(), 1);
    EXPECT_EQ(dialog.due.GetDay(), 31);
    EXPECT_DOUBLE_EQ(dialog.hours, 7.25);
    EXPECT_EQ(dialog.start.GetHour(), 14);
    EXPECT_EQ(dialog.start.GetMinute(), 45);
    // start holds only a fraction of a day; 14:45 is 885 of 1440 minutes, about 0.615, so a value
    // below 1.0 shows that no date part was added.
    EXPECT_LT(dialog.start.GetValue(), 1.0) << "only the time of day";
    EXPECT_EQ(dialog.color, RGB(255, 128, 0));
    EXPECT_EQ(dialog.period, 2);
    EXPECT_EQ(dialog.language, 0);
}

// OK with what a field cannot take, one kind of exchange after the other: a box over the dialog names the field
// by its label and says what it takes; once it is answered the field has the focus, DoModal has not returned,
// the field's member is as it was, nothing after it was read and OnOKSaved did not run. Fixed, OK ends the
// dialog.
TEST_F(DialogExchange, OkNamesTheFieldThatCannotTakeItsTextAndWhatItTakes)
{
    using testing_support::FindOpenDialog;
    using testing_support::MessageBoxText;
    // control is the field that must end up with the focus, spoil puts in something the field
    // cannot take, fix puts in something it can, and says is the exact text of the box.
    struct Case {
        const char* what;
        int control;
        void (*spoil)(HWND);
        void (*fix)(HWND);
        const wchar_t* says;
    } cases[] = {
        {"a text over its limit", IDC_TEST_NAME,
         [](HWND d) { SetText(d, IDC_TEST_NAME, std::wstring(201, L'n')); },
         [](HWND d) { SetText(d, IDC_TEST_NAME, L"Nat"); }, L"Name: enter at most 200 characters."},
        {"a whole number outside its range", IDC_TEST_COUNT, [](HWND d) { SetText(d, IDC_TEST_COUNT, L"500"); },
         [](HWND d) { SetText(d, IDC_TEST_COUNT, L"50"); }, L"Count (1-100): enter a whole number from 1 to 100."},
        {"no whole number", IDC_TEST_COUNT, [](HWND d) { SetText(d, IDC_TEST_COUNT, L"many"); },
         [](HWND d) { SetText(d, IDC_TEST_COUNT, L"50"); }, L"Count (1-100): enter a whole number from 1 to 100."},
        {"a picker holding no date", IDC_TEST_DUE,
         [](HWND d) { kit::DateTimePicker(GetDlgItem(d, IDC_TEST_DUE)).SetNone(); },
         [](HWND d) {
             // 1 June 2024; the day of week is left at 0.
             SYSTEMTIME due{2024, 6, 0, 1, 0, 0, 0, 0};
             kit::DateTimePicker(GetDlgItem(d, IDC_TEST_DUE)).SetTime(due);
         },
         L"Due: choose a date."},
        {"a number outside its range", IDC_TEST_HOURS, [](HWND d) { SetText(d, IDC_TEST_HOURS, L"25"); },
         [](HWND d) { SetText(d, IDC_TEST_HOURS, L"12"); }, L"Hours: enter a number from 0 to 24."},
        {"no number", IDC_TEST_HOURS, [](HWND d) { SetText(d, IDC_TEST_HOURS, L"abc"); },
         [](HWND d) { SetText(d, IDC_TEST_HOURS, L"12"); }, L"Hours: enter a number from 0 to 24."},
        {"no time", IDC_TEST_START, [](HWND d) { SetText(d, IDC_TEST_START, L"half past"); },
         [](HWND d) { SetText(d, IDC_TEST_START, L"10:15"); }, L"Start: enter a time of day, such as 09:30 AM."},
        {"no colour", IDC_TEST_COLOR, [](HWND d) { SetText(d, IDC_TEST_COLOR, L"reddish"); },
         [](HWND d) { SetText(d, IDC_TEST_COLOR, L"FF8000"); },
         L"Colour: enter six hexadecimal digits for red, green and blue, such as FF8000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExchangeSample dialog;
        // A default-constructed sample supplies the starting values the members are compared with
        // after the refusal.
        const ExchangeSample before;
        std::wstring said;
        HWND owner = nullptr;
        ModalDriver driver([&](HWND d) {
            c.spoil(d);
            // Period is changed in every case; the test expects it to be read after each spoiled
            // field, so its member must still equal before.period while OK is refused, and read 2
            // once the fix lets OK through.
            kit::ComboBox(GetDlgItem(d, IDC_TEST_PERIOD)).SetSelection(2);
            // The focus starts on OK, so finding it on the field afterwards shows that the refusal
            // moved it there.
            SetFocus(GetDlgItem(d, IDOK));
            PressButton(d, IDOK);
            // Waits until the Then callback has captured the box and no dialog is left open over
            // d; PumpPending then runs whatever was queued after the box closed, before the
            // checks.
            ASSERT_TRUE(testing_support::PumpUntil([&] { return !said.empty() && !FindOpenDialog(d); }));
            testing_support::PumpPending();
            EXPECT_TRUE(IsWindowVisible(d)) << "still open";
            EXPECT_EQ(owner, d) << "the box is the dialog's";
            EXPECT_TRUE(HoldsFocus(d, c.control)) << "the refused field has the focus";
            EXPECT_EQ(dialog.okSaved, 0);
            EXPECT_EQ(dialog.period, before.period) << "what follows the refused field is not read";
            EXPECT_DOUBLE_EQ(dialog.hours, before.hours);
            EXPECT_EQ(dialog.color, before.color);
            // Compares the raw values, so even a changed time of day is caught.
            EXPECT_EQ(dialog.start.GetValue(), before.start.GetValue());
            c.fix(d);
            PressButton(d, IDOK);
        });
        // The second callback handles the box raised by the first OK; it records the box's text
        // and owner, then dismisses it so the first callback can go on.
        driver.Then([&](HWND box) {
            said = MessageBoxText(box);
            owner = GetWindow(box, GW_OWNER);
            // Only the out-of-range hours case saves a screenshot, so a run produces one image of
            // the box.
            if (&c == &cases[4])
                testing_support::SaveScreenshot(box, L"refused");
            PressButton(box, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
        EXPECT_TRUE(driver.AllRan());
        EXPECT_EQ(said, c.says);
        EXPECT_EQ(dialog.okSaved, 1);
        EXPECT_EQ(dialog.period, 2);
    }
}

// Leaving a field that cannot take its text (the dialog re-reads and shows it again, as the program's dialogs do
// when a field is left) keeps what was typed, so that OK still names it; an empty number field is 0 and an empty
// time midnight, and a field the user cannot reach is not held against OK.
TEST_F(DialogExchange, WhatAFieldCannotTakeStaysAsTypedUntilOk)
{
    ExchangeSample dialog;
    std::wstring said;
    ModalDriver driver([&](HWND d) {
        SetText(d, IDC_TEST_HOURS, L"lots");
        // A save followed by a load, as when a field is left: the save cannot parse "lots", so
        // hours stays at 7.5, and the load leaves the typed text instead of writing 7.5 back.
        dialog.DoDataExchange(true);
        dialog.DoDataExchange(false);
        EXPECT_EQ(Text(d, IDC_TEST_HOURS), L"lots");
        EXPECT_DOUBLE_EQ(dialog.hours, 7.5);
        PressButton(d, IDOK);
        // The first OK must still refuse the hours text typed earlier; the box's text arrives
        // through the Then callback.
        ASSERT_TRUE(testing_support::PumpUntil([&] { return !said.empty(); }));
        testing_support::PumpPending();
        EXPECT_EQ(said, L"Hours: enter a number from 0 to 24.");

        // An empty number reads as 0 and a blank time as midnight (0.0); both are accepted, so
        // only the colour field could still refuse.
        SetText(d, IDC_TEST_HOURS, L"");
        SetText(d, IDC_TEST_START, L" ");
        SetText(d, IDC_TEST_COLOR, L"nothing");
        // Once disabled, the colour field holding "nothing" is skipped at OK, and dialog.color
        // keeps its loaded green.
        EnableWindow(GetDlgItem(d, IDC_TEST_COLOR), FALSE);
        PressButton(d, IDOK);
    });
    driver.Then([&](HWND box) {
        said = testing_support::MessageBoxText(box);
        PressButton(box, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_TRUE(driver.AllRan());
    EXPECT_DOUBLE_EQ(dialog.hours, 0);
    EXPECT_EQ(dialog.start.GetValue(), 0.0);
    EXPECT_EQ(dialog.color, RGB(0, 255, 0)) << "the disabled field keeps its member";
}

TEST_F(DialogExchange, OkSavedAnsweringFalseKeepsTheDialogOpen)
{
    ExchangeSample dialog;
    // While acceptSaved is false, OnOKSaved answers false, and the dialog must stay open even
    // though everything was read back.
    dialog.acceptSaved = false;
    ModalDriver driver([&](HWND d) {
        SetText(d, IDC_TEST_NAME, L"Checked");
        PressButton(d, IDOK);
        // Waits for the first OnOKSaved call, then pumps 100 ms more, so that a close, if one were
        // coming, would already have happened.
        ASSERT_TRUE(testing_support::PumpUntil([&] { return dialog.okSaved == 1; }));
        testing_support::PumpFor(100);
        EXPECT_TRUE(IsWindowVisible(d));
        dialog.acceptSaved = true;
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    // Two calls, one from the refused OK and one from the accepted OK; the name was read back by
    // the first and is unchanged.
    EXPECT_EQ(dialog.okSaved, 2);
    EXPECT_EQ(dialog.name, L"Checked");
}

// A text given longer than its limit is shown and saved whole, and the user cannot make it longer; a text given
// shorter is limited as usual.
TEST_F(DialogExchange, TextLimitBoundsTypingNotTheGivenText)
{
    // 300 characters, above the 200 the name field allows to be typed.
    const std::wstring given(300, L'g');
    {
        ExchangeSample dialog;
        dialog.name = given;
        dialog.count = 9;
        ModalDriver driver([](HWND d) {
            HWND edit = GetDlgItem(d, IDC_TEST_NAME);
            EXPECT_EQ(Text(d, IDC_TEST_NAME).size(), 300u);
            // Puts the caret at the end and types one character; the field's limit now matches the
            // 300 characters given, so the x is dropped and the length stays 300.
            SendMessageW(edit, EM_SETSEL, 300, 300);
            SendMessageW(edit, WM_CHAR, L'x', 0);
            EXPECT_EQ(Text(d, IDC_TEST_NAME).size(), 300u) << "typing stops at the longer of limit and text";
            // Count is changed so the test can show that the entries after the long name are still
            // read on OK.
            SetText(d, IDC_TEST_COUNT, L"10");
            PressButton(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
        // The over-long text is saved whole, neither refused nor cut to 200.
        EXPECT_EQ(dialog.name, given);
        EXPECT_EQ(dialog.okSaved, 1);
        EXPECT_EQ(dialog.count, 10) << "the entries after the text were read";
    }

    ExchangeSample shortName;
    ModalDriver typing([](HWND d) {
        HWND edit = GetDlgItem(d, IDC_TEST_NAME);
        // Puts the caret after "Ann"; of the 210 typed characters only 197 fit under the 200
        // limit, so the name becomes Ann followed by 197 t.
        SendMessageW(edit, EM_SETSEL, 3, 3);
        for (int i = 0; i < 210; ++i)
            SendMessageW(edit, WM_CHAR, L't', 0);
        EXPECT_EQ(Text(d, IDC_TEST_NAME).size(), 200u);
        PressButton(d, IDOK);
    });
    EXPECT_EQ(shortName.DoModal(nullptr), IDOK);
    EXPECT_EQ(shortName.name, L"Ann" + std::wstring(197, L't'));
}

TEST_F(DialogExchange, NestedExchangeAnswersFalseAndTouchesNothing)
{
    ExchangeSample dialog;
    // With probeNested set, the sample runs a load and a save while an exchange is already running
    // and records their results in the fields checked below.
    dialog.probeNested = true;
    ModalDriver driver([](HWND d) {
        SetText(d, IDC_TEST_NAME, L"Typed");
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_FALSE(dialog.nestedLoad);
    EXPECT_FALSE(dialog.nestedSave);
    // The probe's text went in neither direction: the nested load did not put it into the control,
    // and the nested save left it in the member instead of reading the control.
    EXPECT_NE(dialog.nameShownAfterNestedLoad, L"set by the probe") << "the nested load wrote no control";
    EXPECT_EQ(dialog.nameAfterNestedSave, L"set by the probe") << "the nested save read no control";
    EXPECT_EQ(dialog.name, L"Typed") << "the outer exchange goes on";
}

// The item-data exchange selects the first item holding the member; a value no item holds leaves the selection
// as it was, and saving with nothing selected keeps the member.
TEST_F(DialogExchange, ComboItemDataKeepsWhatItCannotMatch)
{
    // preselected is the item selected before the load (-1 for none), member the value loaded,
    // shown the selection seen and saved the member after OK; in {2, 999, 2, 7} no item holds 999,
    // so item 2 stays selected and OK saves its data, 7.
    struct Case {
        int preselected;
        int member;
        int shown;
        int saved;
    } cases[] = {
        {-1, 999, -1, 999},
        {2, 999, 2, 7},
        {3, 7, 2, 7},
        {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        ExchangeSample dialog;
        dialog.preselectedLanguage = c.preselected;
        dialog.language = c.member;
        ModalDriver driver([&](HWND d) {
            EXPECT_EQ(Selection(d, IDC_TEST_LANGUAGE), c.shown);
            PressButton(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
        EXPECT_EQ(dialog.language, c.saved);
    }
}

// A picker without a date loads from an invalid value; a valid one shows it.
TEST_F(DialogExchange, InvalidDateShowsAsNoDate)
{
    ExchangeSample dialog;
    // All-zero fields make a DateTime that is not valid; the assert confirms this before the
    // picker test relies on it.
    dialog.due = DateTime(0, 0, 0, 0, 0, 0);
    ASSERT_FALSE(dialog.due.IsValid());
    ModalDriver driver([](HWND d) {
        EXPECT_TRUE(kit::DateTimePicker(GetDlgItem(d, IDC_TEST_DUE)).IsNone());
        // Cancel closes without reading the picker back.
        PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_TRUE(driver.AllRan());
}

} // namespace
