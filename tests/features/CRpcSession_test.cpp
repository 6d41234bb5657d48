// The online session against a small HTTP server of the test: the login request, what each kind of reply leaves
// in the settings, the offline acceptance by the stored check value, the remembered password in its protected and
// earlier forms, and that no secret reaches the log.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "core/Log.h"
#include "core/Options.h"
#include "core/Resource.h"
#include "features/CRpcSession.h"
#include "kit/Base64.h"
#include "kit/XmlRpc.h"
#include "support/Sandbox.h"
#include "support/TestHttpServer.h"

using kit::xmlrpc::Failure;
using kit::xmlrpc::FailureText;
using testing_support::TestHttpServer;

namespace {

// The credentials used by every case. Neither the password nor its Base64 form may appear in the
// log.
const wchar_t kUser[] = L"anna";
const wchar_t kPassword[] = L"s3cret pass";

// Wraps a string in a well-formed XML-RPC method response with status 200. The session is read
// from that single string parameter.
std::string SessionReply(const std::string& value)
{
    return TestHttpServer::Response(200, "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>" +
                                             value + "</string></value></param></params></methodResponse>");
}


class OnlineSession : public testing::Test {
protected:
    void SetUp() override
    {
        // The static flag keeps the language file loaded for the whole process. After a failed
        // load the flag stays false, so later tests try again.
        static bool loaded = false;
        if (!loaded)
            loaded = Resource::Load(EString(testing_support::ExecutableFolder().c_str()) +
                                    L"\\Language\\English.txt") == 1;
        ASSERT_TRUE(loaded);
        // Points sessions at the local server and clears the user name, stored password and check
        // value that a login writes.
        Options::SetServiceAddress(server.Address().c_str());
        Options::SetUserName(L"");
        Options::SetCustomToolBarButtons(L"");
        Options::SetResetCookie(0);
        DeleteFileW(GetLogFilePath().c_str());
    }
    void TearDown() override { Options::SetServiceAddress(L"https://www.quorvelant.example"); }

    // A session with short time-outs, so a silent server fails fast.
    CRpcSession MakeSession()
    {
        // The receive limit of 1000 ms is what ends the silent-server case.
        CRpcSession session;
        kit::XmlRpcClient::Timeouts timeouts;
        timeouts.connect = 2000;
        timeouts.send = 2000;
        timeouts.receive = 1000;
        session.SetTimeouts(timeouts);
        return session;
    }

    void ExpectNothingStored()
    {
        EXPECT_EQ(L"", Options::GetUserName());
        EXPECT_EQ(L"", Options::GetCustomToolBarButtons());
        EXPECT_EQ(0, Options::GetResetCookie());
    }

    TestHttpServer server;
};

} // namespace

TEST_F(OnlineSession, LogsInWithOnePostOfTheBase64CredentialsToTheEndpoint)
{
    server.Answer(SessionReply("abc"));
    CRpcSession session = MakeSession();
    ASSERT_EQ(1, session.Login(kUser, kPassword, 1)) << session.GetErrorText().c_str();

    auto requests = server.Requests();
    // A single request: the login sends nothing before or after its POST.
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST", requests[0].method);
    EXPECT_EQ("/webapi/", requests[0].path);
    EXPECT_EQ("text/xml", requests[0].Header("Content-Type"));
    const std::string& body = requests[0].body;
    EXPECT_NE(std::string::npos, body.find("<methodName>login</methodName>"));
    // Built as narrow text so the request body can be searched for the encoded password.
    std::string password = "<string>";
    for (wchar_t ch : Base64::EncodeText(kPassword))
        password += static_cast<char>(ch);
    password += "</string>";
    size_t user = body.find("<param><value><string>YQBuAG4AYQA=</string></value></param>");
    ASSERT_NE(std::string::npos, user);
    // The encoded user name comes before the encoded password, and the plain password text appears
    // nowhere in the body.
    EXPECT_LT(user, body.find(password));
    EXPECT_EQ(std::string::npos, body.find("s3cret"));
}

