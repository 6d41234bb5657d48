// The login to the online account: user name, password, whether to remember the password, and links to the
// account's password-request and registration pages. OK stays disabled while either text is blank; "Work
// offline" cancels. The caller fills the members and reads them back after OK.
#pragma once
#include <windows.h>
#include "core/EString.h"
#include "resources/resource.h"
#include "ui/CQuorDialogImpl.h"

class CLoginDialog : public CQuorDialogImpl<CLoginDialog> {
public:
    enum { IDD = IDD_LOGIN };
    // The longest user name and password the dialog takes.
    static constexpr int kMaxText = 30;

    CLoginDialog();

    const wchar_t* GetDialogName() const override { return L"LoginDialog"; }

    BEGIN_MSG_MAP(CLoginDialog)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        COMMAND_HANDLER(IDC_LOGIN_USER_NAME, EN_CHANGE, OnTextChange)
        COMMAND_HANDLER(IDC_LOGIN_PASSWORD, EN_CHANGE, OnTextChange)
        NOTIFY_HANDLER(IDC_LOGIN_FORGOT_PASSWORD, NM_CLICK, OnLink)
        NOTIFY_HANDLER(IDC_LOGIN_FORGOT_PASSWORD, NM_RETURN, OnLink)
        NOTIFY_HANDLER(IDC_LOGIN_REGISTER, NM_CLICK, OnLink)
        NOTIFY_HANDLER(IDC_LOGIN_REGISTER, NM_RETURN, OnLink)
        CHAIN_MSG_MAP(CQuorDialogImpl<CLoginDialog>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CLoginDialog)
        DDX_TEXT_LEN(IDC_LOGIN_USER_NAME, userName, kMaxText)
        DDX_TEXT_LEN(IDC_LOGIN_PASSWORD, password, kMaxText)
        DDX_CHECK(IDC_LOGIN_SAVE_PASSWORD, remember)
    END_DDX_MAP()

    BEGIN_DLGRESIZE_MAP(CLoginDialog)
        DLGRESIZE_CONTROL(IDC_LOGIN_USER_NAME, kit::kSizeX)
        DLGRESIZE_CONTROL(IDC_LOGIN_PASSWORD, kit::kSizeX)
        DLGRESIZE_CONTROL(IDOK, kit::kMoveX)
        DLGRESIZE_CONTROL(IDCANCEL, kit::kMoveX)
    END_DLGRESIZE_MAP()

    // Sets up the links, then the base's opening steps, then OK's state and the focus.
    LRESULT OnInitDialog(kit::Msg& m);
    LRESULT OnTextChange(kit::Msg& m);
    LRESULT OnLink(kit::Msg& m);
    // OK has read the texts as typed; Enter comes here even while OK is disabled, so the rule is checked again.
    bool OnOKSaved() const { return HasBothTexts(); }

    EString userName;
    EString password;
    int remember = 1;

    // Opens an account page; the default opens it in the browser (tests replace it).
    void (*openPage)(const EString& address);

private:
    // The link's translated text, marked up as the link it is.
    void SetUpLink(int id, const wchar_t* key);
    bool HasBothTexts() const;
    void UpdateOkButton();
};
