#pragma once
#include "platform/core/Component.h"
#include "script/ScriptFadeLayer.h"

namespace platform {
class Image;
}

namespace tundra {

// The full-screen overlay of the main scene that fades the screen in from its colour or
// out to black or white. It lies above every scene, so a fade-out at the end of one
// scene keeps the screen covered until the next scene fades in, and it swallows taps
// from the start of a fade-out to the end of the following fade-in. The screen starts
// covered. Story scripts drive it through the fade-layer interface.
class BOMatScript : public platform::Component, public ScriptFadeLayer {
public:
    void Awake() override;
    void Update(float dt) override;

    void In(float timer) override;
    void Out(float timer, float r, float g, float b);
    void BlackOut(float timer) override { Out(timer, 0, 0, 0); }
    void WhiteOut(float timer) override { Out(timer, 1, 1, 1); }
    // A fade-in has cleared the overlay, or a fade-out has covered the screen.
    bool IsEnd() const override { return m_in ? m_alpha <= 0 : m_alpha >= 1; }

    float Alpha() const { return m_alpha; }
    bool IsIn() const { return m_in; }

private:
    void ShowAlpha();

    platform::Image* m_sprite = nullptr;
    float m_timeMax = 0;
    float m_timer = 0;
    float m_alpha = 1;
    bool m_in = false;
};

}  // namespace tundra
