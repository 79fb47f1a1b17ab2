/*
 * Builds the dump's JSON: Tree describes an object and its descendants recursively, and Line wraps
 * that with the frame number, scene names and collected state. Line dereferences its object, so
 * the caller must pass one that exists.
 */
#include "app/StateDump.h"

#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StateReport.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

namespace tundra {

nlohmann::json StateDump::Tree(const platform::SceneObject& object) {
    nlohmann::json node = {{"name", object.Name()}, {"active", object.IsActiveInHierarchy()}};
    if (auto* label = object.GetComponent<platform::TextLabel>()) node["text"] = label->GetText();
    if (auto* button = object.GetComponent<platform::Button>()) node["interactable"] = button->IsInteractable();
    // A childless object gets no "children" key, while one whose children all await destruction
    // gets an empty array.
    if (object.ChildCount()) {
        nlohmann::json children = nlohmann::json::array();
        for (auto& c : object.Children())
            if (!c->IsDestroyPending()) children.push_back(Tree(*c));
        node["children"] = std::move(children);
    }
    return node;
}

std::string StateDump::Line(platform::SceneObject* object) {
    nlohmann::json line = {{"frame", platform::Time::FrameCount()},
                           {"scenes", platform::SceneManager::Instance().SceneNames()},
                           {"state", platform::StateReport::Collect()},
                           {"tree", Tree(*object)}};
    // Indent -1 keeps everything on one line; invalid UTF-8 is replaced instead of throwing.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tundra
