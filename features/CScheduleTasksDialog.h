// The deadline arrangement settings: the first day to arrange from and the hours a day the user gives to the
// tasks, also shown as the expected presence in percent of the regular working hours (option "RegularHours").
// Modal; the caller fills startDate and hoursPerDay and reads them after OK.
//
//     CScheduleTasksDialog dialog;
//     dialog.startDate = DateTime(now + 1); dialog.hoursPerDay = Options::GetLoadFactor();
//     if (dialog.DoModal(main) == IDOK) arrange(dialog.startDate, dialog.hoursPerDay);
#pragma once
#include <windows.h>
#include "core/DateTime.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CScheduleTasksDialog : public CQuorDialogImpl<CScheduleTasksDialog> {
public:
    enum { IDD = IDD_ARRANGE_DEADLINES };
    static constexpr double kMinPresence = 1;
    static constexpr double kMaxPresence = 3000;
    static constexpr double kMinHours = 0.1;
    static constexpr double kMaxHours = 240;

    const wchar_t* GetDialogName() const override { return L"ScheduleDialog"; }

    DateTime startDate = DateTime::Now();
    // Percent of the regular hours; follows hoursPerDay.
    double presence = 1.0;
    double hoursPerDay = 8.0;

    BEGIN_MSG_MAP(CScheduleTasksDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_ARRANGE_PRESENCE, EN_KILLFOCUS, OnPresenceLeft)
        COMMAND_HANDLER(IDC_ARRANGE_HOURS, EN_KILLFOCUS, OnHoursLeft)
        NOTIFY_HANDLER(IDC_ARRANGE_START, DTN_DROPDOWN, OnDateDropDown)
        COMMAND_HANDLER(IDOK, BN_CLICKED, OnOKPressed)
        CHAIN_MSG_MAP(CQuorDialogImpl<CScheduleTasksDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CScheduleTasksDialog)
        DDX_DATETIME(IDC_ARRANGE_START, startDate)
        DDX_DOUBLE(IDC_ARRANGE_PRESENCE, presence, kMinPresence, kMaxPresence)
        DDX_DOUBLE(IDC_ARRANGE_HOURS, hoursPerDay, kMinHours, kMaxHours)
    END_DDX_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    void OnPresenceLeft();
    void OnHoursLeft();
    LRESULT OnDateDropDown(kit::Msg& m);
    // A presence or hours just typed is applied (its edit loses the focus) before the controls are read.
    LRESULT OnOKPressed(kit::Msg& m);
};
