#pragma once
#include <string>

#include "platform/core/Handler.h"

namespace platform {

// A handler bound in scene data: `{"target": "/UI/Left", "component": "GameMainScene",
// "handler": "OnLRButtonClick", "arg": true}`. The scene loader resolves it once the
// whole tree exists; after that Invoke() is a plain call.
struct Binding {
    std::string target;
    std::string component;  // type name; empty = the first component that has the handler
    std::string handler;
    HandlerArg arg;
    BoundHandler resolved;

    void Invoke() const {
        if (resolved) resolved.call(arg);
    }
};

}  // namespace platform
