/*
 * Logs in to the online service with one XML-RPC call and keeps what a later offline login needs.
 * Login sends the Base64 text of the user name and password. On an accepted reply it stores the
 * session, and SaveCredentials writes the user name, a PBKDF2-derived check value and, when
 * remembering, the password sealed by DataProtection and Base64-encoded. When the service gives no
 * answer, Login compares the credentials' check value with the stored one. ReadStoredPassword
 * reads the sealed form or an earlier plain Base64 form, and GetSavedPassword rewrites the latter
 * in the sealed form.
 */
#include "features/CRpcSession.h"
#include <exception>
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/Report.h"
#include "kit/Base64.h"
#include "kit/ComError.h"
#include "kit/DataProtection.h"
#include "kit/KeyDerivation.h"

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // Two passes: the first asks for the UTF-8 length and the second converts; a failed first pass
    // yields an empty string.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                   nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

std::string Utf16Bytes(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    // Each UTF-16 unit becomes two bytes, low byte first: L'A' (0x0041) gives 0x41 then 0x00.
    // ReadStoredPassword rebuilds units in the same order.
    for (wchar_t ch : text) {
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>((ch >> 8) & 0xFF);
    }
    return bytes;
}

// A password read back must be text someone could have typed.
bool IsPlausiblePassword(const std::wstring& text)
{
    if (text.empty())
        return false;
    // Control characters below 0x20 and DEL make a decoded value read as no password, so a wrong
    // decoding is not taken for one.
    for (wchar_t ch : text)
        if (ch < 0x20 || ch == 0x7F)
            return false;
    return true;
}

EString ServiceAddress()
{
    EString address = Options::GetServiceAddress();
    // Trailing slashes are dropped so that an address ending in "/" and the same address without
    // it give one endpoint with a single slash before "webapi".
    while (!address.empty() && address.back() == L'/')
        address.pop_back();
    return address;
}

EString InvalidPasswordText()
{
    return Resource::Translate(L"InvalidPasswordPrompt");
}

} // namespace

EString CRpcSession::GetEndpoint()
{
    return ServiceAddress() + L"/webapi/";
}

EString CRpcSession::GetPasswordPageAddress()
{
    return ServiceAddress() + L"/account/forgot-password";
}

EString CRpcSession::GetRegistrationPageAddress()
{
    return ServiceAddress() + L"/account/register";
}

bool CRpcSession::OpenAccountPage(const EString& address)
{
    // The address must pass the XML-RPC client's own rule before anything is opened.
    if (!kit::XmlRpcClient::IsAllowedAddress(address))
        return false;
    return OpenFileOrUrl(address);
}

DWORD CRpcSession::CheckValue(const EString& userName, const EString& password)
{
    std::string key;
    // The derived key is 4 bytes; a failed derivation returns 0, which callers read as no check
    // value.
    if (!KeyDerivation::Pbkdf2Sha256(Utf8(password), Utf8(userName + Options::GetLoginCheckText()), kCheckRounds,
                                     4, key))
        return 0;
    // Bytes are combined low byte first: key bytes 0x01 0x02 0x03 0x04 give 0x04030201.
    DWORD value = static_cast<unsigned char>(key[0]) | (static_cast<unsigned char>(key[1]) << 8) |
                  (static_cast<unsigned char>(key[2]) << 16) | (static_cast<DWORD>(static_cast<unsigned char>(key[3])) << 24);
    // 0 is what the setting holds when there is no check value.
    return value ? value : 1;
}

EString CRpcSession::ProtectPassword(const EString& password)
{
    std::string sealed;
    // The UTF-16 bytes of the password are sealed; the sealed bytes then become Base64 text, which
    // is ASCII and so widens one character at a time.
    if (!DataProtection::Protect(Utf16Bytes(password), sealed))
        return EString();
    std::string text = Base64::Encode(sealed);
    return EString(std::wstring(text.begin(), text.end()));
}

