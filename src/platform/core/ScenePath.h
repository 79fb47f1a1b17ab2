#pragma once
#include <string>
#include <string_view>

namespace platform {

class SceneObject;

// How scene data names another object, resolved from the object that names it:
//   "/A/B"        from `top` (the object the load started at), then "/Scene/A/B" across
//                 the loaded scenes
//   "A/B", "../A" relative to the referring object; "." is the referring object itself
//   "^Type/A"     from the nearest object, the referring one first and then its parents,
//                 with a component of the registered type Type or of a type derived from it
// Included pieces use the relative forms, so they work wherever they are placed.
// nullptr with a reason in *error when nothing fits.
SceneObject* ResolveScenePath(std::string_view path, SceneObject* from, SceneObject* top, std::string* error);

// The nearest object, `from` first and then its parents, with a component offering the
// handler (only components of componentType, when given). A binding aimed at "^" uses it.
SceneObject* NearestWithHandler(SceneObject* from, std::string_view handler, std::string_view componentType);

}  // namespace platform
