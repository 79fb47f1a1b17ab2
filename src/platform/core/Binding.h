#pragma once
#include <string>
#include <string_view>

#include "platform/core/Handler.h"

namespace platform {

// A handler bound in scene data: `{"target": "/UI/Left", "component": "GameMainScene",
// "handler": "OnLRButtonClick", "arg": true}`, or the short string form of ParseBinding.
// The scene loader resolves it once the whole tree exists; after that Invoke() is a plain call.
struct Binding {
    // The target "^": the nearest object, the bound one first, that offers the handler.
    static constexpr std::string_view kNearestWithHandler = "^";

    std::string target;
    std::string component;  // type name; empty = the first component that has the handler
    std::string handler;
    HandlerArg arg;
    BoundHandler resolved;

    void Invoke() const {
        if (resolved) resolved.call(arg);
    }
};

// The short form of a binding, one string:
//   "^OnClick(3)"                    nearest offering OnClick (self first), int 3
//   "^OnClick()"  "^OnLR(true)"  "^Say(\"text\")"   no argument, bool, string
//   "<path>:<Handler>(<arg>)"        an explicit target: "/GameMain/Controller:OnLR(false)",
//                                    "../Window:Close()", "^QuizBG:OnClick(2)"
// In a string argument \" and \\ stand for " and \. False, with the reason, when malformed.
bool ParseBinding(std::string_view text, Binding& out, std::string& error);

}  // namespace platform
