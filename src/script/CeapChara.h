#pragma once
#include <vector>

#include "script/KovScriptChara.h"

namespace platform {
class Image;
}

namespace tundra {

// A story character whose pictures fade: every image of m_image runs in a straight line
// from its opacity at the start of the fade to the target, keeping its colour.
class CeapChara : public KovScriptChara {
public:
    void Describe(platform::Schema& s) override;
    void Update(float dt) override;
    void TextSkip() override;

    // Fades to `alpha` (0..1) over `t` seconds; at once when t is 0.
    void SetAlpha(float alpha, float t);
    float CurrentAlpha() const;
    bool IsFading() const { return m_cAlpha != m_alpha; }

private:
    void ShowAlpha(float alpha);

    std::vector<platform::Image*> m_image;
    float m_alpha = 1;   // at the start of the current fade
    float m_cAlpha = 1;  // target
    float m_alphaTime = 0;
    float m_alphaTimeMax = 0;
};

}  // namespace tundra
