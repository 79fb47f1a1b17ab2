#include "BannerServer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tundra_server {

namespace {

using nlohmann::ordered_json;

// The game's own error numbers, sent in "ERROR_NO" with an HTTP 200.
constexpr int kErrorArgument = 300;
constexpr int kErrorServer = 500;

void SendJson(httplib::Response& res, const ordered_json& body) {
    res.set_content(body.dump(), "application/json");
}

void SendError(httplib::Response& res, int errorNo) {
    SendJson(res, ordered_json{{"ERROR_NO", errorNo}});
}

bool HasAll(const httplib::Request& req, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (!req.has_param(k)) return false;
    return true;
}

// Nothing the game sends is large; a bigger body is refused before it is read.
constexpr size_t kBodyMax = 64 * 1024;

bool TakesBody(const std::string& method) { return method == "POST" || method == "PUT" || method == "PATCH"; }

// A declared body length; none unless it is plain decimal digits that fit.
std::optional<size_t> LengthOf(const std::string& s) {
    if (s.empty() || s.size() > 18) return std::nullopt;
    size_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return n;
}

void Refuse(httplib::Response& res, int status, const char* why) {
    res.status = status;
    res.set_content(std::to_string(status) + " " + why + "\n", "text/plain");
}

// A body must say its length up front: without one the library would wait for the client
// to close before answering, and a declared length beyond what we take would still be read
// to its end. Each is answered at once (and the connection closed, as for any request not
// read whole).
bool RefuseUnmeasuredBody(const httplib::Request& req, httplib::Response& res) {
    if (!TakesBody(req.method)) return false;
    const std::optional<size_t> length = LengthOf(req.get_header_value("Content-Length"));
    if (!req.has_header("Content-Length")) Refuse(res, 411, "length required");
    else if (!length) Refuse(res, 400, "bad length");
    else if (*length > kBodyMax) Refuse(res, 413, "body too large");
    else return false;
    return true;
}

// The game's time key: a signed decimal integer of 64 bits.
bool IsTimeValue(const std::string& s) {
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i == s.size() || s.size() - i > 19) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    try {
        (void)std::stoll(s);
    } catch (...) {
        return false;
    }
    return true;
}

std::string RegexEscape(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

std::string ContentTypeOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".gif") return "image/gif";
    if (ext == ".webp") return "image/webp";
    return "application/octet-stream";
}

}  // namespace

BannerServer::BannerServer(ServerConfig config) : m_config(std::move(config)) {
    m_server.set_payload_max_length(kBodyMax);
    m_server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // A request that did not parse leaves fields empty; the line keeps its columns.
        auto shown = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
        const std::string& target = req.target.empty() ? req.path : req.target;
        std::printf("%s %s %s -> %d %zu\n", shown(req.remote_addr).c_str(),
                    shown(req.method).c_str(), shown(target).c_str(), res.status, res.body.size());
        std::fflush(stdout);
    });
    m_server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) res.set_content(std::to_string(res.status) + "\n", "text/plain");
        // After a request that was not read whole, where the next one begins is unknown.
        if (res.status == 400 || res.status == 411 || res.status == 413) TimedServer::CloseAfterAnswer();
    });
    m_server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            res.status = 500;
            res.set_content("500\n", "text/plain");
        });
    AddRoutes();
}

void BannerServer::AddRoutes() {
    // A request that breaks the game's own format is malformed, whatever it asks for.
    m_server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (RefuseUnmeasuredBody(req, res)) return httplib::Server::HandlerResponse::Handled;
        if (req.has_param("t") && !IsTimeValue(req.get_param_value("t"))) {
            Refuse(res, 400, "bad time key");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    auto adList = [this](const httplib::Request& q, httplib::Response& r) { AnswerAdList(q, r); };
    auto banner = [this](const httplib::Request& q, httplib::Response& r) { AnswerBanner(q, r); };
    m_server.Post("/adv/AdList/", adList);
    m_server.Get("/adv/AdList/", adList);
    m_server.Post("/adv/quarry/", banner);
    m_server.Get("/adv/quarry/", banner);
    m_server.Get("/adv/quarry/(.+)",
                 [this](const httplib::Request& q, httplib::Response& r) { AnswerPicture(q, r); });

    for (const Reply& reply : m_config.replies) {
        auto fixed = [&reply](const httplib::Request&, httplib::Response& res) {
            res.status = reply.status;
            res.set_content(reply.body, reply.isJson ? "application/json" : "text/plain");
        };
        m_server.Get(RegexEscape(reply.path), fixed);
        m_server.Post(RegexEscape(reply.path), fixed);
    }
}

void BannerServer::AnswerAdList(const httplib::Request& req, httplib::Response& res) const {
    if (!HasAll(req, {"LANG", "Device", "ID"})) return SendError(res, kErrorArgument);
    std::string lang = req.get_param_value("LANG");
    std::string device = req.get_param_value("Device");

    ordered_json answer = ordered_json::object();
    for (const AdOrderRule& rule : m_config.adOrder) {
        if (!rule.lang.empty() && rule.lang != lang) continue;
        if (!rule.device.empty() && rule.device != device) continue;
        for (size_t i = 0; i < rule.order.size(); ++i) answer[std::to_string(i)] = rule.order[i];
        break;
    }
    SendJson(res, answer);
}

void BannerServer::AnswerBanner(const httplib::Request& req, httplib::Response& res) {
    if (!HasAll(req, {"TYPE", "ID", "LANG"}) || req.get_param_value("TYPE") != "myBanner")
        return SendError(res, kErrorArgument);
    std::string lang = req.get_param_value("LANG");

    std::vector<const Banner*> offered;
    for (const Banner& b : m_config.banners)
        if (b.langs.empty() || std::find(b.langs.begin(), b.langs.end(), lang) != b.langs.end())
            offered.push_back(&b);
    if (offered.empty()) return SendError(res, kErrorServer);

    const Banner& b = *offered[m_nextBanner.fetch_add(1) % offered.size()];
    SendJson(res, ordered_json{{"banner", b.picture}, {"google", b.google}, {"url", b.url}});
}

void BannerServer::AnswerPicture(const httplib::Request& req, httplib::Response& res) const {
    std::string name = req.matches[1].str();
    bool listed = false;
    for (const Banner& b : m_config.banners) listed = listed || b.picture == name;
    // Only the pictures the config names are served, read afresh so they can be swapped.
    std::ifstream in;
    if (listed) in.open(std::filesystem::path(m_config.pictureDir) / name, std::ios::binary);
    if (!listed || !in) {
        res.status = 404;
        return;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    res.set_content(bytes.str(), ContentTypeOf(name));
}

int BannerServer::Bind(const std::string& host, int port) { return m_server.Bind(host, port); }

bool BannerServer::Run() { return m_server.listen_after_bind(); }

}  // namespace tundra_server
