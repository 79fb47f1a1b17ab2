/*
 * Runs the states of a shared, read-only controller on one scene object. Bind copies the parameter
 * defaults, starts a LayerRun per layer and resolves the event handlers; LateUpdate then picks
 * transitions, advances time, fires events and writes poses. The tables filled by Bind are indexed
 * as the controller numbers its parameters, layers, events and tracks, so they have to change
 * together with m_data. A handler can call Play or SetController in the middle of a step; the
 * counters m_binds and LayerRun::entries let the step notice this and stop using what it held.
 */
#include "platform/anim/AnimationStateMachine.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/anim/IdleClock.h"
#include "platform/core/HandlerLookup.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace platform {
namespace {

// Frame times are floats: 0.1f added three times falls a hair short of 0.3f. Times this
// close count as reached, so an event at a clip's end and "played through once" happen
// on the frame one expects.
constexpr double kTimeEpsilon = 1e-5;

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

const char* TypeWord(AnimParamType type) {
    switch (type) {
    case AnimParamType::Trigger: return "trigger";
    case AnimParamType::Bool: return "bool";
    case AnimParamType::Int: return "int";
    }
    return "";
}

}  // namespace

void AnimationStateMachine::Describe(Schema& s) { s.String("m_controller", m_controller); }

void AnimationStateMachine::Awake() {
    EnsureLoaded();
    if (!m_data) Log::Error("ANIM", Where() + ": AnimationStateMachine names no m_controller");
}

// Controller

void AnimationStateMachine::EnsureLoaded() {
    // Bind sets m_loadTried whatever the source, so a controller given through UseController or
    // LoadFromText before Awake is not replaced by the one m_controller names.
    if (!m_loadTried && !m_controller.empty()) SetController(m_controller);
}

void AnimationStateMachine::SetController(const std::string& name) {
    m_controller = name;
    Bind(AnimationController::Load(name));
}

void AnimationStateMachine::LoadFromText(std::string_view text, const std::string& label) {
    auto c = AnimationController::Parse(text, label);
    // Parse logs nothing itself, so the text's own problems are logged here; Bind adds those of
    // the object.
    for (auto& p : c->Problems()) Log::Error("ANIM", p);
    Bind(std::move(c));
}

void AnimationStateMachine::UseController(std::shared_ptr<const AnimationController> controller) {
    Bind(std::move(controller));
}

// Throws away all run state and builds it anew, even for the controller already in use. A null
// controller leaves m_layers empty, which is why State and Play can refuse a layer number without
// testing m_data.
void AnimationStateMachine::Bind(std::shared_ptr<const AnimationController> controller) {
    m_loadTried = true;
    ++m_binds;
    m_data = std::move(controller);
    m_values.clear();
    m_layers.clear();
    m_handlers.clear();
    m_trackReported.clear();
    if (!m_data) return;
    for (auto& p : m_data->Parameters()) m_values.push_back(p.defaultValue);
    m_layers.resize(m_data->Layers().size());
    // Entering only marks the default state: its time-0 events and first pose wait for the next
    // LateUpdate, so binding calls no event handler.
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_data->Layers()[i].defaultState >= 0) Enter(i, m_data->Layers()[i].defaultState);
    m_picked.resize(m_layers.size());
    // Both tables need their full size before ObjectProblems runs, since it writes into them by
    // flatIndex.
    m_handlers.resize(size_t(m_data->EventCount()));
    m_trackReported.resize(size_t(m_data->TrackCount()));
    for (auto& p : ObjectProblems()) Log::Error("ANIM", p);
}

std::string AnimationStateMachine::Where() const { return Object() ? Object()->Path() : std::string("(detached)"); }

std::vector<std::string> AnimationStateMachine::Validate() {
    EnsureLoaded();
    if (!m_data) return {Where() + ": AnimationStateMachine names no m_controller"};
    std::vector<std::string> problems = m_data->Problems();
    for (auto& p : ObjectProblems()) problems.push_back(std::move(p));
    return problems;
}

