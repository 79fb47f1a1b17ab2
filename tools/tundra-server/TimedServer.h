#pragma once
#include <chrono>
#include <cstddef>
#include <string>

#include <httplib.h>

namespace tundra_server {

// How long a connection may hold one of the workers, and how many workers there are.
// The library's own loop gives each connection a worker from the moment it is accepted
// and waits on it without a total limit, so a few idle or slow clients kept everyone else
// waiting; here every wait has an end, and the pool has room for a crowd of idle ones.
struct ConnectionLimits {
    std::chrono::milliseconds idle{3000};     // before a request begins, and between requests
    std::chrono::milliseconds receive{5000};  // from a request's first byte to its last
    std::chrono::milliseconds write{5000};    // for each piece of an answer to be taken
    size_t requestsPerConnection = 5;
    size_t workers = 64;  // each idle connection holds one for at most `idle`
};

// An httplib server whose connections keep to ConnectionLimits.
class TimedServer : public httplib::Server {
public:
    explicit TimedServer(ConnectionLimits limits = {});

    // Binds to the port, or to a free one for 0, and returns it; -1 when binding failed.
    // The library's accept queue holds only five connections, and one beyond that waits
    // a second or more for the kernel to try again, so the queue is made as deep as the
    // system allows.
    int Bind(const std::string& host, int port);

    // For a handler on a worker: the connection closes once the current answer is sent,
    // for a request whose body, left unread, would be taken for the next request.
    static void CloseAfterAnswer();

private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits m_limits;
};

}  // namespace tundra_server
