// Adding or editing a category: its name, description, deadline and whether the stage is completed. The opener
// fills the members, runs the dialog and reads them back after OK; the dialog never touches the document.
//
//     CCategoryDialog dialog;
//     dialog.name = category.GetName();  dialog.deadline = DateTime(category.GetDeadline());
//     dialog.status = category.GetStatus();  dialog.allowCompleted = !hasOpenTasks;
//     if (dialog.DoModal(owner) == IDOK) ...
//
// OK is enabled only while the name holds more than blanks. A name typed past its limit keeps the dialog open
// (the name beeps and takes the focus) and nothing is read back until it fits.
#pragma once
#include <windows.h>
#include "core/DateTime.h"
#include "core/EString.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CCategoryDialog : public CQuorDialogImpl<CCategoryDialog> {
public:
    enum { IDD = IDD_CATEGORY };
    // The most characters a category name may have.
    static constexpr int kNameLimit = 100;

    const wchar_t* GetDialogName() const override { return L"CategoryDialog"; }

    BEGIN_MSG_MAP(CCategoryDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_CATEGORY_NAME, EN_CHANGE, OnNameChanged)
        NOTIFY_HANDLER(IDC_CATEGORY_DEADLINE, DTN_DROPDOWN, OnDropDown)
        CHAIN_MSG_MAP(CQuorDialogImpl<CCategoryDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CCategoryDialog)
        DDX_TEXT(IDC_CATEGORY_DESCRIPTION, description)
        DDX_TEXT_LEN(IDC_CATEGORY_NAME, name, kNameLimit)
        DDX_CHECK(IDC_CATEGORY_COMPLETED, status)
        DDX_DATETIME(IDC_CATEGORY_DEADLINE, deadline)
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(CCategoryDialog)
        DLGRESIZE_CONTROL(IDC_CATEGORY_NAME, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_CATEGORY_DESCRIPTION, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDC_CATEGORY_DEADLINE_LABEL, kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_CATEGORY_DEADLINE, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDC_CATEGORY_COMPLETED, kit::kMoveY)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    // Whether a name may be given: something other than blanks.
    static bool IsNameGiven(const EString& text);

    EString name;
    EString description;
    DateTime deadline = DateTime::Now();
    // 1: the stage is completed.
    int status = 0;
    // The stage-completed box can be ticked only when the opener allows it.
    bool allowCompleted = false;

private:
    // Before the base translates the texts and loads the fields: the picker's date form and the box.
    LRESULT OnInitDialog(kit::Msg& m);
    void OnNameChanged();
    LRESULT OnDropDown(kit::Msg& m);
};