TEST_F(OnlineSession, EachReplyGivesItsAnswerAndStoresOnlyAnAcceptedLogin)
{
    std::string fault = TestHttpServer::Response(
        200, "<methodResponse><fault><value><struct><member><name>faultCode</name><value><int>2</int></value>"
             "</member><member><name>faultString</name><value>Busy</value></member></struct></value></fault>"
             "</methodResponse>");
    std::string good = SessionReply("sid");
    // Each reply must fail the login, leave no session and store nothing. A session that is too
    // long, or that holds a control character, is refused even though the XML itself parses.
    struct Case {
        const char* name;
        std::string raw; // empty: the server stays silent
        int answer;
        std::wstring error;
    } cases[] = {
        {"empty session", SessionReply(""), 0, Resource::Translate(L"InvalidPasswordPrompt")},
        {"fault", fault, 0, L"The service reported an error. Busy (2)"},
        {"status 500", TestHttpServer::Response(500, "<html>error</html>", "text/html"), 0,
         L"The service answered with the HTTP status 500."},
        {"malformed", TestHttpServer::Response(200, "<methodResponse><params><param>"), 0,
         FailureText(Failure::Malformed)},
        {"document type",
         TestHttpServer::Response(200, "<!DOCTYPE lolz [<!ENTITY lol \"lol\">]>" + good.substr(good.find("<?xml"))),
         0, FailureText(Failure::DocumentType)},
        {"oversized", SessionReply(std::string(65 * 1024, 'x')), 0, FailureText(Failure::TooLarge)},
        {"cut short", good.substr(0, good.size() - 30), 0, FailureText(Failure::CutShort)},
        {"silent", "", 0, FailureText(Failure::Timeout)},
        {"session too long", SessionReply(std::string(CRpcSession::kMaxSessionLength + 1, 'x')), 0,
         L"The service's reply holds no valid session."},
        {"session not printable", SessionReply("ab&#9;cd"), 0, L"The service's reply holds no valid session."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.raw.empty())
            server.AnswerSilently();
        else
            server.Answer(c.raw);
        CRpcSession session = MakeSession();
        EXPECT_EQ(c.answer, session.Login(kUser, kPassword, 1));
        EXPECT_EQ(0, session.IsLoggedIn());
        EXPECT_EQ(c.error, std::wstring(session.GetErrorText()));
        ExpectNothingStored();
    }

    // A session string: logged in, and the user name, the check value and the protected password are stored.
    server.Answer(SessionReply("0123456789abcdef"));
    CRpcSession session = MakeSession();
    ASSERT_EQ(1, session.Login(kUser, kPassword, 1));
    EXPECT_EQ(1, session.IsLoggedIn());
    EXPECT_EQ(L"anna", Options::GetUserName());
    EXPECT_NE(0, Options::GetResetCookie());
    // The stored check value is CheckValue of the same user and password, which is what a later
    // offline login compares against.
    EXPECT_EQ(static_cast<int>(CRpcSession::CheckValue(kUser, kPassword)), Options::GetResetCookie());
    EString stored = Options::GetCustomToolBarButtons();
    // The stored password is not plain Base64. ReadStoredPassword reads it back and reports it as
    // the current form.
    EXPECT_NE(Base64::EncodeText(kPassword), std::wstring(stored));
    EString password;
    bool earlierForm = true;
    ASSERT_TRUE(CRpcSession::ReadStoredPassword(stored, password, earlierForm));
    EXPECT_FALSE(earlierForm);
    EXPECT_EQ(L"s3cret pass", password);
    EXPECT_EQ(L"s3cret pass", session.GetSavedPassword());
}

