#include "aids/ItemDetailObject.h"

#include "aids/ItemObjectSupport.h"
#include "platform/core/Schema.h"

namespace tundra {

void ItemDetailObject::Describe(platform::Schema& s) {
    // Virtual, so the joining and wheel views answer the same binding.
    s.Handler("OnClick", &ItemDetailObject::OnClick);
}

void ItemDetailObject::PlayClickSe() { PlayItemSe(m_scene, GLOBAL_SE_OK_NO); }
void ItemDetailObject::PlayCursorSe() { PlayItemSe(m_scene, GLOBAL_SE_CURSOR_NO); }
void ItemDetailObject::PlaySe(std::shared_ptr<platform::SoundClip> clip) { PlayItemClip(m_scene, std::move(clip)); }

}  // namespace tundra