// Does more than list problems: it also fills m_handlers, so Bind depends on this call for events
// to fire, and Validate looks the handlers up afresh. Without an object it returns early and
// leaves the table as it is.
std::vector<std::string> AnimationStateMachine::ObjectProblems() {
    std::vector<std::string> problems;
    if (!m_data || !Object()) return problems;
    for (const AnimClip& clip : m_data->Clips()) {
        for (const AnimTrack& track : clip.tracks) {
            std::string p = TrackProblem(clip, track, Object()->FindChild(track.path));
            if (p.empty()) continue;
            problems.push_back(std::move(p));
            // Marks the track as reported, so that ApplyPose does not log the same problem again
            // on the first frame.
            m_trackReported[size_t(track.flatIndex)] = 1;
        }
        for (const AnimEvent& event : clip.events)
            if (std::string p = ResolveHandler(clip, event); !p.empty()) problems.push_back(std::move(p));
    }
    return problems;
}

std::string AnimationStateMachine::TrackProblem(const AnimClip& clip, const AnimTrack& track,
                                                const SceneObject* target) const {
    const std::string where = m_data->Label() + ": clip " + Quote(clip.name) + ": ";
    if (!target) return where + "no object at " + Quote(track.path) + " below " + Where();
    if (track.property == AnimProperty::ImageAlpha && !target->GetComponent<Image>())
        return where + "imageAlpha of " + Quote(track.path) + " below " + Where() + ", which has no Image";
    return {};
}

std::string AnimationStateMachine::ResolveHandler(const AnimClip& clip, const AnimEvent& event) {
    BoundHandler& handler = m_handlers[size_t(event.flatIndex)];
    handler = Object() ? FindHandler(*Object(), event.handler, event.component) : BoundHandler{};
    std::ostringstream where;
    where << m_data->Label() << ": clip " << Quote(clip.name) << ": event at " << event.time << " s: ";
    if (!handler) {
        where << "no handler " << Quote(event.handler) << " on " << Where();
        if (!event.component.empty()) where << " in a component " << Quote(event.component);
        return where.str();
    }
    if (handler.expects != event.arg.kind) {
        // Emptied so that Fire skips the event instead of calling the handler with an argument of
        // the wrong kind.
        handler = {};
        where << "handler " << Quote(event.handler) << " on " << Where() << " takes another kind of argument";
        return where.str();
    }
    return {};
}

// Parameters

int AnimationStateMachine::Param(std::string_view name, AnimParamType type) const {
    // A parameter of another type counts as missing, so SetBool on an int parameter gets -1 here
    // and changes nothing.
    const int i = m_data ? m_data->FindParameter(name) : -1;
    if (i >= 0 && m_data->Parameters()[size_t(i)].type == type) return i;
    Log::Once("ANIM", Where() + ": " + (m_data ? m_data->Label() : std::string("no controller")) + ": no " +
                          TypeWord(type) + " parameter " + Quote(name));
    return -1;
}

void AnimationStateMachine::SetTrigger(std::string_view name) {
    // Loads first, so a trigger set before Awake lands in m_values and is not lost; Awake then
    // finds the controller bound and does not reset it.
    EnsureLoaded();
    if (int i = Param(name, AnimParamType::Trigger); i >= 0) m_values[size_t(i)] = 1;
}

void AnimationStateMachine::ResetTrigger(std::string_view name) {
    EnsureLoaded();
    if (int i = Param(name, AnimParamType::Trigger); i >= 0) m_values[size_t(i)] = 0;
}

void AnimationStateMachine::SetBool(std::string_view name, bool value) {
    EnsureLoaded();
    if (int i = Param(name, AnimParamType::Bool); i >= 0) m_values[size_t(i)] = value;
}

