// The reminder window: modeless, made once by its owner and afterwards shown for each due reminder. It shows the
// task's name and offers to locate the task, open it, remind again in some minutes or dismiss the reminder; the
// owner's IReminderAction does each and hides the window.
//
//     CReminderDialog reminder;                  // a member of the owner
//     reminder.Create(ownerWindow);              // once, hidden
//     reminder.text = task.GetName(); reminder.taskId = task.GetId(); reminder.minutes = 10;
//     reminder.action = &owner;
//     reminder.Show();
//
// Esc and the close box are Dismiss. The minutes are typed or chosen from the list, which puts its minutes into
// the field; a text that is no whole number stays as typed, and "RemindIn" then names the field, focuses it and
// reminds no one.
#pragma once
#include <windows.h>
#include <string>
#include "features/IReminderAction.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CReminderDialog : public CQuorDialogImpl<CReminderDialog> {
public:
    enum { IDD = IDD_REMINDER };

    const wchar_t* GetDialogName() const override { return L"ReminderDialog"; }

    // Loads the controls from the members and shows the window in front, active.
    void Show();
    // Hides the window; with forget it also lets go of the task, so no button acts on it any more.
    void Hide(bool forget = false);

    std::wstring text;
    unsigned minutes = 10;
    int taskId = 0;
    IReminderAction* action = nullptr;

    BEGIN_MSG_MAP(CReminderDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(UM_LOAD_CONTROLS, OnLoadControls)
        COMMAND_HANDLER(IDC_REMINDER_MINUTES, CBN_SELENDOK, OnMinutesChosen)
        COMMAND_HANDLER(IDC_REMINDER_MINUTES, CBN_KILLFOCUS, OnMinutesLeft)
        COMMAND_HANDLER(IDC_REMINDER_LOCATE, BN_CLICKED, OnLocate)
        COMMAND_HANDLER(IDC_REMINDER_PROPERTIES, BN_CLICKED, OnProperties)
        COMMAND_HANDLER(IDC_REMINDER_REMIND_IN, BN_CLICKED, OnRemindIn)
        COMMAND_HANDLER(IDCANCEL, BN_CLICKED, OnDismiss)
        COMMAND_HANDLER(IDOK, BN_CLICKED, OnNothing)
        CHAIN_MSG_MAP(CQuorDialogImpl<CReminderDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CReminderDialog)
        DDX_TEXT(IDC_REMINDER_TEXT, text)
        DDX_UINT(IDC_REMINDER_MINUTES, minutes)
    END_DDX_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnLoadControls(kit::Msg& m);
    void OnMinutesChosen();
    void OnMinutesLeft();
    void OnLocate();
    void OnProperties();
    void OnRemindIn();
    void OnDismiss();
    // There is no OK button; Enter presses the default button.
    void OnNothing() {}
};
