// The connection to the user's online account: one XML-RPC call "login" to the service's endpoint (the setting
// "ServiceAddress" followed by "/webapi/"), over https. A login the service accepts stores the user name, a check
// value of the credentials and, when asked, the password in the user's protected form; when the service cannot
// be reached, credentials that match the stored check value are accepted offline. Nothing about people is sent.
//
// The password never reaches the log or a message: only the kit's error texts and the translated refusal do.
#pragma once
#include <string>
#include "core/EString.h"
#include "features/IRpcSession.h"
#include "kit/XmlRpcClient.h"

class CRpcSession : public IRpcSession {
public:
    // The longest session string accepted from the service.
    static constexpr size_t kMaxSessionLength = 4096;
    // Rounds of the slow function behind the check value.
    static constexpr unsigned long kCheckRounds = 100000;

    CRpcSession() = default;
    virtual ~CRpcSession() = default;

    int Login(const EString& userName, const EString& password, int remember) override;
    int IsLoggedIn() override { return m_session.empty() ? 0 : 1; }
    // The service takes no person data from this program.
    void PersonChanged(const Person&) override {}
    void PersonDeleted(const EString&) override {}

    // The text of the last refusal or failure.
    EString GetErrorText() const { return m_errorText; }
    // The remembered password, "" when none is stored or it cannot be read. One stored in the earlier form (the
    // Base64 text of the password itself) is rewritten in the protected form at once.
    EString GetSavedPassword();

    const EString& GetUserName() const { return m_userName; }
    int GetRemember() const { return m_remember; }

    // How long connecting, sending and receiving may take (the call blocks the window).
    void SetTimeouts(const kit::XmlRpcClient::Timeouts& timeouts) { m_timeouts = timeouts; }

    // The login endpoint and the account's pages, from the setting "ServiceAddress".
    static EString GetEndpoint();
    static EString GetPasswordPageAddress();
    static EString GetRegistrationPageAddress();
    // Opens one of the account's pages in the browser; false (nothing opened) when the address is not an https
    // one of the service (or the loopback address), so a changed setting cannot start a program.
    static bool OpenAccountPage(const EString& address);

    // 32 bits of PBKDF2-HMAC-SHA-256 of the password, salted with the user name and the setting
    // "LoginCheckText", never 0; 0 only when the platform cannot compute it.
    static DWORD CheckValue(const EString& userName, const EString& password);
    // The password sealed for the current user, as Base64; "" when the platform refuses to seal it.
    static EString ProtectPassword(const EString& password);
    // Reads a stored value: the protected form, else the earlier form (earlierForm is then set). False for
    // anything else, which reads as no password.
    static bool ReadStoredPassword(const EString& stored, EString& password, bool& earlierForm);

private:
    // After a login the service accepted.
    void SaveCredentials();
    // A session string must be short printable text.
    static bool IsAcceptableSession(const std::wstring& session);

    EString m_errorText;
    std::string m_session;
    EString m_userName;
    EString m_password;
    int m_remember = 0;
    kit::XmlRpcClient::Timeouts m_timeouts;
};