// Being const, the getters do not load the controller: before it is bound they log and give false
// or 0.
bool AnimationStateMachine::GetBool(std::string_view name) const {
    const int i = Param(name, AnimParamType::Bool);
    return i >= 0 && m_values[size_t(i)] != 0;
}

void AnimationStateMachine::SetInteger(std::string_view name, int value) {
    EnsureLoaded();
    if (int i = Param(name, AnimParamType::Int); i >= 0) m_values[size_t(i)] = value;
}

int AnimationStateMachine::GetInteger(std::string_view name) const {
    const int i = Param(name, AnimParamType::Int);
    return i >= 0 ? m_values[size_t(i)] : 0;
}

// Layers

const AnimState* AnimationStateMachine::State(int layer) const {
    if (layer < 0 || size_t(layer) >= m_layers.size() || m_layers[size_t(layer)].state < 0) return nullptr;
    return &m_data->Layers()[size_t(layer)].states[size_t(m_layers[size_t(layer)].state)];
}

const AnimClip* AnimationStateMachine::ClipOf(const AnimState& state) const {
    return state.clip >= 0 ? &m_data->Clips()[size_t(state.clip)] : nullptr;
}

const std::string& AnimationStateMachine::CurrentStateName(int layer) const {
    // Returned by reference, so the empty name needs static storage. A real name lives in the
    // controller and should not be held across a rebind.
    static const std::string none;
    const AnimState* s = State(layer);
    return s ? s->name : none;
}

bool AnimationStateMachine::IsInState(int layer, std::string_view stateName) const {
    const AnimState* s = State(layer);
    return s && s->name == stateName;
}

float AnimationStateMachine::NormalizedTime(int layer) const {
    const AnimState* s = State(layer);
    if (!s) return 0;
    const AnimClip* clip = ClipOf(*s);
    // Reporting 1 lets an exitTime of up to 1 pass at once for a state with nothing to play; a
    // larger one is never reached there.
    if (!clip || clip->length <= 0) return 1;
    const double length = clip->length;
    double n = m_layers[size_t(layer)].time / length;
    const double whole = std::round(n);
    // Snaps to a whole pass when less than kTimeEpsilon seconds away: with length 0.3 and time
    // 0.299995, n is about 0.99998, the gap is 0.000005 s, and the result is exactly 1, so an
    // exitTime of 1.0 is met.
    if (std::fabs(n - whole) * length < kTimeEpsilon) n = whole;
    return float(n);
}

bool AnimationStateMachine::IsLooping(int layer) const {
    const AnimState* s = State(layer);
    return s && s->loop;
}

// Bypasses conditions and leaves triggers set. Naming the state already playing restarts it.
bool AnimationStateMachine::Play(std::string_view stateName, int layer) {
    EnsureLoaded();
    const int state = layer >= 0 && size_t(layer) < m_layers.size() ? m_data->Layers()[size_t(layer)].FindState(stateName) : -1;
    if (state < 0) {
        Log::Once("ANIM", Where() + ": " + (m_data ? m_data->Label() : std::string("no controller")) +
                              ": Play: no state " + Quote(stateName) + " on layer " + std::to_string(layer));
        return false;
    }
    Enter(size_t(layer), state);
    return true;
}

void AnimationStateMachine::Enter(size_t layer, int state) {
    LayerRun& run = m_layers[layer];
    run.state = state;
    run.time = 0;
    run.entryPending = true;
    run.poseSettled = false;
    // Counts re-entry of the same state too, which comparing state indices would miss.
    ++run.entries;
}

// Stepping

bool AnimationStateMachine::Holds(const AnimCondition& c) const {
    const int v = m_values[size_t(c.param)];
    // A trigger only has to be set; the condition's op and value are ignored.
    if (m_data->Parameters()[size_t(c.param)].type == AnimParamType::Trigger) return v != 0;
    switch (c.op) {
    case AnimCompare::Equals: return v == c.value;
    case AnimCompare::NotEqual: return v != c.value;
    case AnimCompare::Greater: return v > c.value;
    case AnimCompare::Less: return v < c.value;
    }
    return false;
}

