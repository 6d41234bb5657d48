// The options sheet as the user meets it: run by the main window's Options command through the program's own
// frame UI, driven inside its loop with the messages a user's clicks and typing send, and the settings read back
// from the registry afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>
#include <prsht.h>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "core/Options.h"
#include "kit/ComboBox.h"
#include "resources/resource.h"
#include "shell/CMainFrame.h"
#include "shell/FrameUI.h"
#include "document/Observer.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"
#include "tests/shell/MainFrameTestSupport.h"

namespace {

using main_frame_test::CopyPlan;
using main_frame_test::MainFrame;
using main_frame_test::RecordingView;
using testing_support::FileExists;
using testing_support::PumpUntil;
using testing_support::WindowText;

// The tab positions in order. PSM_SETCURSEL takes them as indexes, and the first test checks the
// title at each one.
enum PageIndex { kGeneral, kFormats, kPlan, kTemplates };
// The sheet's Apply button.
constexpr int kApplyButton = 0x3021;

// The page now shown.
HWND CurrentPage(HWND sheet)
{
    // The sheet answers with the page window now in front; a page is only made once it has been
    // shown.
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

// Shows a page as a click on its tab does; answers the page shown afterwards.
HWND ShowPage(HWND sheet, PageIndex index)
{
    // A page holding a field it cannot take refuses to be left. The page answered afterwards then
    // stays the old one, so a caller can tell whether the switch happened.
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return CurrentPage(sheet);
}

HWND Control(HWND page, int id)
{
    // A missing control fails the test and gives back null, so later sends go nowhere.
    HWND control = GetDlgItem(page, id);
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

// Typing: the field takes the focus, then its text changes.
void Type(HWND page, int id, const wchar_t* text)
{
    HWND field = Control(page, id);
    // The page tidies a field when it loses the focus, so the field takes the focus first; moving
    // the focus away later then counts as leaving it.
    SetFocus(field);
    SetWindowTextW(field, text);
}

std::wstring TextOf(HWND page, int id)
{
    return WindowText(Control(page, id));
}

void Click(HWND page, int id)
{
    // BM_CLICK acts as a user's click: the button changes state and tells the page, just as a
    // mouse click does.
    SendMessageW(Control(page, id), BM_CLICK, 0, 0);
}

bool IsChecked(HWND page, int id)
{
    return SendMessageW(Control(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsEnabled(HWND page, int id)
{
    return IsWindowEnabled(Control(page, id)) != FALSE;
}

void Press(HWND sheet, int button)
{
    // The button is a PSBTN_ value, and the sheet runs it as if it were pressed: the pages are
    // asked, then written or kept open.
    SendMessageW(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
}

// Every value under "Options": its type and bytes by name.
using Snapshot = std::map<std::wstring, std::pair<DWORD, std::vector<BYTE>>>;
// Each value is read in two calls: the first asks only for the name, type and size, and the second
// fills a buffer of that size. The loop ends at the first index the registry refuses, which at the
// latest is past the last value.
Snapshot ReadOptions()
{
    Snapshot values;
    HKEY key = nullptr;
    // With no Options key yet, the snapshot is empty.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Options::GetKeyPath(L"Options").c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256, type = 0, size = 0;
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(size);
        // The first call set this to the name's length, so it is reset to the buffer's size before
        // reading again.
        nameLength = 256;
        RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data.data(), &size);
        values[name] = {type, data};
    }
    RegCloseKey(key);
    return values;
}

// The registry's own number, not the getter's reading of it.
int StoredRegularHours()
{
    // -1 when the value is absent. The number is kept in thousandths of an hour: 7.5 hours reads
    // back as 7500.
    return Options::GetDword(L"RegularHours", -1);
}

// The main-frame fixture, with the program's own frame UI, so the Options command opens the real
// property sheet.
class OptionsSheet : public MainFrame {
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        ASSERT_NE(frame, nullptr);
        // The program's own dialogs, not the recording ones.
        frame->SetFrameUI(nullptr);
    }

    // Runs the Options command; drive acts on the sheet inside its loop and must close it. With boxes, that
    // many message boxes over the sheet are expected: each is answered OK and its text kept in said.
    void RunOptions(const std::function<void(HWND sheet)>& drive, int boxes = 0)
    {
        // Stays null if the sheet never came; the check at the end then fails through AllRan
        // rather than through IsWindow.
        HWND driven = nullptr;
        said.clear();
        // The sheet is the first modal window; each expected box follows as a further step, so a
        // box that never comes leaves AllRan false.
        testing_support::ModalDriver driver([&](HWND sheet) {
            driven = sheet;
            drive(sheet);
        });
        for (int i = 0; i < boxes; ++i) {
            driver.Then([&](HWND box) {
                said.push_back(testing_support::MessageBoxText(box));
                // A box over the sheet must be owned by the sheet, not by the frame.
                EXPECT_EQ(GetWindow(box, GW_OWNER), driven) << "the box is the sheet's";
                if (said.size() == 1)
                    testing_support::SaveScreenshot(box, L"box");
                testing_support::PressButton(box, IDOK);
            });
        }
        // The sheet runs modally inside this call, so the send returns only after the driver's
        // steps have closed it.
        SendMessageW(*frame, WM_COMMAND, ID_TOOLS_OPTIONS, 0);
        EXPECT_TRUE(driver.AllRan()) << "the sheet opened, and each box came";
        EXPECT_FALSE(driver.TimedOut());
        EXPECT_FALSE(IsWindow(driven)) << "the sheet closed";
    }
    // The texts of the boxes of the last run, in order.
    std::vector<std::wstring> said;

    // A copy of the plan, open in the frame, and a view that hears the document.
    std::wstring OpenPlanWithView()
    {
        // A copy, so that the fixture beside the tests is never changed by a save.
        std::wstring path = CopyPlan(testing_support::MakeTempFolder(L"options"), L"Options.qrv");
        EXPECT_EQ(frame->GetDocument().OpenDocument(path), 1);
        EXPECT_NE(view.Create(*frame, RECT{0, 0, 40, 40}), nullptr);
        // Added so that the frame's document notifies this view, the way it notifies its own
        // views.
        frame->AddView(&view);
        // Opening the plan notified the view; those hints are dropped so a test sees only what the
        // sheet causes.
        view.hints.clear();
        return path;
    }
    void TearDown() override
    {
        // The view was added to the document only if it was created. It is detached before the
        // frame and its document go, and the view itself outlives TearDown.
        if (view.m_hWnd && frame)
            frame->GetDocument().Detach(&view);
        MainFrame::TearDown();
    }

    RecordingView view;
};

TEST_F(OptionsSheet, TheFourPagesInOrderTranslatedWithoutHelp)
{
    // Keys whose English text differs: none may be left on a page.
    const std::set<std::wstring> rawKeys = {
        L"Format", L"Language", L"AUTOMATIC", L"Default", L"ReloadRecentStartup", L"PromptForCompleting",
        L"MinimizeToTray", L"AutoSave", L"AutoSaveEvery", L"SaveOnFocusLost", L"TheFirstDayOfWeek",
        L"SystemDefault", L"SundayLong", L"MondayLong", L"LongFormat", L"ShortFormat", L"AMPMFormat",
        L"24HourFormat", L"AutoHolidays", L"SatSun", L"NoAutoHolidays", L"WorkdayBeginning", L"DaysBeforeDeadline",
        L"RegularWorkingHours", L"SoundForNewPlan", L"Schedules", L"AllowSimultaneousTasks", L"ProlongPrevious",
        L"XSLEditor", L"ScriptEditor"};
    RunOptions([&](HWND sheet) {
        EXPECT_EQ(WindowText(sheet), L"Options");
        EXPECT_EQ(GetWindow(sheet, GW_OWNER), frame->m_hWnd);
        // The sheet's tab strip; its item count and texts give the pages' titles in tab order.
        HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
        ASSERT_EQ(TabCtrl_GetItemCount(tabs), 4);
        const wchar_t* titles[] = {L"General", L"Formats", L"Plan", L"Templates"};
        const wchar_t* names[] = {L"general", L"formats", L"plan", L"templates"};
        for (int index = kGeneral; index <= kTemplates; ++index) {
            wchar_t text[64] = L"";
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            TabCtrl_GetItem(tabs, index, &item);
            EXPECT_EQ(std::wstring(text), titles[index]);
            HWND page = ShowPage(sheet, static_cast<PageIndex>(index));
            ASSERT_NE(page, nullptr);
            // Every child window's text on the page is checked. A text still equal to a resource
            // key means that label was not translated.
            for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                std::wstring label = WindowText(child);
                EXPECT_FALSE(rawKeys.count(label)) << std::string(label.begin(), label.end());
            }
            testing_support::SaveScreenshot(sheet, names[index]);
        }
        // Neither a visible Help button nor the caption's context-help button may be there.
        EXPECT_EQ(GetDlgItem(sheet, IDHELP) && IsWindowVisible(GetDlgItem(sheet, IDHELP)), false)
            << "no help button";
        EXPECT_FALSE(GetWindowLongPtrW(sheet, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
        Press(sheet, PSBTN_CANCEL);
    });
}

TEST_F(OptionsSheet, TheRunAnswersWhetherOKClosedIt)
{
    // The frame UI's RunOptions is called directly: it gives true only when OK closed the sheet.
    for (int button : {PSBTN_OK, PSBTN_CANCEL}) {
        testing_support::ModalDriver driver([button](HWND sheet) { Press(sheet, button); });
        bool ok = FrameUI::Instance().RunOptions(*frame);
        EXPECT_TRUE(driver.AllRan());
        EXPECT_EQ(ok, button == PSBTN_OK);
    }
}

TEST_F(OptionsSheet, AutosaveSwitchedOffOffersTenMinutesAndTickingStoresThem)
{
    OpenPlanWithView();
    Options::SetAutoSave(0);
    RunOptions([](HWND sheet) {
        HWND general = CurrentPage(sheet);
        EXPECT_FALSE(IsChecked(general, IDC_OPTIONS_AUTOSAVE));
        EXPECT_EQ(TextOf(general, IDC_OPTIONS_AUTOSAVE_MINUTES), L"10");
        for (int id : {IDC_OPTIONS_AUTOSAVE_MINUTES, IDC_OPTIONS_AUTOSAVE_SPIN, IDC_OPTIONS_AUTOSAVE_UNIT})
            EXPECT_FALSE(IsEnabled(general, id)) << id;
        // Apply stays disabled after the page loads: filling the fields from the stored options
        // does not count as a change.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, kApplyButton))) << "loading the page is no change";

        Click(general, IDC_OPTIONS_AUTOSAVE);
        for (int id : {IDC_OPTIONS_AUTOSAVE_MINUTES, IDC_OPTIONS_AUTOSAVE_SPIN, IDC_OPTIONS_AUTOSAVE_UNIT})
            EXPECT_TRUE(IsEnabled(general, id)) << id;
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, kApplyButton)));
        Press(sheet, PSBTN_OK);
    });
    // Ticking the box stores the 10 minutes the disabled field offered.
    EXPECT_EQ(Options::GetAutoSave(), 10);
    // OK notifies the views once, with HintTasksChanged.
    EXPECT_EQ(view.hints, std::vector<int>{HintTasksChanged});
}

TEST_F(OptionsSheet, FormatsShowTheirSettingsAndStoreTheChoice)
{
    // The stored values, and the radio button each group must show for them.
    struct Case {
        int week, isLong, time, satSun;
        int weekShown, dateShown, timeShown, holidaysShown;
    };
    // In the third and fourth cases, values past a group's last choice show that last choice. For
    // example, start of week 7 shows Monday and time format 5 shows AM/PM.
    const Case cases[] = {
        {0, 0, 0, 0, IDC_OPTIONS_WEEK_SYSTEM, IDC_OPTIONS_DATE_SHORT, IDC_OPTIONS_TIME_SYSTEM,
         IDC_OPTIONS_HOLIDAYS_NONE},
        {1, 1, 1, 1, IDC_OPTIONS_WEEK_SUNDAY, IDC_OPTIONS_DATE_LONG, IDC_OPTIONS_TIME_24_HOUR,
         IDC_OPTIONS_HOLIDAYS_SAT_SUN},
        // Above the last choice: Monday, AM/PM.
        {2, 0, 2, 1, IDC_OPTIONS_WEEK_MONDAY, IDC_OPTIONS_DATE_SHORT, IDC_OPTIONS_TIME_AMPM,
         IDC_OPTIONS_HOLIDAYS_SAT_SUN},
        {7, 1, 5, 0, IDC_OPTIONS_WEEK_MONDAY, IDC_OPTIONS_DATE_LONG, IDC_OPTIONS_TIME_AMPM,
         IDC_OPTIONS_HOLIDAYS_NONE},
    };
    for (const Case& c : cases) {
        // Tells the cases apart in a failure: week * 1000 + time, for example 7005 for the last
        // case.
        SCOPED_TRACE(c.week * 1000 + c.time);
        Options::SetStartOfWeek(c.week);
        Options::SetIsLongDateFormat(c.isLong);
        Options::SetTimeFormat(c.time);
        Options::SetIsAutoSatSun(c.satSun);
        std::set<int> checked;
        RunOptions([&](HWND sheet) {
            HWND formats = ShowPage(sheet, kFormats);
            for (int id : {IDC_OPTIONS_WEEK_SYSTEM, IDC_OPTIONS_WEEK_SUNDAY, IDC_OPTIONS_WEEK_MONDAY,
                           IDC_OPTIONS_DATE_LONG, IDC_OPTIONS_DATE_SHORT, IDC_OPTIONS_TIME_SYSTEM,
                           IDC_OPTIONS_TIME_AMPM, IDC_OPTIONS_TIME_24_HOUR, IDC_OPTIONS_HOLIDAYS_SAT_SUN,
                           IDC_OPTIONS_HOLIDAYS_NONE})
                if (IsChecked(formats, id))
                    checked.insert(id);
            Press(sheet, PSBTN_CANCEL);
        });
        // Exactly one radio button per group is checked, and the four are the expected ones.
        EXPECT_EQ(checked, (std::set<int>{c.weekShown, c.dateShown, c.timeShown, c.holidaysShown}));
        // Cancel leaves the stored value alone, even an out-of-range one.
        EXPECT_EQ(Options::GetTimeFormat(), c.time) << "cancelled";
    }

    // The 24-hour clock, changed to AM/PM; the groups not touched are written as shown.
    Options::SetTimeFormat(1);
    RunOptions([](HWND sheet) {
        HWND formats = ShowPage(sheet, kFormats);
        EXPECT_TRUE(IsChecked(formats, IDC_OPTIONS_TIME_24_HOUR));
        Click(formats, IDC_OPTIONS_TIME_AMPM);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, kApplyButton)));
        Press(sheet, PSBTN_OK);
    });
    // The settings left from the last case were week 7, long date 1 and Sat/Sun 0. OK writes week
    // as the Monday shown (2) and keeps 1 and 0, because those groups showed them.
    EXPECT_EQ(Options::GetTimeFormat(), 2);
    EXPECT_EQ(Options::GetStartOfWeek(), 2);
    EXPECT_EQ(Options::GetIsLongDateFormat(), 1);
    EXPECT_EQ(Options::GetIsAutoSatSun(), 0);
}

