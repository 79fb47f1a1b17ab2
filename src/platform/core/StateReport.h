#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// What parts of the program report about themselves to the automation's "dump" step
// (the game's global state, later the inventory or the script engine).
class StateReport {
public:
    using Provider = std::function<nlohmann::json()>;
    static void Register(const std::string& name, Provider provider);
    static nlohmann::json Collect();
    static void Clear();
};

}  // namespace platform
