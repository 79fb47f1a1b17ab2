#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Handler.h"

namespace platform {

class Component;
class SceneObject;

// Finds a bindable handler by name: on one component, or on the first component of an
// object that has it (optionally only components of one type). A component may offer one
// name with several kinds of argument (OnClick() and OnClick(int)); given the kind the
// caller will pass, the handler taking it wins, else the first of that name is returned.
BoundHandler FindHandler(Component& component, std::string_view handlerName,
                         std::optional<HandlerArg::Kind> kind = std::nullopt);
BoundHandler FindHandler(const SceneObject& object, std::string_view handlerName,
                         std::string_view componentType = {},
                         std::optional<HandlerArg::Kind> kind = std::nullopt);

}  // namespace platform
