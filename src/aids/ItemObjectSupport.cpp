/*
 * Reads an item number out of an object name and hands sound requests to the game scene, dropping
 * them without one.
 */
#include "aids/ItemObjectSupport.h"

#include "game/GameMainScene.h"

namespace tundra {

int ItemIdFromName(std::string_view name) {
    constexpr size_t kDigits = 3;
    if (name.size() < kDigits) return 0;
    int id = 0;
    for (char c : name.substr(name.size() - kDigits)) {
        if (c < '0' || c > '9') return 0;
        // For "Item010" the id runs 0, 1, 10.
        id = id * 10 + (c - '0');
    }
    return id;
}

void PlayItemSe(GameMainScene* scene, GLOBAL_SE_DEFINE seNo) {
    if (scene) scene->SEPlay(seNo);
}

void PlayItemClip(GameMainScene* scene, std::shared_ptr<platform::SoundClip> clip) {
    if (scene) scene->SEPlay(std::move(clip));
}

}  // namespace tundra
