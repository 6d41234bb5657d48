// The group dialog: a group's name and comments. OK is enabled only while the name is not empty (a name of
// blanks counts). The caller fills the members and reads them back after OK.
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CGroupDialog : public CQuorDialogImpl<CGroupDialog> {
public:
    enum { IDD = IDD_GROUP };

    const wchar_t* GetDialogName() const override { return L"PeopleGroupDialog"; }

    BEGIN_MSG_MAP(CGroupDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_PERSON_NAME, EN_CHANGE, OnNameChange)
        CHAIN_MSG_MAP(CQuorDialogImpl<CGroupDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CGroupDialog)
        DDX_TEXT(IDC_PERSON_NAME, name)
        DDX_TEXT(IDC_PERSON_COMMENTS, comments)
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(CGroupDialog)
        DLGRESIZE_CONTROL(IDC_PERSON_NAME, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_PERSON_COMMENTS, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnNameChange(kit::Msg& m);
    // Enter reaches OK even while it is disabled: a group without a name is never given back.
    bool OnOKSaved() const { return !name.IsEmpty(); }

    EString name;
    EString comments;
};
