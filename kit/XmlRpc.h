// The text of an XML-RPC exchange: writing a call with string parameters and reading a reply. The reply comes
// from the network, so it is read as untrusted text by a small reader of our own: UTF-8 only, no document type
// declaration (and so no entities but the five predefined ones and character references), nesting and size
// bounded. Window-free; the transport is XmlRpcClient.
//
//     std::string body;
//     if (kit::xmlrpc::WriteCall("login", {user, password}, body)) ... POST body as text/xml ...
//     kit::xmlrpc::Reply reply = kit::xmlrpc::ReadReply(responseBody);
//     if (reply.failure == kit::xmlrpc::Failure::None) use(reply.value); else show(reply.text);
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kit {
namespace xmlrpc {

// Why an exchange gave no value. Each has a short English text that says so (ReplyText).
enum class Failure {
    None,
    Address,        // the service address is not usable (not https; plain http only to this computer)
    Parameter,      // a parameter holds a character XML cannot carry
    Connection,     // the service cannot be reached
    Certificate,    // the service's certificate is not valid
    Timeout,        // connecting, sending or receiving took too long
    Redirect,       // the service answered with a redirect, which is not followed
    Status,         // an HTTP status other than 200
    TooLarge,       // the reply is over the size limit
    CutShort,       // the reply ended before the length it announced
    DocumentType,   // the reply declares a document type
    Malformed,      // the reply is not well-formed XML-RPC
    NoValue,        // the reply holds a structure or a list where a single value belongs
    Fault,          // the service answered with a fault
};

// The largest reply read, in bytes; a longer one is refused.
constexpr size_t kMaxReplyBytes = 64 * 1024;
// Elements nested deeper than this make the reply malformed.
constexpr int kMaxDepth = 32;
// A fault's text is cut to this many characters before it is shown.
constexpr size_t kMaxFaultText = 200;

struct Reply {
    Failure failure = Failure::None;
    // The single value as text when failure is None.
    std::wstring value;
    // For a failure: the short text that says what went wrong (with a fault, the service's own words).
    std::wstring text;
    // For a fault: the fault's code (0 when it has none that is a number).
    int faultCode = 0;
};

// The methodCall document, UTF-8, with each parameter as an escaped <string>. False, leaving body empty, when a
// parameter holds a character that XML 1.0 cannot carry (control characters other than tab, line feed and
// carriage return, unpaired surrogates) or the method name is not a plain name.
bool WriteCall(std::string_view method, const std::vector<std::wstring>& params, std::string& body);

// Reads a methodResponse: its single parameter's value as text (a scalar of any type: its text; an untyped value:
// its text), or the fault's faultString and faultCode, or the reason it cannot be read.
Reply ReadReply(std::string_view body);

// The short text of a failure; for Status and Fault the caller adds what it knows (ReadReply and the client do).
std::wstring FailureText(Failure failure);

} // namespace xmlrpc
} // namespace kit
