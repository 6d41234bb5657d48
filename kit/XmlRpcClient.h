// An XML-RPC client over WinInet: one call is one POST of text/xml to the endpoint, read synchronously with
// time-outs. Only https is spoken, with the platform's certificate checks (a certificate error fails the call);
// plain http is allowed to this computer's loopback address only. Redirects are not followed, nothing is cached,
// no cookie is sent or kept, and the reply is read up to kit::xmlrpc::kMaxReplyBytes.
//
//     kit::XmlRpcClient client(L"https://example.com/webapi/");
//     std::wstring value;
//     if (client.Call("login", {user, password}, value)) ... else show(client.ErrorText());
//
// Neither the request nor the reply is written anywhere; the error texts never quote them.
#pragma once
#include <windows.h>
#include <string>
#include <string_view>
#include <vector>
#include "kit/XmlRpc.h"

namespace kit {

class XmlRpcClient {
public:
    // Milliseconds each step may take.
    struct Timeouts {
        DWORD connect = 10000;
        DWORD send = 10000;
        DWORD receive = 20000;
    };

    explicit XmlRpcClient(std::wstring url);
    virtual ~XmlRpcClient() = default;

    void SetTimeouts(const Timeouts& timeouts) { m_timeouts = timeouts; }
    const Timeouts& GetTimeouts() const { return m_timeouts; }

    // Calls the method with string parameters. True with the reply's single value as text; false with
    // Failure() and ErrorText() telling why (a fault, a failed connection, a time-out, a status other than 200,
    // a redirect, a reply too long, cut short or malformed).
    bool Call(std::string_view method, const std::vector<std::wstring>& params, std::wstring& value);

    xmlrpc::Failure Failure() const { return m_failure; }
    const std::wstring& ErrorText() const { return m_errorText; }
    // The HTTP status of the last reply (0 before one came).
    DWORD StatusCode() const { return m_status; }

    // Whether a call may go to the address: https, or http to the loopback address (127.x.x.x, ::1,
    // "localhost"). Used as well for pages of the same service that are opened in the browser.
    static bool IsAllowedAddress(const std::wstring& url);

private:
    bool Fail(xmlrpc::Failure failure, std::wstring text = std::wstring());
    // The failure of a WinInet step that began at the tick count start and may take up to limit ms.
    bool FailFromLastError(DWORD start = 0, DWORD limit = 0);

    std::wstring m_url;
    Timeouts m_timeouts;
    xmlrpc::Failure m_failure = xmlrpc::Failure::None;
    std::wstring m_errorText;
    DWORD m_status = 0;
};

} // namespace kit
