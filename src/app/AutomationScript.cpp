#include "app/AutomationScript.h"

#include <cstdio>

#include "app/StateDump.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace tundra {
namespace {

using nlohmann::json;
using platform::Vec2;

const char* const kFrameSteps[] = {"wait", "tap", "tapAt", "drag", "until"};
const char* const kInstantSteps[] = {"screenshot", "dump"};

std::string Kind(const json& step) {
    for (const char* k : kFrameSteps)
        if (step.contains(k)) return k;
    for (const char* k : kInstantSteps)
        if (step.contains(k)) return k;
    return {};
}

bool IsInstant(const std::string& kind) { return kind == "screenshot" || kind == "dump"; }

bool ReadPoint(const json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

}  // namespace

bool AutomationScript::Parse(const std::string& text, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "the script is not a JSON list of steps";
        return false;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const json& step = doc[i];
        const std::string kind = step.is_object() ? Kind(step) : "";
        Vec2 a, b;
        const bool ok = !kind.empty() &&
                        (kind != "wait" || step["wait"].is_number_integer()) &&
                        (kind != "tapAt" || ReadPoint(step["tapAt"], a)) &&
                        (kind != "drag" || (step["drag"].is_array() && step["drag"].size() == 2 &&
                                            ReadPoint(step["drag"][0], a) && ReadPoint(step["drag"][1], b))) &&
                        (kind == "wait" || kind == "tapAt" || kind == "drag" || step[kind].is_string());
        if (!ok) {
            error = "step " + std::to_string(i + 1) + " " + step.dump() + ": unknown or malformed step";
            return false;
        }
    }
    m_steps.assign(doc.begin(), doc.end());
    return true;
}

std::string AutomationScript::StepText() const {
    return "step " + std::to_string(m_index + 1) + " " + m_steps[m_index].dump();
}

bool AutomationScript::Fail(const std::string& message) {
    m_error = StepText() + ": " + message;
    return false;
}

Vec2 AutomationScript::DesignToPixel(platform::Engine& engine, Vec2 design) const {
    return engine.View().WorldToPixel({design.x - 270.f, design.y - 480.f});
}

void AutomationScript::FeedInput(platform::Engine& engine) {
    if (IsFinished()) return;
    const json& step = m_steps[m_index];
    const std::string kind = Kind(step);
    auto& input = platform::Input::Instance();
    if (kind == "tap" || kind == "tapAt") {
        Vec2 pixel;
        if (kind == "tapAt") {
            Vec2 design;
            ReadPoint(step["tapAt"], design);
            pixel = DesignToPixel(engine, design);
        } else {
            platform::SceneObject* o = platform::SceneManager::Instance().ResolvePath(step["tap"].get<std::string>());
            if (!o) return;  // AfterFrame reports it
            pixel = engine.View().WorldToPixel(o->WorldPosition());
        }
        if (m_frameInStep == 0) input.MouseDown(0, pixel);
        else input.MouseUp(0, pixel);
    } else if (kind == "drag") {
        Vec2 from, to;
        ReadPoint(step["drag"][0], from);
        ReadPoint(step["drag"][1], to);
        const int frames = std::max(1, step.value("frames", 10));
        const float t = std::min(1.f, float(m_frameInStep) / float(frames));
        const Vec2 at = DesignToPixel(engine, from + (to - from) * t);
        if (m_frameInStep == 0) input.MouseDown(0, at);
        else if (m_frameInStep <= frames) input.MouseMove(at);
        else input.MouseUp(0, at);
    }
}

bool AutomationScript::RunInstantSteps(platform::Engine& engine) {
    while (!IsFinished()) {
        const json& step = m_steps[m_index];
        const std::string kind = Kind(step);
        if (!IsInstant(kind)) return true;
        if (kind == "screenshot") {
            if (!engine.Screenshot(step["screenshot"].get<std::string>())) return Fail("could not write the picture");
        } else {
            const std::string path = step["dump"].get<std::string>();
            platform::SceneObject* o = platform::SceneManager::Instance().ResolvePath(path);
            if (!o) return Fail("no object at \"" + path + "\"");
            std::printf("%s\n", StateDump::Line(o).c_str());
            std::fflush(stdout);
        }
        ++m_index;
    }
    return true;
}

bool AutomationScript::AfterFrame(platform::Engine& engine) {
    if (IsFinished()) return true;
    if (m_index == 0 && m_frameInStep == 0 && !RunInstantSteps(engine)) return false;
    if (IsFinished()) return true;
    const json& step = m_steps[m_index];
    const std::string kind = Kind(step);
    bool done = false;
    if (kind == "wait") {
        done = m_frameInStep + 1 >= step["wait"].get<int>();
    } else if (kind == "tap") {
        if (!platform::SceneManager::Instance().ResolvePath(step["tap"].get<std::string>()))
            return Fail("no object at \"" + step["tap"].get<std::string>() + "\"");
        done = m_frameInStep >= 1;
    } else if (kind == "tapAt") {
        done = m_frameInStep >= 1;
    } else if (kind == "drag") {
        done = m_frameInStep > std::max(1, step.value("frames", 10));
    } else if (kind == "until") {
        platform::SceneObject* o = platform::SceneManager::Instance().ResolvePath(step["until"].get<std::string>());
        const bool wanted = step.value("active", true);
        done = o && o->IsActiveInHierarchy() == wanted;
        if (!done && m_frameInStep + 1 >= step.value("max", 600)) return Fail("ran out of frames");
    }
    ++m_frameInStep;
    if (!done) return true;
    ++m_index;
    m_frameInStep = 0;
    return RunInstantSteps(engine);
}

}  // namespace tundra
