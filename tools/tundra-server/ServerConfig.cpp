/*
 * Turns the JSON config file into a checked ServerConfig, or into one message about the first
 * fault found. LoadServerConfig parses the text, settles the picture folder, then hands each list
 * to its own reader: ad order, banners, replies. The readers test keys, types and values through
 * the small helpers, which throw ConfigError; that ends the reading at once, and LoadServerConfig
 * turns it into the caller's error text, so a half-filled config never reaches the caller.
 */
#include "ServerConfig.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace tundra_server {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Thrown only inside this file, to carry the first fault up to LoadServerConfig.
struct ConfigError {
    std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ConfigError{where + ": " + what};
}

// A misspelt key is a fault instead of being passed over: "langs" for "lang" would otherwise leave
// a banner open to every language.
void OnlyKeys(const json& object, const std::string& where, std::set<std::string> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!allowed.count(it.key())) Fail(where, "unknown key \"" + it.key() + "\"");
}

// An absent optional key gives the same result as an empty string. A key that is present must hold
// a string even when it is optional, so null fails too.
std::string String(const json& object, const std::string& key, const std::string& where,
                   bool required) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) Fail(where, "\"" + key + "\" is missing");
        return {};
    }
    if (!it->is_string()) Fail(where, "\"" + key + "\" must be a string");
    return it->get<std::string>();
}

// A missing list reads as an empty one. The result refers into `object`, or to the shared `empty`,
// so `object` must outlive its use.
const json& Array(const json& object, const std::string& key, const std::string& where) {
    static const json empty = json::array();
    auto it = object.find(key);
    if (it == object.end()) return empty;
    if (!it->is_array()) Fail(where, "\"" + key + "\" must be a list");
    return *it;
}

bool IsDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::vector<AdOrderRule> ReadAdOrder(const json& list) {
    std::vector<AdOrderRule> rules;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "adOrder[" + std::to_string(i) + "]";
        const json& r = list[i];
        if (!r.is_object()) Fail(where, "must be an object");
        OnlyKeys(r, where, {"lang", "device", "order"});
        AdOrderRule rule;
        rule.lang = String(r, "lang", where, false);
        rule.device = String(r, "device", where, false);
        auto order = r.find("order");
        if (order == r.end()) Fail(where, "\"order\" is missing");
        if (!order->is_array()) Fail(where, "\"order\" must be a list of network numbers");
        for (const json& n : *order) {
            // The type test must come before get, which throws the library's own exception on a
            // value of another type, and LoadServerConfig catches only ConfigError at this stage.
            // 7 and "7" pass; 7.5, "7a" and "" fail.
            bool ok = n.is_number_integer() || (n.is_string() && IsDigits(n.get<std::string>()));
            if (!ok) Fail(where, "\"order\" holds " + n.dump() + ", not a network number");
        }
        // Copied as it stands, so a mixed list such as [3, "12"] keeps its integers and strings
        // apart.
        rule.order = *order;
        rules.push_back(std::move(rule));
    }
    return rules;
}

std::vector<Banner> ReadBanners(const json& list, const fs::path& pictureDir) {
    std::vector<Banner> banners;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "banners[" + std::to_string(i) + "]";
        const json& b = list[i];
        if (!b.is_object()) Fail(where, "must be an object");
        OnlyKeys(b, where, {"picture", "google", "url", "lang"});
        Banner banner;
        banner.picture = String(b, "picture", where, true);
        banner.google = String(b, "google", where, true);
        banner.url = String(b, "url", where, true);
        for (const json& l : Array(b, "lang", where)) {
            if (!l.is_string()) Fail(where, "\"lang\" must be a list of language names");
            banner.langs.push_back(l.get<std::string>());
        }
        // Has to precede the disk check: joining an absolute path to pictureDir would replace the
        // folder, and ".." would climb out of it.
        if (!IsSafePicturePath(banner.picture))
            Fail(where, "picture \"" + banner.picture + "\" must be a plain path inside the picture folder");
        // With an error code, a failed lookup counts as not found; the overload without one would
        // throw past the ConfigError handler.
        std::error_code ec;
        if (!fs::is_regular_file(pictureDir / banner.picture, ec))
            Fail(where, "picture file " + (pictureDir / banner.picture).string() + " not found");
        banners.push_back(std::move(banner));
    }
    return banners;
}