// Only the General page is shown, so only its values may be written back. Every other value must
// keep its exact type and bytes.
TEST_F(OptionsSheet, OnlyThePagesShownWriteTheirSettings)
{
    // Values no page would write back as they stand.
    Options::SetStartOfWeek(7);
    Options::SetIsLongDateFormat(3);
    Options::SetTimeFormat(5);
    Options::SetIsAutoSatSun(4);
    Options::SetPlanSound(L"C:\\sounds\\chime.wav");
    Options::SetDeadlinePeriod(500);
    // Written raw: 30000 is 30 hours, more than the page's range, so the Plan page could never
    // write this back.
    Options::SetDword(L"RegularHours", 30000);
    Options::SetDayBegin(L"8:15");
    Options::SetAllowSimultaneous(3);
    Options::SetProlongPrevious(2);
    Options::SetReportEditor(L"C:\\tools\\xsl editor.exe");
    Options::SetScriptEditor(L"");
    Options::SetMinimizeToTrayIcon(1);
    // The snapshot of the registry values before the sheet runs; the values after OK are compared
    // against it.
    Snapshot before = ReadOptions();

    RunOptions([](HWND sheet) {
        Click(CurrentPage(sheet), IDC_OPTIONS_MINIMIZE_TO_TRAY);
        Press(sheet, PSBTN_OK);
    });

    EXPECT_EQ(Options::GetMinimizeToTrayIcon(), 0) << "the general page applied";
    Snapshot after = ReadOptions();
    const std::set<std::wstring> general = {L"OpenRecentOnStartup", L"PromptForCompletingCategory", L"UiLanguage",
                                            L"MinimizeToTrayIcon", L"SaveOnFocusLost", L"AutoSave"};
    // Every value outside the General page survives unchanged.
    for (const auto& value : before)
        if (!general.count(value.first)) {
            ASSERT_TRUE(after.count(value.first)) << std::string(value.first.begin(), value.first.end());
            EXPECT_EQ(after[value.first], value.second) << std::string(value.first.begin(), value.first.end());
        }
    // No new value appears besides the General page's own.
    for (const auto& value : after)
        EXPECT_TRUE(before.count(value.first) || general.count(value.first))
            << "written: " << std::string(value.first.begin(), value.first.end());
}

