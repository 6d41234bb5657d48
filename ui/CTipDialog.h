// The tip of the day: one tip at a time in a painted panel, "Next" for the following one, and the choice of
// seeing the dialog at start-up ("ShowTipOnSturtup"), stored when it is closed with "Close" (Esc keeps it).
//
//     CTipDialog dialog;
//     dialog.DoModal(owner);
//
// It opens where its resource puts it every time; its place is still written under "TipDialog" when it closes.
#pragma once
#include <windows.h>
#include "resources/resource.h"
#include "ui/CInfoFrame.h"
#include "ui/CQuorDialogImpl.h"

class CTipDialog : public CQuorDialogImpl<CTipDialog> {
public:
    enum { IDD = IDD_TIP };

    CTipDialog();
    const wchar_t* GetDialogName() const override { return L"TipDialog"; }

    BEGIN_MSG_MAP(CTipDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDC_TIP_NEXT, OnNext)
        CHAIN_MSG_MAP(CQuorDialogImpl<CTipDialog>)
    END_MSG_MAP()
    BEGIN_DDX_MAP(CTipDialog)
        DDX_CHECK(IDC_TIP_SHOW_ON_STARTUP, showOnStartup)
    END_DDX_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    void OnNext();
    // "Close": the check box has been read; it becomes the start-up option.
    bool OnOKSaved();

    // The next tip; the file is read again every time, so a changed file shows at once.
    static EString GetNextTip();

    int showOnStartup = 1;
    CInfoFrame infoFrame;
};
