#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/GlobalData.h"
#include "platform/core/Math.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace tundra {

// The steps of a QA script, read once from JSON. tapAt and drag use design-area
// coordinates with the origin at the lower left.
struct WaitStep {
    int frames = 0;
};
// Presses on the object's centre and releases on the next frame. "blocked" says the
// script expects something above the object to swallow the tap.
struct TapStep {
    std::string path;
    bool blocked = false;
};
struct TapAtStep {
    platform::Vec2 at;
};
struct DragStep {
    platform::Vec2 from, to;
    int frames = 10;
};
struct UntilStep {
    std::string path;
    bool active = true;
    int max = 600;
};
struct ScreenshotStep {
    std::string file;
};
struct DumpStep {
    std::string path;
};
// Every field is optional; only those given are compared with the state the dump shows.
struct ExpectStep {
    struct Detail {
        std::optional<int> status, item;
    };
    struct Arrows {  // the current view's neighbours; 0 where an arrow is not offered
        std::optional<int> left, right, back;
    };
    std::optional<int> view;
    std::vector<GlobalData::FLAG_ID> set, clear;
    std::optional<std::vector<int>> items;
    std::optional<int> selected, cards, phase, story;
    std::optional<Detail> detail;
    std::optional<Arrows> arrows;
    std::optional<bool> blocked;
};
using AutomationStep =
    std::variant<WaitStep, TapStep, TapAtStep, DragStep, UntilStep, ScreenshotStep, DumpStep, ExpectStep>;

// A headless run's script: steps come from a JSON list or one line at a time, and each
// takes the frames it needs. Instant steps (screenshot, dump, expect) run between frames,
// never before the first one.
class AutomationScript {
public:
    // One step from its JSON object: none, with a message naming the offending key or
    // value, for an unknown step, an unknown key, a malformed value or an unknown flag.
    static std::optional<AutomationStep> ParseStep(const nlohmann::json& step, std::string& error);
    // The differences between an expect step and the state the dump reports, joined by
    // "; "; empty when everything matches.
    static std::string Differences(const ExpectStep& expect, const nlohmann::json& state);

    // A whole script: a JSON list of steps. False with a message naming the step.
    bool Parse(const std::string& text, std::string& error);
    // Appends one step given as a JSON object on one line (the standard-input driver).
    bool AddLine(const std::string& line, std::string& error);

    // Called before each frame's input is dispatched: presses and releases the pointer.
    void FeedInput(platform::Engine& engine);
    // Called after each frame: checks waits, takes screenshots and dumps. Returns false
    // when the run must stop with an error (Error() says why).
    bool AfterFrame(platform::Engine& engine);
    // Runs the instant steps that are next, if a frame has run yet.
    bool RunInstantSteps(platform::Engine& engine);
    bool IsFinished() const { return m_index >= m_steps.size(); }
    const std::string& Error() const { return m_error; }

private:
    struct Entry {
        AutomationStep step;
        std::string text;  // the step as written, for messages
    };
    bool RunInstant(platform::Engine& engine, const AutomationStep& step);
    enum Progress { kGoing, kDone, kFailed };
    Progress FrameStep(const AutomationStep& step);
    void PressTap(platform::Engine& engine, const TapStep& tap);
    bool Fail(const std::string& message);
    platform::Vec2 DesignToPixel(platform::Engine& engine, platform::Vec2 design) const;

    std::vector<Entry> m_steps;
    size_t m_index = 0;
    int m_frameInStep = 0;
    bool m_framed = false;            // a frame has run
    size_t m_fedIndex = size_t(-1);   // the step FeedInput served this frame
    std::string m_tapError;           // found before the press, reported after the frame
    platform::Vec2 m_pressPixel;      // a tap releases where it pressed
    std::string m_error;
};

}  // namespace tundra