TEST_F(OptionsSheet, HoursDayBeginAndLanguageAsTyped)
{
    Options::SetUiLanguage(LANG_ENGLISH);
    Options::SetRegularHours(8);
    RunOptions([](HWND sheet) {
        kit::ComboBox languages(Control(CurrentPage(sheet), IDC_OPTIONS_LANGUAGE));
        // At least two entries: Automatic plus a language.
        ASSERT_GE(languages.Count(), 2);
        EXPECT_EQ(languages.ItemText(0), L"Automatic");
        // The Automatic entry carries 0, and that is what is stored when it is chosen.
        EXPECT_EQ(languages.ItemData(0), 0);
        EXPECT_EQ(languages.SelectedData(), LPARAM{LANG_ENGLISH});
        languages.SetSelection(0);
        // CB_SETCURSEL does not notify the page, so the selection change is sent by hand, as a
        // user's choice would send it.
        SendMessageW(CurrentPage(sheet), WM_COMMAND, MAKEWPARAM(IDC_OPTIONS_LANGUAGE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(static_cast<HWND>(languages)));

        HWND plan = ShowPage(sheet, kPlan);
        EXPECT_EQ(TextOf(plan, IDC_OPTIONS_REGULAR_HOURS), L"8");
        Type(plan, IDC_OPTIONS_REGULAR_HOURS, L"7.5");
        Type(plan, IDC_OPTIONS_DAY_BEGIN, L"8");
        Press(sheet, PSBTN_OK);
    });
    EXPECT_EQ(Options::GetUiLanguage(), 0);
    // "7.5" is stored in thousandths: 7500.
    EXPECT_EQ(StoredRegularHours(), 7500);
    // A bare "8" is taken as 8 o'clock and stored as "08:00".
    EXPECT_EQ(std::wstring(Options::GetDayBegin()), L"08:00");

}

// Regular hours that are no number, or out of range, and OK: the sheet stays, a box names the field and what it
// takes, the field keeps what was typed and has the focus, and nothing is written; fixed, OK writes.
TEST_F(OptionsSheet, HoursItCannotTakeAreNamedAndHoldTheSheet)
{
    // Three inputs the field cannot take: not a number, above 24 hours, and empty.
    for (const wchar_t* typed : {L"abc", L"30", L""}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(typed)));
        Options::SetRegularHours(7.5);
        Options::SetMinimizeToTrayIcon(1);
        // The 1 asks for exactly one box: the first OK is refused, and the second OK closes the
        // sheet.
        RunOptions(
            [&](HWND sheet) {
                // A change on the General page as well, to show that a refused OK writes no page
                // at all.
                Click(CurrentPage(sheet), IDC_OPTIONS_MINIMIZE_TO_TRAY);
                HWND plan = ShowPage(sheet, kPlan);
                EXPECT_EQ(TextOf(plan, IDC_OPTIONS_REGULAR_HOURS), L"7.5");
                Type(plan, IDC_OPTIONS_REGULAR_HOURS, typed);
                // OK: the field is left first, then the sheet asks the page.
                SetFocus(GetDlgItem(sheet, IDOK));
                Press(sheet, PSBTN_OK);
                ASSERT_TRUE(IsWindow(sheet) && IsWindowVisible(sheet)) << "OK refused";
                EXPECT_EQ(CurrentPage(sheet), plan);
                EXPECT_EQ(GetFocus(), GetDlgItem(plan, IDC_OPTIONS_REGULAR_HOURS));
                EXPECT_EQ(TextOf(plan, IDC_OPTIONS_REGULAR_HOURS), typed) << "as typed, not put back to 7.5";
                // 7500 is still the 7.5 set before the run: nothing was written.
                EXPECT_EQ(StoredRegularHours(), 7500);
                EXPECT_EQ(Options::GetMinimizeToTrayIcon(), 1) << "nothing written";
                if (std::wstring(typed) == L"abc")
                    testing_support::SaveScreenshot(sheet, L"refused");
                // Fixed and pressed again: this OK closes the sheet and writes every page.
                Type(plan, IDC_OPTIONS_REGULAR_HOURS, L"6.5");
                Press(sheet, PSBTN_OK);
            },
            1);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], L"Regular working hours a day: enter a number from 0.1 to 24.");
        // 6.5 hours is stored as 6500, and the General page's change is written with it.
        EXPECT_EQ(StoredRegularHours(), 6500);
        EXPECT_EQ(Options::GetMinimizeToTrayIcon(), 0);
    }
}

