#pragma once
#include <string_view>

#include "platform/core/Handler.h"

namespace platform {

class Component;
class SceneObject;

// Finds a bindable handler by name: on one component, or on the first component of an
// object that has it (optionally only components of one type).
BoundHandler FindHandler(Component& component, std::string_view handlerName);
BoundHandler FindHandler(const SceneObject& object, std::string_view handlerName,
                         std::string_view componentType = {});

}  // namespace platform
