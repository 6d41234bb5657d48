// Several dropped tasks scheduled into a day at once: the start of the first entry and the shortest and longest
// an entry may last. Modal; the caller fills the members and reads them after OK.
//
//     CManyPlanEntriesDialog dialog;
//     dialog.start = DateTime(dayStart); dialog.minDuration = 0.5; dialog.maxDuration = 4;
//     if (dialog.DoModal(parent) == IDOK) schedule(dialog.start, dialog.minDuration, dialog.maxDuration);
#pragma once
#include <windows.h>
#include "core/DateTime.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CManyPlanEntriesDialog : public CQuorDialogImpl<CManyPlanEntriesDialog> {
public:
    enum { IDD = IDD_MANY_PLAN_ENTRIES };
    static constexpr double kMaxHours = 24.0;

    const wchar_t* GetDialogName() const override { return L"ManyPlanEntries"; }

    // A time of day.
    DateTime start = DateTime(0.0);
    double maxDuration = 0;
    double minDuration = 0;

    BEGIN_MSG_MAP(CManyPlanEntriesDialog)
        COMMAND_HANDLER(IDC_MANY_NOW, BN_CLICKED, OnNow)
        COMMAND_HANDLER(IDC_MANY_START, EN_KILLFOCUS, OnFieldLeft)
        COMMAND_HANDLER(IDC_MANY_MAX_DURATION, EN_KILLFOCUS, OnFieldLeft)
        COMMAND_HANDLER(IDC_MANY_MIN_DURATION, EN_KILLFOCUS, OnFieldLeft)
        CHAIN_MSG_MAP(CQuorDialogImpl<CManyPlanEntriesDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CManyPlanEntriesDialog)
        DDX_DOUBLE(IDC_MANY_MAX_DURATION, maxDuration, 0, kMaxHours)
        DDX_DOUBLE(IDC_MANY_MIN_DURATION, minDuration, 0, kMaxHours)
        DDX_TIME_TEXT(IDC_MANY_START, start, true)
    END_DDX_MAP()

    void OnNow();
    // The texts shown again as they were read (a time in the clock's format, numbers in the locale's).
    void OnFieldLeft();
};
