#pragma once

namespace tundra {

// The screen fade a story's BWOI commands drive. The script engine needs only these four
// operations, so the scene that owns the fade hands it over as this interface.
class ScriptFadeLayer {
public:
    virtual ~ScriptFadeLayer() = default;

    virtual void BlackOut(float timer) = 0;
    virtual void WhiteOut(float timer) = 0;
    // Clears the screen from whatever colour covers it.
    virtual void In(float timer) = 0;
    // A fade-in has cleared the screen, or a fade-out has covered it.
    virtual bool IsEnd() const = 0;
};

}  // namespace tundra
