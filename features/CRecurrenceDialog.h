// The recurrence of one task: the pattern (daily, weekly, monthly or irregularly) with the page of its settings,
// the range (from a start date, without end, for a number of occurrences or up to an end date) and the time of day
// of the plan entry each occurrence makes. It is run through EditRecurrence, which copies a rule in and, after
// OK, back out:
//
//     RecurrenceInfo rule = ...;
//     if (EditRecurrence(rule)) store(rule);        // Cancel leaves the rule as it was
#pragma once
#include <windows.h>
#include "features/RecurrenceValues.h"
#include "model/RecurrenceInfo.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CRecurrenceDialog : public CQuorDialogImpl<CRecurrenceDialog>, public RecurrenceValues {
public:
    enum { IDD = IDD_RECURRENCE };
    static constexpr int kDurationTextLimit = 5;
    // One step of the duration's arrows, in hours.
    static constexpr double kDurationStep = 0.5;

    const wchar_t* GetDialogName() const override { return L"RecurrenceDialog"; }

    BEGIN_MSG_MAP(CRecurrenceDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_RECUR_DAILY, BN_CLICKED, OnPatternClicked)
        COMMAND_HANDLER(IDC_RECUR_WEEKLY, BN_CLICKED, OnPatternClicked)
        COMMAND_HANDLER(IDC_RECUR_MONTHLY, BN_CLICKED, OnPatternClicked)
        COMMAND_HANDLER(IDC_RECUR_IRREGULARLY, BN_CLICKED, OnPatternClicked)
        COMMAND_HANDLER(IDC_RECUR_ON_MONTH_DAY, BN_CLICKED, OnMonthPatternClicked)
        COMMAND_HANDLER(IDC_RECUR_ON_WEEKDAY, BN_CLICKED, OnMonthPatternClicked)
        COMMAND_HANDLER(IDC_RECUR_START, EN_KILLFOCUS, OnStartLeft)
        COMMAND_HANDLER(IDC_RECUR_FINISH, EN_KILLFOCUS, OnFinishLeft)
        COMMAND_HANDLER(IDC_RECUR_DURATION, EN_KILLFOCUS, OnDurationLeft)
        COMMAND_HANDLER(IDC_RECUR_MONTH_DAY, EN_KILLFOCUS, OnMonthDayLeft)
        NOTIFY_HANDLER(IDC_RECUR_DURATION_SPIN, UDN_DELTAPOS, OnDurationStep)
        NOTIFY_HANDLER(IDC_RECUR_START_DATE, DTN_DROPDOWN, OnDateDropDown)
        NOTIFY_HANDLER(IDC_RECUR_END_DATE, DTN_DROPDOWN, OnDateDropDown)
        COMMAND_HANDLER(IDOK, BN_CLICKED, OnOKPressed)
        CHAIN_MSG_MAP(CQuorDialogImpl<CRecurrenceDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CRecurrenceDialog)
        DDX_RADIO(IDC_RECUR_DAILY, pattern)
        DDX_COMBO_INDEX(IDC_RECUR_EVERY_DAY, everyDay)
        DDX_RADIO(IDC_RECUR_ANY_DAY, dayFilter)
        DDX_COMBO_INDEX(IDC_RECUR_EVERY_WEEK, everyWeek)
        DDX_CHECK(IDC_RECUR_SUNDAY, sunday)
        DDX_CHECK(IDC_RECUR_MONDAY, monday)
        DDX_CHECK(IDC_RECUR_TUESDAY, tuesday)
        DDX_CHECK(IDC_RECUR_WEDNESDAY, wednesday)
        DDX_CHECK(IDC_RECUR_THURSDAY, thursday)
        DDX_CHECK(IDC_RECUR_FRIDAY, friday)
        DDX_CHECK(IDC_RECUR_SATURDAY, saturday)
        DDX_RADIO(IDC_RECUR_ON_MONTH_DAY, monthPattern)
        DDX_DOUBLE(IDC_RECUR_MONTH_DAY, monthDay, kMinMonthDay, kMaxMonthDay)
        DDX_COMBO_INDEX(IDC_RECUR_EVERY_DAY_OF_MONTH, everyDayOfMonth)
        DDX_COMBO_INDEX(IDC_RECUR_EVERY_WEEKDAY_OF_MONTH, everyWeekdayOfMonth)
        DDX_COMBO_INDEX(IDC_RECUR_WEEK_NO, weekNo)
        DDX_COMBO_INDEX(IDC_RECUR_WEEKDAY, weekday)
        DDX_DATETIME(IDC_RECUR_START_DATE, startDate)
        DDX_DATETIME(IDC_RECUR_END_DATE, endDate)
        DDX_RADIO(IDC_RECUR_NO_END, endType)
        DDX_DOUBLE(IDC_RECUR_OCCURRENCES, occurrences, 0, kMaxOccurrences)
        DDX_DOUBLE(IDC_RECUR_TAKEN, occurrencesTaken, 0, kMaxOccurrences)
        DDX_TEXT(IDC_RECUR_NAME, name)
        DDX_ENTRY(IDC_RECUR_DURATION, DDX_Duration(save))
        DDX_TIME_TEXT(IDC_RECUR_START, start, true)
        DDX_TIME_TEXT(IDC_RECUR_FINISH, finish, true)
    END_DDX_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    void OnPatternClicked();
    void OnMonthPatternClicked();
    void OnStartLeft();
    void OnFinishLeft();
    void OnDurationLeft();
    void OnMonthDayLeft();
    LRESULT OnDurationStep(kit::Msg& m);
    LRESULT OnDateDropDown(kit::Msg& m);
    LRESULT OnOKPressed(kit::Msg& m);

    // Shows the page of the pattern (none for an irregular rule), and enables the month controls of the chosen
    // month pattern.
    void ShowPatternPage();
    void EnableMonthControls();

    // The duration with up to two decimals, 0..24 (as DDX_Double otherwise).
    bool DDX_Duration(bool save);
};

// Runs the recurrence dialog on the rule, owned by owner; 1 after OK with the rule holding what was chosen, 0
// otherwise with the rule untouched.
int EditRecurrence(RecurrenceInfo& rule, HWND owner = ::GetActiveWindow());
