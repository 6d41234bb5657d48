// The person dialog: a person's name, e-mail address, full name, whether invitations need an answer, and
// comments. OK is enabled only while the name is not empty (a name of blanks counts: it is what was typed).
// The caller fills the members and reads them back after OK.
//
//     CPersonDialog dialog;
//     dialog.name = person.GetName();  ...
//     if (dialog.DoModal(owner) == IDOK) person.SetName(dialog.name);  ...
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CPersonDialog : public CQuorDialogImpl<CPersonDialog> {
public:
    enum { IDD = IDD_PERSON };

    const wchar_t* GetDialogName() const override { return L"PersonDialog"; }

    BEGIN_MSG_MAP(CPersonDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_PERSON_NAME, EN_CHANGE, OnTextChange)
        COMMAND_HANDLER(IDC_PERSON_EMAIL, EN_CHANGE, OnTextChange)
        CHAIN_MSG_MAP(CQuorDialogImpl<CPersonDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CPersonDialog)
        DDX_CHECK(IDC_PERSON_REQUIRE_INVITATION, requireInvitation)
        DDX_TEXT(IDC_PERSON_FULL_NAME, fullName)
        DDX_TEXT(IDC_PERSON_NAME, name)
        DDX_TEXT(IDC_PERSON_EMAIL, email)
        DDX_TEXT(IDC_PERSON_COMMENTS, comments)
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(CPersonDialog)
        DLGRESIZE_CONTROL(IDC_PERSON_NAME, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_PERSON_EMAIL, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_PERSON_FULL_NAME, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_PERSON_REQUIRE_INVITATION, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_PERSON_COMMENTS, kit::kSizeX | kit::kSizeY)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX | kit::kMoveY)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX | kit::kMoveY)
    END_DLGRESIZE_MAP()

    // OK's state from the name given, then the base's opening steps.
    LRESULT OnInitDialog(kit::Msg& m);
    // A change of the name or the address: every field is stored, and OK follows the name.
    LRESULT OnTextChange(kit::Msg& m);
    // Enter reaches OK even while it is disabled: a person without a name is never given back.
    bool OnOKSaved() const { return !name.IsEmpty(); }

    EString name;
    EString email;
    EString fullName;
    int requireInvitation = 0;
    EString comments;
};
