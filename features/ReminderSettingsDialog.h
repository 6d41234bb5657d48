// A task's reminder: on or off, and the day and the time of day it goes off. The time is typed or chosen from the
// half hours of the day. It is run through EditReminder:
//
//     int on = hasReminder;
//     ReminderInfo reminder = ...;
//     if (EditReminder(on, reminder)) store(on, reminder);     // Cancel changes neither
#pragma once
#include <windows.h>
#include "core/DateTime.h"
#include "model/ReminderInfo.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class ReminderSettingsDialog : public CQuorDialogImpl<ReminderSettingsDialog> {
public:
    enum { IDD = IDD_REMINDER_SETTINGS };
    // The time list's items: every half hour after midnight up to the end of the day.
    static constexpr int kTimeItems = 48;

    const wchar_t* GetDialogName() const override { return L"ReminderSettingsDialog"; }

    int reminderOn = 0;
    DateTime alarmDate = DateTime::Now();
    // A time of day.
    DateTime alarmTime = DateTime::Now();

    BEGIN_MSG_MAP(ReminderSettingsDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(UM_LOAD_CONTROLS, OnLoadControls)
        COMMAND_HANDLER(IDC_REMIND_ON, BN_CLICKED, OnReminderClicked)
        COMMAND_HANDLER(IDC_REMIND_TIME, CBN_SELENDOK, OnTimeChosen)
        COMMAND_HANDLER(IDC_REMIND_TIME, CBN_KILLFOCUS, OnTimeLeft)
        NOTIFY_HANDLER(IDC_REMIND_DATE, DTN_DROPDOWN, OnDateDropDown)
        CHAIN_MSG_MAP(CQuorDialogImpl<ReminderSettingsDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(ReminderSettingsDialog)
        DDX_DATETIME(IDC_REMIND_DATE, alarmDate)
        DDX_TIME_TEXT(IDC_REMIND_TIME, alarmTime, true)
        DDX_CHECK(IDC_REMIND_ON, reminderOn)
    END_DDX_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnLoadControls(kit::Msg& m);
    void OnReminderClicked();
    void OnTimeChosen();
    void OnTimeLeft();
    LRESULT OnDateDropDown(kit::Msg& m);

private:
    void EnableSettings();
};

// Runs the reminder settings on the flag and the reminder, owned by owner; 1 after OK with both holding what was
// chosen, 0 otherwise with both untouched.
int EditReminder(int& reminderOn, ReminderInfo& reminder, HWND owner = ::GetActiveWindow());
