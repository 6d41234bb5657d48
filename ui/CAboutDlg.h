// The About box: the program's icon, the product line with the version appended ("Quorvelant v1.0.0.0") and
// what the program is; OK or Esc close it. It is shown as the resource writes it, untranslated.
//
//     CAboutDlg().DoModal(owner);
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "kit/Dialog.h"
#include "resources/resource.h"

class CAboutDlg : public kit::DialogImpl<CAboutDlg> {
public:
    enum { IDD = IDD_ABOUT };

    BEGIN_MSG_MAP(CAboutDlg)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_ID_HANDLER(IDOK, OnCloseCommand)
        COMMAND_ID_HANDLER(IDCANCEL, OnCloseCommand)
    END_MSG_MAP()

    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnCloseCommand(kit::Msg& m);

    // The program's version from its version resource ("1.0.0.0"); "" when it has none.
    static EString GetVersion();
};
