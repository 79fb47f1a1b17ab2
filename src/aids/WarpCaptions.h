#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class TextLabel;
}

namespace tundra {

// The texts of the warp menu: label n gets the text of string id n when the object starts
// (the open button's caption at the scene's start, the panel's when it first opens).
class WarpCaptions : public platform::Component {
public:
    void Describe(platform::Schema& s) override;
    void Start() override;

private:
    std::vector<platform::TextLabel*> m_labels;
    std::vector<std::string> m_textIds;
};

}  // namespace tundra
