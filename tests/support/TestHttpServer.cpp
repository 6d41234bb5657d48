#include "support/TestHttpServer.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <cctype>
#include <cstdlib>

namespace testing_support {

namespace {

// Waits up to ms for the socket to be readable; false on time-out.
bool Readable(SOCKET socket, int ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    // Splits milliseconds into seconds and microseconds: 1500 ms gives {1, 500000}.
    timeval wait = {ms / 1000, (ms % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &wait) > 0;
}

// Compares ASCII text without case; each byte is cast to unsigned char before tolower so bytes
// above 127 are not passed as negative values.
bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// Walks the header block one CRLF-separated line at a time; the last line may lack a CRLF, and the
// first line whose name matches wins. "Content-Length:  12 \r\n" gives "12".
std::string RecordedRequest::Header(std::string_view name) const
{
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find("\r\n", start);
        if (end == std::string::npos)
            end = headers.size();
        std::string_view line(headers.data() + start, end - start);
        size_t colon = line.find(':');
        if (colon != std::string_view::npos && SameText(line.substr(0, colon), name)) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.remove_suffix(1);
            return std::string(value);
        }
        // Skips the CRLF; after the last line start lands past the end, which ends the loop.
        start = end + 2;
    }
    return std::string();
}

TestHttpServer::TestHttpServer()
{
    WSADATA data;
    // Each server makes its own WSAStartup call, balanced by WSACleanup in the destructor.
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it picked.
    address.sin_port = 0;
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener, 8);
    int length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_listener = listener;
    // Until Answer is called, every call gets a 200 method response carrying an empty string.
    m_reply = Response(200, "<?xml version=\"1.0\"?><methodResponse><params><param><value><string></string>"
                            "</value></param></params></methodResponse>");
    // The thread starts last, so Run sees m_listener and m_reply already set.
    m_thread = std::thread([this] { Run(); });
}

TestHttpServer::~TestHttpServer()
{
    // Run rechecks m_stop every 50 ms, but a Serve still waiting for request bytes may take up to
    // 5 s to notice it.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    closesocket(static_cast<SOCKET>(m_listener));
    WSACleanup();
}

std::string TestHttpServer::Response(int status, std::string_view body, std::string_view contentType)
{
    // Only 200 gets the reason phrase "OK"; every other status gets "Status".
    std::string out = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Status") + "\r\n";
    out += "Content-Type: " + std::string(contentType) + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // Matches the server's habit of closing each connection after its one reply.
    out += "Connection: close\r\n\r\n";
    out.append(body);
    return out;
}

// Binds to port 0 to learn a free port, then closes the socket so that nothing listens on it.
unsigned short TestHttpServer::UnusedPort()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    int length = sizeof(address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    closesocket(s);
    WSACleanup();
    return ntohs(address.sin_port);
}

std::wstring TestHttpServer::Address() const
{
    return L"http://127.0.0.1:" + std::to_wstring(m_port);
}

void TestHttpServer::Answer(std::string rawResponse)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reply = std::move(rawResponse);
    m_silent = false;
}

void TestHttpServer::AnswerSilently()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_silent = true;
}

std::vector<RecordedRequest> TestHttpServer::Requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void TestHttpServer::Run()
{
    SOCKET listener = static_cast<SOCKET>(m_listener);
    while (!m_stop) {
        // The short wait lets the loop see m_stop instead of blocking in accept.
        if (!Readable(listener, 50))
            continue;
        SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            continue;
        // Counted before serving, so a connection that sends nothing still counts.
        ++m_connections;
        Serve(client);
        // Shutting down the send side first tells the client the reply is complete.
        shutdown(client, SD_SEND);
        closesocket(client);
    }
}

void TestHttpServer::Serve(uintptr_t handle)
{
    SOCKET client = static_cast<SOCKET>(handle);
    std::string received;
    RecordedRequest request;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    // Reads the request; a client that stops sending for 5 s is given up.
    for (;;) {
        // The request is complete once the headers, the 4-byte blank line and the body have
        // arrived: with headerEnd 100 and a 20-byte body, 124 bytes.
        if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + bodyLength)
            break;
        if (m_stop || !Readable(client, 5000))
            return;
        char buffer[4096];
        int got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0)
            return;
        received.append(buffer, static_cast<size_t>(got));
        if (headerEnd == std::string::npos) {
            headerEnd = received.find("\r\n\r\n");
            // The request line and headers are parsed only once, when the blank line first turns
            // up.
            if (headerEnd != std::string::npos) {
                size_t lineEnd = received.find("\r\n");
                std::string line = received.substr(0, lineEnd);
                size_t space = line.find(' ');
                size_t space2 = line.find(' ', space + 1);
                request.method = line.substr(0, space);
                request.path = line.substr(space + 1, space2 - space - 1);
                request.headers = received.substr(lineEnd + 2, headerEnd - lineEnd - 2);
                // A missing or non-numeric Content-Length gives 0, so no body is awaited.
                bodyLength = static_cast<size_t>(std::atoi(request.Header("Content-Length").c_str()));
            }
        }
    }
    // Bytes beyond Content-Length are dropped.
    request.body = received.substr(headerEnd + 4, bodyLength);
    std::string reply;
    bool silent;
    {
        // The request is recorded and the reply copied under one lock, so an Answer from the test
        // thread applies whole to a connection.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        reply = m_reply;
        silent = m_silent;
    }
    if (silent) {
        // Holds the connection until the client closes it or the server stops.
        while (!m_stop) {
            if (Readable(client, 50)) {
                char buffer[256];
                if (recv(client, buffer, sizeof(buffer), 0) <= 0)
                    return;
            }
        }
        return;
    }
    size_t sent = 0;
    while (sent < reply.size()) {
        // send may take only part of the buffer, so the loop continues from where it stopped.
        int n = send(client, reply.data() + sent, static_cast<int>(reply.size() - sent), 0);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace testing_support
