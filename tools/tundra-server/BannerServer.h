#pragma once
#include <atomic>
#include <string>

#include <httplib.h>

#include "ServerConfig.h"
#include "TimedServer.h"

namespace tundra_server {

// The maker's server for the game: the ad order at adv/AdList/, the house banner at
// adv/quarry/ and its pictures below that path, plus the fixed replies of the config.
// Every request is logged as one line on standard output.
class BannerServer {
public:
    explicit BannerServer(ServerConfig config);

    // The port bound (the one asked for, or a free one for 0); -1 when binding failed.
    int Bind(const std::string& host, int port);
    // Serves until the process ends; false if serving failed.
    bool Run();

private:
    void AddRoutes();
    void AnswerAdList(const httplib::Request& req, httplib::Response& res) const;
    void AnswerBanner(const httplib::Request& req, httplib::Response& res);
    void AnswerPicture(const httplib::Request& req, httplib::Response& res) const;

    ServerConfig m_config;
    TimedServer m_server;
    std::atomic<unsigned> m_nextBanner{0};  // banners take turns
};

}  // namespace tundra_server