std::vector<Reply> ReadReplies(const json& list) {
    static const std::set<std::string> builtIn = {"/adv/AdList/", "/adv/quarry/"};
    std::vector<Reply> replies;
    std::set<std::string> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string where = "replies[" + std::to_string(i) + "]";
        const json& r = list[i];
        if (!r.is_object()) Fail(where, "must be an object");
        OnlyKeys(r, where, {"path", "status", "json", "text"});
        Reply reply;
        reply.path = String(r, "path", where, true);
        // The slash is added before the checks below, so they all see the final form: "test" and
        // "/test" are the same path, and the second of them is a duplicate.
        if (reply.path.empty() || reply.path[0] != '/') reply.path = "/" + reply.path;
        if (reply.path.find_first_of("?# \t\r\n") != std::string::npos)
            Fail(where, "path \"" + reply.path + "\" must be a bare path");
        // rfind from position 0 can match only at the start, which makes it a prefix test:
        // "/adv/quarry/a.png" is refused, "/x/adv/quarry/" is not.
        if (builtIn.count(reply.path) || reply.path.rfind("/adv/quarry/", 0) == 0)
            Fail(where, "path \"" + reply.path + "\" belongs to the ad order or the banner");
        if (!seen.insert(reply.path).second) Fail(where, "path \"" + reply.path + "\" given twice");
        if (auto s = r.find("status"); s != r.end()) {
            // The range is tested on the JSON value, before it is narrowed to int: 4294967496
            // would shrink to 200 in 32 bits, but is refused here.
            if (!s->is_number_integer() || *s < 100 || *s > 599)
                Fail(where, "\"status\" must be an HTTP status from 100 to 599");
            reply.status = s->get<int>();
        }
        bool hasJson = r.contains("json"), hasText = r.contains("text");
        // Equal flags mean both keys or neither. Presence counts, not the value, so "json": null
        // is a valid reply whose body is the word null.
        if (hasJson == hasText) Fail(where, "give exactly one of \"json\" and \"text\"");
        if (hasJson) {
            reply.body = r["json"].dump();
        } else {
            reply.isJson = false;
            reply.body = String(r, "text", where, true);
        }
        replies.push_back(std::move(reply));
    }
    return replies;
}

}  // namespace

bool IsSafePicturePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    // The explicit length of 3 keeps the NUL in the set; read as a plain C string, the literal
    // would end after "#".
    if (path.find_first_of("?#\0", 0, 3) != std::string::npos) return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    // getline gives no empty last part after a closing slash: "a/b/" yields only "a" and "b" and
    // passes the loop, so the end is tested here. "a//b" does yield an empty part and fails above.
    return path.back() != '/';
}

std::optional<ServerConfig> LoadServerConfig(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read config file " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();

    json doc;
    try {
        doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        error = "config file " + path + " is not JSON: " + e.what();
        return std::nullopt;
    }

    try {
        if (!doc.is_object()) Fail(path, "the top level must be an object");
        OnlyKeys(doc, path, {"pictureDir", "adOrder", "banners", "replies"});

        ServerConfig config;
        fs::path dir = String(doc, "pictureDir", path, false);
        if (dir.empty()) dir = ".";
        // Relative to the config file's folder: "conf/t.json" with "pics" gives "conf/pics", and
        // without a pictureDir it gives "conf" itself.
        if (dir.is_relative()) dir = fs::path(path).parent_path() / dir;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) Fail(path, "picture folder " + dir.string() + " not found");
        config.pictureDir = dir.lexically_normal().string();

        config.adOrder = ReadAdOrder(Array(doc, "adOrder", path));
        config.banners = ReadBanners(Array(doc, "banners", path), dir);
        config.replies = ReadReplies(Array(doc, "replies", path));
        return config;
    } catch (const ConfigError& e) {
        // Top-level faults already begin with the path; those of list entries begin with something
        // like "banners[2]" and get the path put in front.
        error = "config " + (e.message.rfind(path, 0) == 0 ? e.message : path + ": " + e.message);
        return std::nullopt;
    }
}

}  // namespace tundra_server
