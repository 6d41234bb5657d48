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

// The program's dialogs, made from their resources and translated, without their code; every field that OK can
// refuse.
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
        // Every other field that OK can refuse: none is left as "This field".
        {IDD_LOGIN, IDC_LOGIN_USER_NAME, L"User name"},
        {IDD_LOGIN, IDC_LOGIN_PASSWORD, L"Password"},
        {IDD_DATE_RANGE, IDC_RANGE_SINCE, L"Since"},
        {IDD_DATE_RANGE, IDC_RANGE_TO, L"To"},
        {IDD_RECURRENCE, IDC_RECUR_MONTH_DAY, L"The \u2026 day of"},
        {IDD_RECURRENCE, IDC_RECUR_START_DATE, L"Start"},
        {IDD_RECURRENCE, IDC_RECUR_END_DATE, L"End by"},
        {IDD_RECURRENCE, IDC_RECUR_START, L"Start"},
        {IDD_RECURRENCE, IDC_RECUR_FINISH, L"Finish"},
        {IDD_ARRANGE_DEADLINES, IDC_ARRANGE_START, L"Starting date"},
        {IDD_ARRANGE_DEADLINES, IDC_ARRANGE_PRESENCE, L"Expected presence"},
        {IDD_ARRANGE_DEADLINES, IDC_ARRANGE_HOURS, L"Hours per day"},
        {IDD_OPTIONS_PLAN, IDC_OPTIONS_DEADLINE_PERIOD, L"Days from today to a new deadline"},
        {IDD_OPTIONS_PLAN, IDC_OPTIONS_DAY_BEGIN, L"The working day begins at"},
        {IDD_REMINDER_SETTINGS, IDC_REMIND_DATE, L"Date"},
        {IDD_REMINDER_SETTINGS, IDC_REMIND_TIME, L"Time"},
        {IDD_PROPERTIES, IDC_PROPERTIES_AUTHOR, L"Employee name"},
        {IDD_PROPERTIES, IDC_PROPERTIES_COMPANY, L"Company name"},
        {IDD_PROPERTIES, IDC_PROPERTIES_TITLE, L"Template name"},
        {IDD_PROPERTIES, IDC_PROPERTIES_MANAGER, L"Manager name"},
        {IDD_PROPERTIES, IDC_PROPERTIES_ADDRESS, L"Address"},
        {IDD_MANY_PLAN_ENTRIES, IDC_MANY_MAX_DURATION, L"Maximum duration (hours)"},
        {IDD_MANY_PLAN_ENTRIES, IDC_MANY_MIN_DURATION, L"Minimum duration (hours)"},
        {IDD_MANY_PLAN_ENTRIES, IDC_MANY_START, L"Start"},
        {IDD_PLAN_ENTRY, IDC_PLAN_START, L"Start"},
        {IDD_PLAN_ENTRY, IDC_PLAN_FINISH, L"Finish"},
        {IDD_PLAN_ENTRY, IDC_PLAN_COMMENTS, L"Comments"},
        {IDD_PLAN_ENTRY, IDC_PLAN_COLOR, L"Colour"},
        {IDD_OPTIONS_TEMPLATES, IDC_OPTIONS_REPORT_EDITOR, L"Editor for report stylesheets"},
        {IDD_FIND, IDC_FIND_WHAT, L"Find what"},
        {IDD_MANY_TASKS, IDC_MANY_TASKS_DEADLINE, L"Deadline"},
        {IDD_REPORTS, IDC_REPORT_OUTPUT, L"Output"},
        {IDD_TASK, IDC_TASK_DEADLINE, L"Deadline"},
        {IDD_TASK, IDC_TASK_DESCRIPTION, L"Description"},
        {IDD_TASK, IDC_TASK_ESTIMATION, L"Estimation (hours)"},
        {IDD_CATEGORY, IDC_CATEGORY_NAME, L"Name"},
        {IDD_CATEGORY, IDC_CATEGORY_DEADLINE, L"Deadline"},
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