bool CRpcSession::ReadStoredPassword(const EString& stored, EString& password, bool& earlierForm)
{
    password.clear();
    earlierForm = false;
    if (stored.empty())
        return false;
    std::string narrow;
    for (wchar_t ch : stored) {
        // Both stored forms are Base64, so any character above 0x7F means neither can match.
        if (ch > 0x7F)
            return false;
        narrow += static_cast<char>(ch);
    }
    std::string sealed, bytes;
    // Unsealed bytes must come in an even count, two per UTF-16 unit.
    if (Base64::Decode(narrow, sealed) && DataProtection::Unprotect(sealed, bytes) && bytes.size() % 2 == 0) {
        std::wstring text;
        for (size_t i = 0; i < bytes.size(); i += 2)
            text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8));
        // The plain bytes are zeroed once copied, before the text is checked.
        SecureZeroMemory(&bytes[0], bytes.size());
        if (!IsPlausiblePassword(text))
            return false;
        password = text;
        return true;
    }
    std::wstring text;
    // Tried only when the sealed form fails.
    if (Base64::DecodeText(stored, text) && IsPlausiblePassword(text)) {
        password = text;
        earlierForm = true;
        return true;
    }
    return false;
}

EString CRpcSession::GetSavedPassword()
{
    EString password;
    bool earlierForm = false;
    // The remembered password is held in the CustomToolBarButtons setting; an unreadable value
    // reads as no password.
    if (!ReadStoredPassword(Options::GetCustomToolBarButtons(), password, earlierForm))
        return EString();
    if (earlierForm) {
        // The earlier form is the password itself for anyone who reads the registry: seal it now. When the
        // platform cannot seal it, nothing is written.
        EString sealed = ProtectPassword(password);
        if (!sealed.empty())
            Options::SetCustomToolBarButtons(sealed);
    }
    return password;
}

bool CRpcSession::IsAcceptableSession(const std::wstring& session)
{
    // An empty session passes here; Login treats it as the service's refusal.
    if (session.size() > kMaxSessionLength)
        return false;
    for (wchar_t ch : session)
        if (ch < 0x20 || ch > 0x7E)
            return false;
    return true;
}

void CRpcSession::SaveCredentials()
{
    // The check value is written on every accepted login, whatever remember is, so a later offline
    // login can compare against it; the int cast is undone in Login.
    Options::SetResetCookie(static_cast<int>(CheckValue(m_userName, m_password)));
    Options::SetUserName(m_userName);
    // A password that cannot be sealed is not remembered at all.
    Options::SetCustomToolBarButtons(m_remember ? ProtectPassword(m_password).c_str() : L"");
}

int CRpcSession::Login(const EString& userName, const EString& password, int remember)
{
    // Stored before the call so that SaveCredentials and GetUserName see this attempt's
    // credentials; an earlier attempt's error text is cleared.
    m_userName = userName;
    m_password = password;
    m_remember = remember;
    m_errorText.clear();
    try {
        kit::XmlRpcClient client(GetEndpoint());
        client.SetTimeouts(m_timeouts);
        std::wstring session;
        // Both values travel as Base64 text; answered is the call's own result.
        bool answered = client.Call("login", {Base64::EncodeText(userName), Base64::EncodeText(password)}, session);
        if (answered && !IsAcceptableSession(session)) {
            answered = false;
            m_errorText = L"The service's reply holds no valid session.";
        } else if (!answered) {
            m_errorText = client.ErrorText();
        }
        if (answered) {
            if (session.empty()) {
                m_errorText = InvalidPasswordText();
                return 0;
            }
            // After IsAcceptableSession every character is 0x20 to 0x7E, so each converts to one
            // char unchanged.
            m_session.assign(session.begin(), session.end());
            // Only an accepted login reaches SaveCredentials; the offline path below writes
            // nothing.
            SaveCredentials();
            return 1;
        }
        LogMessage(L"Online login failed: %s\n", m_errorText.c_str());
        // The service could not say: credentials that match the last accepted ones are good enough to work
        // offline. Without a stored check value nothing has been checked, so the failure itself is what the user
        // is told.
        DWORD stored = static_cast<DWORD>(Options::GetResetCookie());
        if (stored == 0)
            return 0;
        // A match returns 1 without setting m_session.
        if (stored == CheckValue(userName, password))
            return 1;
        m_errorText = InvalidPasswordText();
        return 0;
    } catch (const ComError& error) {
        m_errorText = error.Description();
    } catch (const std::exception&) {
        m_errorText = L"The login failed.";
    } catch (...) {
        m_errorText = L"The login failed.";
    }
    return 0;
}
