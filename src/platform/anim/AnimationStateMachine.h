#pragma once
// Plays an animation controller (assets/anim/NAME.json, format in AnimationController.h)
// on its object: scene files give `{"type": "AnimationStateMachine", "m_controller": "NAME"}`.
//
// Each LateUpdate(dt), for every layer in order:
//  1. transitions: each layer picks at most one, all of them on the parameters as they
//     were when the step began (so one trigger can move several layers); the triggers of
//     the transitions taken are then consumed and the new states entered at time 0;
//  2. a state entered since the last step fires its events at time 0;
//  3. the state's time grows by dt * speed and every event whose time was passed fires
//     (each pass of a loop fires them again; several passes in one step fire in order);
//  4. the clip's pose is written to the objects; a non-looping state that has reached
//     its end writes its last pose once and then leaves the objects to the game code.
// A state's end is thus visible to game code for at least one frame before an exit-time
// transition leaves it. Layers later in the list win where they animate the same property.
//
// NormalizedTime is time / clip length and keeps growing past 1 (2.5 = halfway through the
// third pass of a loop, or a one-shot clip held at its end for 1.5 lengths); a state
// without a clip, or with a zero-length one, reports 1. Track paths are looked up below
// the object each time a pose is written, so objects destroyed or moved away under a
// running clip are skipped rather than dangling. Event handlers are looked up once, when
// the controller is bound (in Awake for scene files), among the components present then.
// A missing object, handler or parameter (or an imageAlpha track on an object without an
// Image) logs one tagged line ("ANIM: ...") and is otherwise ignored; Validate() lists
// such problems for the scene lint.
//
// The state stays as it is while the object is inactive (no LateUpdate runs).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/core/Component.h"
#include "platform/core/Handler.h"

namespace platform {

class AnimationStateMachine : public Component {
public:
    void Describe(Schema& s) override;
    void Awake() override;
    void LateUpdate(float dt) override;

    // Controller: every call starts all layers afresh in their default states, with the
    // parameters at their defaults.
    void SetController(const std::string& name);
    // For tests and tools: the text of a controller file, not cached; logs its problems.
    void LoadFromText(std::string_view text, const std::string& label);
    void UseController(std::shared_ptr<const AnimationController> controller);
    const AnimationController* Controller() const { return m_data.get(); }

    // Parameters, shared by all layers. A trigger stays set until a transition consumes
    // it or it is reset. Unknown names (or the wrong type) log once and do nothing;
    // reading one gives false / 0.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Layers. A layer number out of range gives "", false and 0.
    int LayerCount() const { return int(m_layers.size()); }
    const std::string& CurrentStateName(int layer) const;
    bool IsInState(int layer, std::string_view stateName) const;
    float NormalizedTime(int layer) const;
    bool IsLooping(int layer) const;
    // Jumps to a state at time 0; its time-0 events fire in the next step. False (and a
    // log line) when the layer or state does not exist.
    bool Play(std::string_view stateName, int layer = 0);

    // Problems of the controller file and of this object (missing objects, handlers).
    std::vector<std::string> Validate();

private:
    struct LayerRun {
        int state = -1;
        double time = 0;  // seconds of clip time since the state was entered
        bool entryPending = false;
        bool poseSettled = false;
        unsigned entries = 0;  // tells a step that a handler moved the layer meanwhile
    };

    void EnsureLoaded();
    void Bind(std::shared_ptr<const AnimationController> controller);
    std::vector<std::string> ObjectProblems();
    std::string ResolveHandler(const AnimClip& clip, const AnimEvent& event);
    // Empty when the track can be written to `target`.
    std::string TrackProblem(const AnimClip& clip, const AnimTrack& track, const SceneObject* target) const;
    std::string Where() const;

    const AnimState* State(int layer) const;
    const AnimClip* ClipOf(const AnimState& state) const;
    void Enter(size_t layer, int state);
    int PickTransition(size_t layer) const;
    bool Holds(const AnimCondition& condition) const;
    bool FireEvents(size_t layer, double from, double to);
    void Fire(const AnimEvent& event);
    void ApplyPose(size_t layer);
    int Param(std::string_view name, AnimParamType type) const;

    std::string m_controller;
    std::shared_ptr<const AnimationController> m_data;
    bool m_loadTried = false;
    unsigned m_binds = 0;  // tells a step that a handler swapped the controller meanwhile
    std::vector<int> m_values;
    std::vector<LayerRun> m_layers;
    std::vector<int> m_picked;
    std::vector<BoundHandler> m_handlers;  // by event flatIndex; empty where missing
    std::vector<char> m_trackReported;
};

}  // namespace platform