TEST_F(OptionsSheet, ADeadlinePeriodOutOfRangeHoldsTheSheetAndWritesNothing)
{
    Options::SetMinimizeToTrayIcon(1);
    Options::SetRegularHours(8);
    Options::SetDeadlinePeriod(2);
    Options::SetAllowSimultaneous(0);
    // Three boxes are expected over the sheet, one for each refused attempt to go on.
    RunOptions(
        [](HWND sheet) {
        Click(CurrentPage(sheet), IDC_OPTIONS_MINIMIZE_TO_TRAY);
        HWND plan = ShowPage(sheet, kPlan);
        Type(plan, IDC_OPTIONS_REGULAR_HOURS, L"6");
        Click(plan, IDC_OPTIONS_ALLOW_SIMULTANEOUS);
        // 500 is outside the -10 to 100 the box names.
        Type(plan, IDC_OPTIONS_DEADLINE_PERIOD, L"500");

        Press(sheet, PSBTN_OK);
        // The ASSERT only ends this step; the sheet would then stay open, and RunOptions's own
        // checks report that.
        ASSERT_TRUE(IsWindow(sheet) && IsWindowVisible(sheet)) << "OK refused";
        EXPECT_EQ(CurrentPage(sheet), plan);
        EXPECT_EQ(GetFocus(), GetDlgItem(plan, IDC_OPTIONS_DEADLINE_PERIOD));
        EXPECT_EQ(Options::GetMinimizeToTrayIcon(), 1);
        // 8000 is still the 8 hours from before: the 6 typed was not written.
        EXPECT_EQ(StoredRegularHours(), 8000);
        EXPECT_EQ(Options::GetDeadlinePeriod(), 2);
        EXPECT_EQ(Options::GetAllowSimultaneous(), 0);

        // Neither can the page be left, nor can Apply write anything.
        EXPECT_EQ(ShowPage(sheet, kGeneral), plan);
        // Apply is the third refusal; it writes nothing either.
        Press(sheet, PSBTN_APPLYNOW);
        EXPECT_EQ(Options::GetMinimizeToTrayIcon(), 1);
        EXPECT_EQ(Options::GetDeadlinePeriod(), 2);

        Type(plan, IDC_OPTIONS_DEADLINE_PERIOD, L"5");
        Press(sheet, PSBTN_OK);
        },
        3);
    // OK, the other tab and Apply each said why.
    EXPECT_EQ(said, std::vector<std::wstring>(3, L"Days from today to a new deadline: enter a whole number from -10 to 100."));
    // Once the field is fixed, OK writes every page's change: the tray box, 6 hours as 6000, the
    // deadline and the ticked box.
    EXPECT_EQ(Options::GetMinimizeToTrayIcon(), 0);
    EXPECT_EQ(StoredRegularHours(), 6000);
    EXPECT_EQ(Options::GetDeadlinePeriod(), 5);
    EXPECT_EQ(Options::GetAllowSimultaneous(), 1);
}

