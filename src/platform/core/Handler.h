#pragma once
#include <functional>
#include <string>

namespace platform {

// The argument a scene file (button binding, animation event) passes to a handler.
struct HandlerArg {
    enum class Kind { None, Int, Bool, String };
    Kind kind = Kind::None;
    int i = 0;
    bool b = false;
    std::string s;

    static HandlerArg Int(int v) { return {Kind::Int, v, false, {}}; }
    static HandlerArg Bool(bool v) { return {Kind::Bool, 0, v, {}}; }
    static HandlerArg String(std::string v) { return {Kind::String, 0, false, std::move(v)}; }
};

// A handler found by name on a component, ready to call.
struct BoundHandler {
    HandlerArg::Kind expects = HandlerArg::Kind::None;
    std::function<void(const HandlerArg&)> call;
    explicit operator bool() const { return bool(call); }
};

}  // namespace platform
