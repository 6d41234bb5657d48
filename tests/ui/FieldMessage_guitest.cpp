// What a dialog says of a field that cannot take what it holds: the field's label as the program's own dialogs
// place it (beside the field, above it, or a sentence around it), and what each kind of field takes.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "core/Resource.h"
#include "core/Translator.h"
#include "resources/resource.h"
#include "support/Locales.h"
#include "support/WindowTest.h"
#include "ui/FieldMessage.h"

namespace {

INT_PTR CALLBACK PlainDialog(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

class FieldLabel : public testing_support::EnglishLocaleTest {
protected:
    void SetUp() override
    {
        testing_support::EnglishLocaleTest::SetUp();
        LoadLanguage();
    }
    void TearDown() override { TranslationTable.Clear(); }
};

// The program's dialogs, made from their resources and translated, without their code.
TEST_F(FieldLabel, TheProgramsFieldsAreNamedAsTheirDialogsShowThem)
{
    struct Case {
        int dialog;
        int field;
        const wchar_t* label;
    } cases[] = {
        // A label to the left, on the field's line.
        {IDD_OPTIONS_PLAN, IDC_OPTIONS_REGULAR_HOURS, L"Regular working hours a day"},
        {IDD_TASK, IDC_TASK_NAME, L"Name"},
        // A label above the field.
        {IDD_OPTIONS_PLAN, IDC_OPTIONS_PLAN_SOUND, L"Sound played when a plan entry begins"},
        // A sentence around the field: the button before it and the word after it.
        {IDD_OPTIONS_GENERAL, IDC_OPTIONS_AUTOSAVE_MINUTES, L"Save a copy every \u2026 minutes"},
        {IDD_REMINDER, IDC_REMINDER_MINUTES, L"Remind me in \u2026 minutes"},
        {IDD_RECURRENCE, IDC_RECUR_OCCURRENCES, L"End after \u2026 occurrences"},
    };
    // The option pages are child dialogs: they need a window to live in.
    testing_support::HostWindow host(L"Pages");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.dialog), host, PlainDialog, 0);
        ASSERT_NE(dialog, nullptr);
        Translator::TranslateWindow(dialog);
        EXPECT_EQ(std::wstring(FieldMessage::Label(GetDlgItem(dialog, c.field))), c.label);
        DestroyWindow(dialog);
    }
}

TEST_F(FieldLabel, EachKindOfFieldSaysWhatItTakes)
{
    using Rule = kit::FieldRule;
    struct Case {
        Rule rule;
        const wchar_t* label;
        const wchar_t* text;
    } cases[] = {
        {Rule::Text(200), L"Name", L"Name: enter at most 200 characters."},
        {Rule::WholeNumber(-10, 100), L"Days", L"Days: enter a whole number from -10 to 100."},
        {Rule::WholeNumber(true), L"Offset", L"Offset: enter a whole number."},
        {Rule::WholeNumber(false), L"Minutes", L"Minutes: enter a whole number of 0 or more."},
        {Rule::Number(0.1, 24), L"Hours", L"Hours: enter a number from 0.1 to 24."},
        {Rule::Of(Rule::Kind::kDate), L"Deadline", L"Deadline: choose a date."},
        {Rule::Of(Rule::Kind::kTime), L"Start", L"Start: enter a time of day, such as 09:30 AM."},
        {Rule::Of(Rule::Kind::kColour), L"Colour",
         L"Colour: enter six hexadecimal digits for red, green and blue, such as FF8000."},
        // A field without a label of its own.
        {Rule::Text(10), L"", L"This field: enter at most 10 characters."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(FieldMessage::Text(c.label, c.rule)), c.text);
}

} // namespace