TEST_F(OnlineSession, AnUnreachableServiceIsJudgedByTheStoredCheckValue)
{
    // An unused loopback port makes the connection fail at once.
    Options::SetServiceAddress((L"http://127.0.0.1:" + std::to_wstring(TestHttpServer::UnusedPort())).c_str());
    const std::wstring unreachable = FailureText(Failure::Connection);

    // A first login: nothing was ever checked, so the user hears why the service did not answer.
    CRpcSession first = MakeSession();
    EXPECT_EQ(0, first.Login(kUser, kPassword, 1));
    // The error begins with the connection failure text and may add more after it.
    EXPECT_EQ(0u, std::wstring(first.GetErrorText()).find(unreachable)) << first.GetErrorText().c_str();

    // The credentials of the last accepted login work offline, without a session.
    Options::SetResetCookie(static_cast<int>(CRpcSession::CheckValue(kUser, kPassword)));
    // The check value is set to match these credentials; nothing else is stored for the offline
    // login.
    CRpcSession offline = MakeSession();
    EXPECT_EQ(1, offline.Login(kUser, kPassword, 1));
    // Offline acceptance returns 1 but opens no session.
    EXPECT_EQ(0, offline.IsLoggedIn());

    // Other credentials do not.
    const wchar_t* others[][2] = {{kUser, L"wrong"}, {L"bert", kPassword}, {L"Anna", kPassword}};
    for (auto& credentials : others) {
        SCOPED_TRACE(credentials[1]);
        CRpcSession refused = MakeSession();
        EXPECT_EQ(0, refused.Login(credentials[0], credentials[1], 1));
        EXPECT_EQ(Resource::Translate(L"InvalidPasswordPrompt"), refused.GetErrorText());
    }
    // Nothing of it changed the stored values.
    EXPECT_EQ(static_cast<int>(CRpcSession::CheckValue(kUser, kPassword)), Options::GetResetCookie());
    // Offline acceptance does not store the user name either.
    EXPECT_EQ(L"", Options::GetUserName());
}

TEST_F(OnlineSession, PlainHttpOffTheLoopbackIsRefusedWithoutConnecting)
{
    // Plain http to a host other than the loopback is refused before connecting, so the server
    // records no connection.
    Options::SetServiceAddress((L"http://www.example.com:" + std::to_wstring(server.Port())).c_str());
    CRpcSession session = MakeSession();
    EXPECT_EQ(0, session.Login(kUser, kPassword, 1));
    EXPECT_EQ(FailureText(Failure::Address), std::wstring(session.GetErrorText()));
    EXPECT_EQ(0, server.Connections());
}

TEST_F(OnlineSession, RememberUntickedClearsTheRememberedPassword)
{
    server.Answer(SessionReply("sid"));
    CRpcSession session = MakeSession();
    ASSERT_EQ(1, session.Login(kUser, kPassword, 1));
    EXPECT_NE(L"", Options::GetCustomToolBarButtons());
    // A second accepted login with remember set to 0 erases the stored password but keeps the user
    // name.
    ASSERT_EQ(1, session.Login(kUser, kPassword, 0));
    EXPECT_EQ(L"", Options::GetCustomToolBarButtons());
    EXPECT_EQ(L"", session.GetSavedPassword());
    EXPECT_EQ(L"anna", Options::GetUserName());
}

TEST_F(OnlineSession, AnEarlierFormPasswordIsReadAndSealedAtOnceAndGarbageReadsAsNone)
{
    // The earlier form is plain Base64 of the password. Reading it through a session rewrites the
    // setting at once in the protected form.
    Options::SetCustomToolBarButtons(Base64::EncodeText(kPassword).c_str());
    CRpcSession session;
    EXPECT_EQ(L"s3cret pass", session.GetSavedPassword());
    EString stored = Options::GetCustomToolBarButtons();
    EXPECT_NE(Base64::EncodeText(kPassword), std::wstring(stored));
    EString password;
    bool earlierForm = true;
    ASSERT_TRUE(CRpcSession::ReadStoredPassword(stored, password, earlierForm));
    EXPECT_FALSE(earlierForm);
    EXPECT_EQ(L"s3cret pass", session.GetSavedPassword());

    // Values that do not read as a stored password give an empty password and stay in the setting
    // unchanged.
    const wchar_t* garbage[] = {L"not base64 at all!", L"YQ==", L"AQACAA==", L"\x00e4\x00f6\x00fc", L"===="};
    for (const wchar_t* value : garbage) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(value)));
        Options::SetCustomToolBarButtons(value);
        EXPECT_EQ(L"", session.GetSavedPassword());
        EXPECT_EQ(value, Options::GetCustomToolBarButtons());
    }
}

