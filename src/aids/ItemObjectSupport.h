#pragma once
// Shared by the strip icons, the room item objects and the detail views: the id in an
// object's name and the sound shortcuts every item object carries.
#include <memory>
#include <string_view>

#include "scene/GLOBAL_SE_DEFINE.h"

namespace platform {
class SoundClip;
}

namespace tundra {

class GameMainScene;

// The number in the last three characters of a name ("Item010" is 10); 0 when the name
// is shorter or those characters are not all digits, which matches no item.
int ItemIdFromName(std::string_view name);

// Each does nothing without a scene.
void PlayItemSe(GameMainScene* scene, GLOBAL_SE_DEFINE seNo);
void PlayItemClip(GameMainScene* scene, std::shared_ptr<platform::SoundClip> clip);

}  // namespace tundra
