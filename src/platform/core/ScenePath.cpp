/*
 * Turns a textual path into the object it names. The first character picks the starting point: a
 * slash means the load's top object and then the loaded scenes, a caret means the nearest object
 * upwards with a given component type, and anything else means the referring object. The remaining
 * segments go through one shared walk, and each failure ends in a helper that writes the reason.
 * Handler lookup climbs the parents in the same way.
 */
#include "platform/core/ScenePath.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/HandlerLookup.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

SceneObject* NearestOfType(SceneObject* from, std::string_view type) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    // The registry does the type test, so a component of a derived type matches too.
    for (SceneObject* o = from; o; o = o->Parent())
        for (auto& c : o->Components())
            if (registry.IsA(*c, type)) return o;
    return nullptr;
}

// Walks "A/./../B" segment by segment; empty segments are ignored, as FindChild does.
SceneObject* Walk(SceneObject* at, std::string_view rest) {
    // A segment that finds nothing, or ".." above a root, makes `at` null and ends the walk; a
    // null start gives null.
    while (at && !rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        at = segment == ".." ? at->Parent() : at->FindChild(segment);
    }
    return at;
}

SceneObject* Missing(std::string_view path, std::string* error, const std::string& why = {}) {
    // Callers that want no reason may pass a null error.
    if (error) *error = "no object at \"" + std::string(path) + "\"" + (why.empty() ? "" : ": " + why);
    return nullptr;
}

}  // namespace

SceneObject* ResolveScenePath(std::string_view path, SceneObject* from, SceneObject* top, std::string* error) {
    if (path.empty()) return Missing(path, error, "the path is empty");
    if (path[0] == '/') {
        // Walk skips the empty segment before the leading slash, so "/A/B" looks for A below top.
        if (SceneObject* o = Walk(top, path)) return o;
        if (SceneObject* o = SceneManager::Instance().ResolvePath(path)) return o;
        return Missing(path, error);
    }
    if (path[0] != '^') {
        if (SceneObject* o = Walk(from, path)) return o;
        return Missing(path, error);
    }
    const size_t slash = path.find('/');
    // In "^Panel/Title" the slash is at 6, so five characters from 1 give "Panel", and "Title" is
    // left to walk.
    const std::string_view type = path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
    if (type.empty()) return Missing(path, error, "\"^\" needs a component type here (only a binding may aim at \"^\")");
    // Checked apart from the search so that an unknown type name gets its own message.
    if (!ComponentRegistry::Instance().Has(type))
        return Missing(path, error, "no component type \"" + std::string(type) + "\" is registered");
    SceneObject* base = NearestOfType(from, type);
    if (!base) return Missing(path, error, "neither this object nor a parent has a " + std::string(type));
    if (slash == std::string_view::npos) return base;
    if (SceneObject* o = Walk(base, path.substr(slash + 1))) return o;
    return Missing(path, error, "the " + std::string(type) + " object " + base->Path() + " has nothing there");
}

SceneObject* NearestWithHandler(SceneObject* from, std::string_view handler, std::string_view componentType) {
    for (SceneObject* o = from; o; o = o->Parent())
        if (FindHandler(*o, handler, componentType)) return o;
    return nullptr;
}

}  // namespace platform
