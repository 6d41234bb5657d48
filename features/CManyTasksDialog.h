// One priority and one deadline for several tasks at once: the task list sets them on every selected task after
// OK and changes nothing else of them.
//
//     CManyTasksDialog dialog;
//     if (dialog.DoModal(owner) == IDOK) for (task : selected) task.Set(dialog.importance, dialog.deadline);
#pragma once
#include <windows.h>
#include "core/DateTime.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CManyTasksDialog : public CQuorDialogImpl<CManyTasksDialog> {
public:
    enum { IDD = IDD_MANY_TASKS };
    const wchar_t* GetDialogName() const override { return L"ManyTasksDialog"; }

    // 0 urgent and important .. 3 a future task.
    int importance = 1;
    DateTime deadline = DateTime::Now();

    BEGIN_MSG_MAP(CManyTasksDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        NOTIFY_HANDLER(IDC_MANY_TASKS_DEADLINE, DTN_DROPDOWN, OnDateDropDown)
        CHAIN_MSG_MAP(CQuorDialogImpl<CManyTasksDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CManyTasksDialog)
        DDX_DATETIME(IDC_MANY_TASKS_DEADLINE, deadline)
        DDX_COMBO_INDEX(IDC_MANY_TASKS_PRIORITY, importance)
    END_DDX_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnDateDropDown(kit::Msg& m);
};
