/*
 * Gives an item object in a room its sounds through the shared helpers, which need a scene to
 * play.
 */
#include "aids/ItemMainObject.h"

#include "aids/ItemObjectSupport.h"

namespace tundra {

void ItemMainObject::PlayClickSe() { PlayItemSe(m_scene, GLOBAL_SE_OK_NO); }
void ItemMainObject::PlayCursorSe() { PlayItemSe(m_scene, GLOBAL_SE_CURSOR_NO); }
void ItemMainObject::PlaySe(std::shared_ptr<platform::SoundClip> clip) { PlayItemClip(m_scene, std::move(clip)); }

}  // namespace tundra
