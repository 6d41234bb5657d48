// The goal picker: the goals on offer in a list without a header, several of which may be chosen. OK is enabled
// while a row is selected; a double click on a row acts as OK. The caller fills offered and reads chosen after
// OK: the picked goals in list order.
#pragma once
#include <windows.h>
#include <vector>
#include "kit/DataExchange.h"
#include "kit/Dialog.h"
#include "kit/DialogResize.h"
#include "model/Goal.h"
#include "resources/resource.h"

class CGoalsDialog : public kit::DialogImpl<CGoalsDialog>,
                     public kit::DataExchange<CGoalsDialog>,
                     public kit::DialogResize<CGoalsDialog> {
public:
    enum { IDD = IDD_GOALS };

    const wchar_t* GetDialogName() const { return L"GoalDialog"; }

    BEGIN_MSG_MAP(CGoalsDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        NOTIFY_HANDLER(IDC_GOALS_LIST, LVN_ITEMCHANGED, OnItemChanged)
        NOTIFY_HANDLER(IDC_GOALS_LIST, NM_DBLCLK, OnDoubleClick)
        COMMAND_ID_HANDLER(IDOK, OnOK)
        COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        CHAIN_MSG_MAP(kit::DialogResize<CGoalsDialog>)
        MESSAGE_HANDLER(WM_SIZE, OnSizeLaidOut)
    END_MSG_MAP()

    BEGIN_DLGRESIZE_MAP(CGoalsDialog)
        DLGRESIZE_CONTROL(IDC_GOALS_LIST, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDC_GOALS_ADD_YOURS, kit::kMoveX)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX)
    END_DLGRESIZE_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnItemChanged(kit::Msg& m);
    LRESULT OnDoubleClick(kit::Msg& m);
    // After the controls followed the dialog's size: the one column spans the list.
    LRESULT OnSizeLaidOut(kit::Msg& m);
    void OnOK();
    void OnCancel();

    std::vector<Goal> offered;
    std::vector<Goal> chosen;

private:
    void FitColumn();
};
