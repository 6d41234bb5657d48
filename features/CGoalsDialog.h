// The goal picker: the goals on offer in a list without a header, several of which may be chosen. OK is enabled
// while a row is selected; a double click on a row acts as OK. The caller fills offered and reads chosen after
// OK: the picked goals in list order.
#pragma once
#include <windows.h>
#include <vector>
#include "model/Goal.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CGoalsDialog : public CQuorDialogImpl<CGoalsDialog> {
public:
    enum { IDD = IDD_GOALS };

    const wchar_t* GetDialogName() const override { return L"GoalDialog"; }

    BEGIN_MSG_MAP(CGoalsDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        MESSAGE_HANDLER(WM_SIZE, OnSize)
        NOTIFY_HANDLER(IDC_GOALS_LIST, LVN_ITEMCHANGED, OnItemChanged)
        NOTIFY_HANDLER(IDC_GOALS_LIST, NM_DBLCLK, OnDoubleClick)
        CHAIN_MSG_MAP(CQuorDialogImpl<CGoalsDialog>)
    END_MSG_MAP()

    BEGIN_DLGRESIZE_MAP(CGoalsDialog)
        DLGRESIZE_CONTROL(IDC_GOALS_LIST, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDC_GOALS_ADD_YOURS, kit::kMoveX)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX)
    END_DLGRESIZE_MAP()

    // Fills the list before the base's opening steps.
    LRESULT OnInitDialog(kit::Msg& m);
    // Lays the controls out and has the one column span the list.
    LRESULT OnSize(kit::Msg& m);
    LRESULT OnItemChanged(kit::Msg& m);
    LRESULT OnDoubleClick(kit::Msg& m);
    // The selected goals in list order; with none the picker stays open.
    bool OnOKSaved();

    std::vector<Goal> offered;
    std::vector<Goal> chosen;

private:
    void FitColumn();
};
