#include "features/CLoginDialog.h"
#include <commctrl.h>
#include "core/Resource.h"
#include "core/Translator.h"
#include "features/CRpcSession.h"

namespace {

void OpenInBrowser(const EString& address)
{
    if (!CRpcSession::OpenAccountPage(address))
        MessageBeep(MB_ICONWARNING);
}

const wchar_t kBlanks[] = L" \t";

} // namespace

CLoginDialog::CLoginDialog() : openPage(OpenInBrowser)
{
    // The links are controls of the common-controls library's sixth version.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);
}

void CLoginDialog::SetUpLink(int id, const wchar_t* key)
{
    EString text = Resource::Translate(key);
    if (text.IsEmpty())
        text = key;
    ::SetDlgItemTextW(m_hWnd, id, (L"<a>" + text + L"</a>").c_str());
}

LRESULT CLoginDialog::OnInitDialog(kit::Msg&)
{
    SetUpLink(IDC_LOGIN_FORGOT_PASSWORD, L"ForgotPassword");
    SetUpLink(IDC_LOGIN_REGISTER, L"Register");
    Translator::TranslateWindow(m_hWnd);
    DoDataExchange(false);
    UpdateOkButton();
    DlgResize_Init(false, true, WS_CLIPCHILDREN);
    return TRUE;
}

void CLoginDialog::UpdateOkButton()
{
    EString user = userName;
    EString pass = password;
    user.Trim(kBlanks);
    pass.Trim(kBlanks);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !user.IsEmpty() && !pass.IsEmpty());
}

LRESULT CLoginDialog::OnTextChange(kit::Msg&)
{
    // While the controls are being filled the exchange refuses to run inside itself.
    if (DoDataExchange(true)) {
        userName.Trim(kBlanks);
        password.Trim(kBlanks);
    }
    UpdateOkButton();
    return 0;
}

LRESULT CLoginDialog::OnLink(kit::Msg& m)
{
    openPage(m.NotifyId() == IDC_LOGIN_REGISTER ? CRpcSession::GetRegistrationPageAddress()
                                                : CRpcSession::GetPasswordPageAddress());
    return 0;
}

void CLoginDialog::OnOK()
{
    // Enter reaches here even while the button is disabled.
    if (!::IsWindowEnabled(::GetDlgItem(m_hWnd, IDOK)))
        return;
    DoDataExchange(true);
    EndDialog(IDOK);
}

void CLoginDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
