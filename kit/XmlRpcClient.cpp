/*
 * Call takes one request through a fixed order: check and split the address, write the body, open
 * the WinInet session, connection and request, POST, check the status, read the reply within the
 * size cap, then hand it to ReadReply. Each WinInet handle is held by an InternetHandle, so any
 * early return closes the open handles in reverse order. Every failure goes through Fail or
 * FailFromLastError, which record it in m_failure and m_errorText and return false, so a failing
 * step can simply return their result.
 */
#include "kit/XmlRpcClient.h"
#include <wininet.h>
#include <cwctype>

namespace kit {

namespace {

// One WinInet handle, closed when it goes.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle) : m_handle(handle) {}
    // Locals are destroyed in reverse order, so the request handle closes before the connection
    // and the connection before the session.
    ~InternetHandle()
    {
        if (m_handle)
            InternetCloseHandle(m_handle);
    }
    // Copying is deleted so that two owners can never close the same handle.
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    operator HINTERNET() const { return m_handle; }

private:
    HINTERNET m_handle;
};

struct Address {
    bool secure = false;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring path; // with the query, if any
};

std::wstring Lower(std::wstring text)
{
    for (wchar_t& ch : text)
        ch = static_cast<wchar_t>(std::towlower(ch));
    return text;
}

// Accepts the three spellings of the IPv6 and name forms in any letter case, or a dotted IPv4
// address that starts with 127.
bool IsLoopbackHost(const std::wstring& host)
{
    std::wstring h = Lower(host);
    if (h == L"localhost" || h == L"::1" || h == L"[::1]")
        return true;
    // 127.0.0.0/8, written as four decimal numbers.
    if (h.compare(0, 4, L"127.") != 0)
        return false;
    // "127" is the first of the four parts.
    int parts = 2;
    int digits = 0;
    for (size_t i = 4; i < h.size(); ++i) {
        if (h[i] == L'.') {
            if (digits == 0)
                return false;
            ++parts;
            digits = 0;
        } else if (h[i] >= L'0' && h[i] <= L'9' && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 4 && digits > 0;
}

// Splits the address into fixed-size buffers and keeps only http or https addresses that have a
// host and no user name; the query (extra) is appended to the path, and an empty path becomes "/".
bool Crack(const std::wstring& url, Address& address)
{
    if (url.empty())
        return false;
    wchar_t host[256] = {};
    wchar_t path[2048] = {};
    wchar_t extra[2048] = {};
    wchar_t user[64] = {};
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = ARRAYSIZE(host);
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = ARRAYSIZE(path);
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = ARRAYSIZE(extra);
    parts.lpszUserName = user;
    parts.dwUserNameLength = ARRAYSIZE(user);
    if (!InternetCrackUrlW(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
        return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTPS && parts.nScheme != INTERNET_SCHEME_HTTP)
        return false;
    // Credentials in the address would travel outside the request body.
    if (user[0] || host[0] == 0)
        return false;
    address.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    address.host = host;
    address.port = parts.nPort;
    address.path = path;
    address.path += extra;
    if (address.path.empty())
        address.path = L"/";
    return true;
}

// Plain http is accepted only when the host is a loopback address.
bool Allowed(const Address& address)
{
    return address.secure || IsLoopbackHost(address.host);
}

// These WinInet errors are reported as Certificate rather than as a general Connection failure.
bool IsCertificateError(DWORD error)
{
    switch (error) {
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_INVALID_CERT:
        return true;
    default:
        return false;
    }
}

} // namespace

XmlRpcClient::XmlRpcClient(std::wstring url) : m_url(std::move(url)) {}

bool XmlRpcClient::IsAllowedAddress(const std::wstring& url)
{
    Address address;
    return Crack(url, address) && Allowed(address);
}

bool XmlRpcClient::Fail(xmlrpc::Failure failure, std::wstring text)
{
    m_failure = failure;
    // An empty text falls back to the failure's standard wording.
    m_errorText = text.empty() ? xmlrpc::FailureText(failure) : std::move(text);
    return false;
}

bool XmlRpcClient::FailFromLastError(DWORD start, DWORD limit)
{
    // GetLastError is read first, before any other call can overwrite the WinInet error.
    DWORD error = GetLastError();
    if (error == ERROR_INTERNET_TIMEOUT)
        return Fail(xmlrpc::Failure::Timeout);
    // Some WinInet implementations report a receive that ran out of time as an aborted connection.
    if (error == ERROR_INTERNET_CONNECTION_ABORTED && limit && GetTickCount() - start >= limit - limit / 10)
        return Fail(xmlrpc::Failure::Timeout);
    if (IsCertificateError(error))
        return Fail(xmlrpc::Failure::Certificate);
    return Fail(xmlrpc::Failure::Connection, xmlrpc::FailureText(xmlrpc::Failure::Connection) + L" (error " +
                                                  std::to_wstring(error) + L")");
}

bool XmlRpcClient::Call(std::string_view method, const std::vector<std::wstring>& params, std::wstring& value)
{
    // Clears the results of the previous call so that a new failure or success never shows stale
    // state.
    value.clear();
    m_failure = xmlrpc::Failure::None;
    m_errorText.clear();
    m_status = 0;

    Address address;
    if (!Crack(m_url, address) || !Allowed(address))
        return Fail(xmlrpc::Failure::Address);
    std::string body;
    if (!xmlrpc::WriteCall(method, params, body))
        return Fail(xmlrpc::Failure::Parameter);

    // The loopback address never goes through a proxy.
    DWORD access = address.secure ? INTERNET_OPEN_TYPE_PRECONFIG : INTERNET_OPEN_TYPE_DIRECT;
    InternetHandle internet(InternetOpenW(L"XmlRpcClient", access, nullptr, nullptr, 0));
    if (!internet)
        return FailFromLastError();
    DWORD connectTimeout = m_timeouts.connect, sendTimeout = m_timeouts.send, receiveTimeout = m_timeouts.receive;
    // A single connect attempt keeps the total wait near the connect timeout.
    DWORD retries = 1;
    InternetSetOptionW(internet, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeout, sizeof(DWORD));
    InternetSetOptionW(internet, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof(DWORD));
    InternetSetOptionW(internet, INTERNET_OPTION_SEND_TIMEOUT, &sendTimeout, sizeof(DWORD));
    InternetSetOptionW(internet, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeout, sizeof(DWORD));

    InternetHandle connection(
        InternetConnectW(internet, address.host.c_str(), address.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return FailFromLastError();

    // No cache and no cookies are used, no dialog is shown and no authentication is tried.
    // Redirects are not followed, so a 3xx status reaches the check below.
    DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE |
                  INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH |
                  INTERNET_FLAG_NO_AUTO_REDIRECT;
    if (address.secure)
        flags |= INTERNET_FLAG_SECURE;
    const wchar_t* accept[] = {L"text/xml", nullptr};
    InternetHandle request(
        HttpOpenRequestW(connection, L"POST", address.path.c_str(), nullptr, nullptr, accept, flags, 0));
    if (!request)
        return FailFromLastError();
    // The send and receive timeouts are set again on the request handle itself.
    InternetSetOptionW(request, INTERNET_OPTION_SEND_TIMEOUT, &sendTimeout, sizeof(DWORD));
    InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeout, sizeof(DWORD));

    static const wchar_t kHeaders[] = L"Content-Type: text/xml\r\n";
    // The send is timed so that an aborted connection near the receive limit can be reported as a
    // Timeout.
    DWORD start = GetTickCount();
    if (!HttpSendRequestW(request, kHeaders, static_cast<DWORD>(-1), &body[0], static_cast<DWORD>(body.size())))
        return FailFromLastError(start, m_timeouts.receive);

    DWORD status = 0;
    DWORD size = sizeof(status);
    // A reply whose status cannot be read is treated as Malformed.
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return Fail(xmlrpc::Failure::Malformed);
    m_status = status;
    if (status >= 300 && status < 400)
        return Fail(xmlrpc::Failure::Redirect);
    if (status != 200)
        return Fail(xmlrpc::Failure::Status,
                    L"The service answered with the HTTP status " + std::to_wstring(status) + L".");

    // Content-Length may be missing, and then hasLength is false and neither the early size check
    // nor the cut-short check applies.
    DWORD announced = 0;
    size = sizeof(announced);
    bool hasLength =
        HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &announced, &size, nullptr) != 0;
    // An announced length over the limit is refused before any of the body is read.
    if (hasLength && announced > xmlrpc::kMaxReplyBytes)
        return Fail(xmlrpc::Failure::TooLarge);

    std::string reply;
    char buffer[8192];
    for (;;) {
        DWORD read = 0;
        // The clock restarts for each read, so the timeout heuristic measures only the read that
        // failed.
        start = GetTickCount();
        if (!InternetReadFile(request, buffer, sizeof(buffer), &read))
            return FailFromLastError(start, m_timeouts.receive);
        if (read == 0)
            break;
        reply.append(buffer, read);
        // The cap is checked after each append, so the string can grow up to one buffer (8192
        // bytes) past the limit before the reply is refused.
        if (reply.size() > xmlrpc::kMaxReplyBytes)
            return Fail(xmlrpc::Failure::TooLarge);
    }
    // Only a reply shorter than announced is refused here.
    if (hasLength && reply.size() < announced)
        return Fail(xmlrpc::Failure::CutShort);

    xmlrpc::Reply parsed = xmlrpc::ReadReply(reply);
    // The reader's text is passed on; for a fault it holds the service's own words.
    if (parsed.failure != xmlrpc::Failure::None)
        return Fail(parsed.failure, parsed.text);
    value = std::move(parsed.value);
    return true;
}

} // namespace kit