// Returns an index into the layer's transitions, not a state, or -1 for none. It changes nothing,
// so LateUpdate can ask every layer before any trigger is consumed.
int AnimationStateMachine::PickTransition(size_t layer) const {
    const LayerRun& run = m_layers[layer];
    // Also keeps a layer without states out of the second loop, where its -1 would match
    // kAnyState.
    if (run.state < 0) return -1;
    const auto& transitions = m_data->Layers()[layer].transitions;
    auto ready = [&](const AnimTransition& t) {
        if (t.hasExitTime && NormalizedTime(int(layer)) < t.exitTime) return false;
        for (const AnimCondition& c : t.conditions)
            if (!Holds(c)) return false;
        return true;
    };
    // Any-state transitions get a pass of their own, so one listed last still beats a ready
    // transition of the current state listed first.
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimTransition& t = transitions[i];
        if (t.from == AnimTransition::kAnyState && (t.to != run.state || t.restart) && ready(t)) return int(i);
    }
    for (size_t i = 0; i < transitions.size(); ++i)
        if (transitions[i].from == run.state && ready(transitions[i])) return int(i);
    return -1;
}

void AnimationStateMachine::LateUpdate(float dt) {
    EnsureLoaded();
    if (!m_data) return;
    const unsigned binds = m_binds;

    // A decorative layer at rest does not step at all: no transition, no time, no event.
    const bool resting = IdleClock::DecorationsResting();
    auto rests = [&](size_t i) { return resting && m_data->Layers()[i].decorative; };

    // Transitions
    for (size_t i = 0; i < m_layers.size(); ++i) m_picked[i] = rests(i) ? -1 : PickTransition(i);
    // Triggers are cleared only after all layers have picked. One that a handler sets later in
    // this step stays set and is first looked at in the next step.
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (m_picked[i] < 0) continue;
        for (const AnimCondition& c : m_data->Layers()[i].transitions[size_t(m_picked[i])].conditions)
            if (m_data->Parameters()[size_t(c.param)].type == AnimParamType::Trigger) m_values[size_t(c.param)] = 0;
    }
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_picked[i] >= 0) Enter(i, m_data->Layers()[i].transitions[size_t(m_picked[i])].to);

    // Time, events, pose. Handlers may jump this machine elsewhere or swap its controller;
    // after each one the step checks that the layer is still where it was.
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (m_layers[i].state < 0 || rests(i)) continue;
        const unsigned entries = m_layers[i].entries;
        // m_binds is compared first because a new controller may have fewer layers, making index i
        // invalid. Both counters are needed: a rebind starts entries over, so an old count of 1
        // could equal the new one.
        auto moved = [&] { return m_binds != binds || m_layers[i].entries != entries; };
        if (m_layers[i].entryPending) {
            // Cleared before the events fire, so that a handler re-entering the layer can set it
            // again for the new state.
            m_layers[i].entryPending = false;
            if (!FireEvents(i, -1, 0)) {
                // After a rebind the whole step ends, as m_picked and the layer count belong to
                // the old controller. If only this layer moved, the others still get their turn.
                if (m_binds != binds) return;
                continue;
            }
        }
        LayerRun& run = m_layers[i];
        const double from = run.time;
        // A state just entered advances in the same step, so its first pose is at dt * speed
        // rather than at time 0.
        run.time += double(dt) * State(int(i))->speed;
        if (!FireEvents(i, from, run.time) || moved()) {
            if (m_binds != binds) return;
            continue;
        }
        ApplyPose(i);
    }
}

