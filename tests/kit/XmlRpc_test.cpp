/*
 * Tests writing XML-RPC calls, reading XML-RPC replies, a client that posts calls over HTTP, and
 * two platform helpers: per-user data sealing and PBKDF2-SHA256 key derivation. Writing is checked
 * for escaping and for refusing characters XML cannot carry. Reading must accept exactly one
 * scalar value and turn every other reply into a Failure kind with its text and an empty value.
 * Client tests give the local TestHttpServer a raw answer, then check the failure kind, the error
 * text, the emptied value and the requests the server recorded. Key derivation is compared,
 * through Hex, against fixed expected outputs.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "kit/DataProtection.h"
#include "kit/KeyDerivation.h"
#include "kit/XmlRpc.h"
#include "kit/XmlRpcClient.h"
#include "support/TestHttpServer.h"

using kit::xmlrpc::Failure;
using testing_support::TestHttpServer;

namespace {

// Gives two lowercase hex digits per byte, high half first, so a byte of 0x1f becomes "1f"; empty
// input gives an empty string.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Wraps a value in a reply with one parameter. The text goes in unchecked, so tests can pass
// broken XML.
std::string Response(const std::string& valueXml)
{
    return "<?xml version=\"1.0\"?>\n<methodResponse><params><param>" + valueXml +
           "</param></params></methodResponse>\n";
}

// Builds a fault reply whose struct has faultCode and faultString; the text is not escaped.
std::string Fault(int code, const std::string& text)
{
    return "<?xml version='1.0'?><methodResponse><fault><value><struct>"
           "<member><name>faultCode</name><value><int>" +
           std::to_string(code) +
           "</int></value></member>"
           "<member><name>faultString</name><value><string>" +
           text + "</string></value></member></struct></value></fault></methodResponse>";
}

} // namespace

// ---- The call's text ---------------------------------------------------------------------------------------------

TEST(XmlRpcCall, EscapesEveryStringParameter)
{
    std::string body;
    // The second parameter holds every XML special character, a CR, an LF, a Latin letter and a
    // surrogate pair.
    ASSERT_TRUE(kit::xmlrpc::WriteCall("login", {L"YQBuAG4AYQA=", L"a<b>&\"c'\r\n\xE9\xD83D\xDE00"}, body));
    EXPECT_NE(std::string::npos, body.find("<methodName>login</methodName>"));
    EXPECT_NE(std::string::npos, body.find("<param><value><string>YQBuAG4AYQA=</string></value></param>"));
    // Special characters become entities. CR becomes a character reference so line-end
    // normalisation in a reader cannot turn it into LF, while LF stays literal. The letter becomes
    // two UTF-8 bytes and the surrogate pair becomes one four-byte sequence.
    EXPECT_NE(std::string::npos,
              body.find("<string>a&lt;b&gt;&amp;&quot;c&apos;&#13;\n\xC3\xA9\xF0\x9F\x98\x80</string>"));
    // What it wrote reads back as the same text.
    size_t from = body.find("<value><string>a&");
    // Adding 8, the length of "</value>", makes the slice end just after that tag, so it can be
    // wrapped and read back.
    size_t to = body.find("</value>", from) + 8;
    kit::xmlrpc::Reply back = kit::xmlrpc::ReadReply(Response(body.substr(from, to - from)));
    ASSERT_EQ(Failure::None, back.failure) << back.text;
    EXPECT_EQ(L"a<b>&\"c'\r\n\xE9\xD83D\xDE00", back.value);
}

TEST(XmlRpcCall, RefusesWhatXmlCannotCarry)
{
    // A control character, NUL, a lone high surrogate, a lone low surrogate and U+FFFE; none of
    // these is an XML character.
    const std::vector<std::wstring> bad[] = {{std::wstring(L"a\x01") }, {std::wstring(1, L'\0')},
                                             {L"lone \xD800 surrogate"}, {L"\xDC00"}, {L"\xFFFE"}};
    for (const auto& params : bad) {
        // Starts non-empty so the test can prove that a refused call empties the body.
        std::string body = "left over";
        EXPECT_FALSE(kit::xmlrpc::WriteCall("login", params, body));
        EXPECT_TRUE(body.empty());
    }
    std::string body;
    // Method names with a space, with markup, or empty are refused.
    EXPECT_FALSE(kit::xmlrpc::WriteCall("log in", {}, body));
    EXPECT_FALSE(kit::xmlrpc::WriteCall("<x>", {}, body));
    EXPECT_FALSE(kit::xmlrpc::WriteCall("", {}, body));
}

// ---- Reading replies ----------------------------------------------------------------------------------------------

TEST(XmlRpcReply, ReadsTheSingleValueAsText)
{
    struct Case {
        const char* name;
        std::string reply;
        const wchar_t* value;
    } cases[] = {
        {"string", Response("<value><string>s3ss10n</string></value>"), L"s3ss10n"},
        {"untyped", Response("<value>plain text</value>"), L"plain text"},
        {"empty string", Response("<value><string></string></value>"), L""},
        {"empty element", Response("<value><string/></value>"), L""},
        {"int", Response("<value><i4> 42 </i4></value>"), L"42"},
        {"boolean", Response("<value><boolean>1</boolean></value>"), L"1"},
        {"references", Response("<value><string>&lt;&amp;&#65;&#x42;&#x20AC;&quot;</string></value>"),
         L"<&AB\x20AC\""},
        {"cdata", Response("<value><string><![CDATA[<raw & text>]]></string></value>"), L"<raw & text>"},
        {"utf-8", Response("<value><string>gr\xC3\xBC\xC3\x9F</string></value>"), L"gr\xFC\xDF"},
        {"comments and blanks",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- c -->\r\n<methodResponse>\r\n <params>"
         "<param>\r\n  <value><!-- x --><string>v</string></value></param></params></methodResponse>\r\n",
         L"v"},
    };
    // Each case must be read to the given text: whitespace around the int is trimmed, decimal and
    // hex references and CDATA are resolved, UTF-8 becomes UTF-16, and a BOM, CRLF, comments and
    // blanks are tolerated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::xmlrpc::Reply reply = kit::xmlrpc::ReadReply(c.reply);
        EXPECT_EQ(Failure::None, reply.failure) << reply.text;
        EXPECT_EQ(c.value, reply.value);
    }
}

TEST(XmlRpcReply, RefusesWhatIsNotOneWellFormedValue)
{
    std::string deep = "<value><string>x</string></value>";
    // Forty levels of wrapping are deeper than the reader accepts, so this case must be Malformed.
    for (int i = 0; i < 40; ++i)
        deep = "<a>" + deep + "</a>";
    struct Case {
        const char* name;
        std::string reply;
        Failure failure;
    } cases[] = {
        {"document type",
         "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaa\">]><methodResponse><params><param><value>"
         "<string>&a;</string></value></param></params></methodResponse>",
         Failure::DocumentType},
        {"external entity", Response("<value><string>x</string></value>") + "<!ENTITY e SYSTEM \"file:///c:/\">",
         Failure::DocumentType},
        {"undeclared entity", Response("<value><string>&nbsp;</string></value>"), Failure::Malformed},
        {"not xml", "Internal error", Failure::Malformed},
        {"empty", "", Failure::Malformed},
        {"cut short", Response("<value><string>abc</string></value>").substr(0, 60), Failure::Malformed},
        {"wrong root", "<methodCall><params/></methodCall>", Failure::Malformed},
        {"mismatched end", "<methodResponse><params></param></methodResponse>", Failure::Malformed},
        {"two params", Response("<value>a</value></param><param><value>b</value>"), Failure::Malformed},
        {"no params", "<methodResponse></methodResponse>", Failure::Malformed},
        {"two roots", Response("<value>a</value>") + "<methodResponse/>", Failure::Malformed},
        {"invalid utf-8", Response("<value><string>\xC3\x28</string></value>"), Failure::Malformed},
        {"other encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><methodResponse><params><param><value>a</value></param>"
         "</params></methodResponse>",
         Failure::Malformed},
        {"reference to nothing", Response("<value><string>&#0;</string></value>"), Failure::Malformed},
        {"unknown type", Response("<value><blob>1</blob></value>"), Failure::Malformed},
        {"nested too deep", Response(deep), Failure::Malformed},
        {"a structure", Response("<value><struct><member><name>a</name><value>1</value></member></struct></value>"),
         Failure::NoValue},
        {"a list", Response("<value><array><data><value>1</value></data></array></value>"), Failure::NoValue},
        {"too long", Response("<value><string>" + std::string(kit::xmlrpc::kMaxReplyBytes, 'a') + "</string></value>"),
         Failure::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::xmlrpc::Reply reply = kit::xmlrpc::ReadReply(c.reply);
        EXPECT_EQ(c.failure, reply.failure);
        // No failure leaves a partial value behind, and each text is exactly the standard one for
        // its kind.
        EXPECT_TRUE(reply.value.empty());
        EXPECT_EQ(kit::xmlrpc::FailureText(c.failure), reply.text);
    }
}

TEST(XmlRpcReply, AFaultGivesTheServicesWordsCutToAReadableLength)
{
    // The newline in the service's words becomes a space, and the fault code follows in
    // parentheses.
    kit::xmlrpc::Reply reply = kit::xmlrpc::ReadReply(Fault(4, "Too many\nparameters"));
    EXPECT_EQ(Failure::Fault, reply.failure);
    EXPECT_EQ(4, reply.faultCode);
    EXPECT_EQ(L"The service reported an error. Too many parameters (4)", reply.text);

    reply = kit::xmlrpc::ReadReply(Fault(1, std::string(5000, 'x')));
    EXPECT_EQ(Failure::Fault, reply.failure);
    // A 5000-character fault string is cut; the extra 60 allows for the fixed wording around it.
    EXPECT_LT(reply.text.size(), kit::xmlrpc::kMaxFaultText + 60);
}

// ---- The client over HTTP -----------------------------------------------------------------------------------------

namespace {

// Short limits make the silent-server case end well inside the bound checked there.
kit::XmlRpcClient::Timeouts ShortTimeouts()
{
    kit::XmlRpcClient::Timeouts timeouts;
    timeouts.connect = 2000;
    timeouts.send = 2000;
    timeouts.receive = 1000;
    return timeouts;
}


} // namespace

TEST(XmlRpcClient, PostsTextXmlToTheEndpointAndAnswersTheValue)
{
    TestHttpServer server;
    server.Answer(TestHttpServer::Response(200, Response("<value><string>session-1</string></value>")));
    kit::XmlRpcClient client(server.Address() + L"/webapi/");
    std::wstring value;
    // The server is given one answer and then records the request it receives.
    ASSERT_TRUE(client.Call("login", {L"YQBuAG4AYQA=", L"c2VjcmV0"}, value)) << client.ErrorText();
    EXPECT_EQ(L"session-1", value);
    EXPECT_EQ(200u, client.StatusCode());

    auto requests = server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("/webapi/", requests[0].path);
    EXPECT_EQ("text/xml", requests[0].Header("Content-Type"));
    // An empty header value here means the client sent no Cookie header.
    EXPECT_EQ("", requests[0].Header("Cookie"));
    std::string expected;
    ASSERT_TRUE(kit::xmlrpc::WriteCall("login", {L"YQBuAG4AYQA=", L"c2VjcmV0"}, expected));
    // The request body equals WriteCall's output byte for byte.
    EXPECT_EQ(expected, requests[0].body);
}

TEST(XmlRpcClient, EveryBrokenExchangeIsAnErrorWithAClearText)
{
    std::string good = Response("<value><string>s</string></value>");
    // A string of 70 KiB is used for the too-long replies.
    std::string big = Response("<value><string>" + std::string(70 * 1024, 'a') + "</string></value>");
    // A reply without a length that goes on past the limit.
    std::string endless = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n" + big;
    // The cut-short case drops the last 20 bytes of this full answer.
    std::string full = TestHttpServer::Response(200, good);
    struct Case {
        const char* name;
        std::string raw;
        Failure failure;
        const wchar_t* text;
    } cases[] = {
        {"fault", TestHttpServer::Response(200, Fault(3, "Bad call")), Failure::Fault,
         L"The service reported an error. Bad call (3)"},
        {"status 500", TestHttpServer::Response(500, "oops", "text/plain"), Failure::Status,
         L"The service answered with the HTTP status 500."},
        {"status 404", TestHttpServer::Response(404, good), Failure::Status,
         L"The service answered with the HTTP status 404."},
        {"redirect",
         "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/elsewhere\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         Failure::Redirect, nullptr},
        {"malformed", TestHttpServer::Response(200, "<methodResponse><params>"), Failure::Malformed, nullptr},
        {"document type",
         TestHttpServer::Response(200, "<!DOCTYPE methodResponse [<!ENTITY x \"y\">]>" + good),
         Failure::DocumentType, nullptr},
        {"announced too long", TestHttpServer::Response(200, big), Failure::TooLarge, nullptr},
        {"too long without length", endless, Failure::TooLarge, nullptr},
        {"cut short", full.substr(0, full.size() - 20), Failure::CutShort, nullptr},
    };
    TestHttpServer server;
    // One server serves every case, but each case uses a new client, and the value starts as
    // "stale" to prove that failures empty it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Answer(c.raw);
        kit::XmlRpcClient client(server.Address() + L"/webapi/");
        client.SetTimeouts(ShortTimeouts());
        std::wstring value = L"stale";
        EXPECT_FALSE(client.Call("login", {L"a", L"b"}, value));
        EXPECT_TRUE(value.empty());
        EXPECT_EQ(c.failure, client.Failure());
        // Cases without their own text expect the standard text for their kind.
        EXPECT_EQ(c.text ? c.text : kit::xmlrpc::FailureText(c.failure), client.ErrorText());
    }
    // The redirect was not followed.
    for (const auto& request : server.Requests())
        EXPECT_EQ("/webapi/", request.path);
}

TEST(XmlRpcClient, ASilentServiceTimesOut)
{
    TestHttpServer server;
    server.AnswerSilently();
    kit::XmlRpcClient client(server.Address() + L"/webapi/");
    client.SetTimeouts(ShortTimeouts());
    std::wstring value;
    DWORD start = GetTickCount();
    // The server never answers, so only the receive limit can end the call.
    EXPECT_FALSE(client.Call("login", {L"a", L"b"}, value));
    DWORD took = GetTickCount() - start;
    EXPECT_EQ(Failure::Timeout, client.Failure()) << client.ErrorText();
    EXPECT_EQ(L"The service did not answer in time.", client.ErrorText());
    // GetTickCount counts milliseconds, so the call must end within 10 seconds.
    EXPECT_LT(took, 10000u);
}

TEST(XmlRpcClient, NothingListeningCannotBeReached)
{
    kit::XmlRpcClient client(L"http://127.0.0.1:" + std::to_wstring(TestHttpServer::UnusedPort()) + L"/webapi/");
    client.SetTimeouts(ShortTimeouts());
    std::wstring value;
    EXPECT_FALSE(client.Call("login", {L"a", L"b"}, value));
    EXPECT_EQ(Failure::Connection, client.Failure());
    // The text starts with this sentence and may carry more detail after it.
    EXPECT_EQ(0u, client.ErrorText().find(L"The service cannot be reached."));
}

TEST(XmlRpcClient, SpeaksPlainHttpToThisComputerOnly)
{
    struct Case {
        const wchar_t* url;
        bool allowed;
    } cases[] = {
        {L"https://www.example.com/webapi/", true},
        {L"https://203.0.113.5:8443/webapi/", true},
        {L"http://127.0.0.1:8080/webapi/", true},
        {L"http://127.1.2.3/webapi/", true},
        {L"http://localhost/webapi/", true},
        {L"http://www.example.com/webapi/", false},
        {L"http://127.0.0.1.example.com/webapi/", false},
        {L"http://10.0.0.1/webapi/", false},
        {L"ftp://127.0.0.1/webapi/", false},
        {L"file:///c:/windows/", false},
        {L"https://user@www.example.com/webapi/", false},
        {L"www.example.com/webapi/", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.allowed, kit::XmlRpcClient::IsAllowedAddress(c.url));
    }
    // Refused before any connection: the server hears nothing.
    TestHttpServer server;
    // A refused address with the server's port; no connection is made, so the server counts none.
    kit::XmlRpcClient client(L"http://www.example.com:" + std::to_wstring(server.Port()) + L"/webapi/");
    std::wstring value;
    EXPECT_FALSE(client.Call("login", {L"a", L"b"}, value));
    EXPECT_EQ(Failure::Address, client.Failure());
    EXPECT_EQ(0, server.Connections());
}

// ---- The platform's protection and key derivation ------------------------------------------------------------------

TEST(DataProtection, SealsForThisUserAndOpensOnlyWhatItSealed)
{
    std::string sealed, back;
    // The length constructor keeps the embedded NUL, so all 6 bytes are sealed and later compared.
    ASSERT_TRUE(DataProtection::Protect(std::string("s\0cret", 6), sealed));
    // The tail of the secret does not appear as plain bytes in the sealed data.
    EXPECT_EQ(std::string::npos, sealed.find("cret"));
    ASSERT_TRUE(DataProtection::Unprotect(sealed, back));
    EXPECT_EQ(std::string("s\0cret", 6), back);

    std::string damaged = sealed;
    // Flipping bits in the sealed data's last byte must make opening it fail.
    damaged[damaged.size() - 1] ^= 0x55;
    for (const std::string& bad : {std::string(), std::string("not sealed at all"), damaged}) {
        SCOPED_TRACE(bad.size());
        // Preset so each failing case proves the output is emptied.
        back = "left over";
        EXPECT_FALSE(DataProtection::Unprotect(bad, back));
        EXPECT_TRUE(back.empty());
    }
}

// Each case gives the secret, salt, rounds, output length and expected hex. The 64-byte case needs
// two 32-byte SHA-256 blocks joined together.
TEST(KeyDerivation, MatchesThePublishedPbkdf2Sha256Vectors)
{
    struct Case {
        const char* secret;
        const char* salt;
        unsigned long rounds;
        size_t length;
        const char* hex;
    } cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e3"
         "0bd509112041d3a19783"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounds);
        std::string key;
        ASSERT_TRUE(KeyDerivation::Pbkdf2Sha256(c.secret, c.salt, c.rounds, c.length, key));
        EXPECT_EQ(c.hex, Hex(key));
    }
}
