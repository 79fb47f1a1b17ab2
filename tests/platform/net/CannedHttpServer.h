/*
 * The constructor opens the listening socket and starts one thread, which takes connections one at
 * a time: it reads the request, stores it, asks the responder for the reply, sends it and closes
 * the connection. Tests look at the requests and the connection count from their own thread, hence
 * the mutex and the atomics. ClosedLoopbackPort covers the opposite case, an address where nobody
 * answers.
 */
#pragma once
// A bare HTTP server on a loopback port for client tests: it records every request and
// answers each path with a canned response, so a test controls every byte the client
// gets, including answers no real server library would send.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class CannedHttpServer {
public:
    // Path (without the query) -> the whole response; an empty response means: keep the
    // connection open and never answer.
    using Responder = std::function<std::string(const std::string& path)>;

    // Port 0 lets the system choose a free port, which getsockname then reads back. The socket
    // already listens when the constructor returns, so a client may connect at once and wait in
    // the backlog. If bind or listen fails, the port stays 0 and no thread starts. The responder
    // runs on the server thread, so whatever it captures by reference must outlive the server.
    explicit CannedHttpServer(Responder responder) : m_responder(std::move(responder)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CannedHttpServer() {
        // Serve wakes at least every 20 ms while idle and then sees the flag. Joining before the
        // close keeps the thread from polling a descriptor that is already gone.
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        ::close(m_listen);
    }

    int Port() const { return m_port; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    int Connections() const { return m_connections; }
    std::vector<std::string> Requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // Each extra header must bring its own "\r\n", because the blank line that ends the headers is
    // appended directly after them.
    static std::string Response(int status, const std::string& body,
                                const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" +
               body;
    }

private:
    void Serve() {
        std::vector<int> silent;  // connections held open without an answer
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(m_listen, nullptr, nullptr);
            if (c < 0) continue;
            // Counted on accept, before anything is read, so a client that connects and sends
            // nothing still shows up.
            ++m_connections;
            std::string request = ReadRequest(c);
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request);
            }
            std::string path = request.substr(0, request.find("\r\n"));
            // For "GET /a?b=1 HTTP/1.1" from is 4 and the next space or question mark is at 6,
            // which leaves "/a". Without a space, npos + 1 wraps to 0 and the search starts at the
            // beginning of the line.
            size_t from = path.find(' ') + 1;
            path = path.substr(from, path.find_first_of(" ?", from) - from);
            std::string response = m_responder(path);
            if (response.empty()) {
                silent.push_back(c);
                continue;
            }
            ::send(c, response.data(), response.size(), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_WR);
            ::close(c);
        }
        for (int c : silent) ::close(c);
    }

    // Headers and a Content-Length body, or whatever arrives within a second.
    static std::string ReadRequest(int c) {
        std::string data;
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (std::chrono::steady_clock::now() < giveUp) {
            size_t end = data.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t lengthAt = data.find("Content-Length: ");
                // A missing header gives npos, which is not below end, so the length is 0; a match
                // inside the body is ignored the same way. The 16 skips "Content-Length: ". With
                // end at 100 and a length of 7, reading goes on until 111 bytes are there.
                size_t length = lengthAt < end ? std::stoul(data.substr(lengthAt + 16)) : 0;
                if (data.size() >= end + 4 + length) break;
            }
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<size_t>(n));
        }
        return data;
    }

    Responder m_responder;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    // Guards m_requests, which the server thread appends to while a test may be copying it.
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};

// A loopback port with nothing listening on it.
inline int ClosedLoopbackPort() {
    // The socket is bound but never listens, and is closed again before the port number is
    // returned.
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);
    return ntohs(addr.sin_port);
}

}  // namespace testing_support
