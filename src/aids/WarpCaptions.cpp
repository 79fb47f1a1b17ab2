/*
 * Pairs the two lists from the scene by index, as far as the shorter one goes.
 */
#include "aids/WarpCaptions.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/TextLabel.h"
#include "scene/ParentScene.h"

namespace tundra {

void WarpCaptions::Describe(platform::Schema& s) {
    s.RefList("m_labels", m_labels);
    s.StringList("m_textIds", m_textIds);
}

void WarpCaptions::Start() {
    if (m_labels.size() != m_textIds.size())
        platform::Log::Warn("WARP", Object()->Path() + ": " + std::to_string(m_labels.size()) + " labels for " +
                                        std::to_string(m_textIds.size()) + " text ids");
    // With 3 labels and 2 ids, labels 0 and 1 are set and label 2 is left alone.
    for (size_t i = 0; i < m_labels.size() && i < m_textIds.size(); ++i) ParentScene::SetText(m_labels[i], m_textIds[i]);
}

}  // namespace tundra