TEST_F(OptionsSheet, AFieldThatCannotBeTakenOnAHiddenPageStopsOKBeforeAnyPageWrites)
{
    // Each put in behind the page's back, as no user can type it: the fields limit what is typed.
    const std::wstring tooLong(MAX_PATH + 1, L'x');
    struct Case {
        PageIndex page;
        int field;
        std::wstring text;
        const wchar_t* says;
    };
    const Case cases[] = {
        {kPlan, IDC_OPTIONS_DEADLINE_PERIOD, L"-11", L"Days from today to a new deadline: enter a whole number from -10 to 100."},
        {kPlan, IDC_OPTIONS_PLAN_SOUND, tooLong, L"Sound played when a plan entry begins: enter at most 260 characters."},
        {kTemplates, IDC_OPTIONS_SCRIPT_EDITOR, tooLong, L"Editor for import and export scripts: enter at most 260 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Options::SetMinimizeToTrayIcon(1);
        Options::SetDeadlinePeriod(2);
        Options::SetPlanSound(L"");
        Options::SetReportEditor(L"xsl.exe");
        Options::SetScriptEditor(L"notepad.exe");
        RunOptions(
            [&](HWND sheet) {
            HWND plan = ShowPage(sheet, kPlan);
            HWND templates = ShowPage(sheet, kTemplates);
            HWND general = ShowPage(sheet, kGeneral);
            HWND failing = c.page == kPlan ? plan : templates;
            Click(general, IDC_OPTIONS_MINIMIZE_TO_TRAY);
            Type(templates, IDC_OPTIONS_REPORT_EDITOR, L"xml.exe");
            // Set straight into the control, past the limits that typing would keep, and without a
            // focus change that would tidy it.
            SetWindowTextW(GetDlgItem(failing, c.field), c.text.c_str());

            Press(sheet, PSBTN_OK);
            ASSERT_TRUE(IsWindow(sheet) && IsWindowVisible(sheet)) << "OK refused";
            // The refusing page is brought to the front, with its field focused.
            EXPECT_EQ(CurrentPage(sheet), failing) << "brought to the front";
            EXPECT_EQ(GetFocus(), GetDlgItem(failing, c.field));
            // General comes first in the sheet, yet its tray change was not written, and neither
            // was the report editor typed on Templates.
            EXPECT_EQ(Options::GetMinimizeToTrayIcon(), 1) << "the general page comes first and wrote nothing";
            EXPECT_EQ(std::wstring(Options::GetReportEditor()), L"xsl.exe");
            Press(sheet, PSBTN_CANCEL);
            },
            1);
        // One box, naming the failing field and what it takes.
        EXPECT_EQ(said, std::vector<std::wstring>{c.says});
        EXPECT_EQ(Options::GetMinimizeToTrayIcon(), 1);
        EXPECT_EQ(Options::GetDeadlinePeriod(), 2);
        EXPECT_EQ(std::wstring(Options::GetPlanSound()), L"");
        EXPECT_EQ(std::wstring(Options::GetScriptEditor()), L"notepad.exe");
    }
}

TEST_F(OptionsSheet, LeavingAFieldTidiesOnlyThatField)
{
    Options::SetRegularHours(8);
    Options::SetAutoSave(20);
    // Cancel at the end: nothing typed here may reach the registry.
    RunOptions([](HWND sheet) {
        HWND plan = ShowPage(sheet, kPlan);
        Type(plan, IDC_OPTIONS_DEADLINE_PERIOD, L"500");
        Type(plan, IDC_OPTIONS_REGULAR_HOURS, L"6");
        // Tab: the sheet moves the focus on to the next field.
        SendMessageW(sheet, WM_NEXTDLGCTL, 0, FALSE);
        EXPECT_EQ(GetFocus(), GetDlgItem(plan, IDC_OPTIONS_PLAN_SOUND));
        EXPECT_EQ(TextOf(plan, IDC_OPTIONS_REGULAR_HOURS), L"6") << "the hours just typed are kept";
        // The out-of-range deadline is kept as typed when left, so that OK can name it.
        EXPECT_EQ(TextOf(plan, IDC_OPTIONS_DEADLINE_PERIOD), L"500") << "as typed";

        // Read again as it was taken; what it cannot take stays as typed, for OK to name.
        Type(plan, IDC_OPTIONS_REGULAR_HOURS, L"06,50");
        SetFocus(GetDlgItem(plan, IDC_OPTIONS_PLAN_SOUND));
        EXPECT_EQ(TextOf(plan, IDC_OPTIONS_REGULAR_HOURS), L"6.5");
        Type(plan, IDC_OPTIONS_REGULAR_HOURS, L"30");
        SetFocus(GetDlgItem(plan, IDC_OPTIONS_PLAN_SOUND));
        // 30 hours cannot be taken, so it stays as typed for OK to refuse.
        EXPECT_EQ(TextOf(plan, IDC_OPTIONS_REGULAR_HOURS), L"30");
        Type(plan, IDC_OPTIONS_REGULAR_HOURS, L"6");

        // The workday beginning is shown in the user's clock once left.
        Type(plan, IDC_OPTIONS_DAY_BEGIN, L"1430");
        SetFocus(GetDlgItem(plan, IDC_OPTIONS_PLAN_SOUND));
        // "1430" is read as 14:30 and shown in the clock set on this machine, here 12-hour with
        // AM/PM.
        EXPECT_EQ(TextOf(plan, IDC_OPTIONS_DAY_BEGIN), L"02:30 PM");

        Type(plan, IDC_OPTIONS_DEADLINE_PERIOD, L"3");
        HWND general = ShowPage(sheet, kGeneral);
        Type(general, IDC_OPTIONS_AUTOSAVE_MINUTES, L"0");
        SetFocus(GetDlgItem(general, IDC_OPTIONS_SAVE_ON_FOCUS_LOST));
        // 0 minutes stays as typed when left.
        EXPECT_EQ(TextOf(general, IDC_OPTIONS_AUTOSAVE_MINUTES), L"0");
        Press(sheet, PSBTN_CANCEL);
    });
    // Still 8000 after Cancel: nothing typed on either page was written.
    EXPECT_EQ(StoredRegularHours(), 8000) << "cancelled";
    EXPECT_EQ(Options::GetAutoSave(), 20);
}

TEST_F(OptionsSheet, CancelWritesNothingYetTellsTheViewsAndArmsTheAutosave)
{
    std::wstring path = OpenPlanWithView();
    std::wstring copy = path + L".auto";
    Options::SetAutoSave(1);
    Options::SetMinimizeToTrayIcon(1);
    // Set far from the stored minute; the autosave copy checked below has to come from a timer
    // armed when the sheet closes.
    frame->SetAutoSaveMinute(300);
    RunOptions([](HWND sheet) {
        Click(CurrentPage(sheet), IDC_OPTIONS_MINIMIZE_TO_TRAY);
        Press(sheet, PSBTN_CANCEL);
    });
    EXPECT_EQ(Options::GetMinimizeToTrayIcon(), 1);
    // Cancel still notifies the views once, with HintTasksChanged.
    EXPECT_EQ(view.hints, std::vector<int>{HintTasksChanged});
    EXPECT_TRUE(PumpUntil([&] { return FileExists(copy); }, 5000)) << "the autosave timer runs on the new minute";
    // The autosave copy is removed once found.
    DeleteFileW(copy.c_str());
}

TEST_F(OptionsSheet, TheBrowseButtonsFillTheirOwnFieldOnly)
{
    std::wstring folder = testing_support::MakeTempFolder(L"options-files");
    std::wstring sound = folder + L"\\chime.wav";
    std::wstring editor = folder + L"\\editor.exe";
    // The two files the choosers will pick, made in a new folder.
    testing_support::WriteFileBytes(sound, "RIFF");
    testing_support::WriteFileBytes(editor, "MZ");
    Options::SetDeadlinePeriod(2);
    Options::SetScriptEditor(L"notepad.exe");

    // The chooser offers the page's kind of file; the user types the file's path and presses OK.
    auto choose = [](const std::wstring& kind, const std::wstring& file) {
        return [kind, file](HWND dialog) {
            kit::ComboBox types(GetDlgItem(dialog, cmb1));
            EXPECT_EQ(types.Count(), 1);
            EXPECT_EQ(types.ItemText(0), kind);
            SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(file.c_str()));
            // edt1 and cmb13 are the file-name controls of the two file-dialog styles; the path is
            // set in both so either style takes it.
            SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(file.c_str()));
            // Posted, so the step returns and the chooser closes through its own loop.
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        };
    };
    HWND driven = nullptr;
    // The choosers open inside the Click calls, so they are the driver's next steps. They run
    // while this step waits in Click.
    testing_support::ModalDriver driver([&](HWND sheet) {
        driven = sheet;
        HWND plan = ShowPage(sheet, kPlan);
        // Typed before browsing: the chooser's result must land in the sound field only and leave
        // this text alone.
        Type(plan, IDC_OPTIONS_DEADLINE_PERIOD, L"12");
        Click(plan, IDC_OPTIONS_BROWSE_PLAN_SOUND);
        EXPECT_EQ(TextOf(plan, IDC_OPTIONS_PLAN_SOUND), sound);
        EXPECT_EQ(TextOf(plan, IDC_OPTIONS_DEADLINE_PERIOD), L"12") << "what was typed stays";

        HWND templates = ShowPage(sheet, kTemplates);
        Type(templates, IDC_OPTIONS_SCRIPT_EDITOR, L"vim.exe");
        Click(templates, IDC_OPTIONS_BROWSE_REPORT_EDITOR);
        EXPECT_EQ(TextOf(templates, IDC_OPTIONS_REPORT_EDITOR), editor);
        EXPECT_EQ(TextOf(templates, IDC_OPTIONS_SCRIPT_EDITOR), L"vim.exe");
        Press(sheet, PSBTN_OK);
    });
    // The steps run in order: the wave chooser for the plan sound, then the executable chooser for
    // the report editor.
    driver.Then(choose(L"Wave Files (*.wav)", sound)).Then(choose(L"Executable Files (*.exe)", editor));
    SendMessageW(*frame, WM_COMMAND, ID_TOOLS_OPTIONS, 0);
    EXPECT_TRUE(driver.AllRan());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_FALSE(IsWindow(driven));

    // Both chosen paths and both typed texts are written by OK.
    EXPECT_EQ(std::wstring(Options::GetPlanSound()), sound);
    EXPECT_EQ(Options::GetDeadlinePeriod(), 12);
    EXPECT_EQ(std::wstring(Options::GetReportEditor()), editor);
    EXPECT_EQ(std::wstring(Options::GetScriptEditor()), L"vim.exe");
}

} // namespace
