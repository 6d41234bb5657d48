// Whether to mark a category completed once all its tasks are: the question the opener words, Yes (OK) and
// No (Cancel), and a box not to be asked again, which the opener reads whatever the answer.
//
//     CCompleteCategoryDialog question;
//     question.message = text;
//     bool yes = question.DoModal(owner) == IDOK;
//     if (question.doNotAskAgain) ...
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CCompleteCategoryDialog : public CQuorDialogImpl<CCompleteCategoryDialog> {
public:
    enum { IDD = IDD_COMPLETE_CATEGORY };
    const wchar_t* GetDialogName() const override { return L"CompleteCategory"; }

    BEGIN_MSG_MAP(CCompleteCategoryDialog)
        COMMAND_HANDLER(IDCANCEL, BN_CLICKED, OnNo)
        CHAIN_MSG_MAP(CQuorDialogImpl<CCompleteCategoryDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CCompleteCategoryDialog)
        DDX_TEXT(IDC_COMPLETE_CATEGORY_TEXT, message)
        DDX_CHECK(IDC_COMPLETE_CATEGORY_DO_NOT_ASK, doNotAskAgain)
    END_DDX_MAP()

    EString message;
    int doNotAskAgain = 0;

private:
    // No is an answer too: the box counts with it (Esc and the close box answer No the same way).
    void OnNo()
    {
        DoDataExchange(true, IDC_COMPLETE_CATEGORY_DO_NOT_ASK);
        OnCancel();
    }
};
