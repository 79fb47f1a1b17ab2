#pragma once
#include "platform/core/Component.h"
#include "script/ScriptFadeLayer.h"

namespace platform {
class Image;
}

namespace tundra {

// The story layer's own screen fade, for hosts that have no fade of their own (the story
// viewer); it fades like the game's screen fade. A full-screen image on the object, black
// or white. It starts clear and never catches taps, so a message shown under it can
// always be tapped on.
class KovScriptFade : public platform::Component, public ScriptFadeLayer {
public:
    void Awake() override;
    void Update(float dt) override;

    void BlackOut(float timer) override { Out(timer, 0, 0, 0); }
    void WhiteOut(float timer) override { Out(timer, 1, 1, 1); }
    void In(float timer) override;
    bool IsEnd() const override { return m_in ? m_alpha <= 0 : m_alpha >= 1; }

    void Out(float timer, float r, float g, float b);
    // Covers the screen at once, as a host's fade does when its scene begins.
    void Cover(float r, float g, float b);
    float Alpha() const { return m_alpha; }

private:
    void Show();

    platform::Image* m_image = nullptr;
    float m_r = 0, m_g = 0, m_b = 0;
    float m_alpha = 0;
    float m_timer = 0;
    float m_timeMax = 0;
    bool m_in = true;
};

}  // namespace tundra
