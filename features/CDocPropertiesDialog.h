// The plan document's five properties: author, manager, company, address and the title under which the plan
// is offered as a template for new documents.
//
//     CDocPropertiesDialog dialog;
//     dialog.author = properties.GetAuthor(); ...
//     if (dialog.DoModal() == IDOK) { properties.SetAuthor(dialog.author); ... }
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CDocPropertiesDialog : public CQuorDialogImpl<CDocPropertiesDialog> {
public:
    enum { IDD = IDD_PROPERTIES };
    static constexpr int kMaxText = 200;
    static constexpr int kMaxAddress = 500;

    const wchar_t* GetDialogName() const override { return L"DocProperties"; }

    BEGIN_MSG_MAP(CDocPropertiesDialog)
        CHAIN_MSG_MAP(CQuorDialogImpl<CDocPropertiesDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CDocPropertiesDialog)
        DDX_TEXT_LEN(IDC_PROPERTIES_AUTHOR, author, kMaxText)
        DDX_TEXT_LEN(IDC_PROPERTIES_COMPANY, company, kMaxText)
        DDX_TEXT_LEN(IDC_PROPERTIES_TITLE, title, kMaxText)
        DDX_TEXT_LEN(IDC_PROPERTIES_MANAGER, manager, kMaxText)
        DDX_TEXT_LEN(IDC_PROPERTIES_ADDRESS, address, kMaxAddress)
    END_DDX_MAP()

    EString author;
    EString company;
    EString title;
    EString manager;
    EString address;
};
