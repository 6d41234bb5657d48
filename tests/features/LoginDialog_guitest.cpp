// The login dialog on the display: its translated texts, OK following both texts, the 30-character limits,
// "Work offline", and the two links to the account's pages.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "core/Options.h"
#include "core/Resource.h"
#include "features/CLoginDialog.h"
#include "features/CRpcSession.h"
#include "resources/resource.h"
#include "support/Sandbox.h"
#include "support/Screenshot.h"
#include "support/WindowTest.h"

namespace {

using testing_support::FindChildById;
using testing_support::WindowText;

class LoginDialog : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, Resource::Load(EString(testing_support::ExecutableFolder().c_str()) + L"\\Language\\English.txt"));
    }
};

// IsWindowEnabled answers a Win32 BOOL, so comparing with FALSE turns it into a real bool that
// EXPECT_EQ can match against Step::okEnabled.
bool IsEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

void Type(HWND dialog, int id, const std::wstring& text)
{
    SetDlgItemTextW(dialog, id, L"");
    for (wchar_t ch : text)
        SendMessageW(GetDlgItem(dialog, id), WM_CHAR, ch, 0);
}

// Filled by RecordPage, which the link test plugs into CLoginDialog::openPage as a plain function,
// so the addresses need somewhere outside the lambda to go; that test clears it first.
std::vector<std::wstring> g_openedPages;
void RecordPage(const EString& address)
{
    g_openedPages.push_back(address);
}

} // namespace

TEST_F(LoginDialog, OkNeedsBothTextsAndEachTakesThirtyCharacters)
{
    CLoginDialog dialog;
    std::vector<std::wstring> texts;
    testing_support::ModalDriver driver([&](HWND window) {
        for (int id : {IDOK, IDCANCEL, IDC_LOGIN_SAVE_PASSWORD, IDC_LOGIN_FORGOT_PASSWORD, IDC_LOGIN_REGISTER})
            texts.push_back(WindowText(GetDlgItem(window, id)));
        texts.push_back(WindowText(window));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(window, IDC_LOGIN_SAVE_PASSWORD)) << "remember is on at first";
        EXPECT_FALSE(IsEnabled(window, IDOK));
        for (int id : {IDC_LOGIN_USER_NAME, IDC_LOGIN_PASSWORD})
            EXPECT_EQ(30, SendDlgItemMessageW(window, id, EM_GETLIMITTEXT, 0, 0));

        struct Step {
            int id;
            const wchar_t* text;
            bool okEnabled;
        } steps[] = {
            {IDC_LOGIN_USER_NAME, L"anna", false}, {IDC_LOGIN_PASSWORD, L"   ", false},
            {IDC_LOGIN_PASSWORD, L" pw ", true},  {IDC_LOGIN_USER_NAME, L" \t ", false},
            {IDC_LOGIN_USER_NAME, L"anna", true}, {IDC_LOGIN_PASSWORD, L"", false},
            {IDC_LOGIN_PASSWORD, L" pw ", true},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(step.text)));
            SetDlgItemTextW(window, step.id, step.text);
            EXPECT_EQ(step.okEnabled, IsEnabled(window, IDOK));
        }
        // Typing stops at the limit.
        Type(window, IDC_LOGIN_USER_NAME, std::wstring(35, L'a'));
        // 35 'a' characters are typed and only the first 30 remain.
        EXPECT_EQ(std::wstring(30, L'a'), WindowText(GetDlgItem(window, IDC_LOGIN_USER_NAME)));
        CheckDlgButton(window, IDC_LOGIN_SAVE_PASSWORD, BST_UNCHECKED);
        testing_support::SaveScreenshot(window);
        testing_support::PressButton(window, IDOK);
    });
    // DoModal answers the id of the button that closed the dialog.
    ASSERT_EQ(IDOK, dialog.DoModal(nullptr));
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ((std::vector<std::wstring>{L"OK", L"&Work offline", L"&Remember my password",
                                         L"<a>Forgot your password?</a>", L"<a>Create an account</a>", L"Log In"}),
              texts);
    // OK keeps the texts as they were typed.
    EXPECT_EQ(std::wstring(30, L'a'), dialog.userName);
    EXPECT_EQ(L" pw ", dialog.password);
    EXPECT_EQ(0, dialog.remember);
}

TEST_F(LoginDialog, ShowsTheGivenValuesAndWorkOfflineCancels)
{
    CLoginDialog dialog;
    dialog.userName = L"anna";
    dialog.password = L"secret";
    dialog.remember = 1;
    testing_support::ModalDriver driver([&](HWND window) {
        EXPECT_EQ(L"anna", WindowText(GetDlgItem(window, IDC_LOGIN_USER_NAME)));
        EXPECT_EQ(L"secret", WindowText(GetDlgItem(window, IDC_LOGIN_PASSWORD)));
        // The password edit must carry ES_PASSWORD, so the preset "secret" shows masked.
        EXPECT_NE(0, GetWindowLongW(GetDlgItem(window, IDC_LOGIN_PASSWORD), GWL_STYLE) & ES_PASSWORD);
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(window, IDC_LOGIN_SAVE_PASSWORD));
        EXPECT_TRUE(IsEnabled(window, IDOK));
        testing_support::SaveScreenshot(window);
        testing_support::PressButton(window, IDCANCEL);
    });
    // The "Work offline" button has the IDCANCEL id, so it closes the dialog as a cancel.
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    EXPECT_TRUE(driver.AllRan());
    // Its place is kept under its own name.
    EXPECT_NE(-1, Options::GetKeyDword(L"LoginDialog", L"Right", -1));
}

TEST_F(LoginDialog, TheLinksOpenTheAccountsPages)
{
    Options::SetServiceAddress(L"https://accounts.example.com");
    g_openedPages.clear();
    CLoginDialog dialog;
    dialog.openPage = RecordPage;
    testing_support::ModalDriver driver([&](HWND window) {
        for (int id : {IDC_LOGIN_FORGOT_PASSWORD, IDC_LOGIN_REGISTER}) {
            // A SysLink click is imitated by hand: a zeroed NMLINK whose header names the link
            // control, its id and NM_CLICK, sent as WM_NOTIFY straight to the dialog.
            NMLINK click = {};
            click.hdr.hwndFrom = GetDlgItem(window, id);
            click.hdr.idFrom = static_cast<UINT_PTR>(id);
            click.hdr.code = NM_CLICK;
            SendMessageW(window, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&click));
        }
        testing_support::PressButton(window, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ((std::vector<std::wstring>{CRpcSession::GetPasswordPageAddress(),
                                         CRpcSession::GetRegistrationPageAddress()}),
              g_openedPages);
    Options::SetServiceAddress(L"https://www.quorvelant.example");
}

TEST_F(LoginDialog, AKnownUserNameLeavesThePasswordToType)
{
    CLoginDialog dialog;
    dialog.userName = L"anna";
    dialog.remember = 0;
    HWND focus = nullptr, password = nullptr;
    bool okEnabled = true;
    testing_support::ModalDriver driver([&](HWND window) {
        focus = GetFocus();
        password = GetDlgItem(window, IDC_LOGIN_PASSWORD);
        okEnabled = IsEnabled(window, IDOK);
        testing_support::PressButton(window, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
    EXPECT_TRUE(driver.AllRan());
    EXPECT_EQ(password, focus);
    EXPECT_FALSE(okEnabled);
}
