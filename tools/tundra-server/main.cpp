// tundra-server: the maker's ad-order and house-banner server, for development and tests.
//
//   tundra-server --config FILE [--host ADDRESS] [--port N]
//
// Binds to 127.0.0.1 unless told otherwise; --port 0 takes a free port. The first line on
// standard output names the address it serves, then one line follows per request.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "BannerServer.h"
#include "ServerConfig.h"

namespace {

constexpr int kDefaultPort = 8512;

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: tundra-server --config FILE [--host ADDRESS] [--port N]\n"
                 "  --config FILE   JSON file with the ad order, banners and fixed replies\n"
                 "  --host ADDRESS  address to listen on (default 127.0.0.1)\n"
                 "  --port N        port to listen on, 0 for any free one (default %d)\n",
                 kDefaultPort);
}

bool ParsePort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string configPath;
    std::string host = "127.0.0.1";
    int port = kDefaultPort;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        } else if (arg == "--config" && hasValue) {
            configPath = argv[++i];
        } else if (arg == "--host" && hasValue) {
            host = argv[++i];
        } else if (arg == "--port" && hasValue) {
            if (!ParsePort(argv[++i], port)) {
                std::fprintf(stderr, "tundra-server: bad port \"%s\"\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "tundra-server: unexpected argument \"%s\"\n", arg.c_str());
            Usage(stderr);
            return 2;
        }
    }
    if (configPath.empty()) {
        std::fprintf(stderr, "tundra-server: no config file given\n");
        Usage(stderr);
        return 2;
    }

    std::string error;
    auto config = tundra_server::LoadServerConfig(configPath, error);
    if (!config) {
        std::fprintf(stderr, "tundra-server: %s\n", error.c_str());
        return 1;
    }
    if (!IsLoopback(host))
        std::fprintf(stderr, "tundra-server: warning: serving on %s, not only this machine\n",
                     host.c_str());

    // The server's threads inherit this mask, so only the watcher below sees the signals,
    // outside of any signal handler.
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    tundra_server::BannerServer server(std::move(*config));
    int bound = server.Bind(host, port);
    if (bound < 0) {
        std::fprintf(stderr, "tundra-server: cannot listen on %s port %d: %s\n", host.c_str(),
                     port, std::strerror(errno));
        return 1;
    }
    std::string shownHost = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    std::printf("tundra-server listening on http://%s:%d/\n", shownHost.c_str(), bound);
    std::fflush(stdout);

    // The server keeps no state worth finishing, and a graceful stop would wait for every
    // idle keep-alive connection to time out; so a stop signal ends the process at once.
    std::thread watcher([stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        std::fflush(stdout);
        std::_Exit(0);
    });
    watcher.detach();

    if (!server.Run()) {
        std::fprintf(stderr, "tundra-server: stopped serving on %s port %d\n", host.c_str(), bound);
        return 1;
    }
    return 0;
}
