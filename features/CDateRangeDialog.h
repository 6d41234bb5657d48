// Two dates, "Since" and "To": the first and the last day of a period (a custom report week). A "Since" after
// the "To" comes back as a period of that one day.
//
//     CDateRangeDialog range;
//     range.since = first; range.to = last;
//     if (range.DoModal(owner) == IDOK) use(range.since, range.to);
#pragma once
#include <windows.h>
#include "core/DateTime.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CDateRangeDialog : public CQuorDialogImpl<CDateRangeDialog> {
public:
    enum { IDD = IDD_DATE_RANGE };
    const wchar_t* GetDialogName() const override { return L"DateRange"; }

    BEGIN_MSG_MAP(CDateRangeDialog)
        CHAIN_MSG_MAP(CQuorDialogImpl<CDateRangeDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CDateRangeDialog)
        DDX_DATETIME(IDC_RANGE_SINCE, since)
        DDX_DATETIME(IDC_RANGE_TO, to)
    END_DDX_MAP()

    // An inverted range ends on its first day; the pickers show what the caller gets.
    bool OnOKSaved()
    {
        if (since > to)
            to = since;
        DoDataExchange(false);
        return true;
    }

    DateTime since = DateTime::Now();
    DateTime to = DateTime::Now();
};
