#include "features/CLoginDialog.h"
#include <commctrl.h>
#include "core/Resource.h"
#include "features/CRpcSession.h"

namespace {

void OpenInBrowser(const EString& address)
{
    if (!CRpcSession::OpenAccountPage(address))
        MessageBeep(MB_ICONWARNING);
}

const wchar_t kBlanks[] = L" \t";

EString Trimmed(EString text)
{
    text.Trim(kBlanks);
    return text;
}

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

LRESULT CLoginDialog::OnInitDialog(kit::Msg& m)
{
    SetUpLink(IDC_LOGIN_FORGOT_PASSWORD, L"ForgotPassword");
    SetUpLink(IDC_LOGIN_REGISTER, L"Register");
    LRESULT result = CQuorDialogImpl<CLoginDialog>::OnInitDialog(m);
    UpdateOkButton();
    // A known user name leaves only the password to type.
    if (!Trimmed(userName).IsEmpty() && password.IsEmpty()) {
        ::SetFocus(::GetDlgItem(m_hWnd, IDC_LOGIN_PASSWORD));
        return FALSE;
    }
    return result;
}

bool CLoginDialog::HasBothTexts() const
{
    return !Trimmed(userName).IsEmpty() && !Trimmed(password).IsEmpty();
}

void CLoginDialog::UpdateOkButton()
{
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), HasBothTexts());
}

LRESULT CLoginDialog::OnTextChange(kit::Msg&)
{
    // While the controls are being filled the exchange refuses to run inside itself and the members already
    // hold what is being shown.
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
