// The template a new document starts from: the templates by their titles; OK answers the chosen position.
//
//     CTemplatesDialog dialog(names);
//     if (dialog.DoModal(owner) == IDOK) path = paths[dialog.GetChosen()];
#pragma once
#include "features/CTemplatesDialogBase.h"

class CTemplatesDialog : public CTemplatesDialogBase<CTemplatesDialog> {
public:
    enum { IDD = IDD_TEMPLATES };

    explicit CTemplatesDialog(std::vector<EString> names) : CTemplatesDialogBase(std::move(names)) {}

    BEGIN_MSG_MAP(CTemplatesDialog)
        CHAIN_MSG_MAP(CTemplatesDialogBase<CTemplatesDialog>)
    END_MSG_MAP()

    int GetIconId() override { return IDI_TEMPLATE_FILE; }
};