// Fires the events after `from` up to and including `to`, and returns false as soon as a handler
// has moved the layer or swapped the controller. The entry call passes -1 and 0 to catch events at
// time 0.
bool AnimationStateMachine::FireEvents(size_t layer, double from, double to) {
    const AnimState& state = *State(int(layer));
    const AnimClip* clip = ClipOf(state);
    if (!clip || clip->events.empty() || to <= from) return true;
    const unsigned binds = m_binds;
    const unsigned entries = m_layers[layer].entries;
    // Both ends shift by the same amount, so consecutive steps neither skip nor repeat an event:
    // one just past `to` fires now and lies below the next step's lo.
    const double lo = from + kTimeEpsilon, hi = to + kTimeEpsilon;
    const double length = clip->length;
    // One pass for a one-shot clip; for a loop every pass that (lo, hi] touches.
    long long first = 0, last = 0;
    if (state.loop && length > 0) {
        // With length 0.5, going from 0.4 to 1.1 gives passes 0 to 2; an event at 0.45 fires at
        // 0.45 and 0.95, while 1.45 is beyond hi. The clamp matters on entry, where a negative
        // pass would fire events from before the start.
        first = lo < 0 ? 0 : (long long)std::floor(lo / length);
        last = (long long)std::floor(hi / length);
    }
    for (long long pass = first; pass <= last; ++pass) {
        const double base = double(pass) * (state.loop ? length : 0);
        for (const AnimEvent& e : clip->events) {
            const double at = base + e.time;
            if (at <= lo || at > hi) continue;
            Fire(e);
            // Checked after each call, before the loop touches `clip` again: a rebind may have
            // released the controller that owns it.
            if (m_binds != binds || m_layers[layer].entries != entries) return false;
        }
    }
    return true;
}

void AnimationStateMachine::Fire(const AnimEvent& event) {
    // A copy, since the call may rebind this machine and clear the table.
    if (const BoundHandler handler = m_handlers[size_t(event.flatIndex)]) handler.call(event.arg);
}

void AnimationStateMachine::ApplyPose(size_t layer) {
    LayerRun& run = m_layers[layer];
    const AnimState& state = *State(int(layer));
    const AnimClip* clip = ClipOf(state);
    if (!clip || run.poseSettled || !Object()) return;
    const double length = clip->length;
    double t = 0;
    // A loop wraps, so 0.75 s into a 0.3 s clip samples at 0.15; a one-shot clip holds at its
    // length.
    if (length > 0) t = state.loop ? std::fmod(run.time, length) : std::min(run.time, length);
    // Set before the tracks are written, so this pose still goes out and later steps return early.
    // A zero-length loop settles too, since its pose cannot change.
    if (!state.loop || length <= 0) run.poseSettled = run.time >= length - kTimeEpsilon;
    for (const AnimTrack& track : clip->tracks) {
        SceneObject* target = Object()->FindChild(track.path);
        Image* image = target && track.property == AnimProperty::ImageAlpha ? target->GetComponent<Image>() : nullptr;
        if (!target || (track.property == AnimProperty::ImageAlpha && !image)) {
            char& reported = m_trackReported[size_t(track.flatIndex)];
            // Logged once per track until the next Bind. The lookup is still repeated on each
            // write, so the track resumes if its object comes back.
            if (!reported) Log::Error("ANIM", TrackProblem(*clip, track, target));
            reported = 1;
            continue;
        }
        const Vec2 v = track.Sample(float(t));
        switch (track.property) {
        case AnimProperty::Active: target->SetActive(v.x != 0); break;
        case AnimProperty::Alpha: target->SetAlpha(v.x); break;
        case AnimProperty::ImageAlpha: {
            Color c = image->GetColor();
            c.a = v.x;
            image->SetColor(c);
            break;
        }
        case AnimProperty::Position: target->Local().position = v; break;
        case AnimProperty::Scale: target->Local().scale = v; break;
        case AnimProperty::Rotation: target->Local().rotation = v.x; break;
        }
    }
}

}  // namespace platform
