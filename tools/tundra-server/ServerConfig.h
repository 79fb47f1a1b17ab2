#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tundra_server {

// One rule of the ad order: the first rule whose language and device match the request
// gives the order. An empty language or device matches any.
struct AdOrderRule {
    std::string lang;
    std::string device;
    nlohmann::json order;  // network numbers, each an integer or a string of digits
};

struct Banner {
    std::string picture;  // file under the picture folder, also its path under adv/quarry/
    std::string google;   // link the game opens when it asks for store links
    std::string url;      // link the game opens otherwise
    std::vector<std::string> langs;  // empty: every language
};

// A fixed answer at a path of its own, for trying the game against odd replies.
struct Reply {
    std::string path;  // with a leading "/"
    int status = 200;
    bool isJson = true;
    std::string body;
};

struct ServerConfig {
    std::string pictureDir;  // absolute, or relative to the working folder
    std::vector<AdOrderRule> adOrder;
    std::vector<Banner> banners;
    std::vector<Reply> replies;
};

// Reads and checks the whole file; on any fault, none and a message that names the file
// and the entry.
std::optional<ServerConfig> LoadServerConfig(const std::string& path, std::string& error);

// A picture path is a relative path of plain names: no "..", no leading "/", no "\".
bool IsSafePicturePath(const std::string& path);

}  // namespace tundra_server
