/*
 * Forwards an icon's sounds to the shared item helpers, which stay silent once OnDestroy has
 * cleared the scene.
 */
#include "aids/ItemListObject.h"

#include "aids/ItemObjectSupport.h"

namespace tundra {

void ItemListObject::PlayClickSe() { PlayItemSe(m_scene, GLOBAL_SE_OK_NO); }
void ItemListObject::PlayCursorSe() { PlayItemSe(m_scene, GLOBAL_SE_CURSOR_NO); }
void ItemListObject::PlaySe(std::shared_ptr<platform::SoundClip> clip) { PlayItemClip(m_scene, std::move(clip)); }

}  // namespace tundra
