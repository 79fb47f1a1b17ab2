/*
 * Runs each accepted connection on one worker thread, with a time limit on every wait for the
 * peer. process_and_close_socket waits for a request to begin, sets its receive deadline on a
 * DeadlineStream and lets the library's process_request read and answer through that stream. The
 * loop ends when a limit, an error, the request count or a handler's CloseAfterAnswer says so, and
 * the socket is then closed here.
 */
#include "TimedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tundra_server {

namespace {

using Clock = std::chrono::steady_clock;

// Links a handler to the connection loop without passing the connection along: process_request
// runs the handler on the loop's own thread, so each worker sees only its own flag.
thread_local bool t_closeAfterAnswer = false;

// Waits until the socket is ready for `events` or the deadline passes.
bool WaitUntil(socket_t sock, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out anew on each pass, so neither a signal nor a capped poll extends the
        // deadline. The cast drops fractions, so less than a millisecond left counts as passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{sock, events, 0};
        // The cap keeps the value within int; a longer wait takes several rounds, 150 seconds
        // being 60, 60 and 30.
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
        // poll also reports a hang-up or socket error this way; the recv or send that follows then
        // finds it.
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

std::string AddressText(const sockaddr_storage& addr, int& port) {
    char host[INET6_ADDRSTRLEN] = "";
    port = 0;
    if (addr.ss_family == AF_INET) {
        const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
        ::inet_ntop(AF_INET, &a.sin_addr, host, sizeof host);
        port = ntohs(a.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
        ::inet_ntop(AF_INET6, &a.sin6_addr, host, sizeof host);
        port = ntohs(a.sin6_port);
    }
    return host;
}

// A connection's reading and answering. Reads end at the current request's deadline; each
// write waits for the peer at most the write limit. The library reads a request a byte at a
// time, so reads are served from a buffer, kept from one request to the next.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(socket_t sock, std::chrono::milliseconds writeLimit) : m_sock(sock), m_writeLimit(writeLimit) {}

    // Must come before the first read: a default m_receiveBy is the clock's epoch, long past, and
    // Fill would time out at once.
    void BeginRequest(Clock::time_point receiveBy) { m_receiveBy = receiveBy; }
    bool HasBuffered() const { return m_begin < m_end; }
    bool TimedOut() const { return m_timedOut; }

    bool is_readable() const override { return HasBuffered() || WaitUntil(m_sock, POLLIN, m_receiveBy); }
    // The limit starts afresh with each call, so a long answer may take longer in total as long as
    // the peer keeps taking pieces.
    bool is_writable() const override { return WaitUntil(m_sock, POLLOUT, Clock::now() + m_writeLimit); }

    ssize_t read(char* ptr, size_t size) override {
        // The deadline matters only when the buffer is empty; bytes already received are handed
        // out even after it. A read may return less than asked: 10 bytes left for a request of 100
        // give 10.
        if (!HasBuffered() && !Fill()) return -1;
        const size_t n = std::min(size, m_end - m_begin);
        std::memcpy(ptr, m_buffer + m_begin, n);
        m_begin += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) {
            m_timedOut = true;
            return -1;
        }
        ssize_t n;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE. send may take only part of the data, and the count returned tells how much.
        do n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        ip = ::getpeername(m_sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0 ? AddressText(addr, port) : "";
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        ip = ::getsockname(m_sock, reinterpret_cast<sockaddr*>(&addr), &len) == 0 ? AddressText(addr, port) : "";
    }

    socket_t socket() const override { return m_sock; }

private:
    // False at the deadline, the end of the connection or an error.
    bool Fill() {
        if (!WaitUntil(m_sock, POLLIN, m_receiveBy)) {
            m_timedOut = true;
            return false;
        }
        ssize_t n;
        do n = ::recv(m_sock, m_buffer, sizeof m_buffer, 0);
        while (n < 0 && errno == EINTR);
        m_begin = 0;
        // An end or error leaves the buffer empty, so HasBuffered does not offer old bytes again.
        m_end = n > 0 ? static_cast<size_t>(n) : 0;
        return n > 0;
    }

    socket_t m_sock;
    std::chrono::milliseconds m_writeLimit;
    Clock::time_point m_receiveBy;
    char m_buffer[4096];
    size_t m_begin = 0, m_end = 0;
    // Stays set once a wait has failed, which makes the loop give up the connection after the
    // current request.
    bool m_timedOut = false;
};

// Rounds down, but never to 0: 3000 ms gives 3, 2500 gives 2 and 400 gives 1.
time_t WholeSeconds(std::chrono::milliseconds ms) {
    return std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(ms).count());
}

}  // namespace

TimedServer::TimedServer(ConnectionLimits limits) : m_limits(limits) {
    // What the answers' Keep-Alive header promises; the loop below keeps to it.
    set_keep_alive_timeout(WholeSeconds(m_limits.idle));
    set_keep_alive_max_count(m_limits.requestsPerConnection);
    // Copied to a local so that the lambda holds the number itself and not a pointer to this
    // object.
    const size_t workers = m_limits.workers;
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
}

void TimedServer::CloseAfterAnswer() { t_closeAfterAnswer = true; }

int TimedServer::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : bind_to_port(host, port) ? port : -1;
    if (bound >= 0) ::listen(svr_sock_, SOMAXCONN);  // on a listening socket, sets its queue's depth
    return bound;
}

bool TimedServer::process_and_close_socket(socket_t sock) {
    // Lives as long as the connection, because one recv may bring in the start of the next request
    // along with the current one.
    DeadlineStream stream(sock, m_limits.write);
    bool answered = false;
    for (size_t n = 1; n <= m_limits.requestsPerConnection && svr_sock_ != INVALID_SOCKET; ++n) {
        // Bytes already buffered are a request that has begun; polling the socket for them could
        // wait in vain, as they have left the kernel.
        if (!stream.HasBuffered() && !WaitUntil(sock, POLLIN, Clock::now() + m_limits.idle)) break;
        // Counted from the moment the request begins, not from the start of the idle wait: with
        // the default limits, a first byte after 2.9 seconds leaves until 7.9 for the rest.
        stream.BeginRequest(Clock::now() + m_limits.receive);
        bool closed = false;
        // The thread serves many requests, so a flag left by an earlier one would close this
        // connection too early.
        t_closeAfterAnswer = false;
        // On the last request allowed, the second argument tells the library to announce the close
        // in its answer.
        answered = process_request(stream, n == m_limits.requestsPerConnection, closed, nullptr);
        if (!answered || closed || stream.TimedOut() || t_closeAfterAnswer) break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return answered;
}

}  // namespace tundra_server
