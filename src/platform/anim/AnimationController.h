#pragma once
// The data of an animation state machine, read from assets/anim/NAME.json. All times are
// float seconds (unlike the game's own data files, which count milliseconds).
//
// {
//   "parameters": [{"name": "Open", "type": "trigger"},
//                  {"name": "Start", "type": "bool", "default": false},
//                  {"name": "Button", "type": "int", "default": -1}],
//   "clips": {
//     "Open": {"length": 0.3,
//              "tracks": [{"path": "Panel", "property": "scale", "keys": [[0, [0.5, 0.5]], [0.3, 1]]},
//                         {"path": "", "property": "alpha", "keys": [[0, 0], [0.3, 1]]},
//                         {"path": "Panel/Close", "property": "active", "keys": [[0, false], [0.2, true]]}],
//              "events": [{"time": 0.3, "handler": "OnOpenEnd", "arg": 1}]}},
//   "layers": [{"name": "Base", "default": "Idle",
//               "states": [{"name": "Idle", "clip": "Idle", "loop": true, "speed": 1},
//                          {"name": "Open", "clip": "Open"}, {"name": "Shown"}],
//               "transitions": [{"from": "Idle", "to": "Open", "conditions": [{"param": "Open"}]},
//                               {"from": "Open", "to": "Shown", "exitTime": 1.0},
//                               {"from": "*", "to": "Idle", "conditions": [{"param": "Button", "op": "less", "value": 0}]}]}]
// }
//
// Parameters: "trigger" (set until a transition consumes it or it is reset), "bool", "int";
// "default" gives the starting value.
//
// Clips: "length" defaults to the time of the last key or event. A track animates one
// property of the object at "path" below the state machine's object ("" = that object):
// "active" (bool, stepped), "alpha" (the object's group alpha), "imageAlpha" (the opacity
// of the colour of the object's Image, its red, green and blue kept: for pictures whose game
// code sets that opacity itself), "position" and "scale" ([x, y]; a plain number for scale
// means both), "rotation" (degrees). Values between keys
// are interpolated linearly; before the first key and after the last they hold. Keys are
// [time, value] pairs in rising time. Events call the handler named on the first of the
// state machine object's components that has it ("component" narrows it to one type),
// with "arg" an int, bool or string, or no argument.
//
// Layers: each has states and transitions; "default" is the state it starts in (the first
// state when absent). "decorative": true marks a layer that only decorates (an endless
// loop of snow or a bobbing arrow): it holds still while the player is away (IdleClock).
// A state may have no clip: it then counts as played through at once.
// "loop" defaults to false and "speed" (a multiplier of clip time, >= 0) to 1.
//
// Transitions: "from" a state name or "*" (any state), "to" a state of the same layer.
// All "conditions" must hold: a trigger is set; a bool equals "value" (true when absent);
// an int compares with "value" by "op" ("equals" when absent, "notEqual", "greater",
// "less"). "exitTime" adds: the state's normalised time has reached it. A transition
// needs conditions, an exit time, or both. Any-state transitions are tried before the
// current state's own, each group in file order, and skip the state already playing
// unless "restart": true. Transitions are instant (no cross-fade).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handler.h"
#include "platform/core/Math.h"

namespace platform {

enum class AnimParamType { Trigger, Bool, Int };
enum class AnimProperty { Active, Alpha, ImageAlpha, Position, Scale, Rotation };
enum class AnimCompare { Equals, NotEqual, Greater, Less };

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Trigger;
    int defaultValue = 0;  // bools and triggers as 0 / 1
};

struct AnimKey {
    float time = 0;
    Vec2 value;  // scalars and flags use x
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Alpha;
    std::vector<AnimKey> keys;  // at least one, in rising time
    int flatIndex = 0;          // over all tracks of the controller

    Vec2 Sample(float time) const;
};

struct AnimEvent {
    float time = 0;
    std::string handler;
    std::string component;  // empty = any component of the object
    HandlerArg arg;
    int flatIndex = 0;  // over all events of the controller
};

struct AnimClip {
    std::string name;
    float length = 0;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // in rising time, ties in file order
};

struct AnimState {
    std::string name;
    int clip = -1;  // index into clips; -1 = none
    bool loop = false;
    float speed = 1;
};

struct AnimCondition {
    int param = 0;
    AnimCompare op = AnimCompare::Equals;
    int value = 1;
};

struct AnimTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;
    bool restart = false;
};

struct AnimLayer {
    std::string name;
    int defaultState = -1;  // -1 only for a layer without states
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    bool decorative = false;  // rests while the player is away

    int FindState(std::string_view stateName) const;
};

// Immutable once parsed and shared by every state machine that uses the same file.
// Bad entries are left out and listed in Problems(); what remains is always safe to run.
class AnimationController {
public:
    // Parses assets/anim/NAME.json once per run (main thread only); a missing or broken
    // file logs its problems once and gives a controller without layers.
    static std::shared_ptr<const AnimationController> Load(const std::string& name);
    // Not cached; logs nothing. The label names the source in problems.
    static std::shared_ptr<const AnimationController> Parse(std::string_view text, const std::string& label);
    static void ClearCache();

    const std::string& Label() const { return m_label; }
    const std::vector<std::string>& Problems() const { return m_problems; }

    const std::vector<AnimParameter>& Parameters() const { return m_parameters; }
    const std::vector<AnimClip>& Clips() const { return m_clips; }
    const std::vector<AnimLayer>& Layers() const { return m_layers; }
    int TrackCount() const { return m_trackCount; }
    int EventCount() const { return m_eventCount; }

    int FindParameter(std::string_view paramName) const;
    int FindClip(std::string_view clipName) const;

private:
    friend class AnimationControllerParser;

    std::string m_label;
    std::vector<std::string> m_problems;
    std::vector<AnimParameter> m_parameters;
    std::vector<AnimClip> m_clips;
    std::vector<AnimLayer> m_layers;
    int m_trackCount = 0;
    int m_eventCount = 0;
};

}  // namespace platform
