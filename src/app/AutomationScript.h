#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace tundra {

// The QA script of a headless run: a JSON list of steps, each taking the frames it needs.
//   {"wait": frames}                      {"tap": "/Scene/Path"}      {"tapAt": [x, y]}
//   {"drag": [[x0, y0], [x1, y1]], "frames": n}
//   {"until": "/Path", "active": true, "max": frames}
//   {"screenshot": "out.png"}             {"dump": "/Path"}
// tapAt and drag use design-area coordinates with the origin at the lower left.
class AutomationScript {
public:
    // Returns false with a message when the text is no list of known steps.
    bool Parse(const std::string& text, std::string& error);

    // Called before each frame's input is dispatched: presses and releases the pointer.
    void FeedInput(platform::Engine& engine);
    // Called after each frame: checks waits, takes screenshots and dumps. Returns false
    // when the run must stop with an error (Error() says why).
    bool AfterFrame(platform::Engine& engine);
    bool IsFinished() const { return m_index >= m_steps.size(); }
    const std::string& Error() const { return m_error; }

private:
    bool RunInstantSteps(platform::Engine& engine);
    bool Fail(const std::string& message);
    std::string StepText() const;
    platform::Vec2 DesignToPixel(platform::Engine& engine, platform::Vec2 design) const;

    std::vector<nlohmann::json> m_steps;
    size_t m_index = 0;
    int m_frameInStep = 0;
    std::string m_error;
};

}  // namespace tundra
