// A small HTTP server on a thread of the test process: it listens on 127.0.0.1 at a port the system picks,
// records every request it reads and answers each connection with the canned reply it was given, then closes it.
//
//     testing_support::TestHttpServer server;
//     server.Answer(testing_support::TestHttpServer::Response(200, "<methodResponse>...</methodResponse>"));
//     CallSomething(server.Address() + L"/webapi/");
//     EXPECT_EQ("POST", server.Requests().at(0).method);
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string headers; // the header lines as received
    std::string body;
    // A header field's value without the blanks around it ("" when missing); the name is compared without case.
    std::string Header(std::string_view name) const;
};

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // A whole HTTP/1.1 response with the status, the body and a Content-Length that says its size.
    static std::string Response(int status, std::string_view body, std::string_view contentType = "text/xml");

    // A port on the loopback address where nothing listens (for a service that cannot be reached).
    static unsigned short UnusedPort();

    unsigned short Port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::wstring Address() const;

    // Every connection from now on gets these bytes as they stand (a response, or a broken one), then the
    // server closes it.
    void Answer(std::string rawResponse);
    // Every connection from now on has its request read and gets no answer: the server holds it open until
    // the client gives up or the server stops.
    void AnswerSilently();

    std::vector<RecordedRequest> Requests() const;
    int Connections() const { return m_connections; }

private:
    void Run();
    void Serve(uintptr_t client);

    uintptr_t m_listener;
    unsigned short m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::string m_reply;
    bool m_silent = false;
    std::vector<RecordedRequest> m_requests;
    std::thread m_thread;
};

} // namespace testing_support