TEST_F(OnlineSession, TheCheckValueIsSaltedByUserAndSetting)
{
    // The value is nonzero and repeatable, and it changes with the case of a single letter, with
    // the user, and with the check text setting.
    DWORD value = CRpcSession::CheckValue(kUser, kPassword);
    EXPECT_NE(0u, value);
    EXPECT_EQ(value, CRpcSession::CheckValue(kUser, kPassword));
    EXPECT_NE(value, CRpcSession::CheckValue(kUser, L"s3cret pasS"));
    EXPECT_NE(value, CRpcSession::CheckValue(L"bert", kPassword));
    Options::SetLoginCheckText(L"another text");
    EXPECT_NE(value, CRpcSession::CheckValue(kUser, kPassword));
    // Setting the check text back brings back the first value, so that text is part of the value.
    Options::SetLoginCheckText(L"Quorvelant online account check");
    EXPECT_EQ(value, CRpcSession::CheckValue(kUser, kPassword));
}

TEST_F(OnlineSession, NoPasswordOrSessionReachesTheLog)
{
    // The log must record the status 500, yet hold neither the password nor its encoded form. The
    // same holds for the session token from the next login and for the offline login after it.
    server.Answer(TestHttpServer::Response(500, "s3cret pass"));
    CRpcSession session = MakeSession();
    EXPECT_EQ(0, session.Login(kUser, kPassword, 1));
    server.Answer(SessionReply("SESSION-TOKEN-42"));
    EXPECT_EQ(1, session.Login(kUser, kPassword, 1));
    Options::SetServiceAddress((L"http://127.0.0.1:" + std::to_wstring(TestHttpServer::UnusedPort())).c_str());
    EXPECT_EQ(1, session.Login(kUser, kPassword, 1));

    std::string log = testing_support::ReadFileBytes(GetLogFilePath());
    EXPECT_NE(std::string::npos, log.find("HTTP status 500"));
    std::string encoded;
    for (wchar_t ch : Base64::EncodeText(kPassword))
        encoded += static_cast<char>(ch);
    for (const std::string& secret : {std::string("s3cret"), encoded, std::string("SESSION-TOKEN")}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(std::string::npos, log.find(secret));
    }
}

TEST_F(OnlineSession, TheAccountPagesLieOnTheServiceAndNothingElseOpens)
{
    Options::SetServiceAddress(L"https://accounts.example.com/");
    EXPECT_EQ(L"https://accounts.example.com/webapi/", CRpcSession::GetEndpoint());
    EXPECT_EQ(0u, CRpcSession::GetPasswordPageAddress().find(L"https://accounts.example.com/"));
    EXPECT_EQ(0u, CRpcSession::GetRegistrationPageAddress().find(L"https://accounts.example.com/"));
    EXPECT_NE(CRpcSession::GetPasswordPageAddress(), CRpcSession::GetRegistrationPageAddress());
    // The endpoint and both account pages are built on the configured service address.
    // OpenAccountPage refuses programs, file URLs and web addresses off that service.
    for (const wchar_t* address : {L"C:\\Windows\\notepad.exe", L"cmd.exe", L"http://www.example.com/register",
                                   L"file:///C:/Windows/notepad.exe"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(address)));
        EXPECT_FALSE(CRpcSession::OpenAccountPage(address));
    }
}
