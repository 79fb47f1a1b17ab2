/*
 * Turns JSON animation files into controllers made of parameters, clips and layers. Load looks in
 * a cache by name, otherwise reads the file and hands its text to Parse, which lets the parser
 * fill a fresh controller. Names in the file become indices into the controller's lists, so what
 * is referred to has to be parsed before what refers to it. Faults in a file do not stop the load:
 * they are gathered as problem texts, which Load logs, and the usable rest is kept.
 */
#include "platform/system/FileIO.h"
#include "platform/anim/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"

namespace platform {

using nlohmann::json;

// AnimTrack, AnimLayer

Vec2 AnimTrack::Sample(float time) const {
    if (keys.empty()) return {};
    // Finds the first key strictly later than the time, which needs the keys sorted. With keys at
    // 0, 1, 1 and 2, time 1 lands on the key at 2, so the second key at 1 is the one before it:
    // two keys at one time make a jump, and the later one wins.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimKey& k) { return t < k.time; });
    // Outside the keys the curve is held, not extended: the first value before the first key, the
    // last value from the last key on.
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const AnimKey& a = *(next - 1);
    const AnimKey& b = *next;
    // On or off has no halfway, so the earlier key holds until the next one is reached.
    if (property == AnimProperty::Active) return a.value;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    // Keys of 10 at 1 s and 20 at 3 s give, at 1.5 s, a share of 0.5 / 2 = 0.25 and so 12.5.
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

int AnimLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    // The callers take a negative index as "no such state".
    return -1;
}

// Parsing

namespace {

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Seconds(float t) {
    // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
    std::ostringstream s;
    s << t << " s";
    return s.str();
}

}  // namespace

// Reads one file into a controller, leaving out what is wrong and saying why.
class AnimationControllerParser {
public:
    explicit AnimationControllerParser(AnimationController& c) : m_c(c) {}

    void Run(std::string_view text) {
        // The last argument turns exceptions off, so broken text comes back as a discarded value.
        json doc = json::parse(text.begin(), text.end(), nullptr, false);
        if (doc.is_discarded()) return Problem("", "not valid JSON");
        if (!doc.is_object()) return Problem("", "an animation file is a JSON object");
        CheckKeys(doc, {"parameters", "clips", "layers"}, "");
        // Should the JSON library throw midway, whatever was already stored in the controller
        // stays and the rest of the file is given up with one problem.
        try {
            // Parameters and clips come before layers because conditions look up parameters and
            // states look up clips by name; in another order those lookups would fail.
            if (const json* p = List(doc, "parameters", "")) Parameters(*p);
            if (doc.contains("clips")) {
                if (doc["clips"].is_object()) Clips(doc["clips"]);
                else Problem("", "\"clips\" maps clip names to clips");
            }
            if (const json* l = List(doc, "layers", "")) Layers(*l);
        } catch (const json::exception& e) {
            Problem("", e.what());
        }
    }

private:
    void Problem(const std::string& where, const std::string& what) {
        // The place is built up by the callers from outside in, giving texts such as:
        // anim/door.json: layer "0": has no states.
        m_c.m_problems.push_back(m_c.m_label + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // An unknown key is reported but costs nothing else. Without the report a misspelt optional
    // key would silently leave its default in force.
    void CheckKeys(const json& o, std::initializer_list<const char*> known, const std::string& where) {
        for (auto& [key, _] : o.items()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) Problem(where, "unknown key " + Quote(key));
        }
    }

    // Null means either absent or not a list, and just the second is reported; a caller that must
    // tell them apart has to ask whether the key is there. The pointer reaches into the document
    // and lives no longer than it.
    const json* List(const json& o, const char* key, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return nullptr;
        if (!it->is_array()) {
            Problem(where, Quote(key) + " is a list");
            return nullptr;
        }
        return &*it;
    }

    // False (with a problem) when present with the wrong type; absent keys keep `out`.
    bool Text(const json& o, const char* key, std::string& out, const std::string& where, bool required) {
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) Problem(where, "needs " + Quote(key));
            // An absent optional key counts as success with the caller's value untouched, so
            // defaults are set before the call.
            return !required;
        }
        if (!it->is_string()) {
            Problem(where, Quote(key) + " is a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    bool Number(const json& o, const char* key, float& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        // The test is made on the float, not the double: 1e39 is a fine double but exceeds the
        // float range, and is refused. The caller's value is then left as it was.
        if (!it->is_number() || !std::isfinite(it->get<float>())) {
            Problem(where, Quote(key) + " is a number");
            return false;
        }
        out = it->get<float>();
        return true;
    }
    bool Flag(const json& o, const char* key, bool& out, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (!it->is_boolean()) {
            Problem(where, Quote(key) + " is true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    static bool IsFinite(const json& v) { return v.is_number() && std::isfinite(v.get<float>()); }

    // Parameters

    void Parameters(const json& list) {
        for (auto& p : list) {
            std::string where = "parameter";
            if (!p.is_object()) {
                Problem(where, "a parameter is an object");
                continue;
            }
            AnimParameter param;
            // Without a usable name the parameter is dropped, since conditions could not refer to
            // it.
            if (!Text(p, "name", param.name, where, true)) continue;
            where += " " + Quote(param.name);
            CheckKeys(p, {"name", "type", "default"}, where);
            std::string type;
            if (!Text(p, "type", type, where, true)) continue;
            if (type == "trigger") param.type = AnimParamType::Trigger;
            else if (type == "bool") param.type = AnimParamType::Bool;
            else if (type == "int") param.type = AnimParamType::Int;
            else {
                Problem(where, "type " + Quote(type) + " is not trigger, bool or int");
                continue;
            }
            // The first declaration wins, so a name stands for one index.
            if (m_c.FindParameter(param.name) >= 0) {
                Problem(where, "named twice");
                continue;
            }
            // An unsuitable default is reported, but the parameter stays with its initial value. A
            // trigger takes no default, so giving it one ends in the last branch.
            if (auto d = p.find("default"); d != p.end()) {
                if (param.type == AnimParamType::Bool && d->is_boolean()) param.defaultValue = d->get<bool>();
                else if (param.type == AnimParamType::Int && d->is_number_integer()) param.defaultValue = d->get<int>();
                else Problem(where, "\"default\" does not suit a " + type);
            }
            // The position in this list is the index that conditions store, so entries must not be
            // moved or removed afterwards.
            m_c.m_parameters.push_back(std::move(param));
        }
    }

    // Clips

    void Clips(const json& map) {
        // The JSON library keeps object members sorted by key, so clips are numbered by name and
        // not by their order in the file.
        for (auto& [name, c] : map.items()) {
            const std::string where = "clip " + Quote(name);
            if (!c.is_object()) {
                Problem(where, "a clip is an object");
                continue;
            }
            CheckKeys(c, {"length", "tracks", "events"}, where);
            AnimClip clip;
            clip.name = name;
            // The time of the latest accepted key or event, which serves as the length when the
            // file gives none that can be used.
            float last = 0;
            if (const json* tracks = List(c, "tracks", where)) {
                for (auto& t : *tracks) {
                    AnimTrack track;
                    if (!Track(t, where, track)) continue;
                    // A track that Track accepted has at least one key and is sorted, so back()
                    // exists and is the latest.
                    last = std::max(last, track.keys.back().time);
                    clip.tracks.push_back(std::move(track));
                }
            }
            if (const json* events = List(c, "events", where)) {
                for (auto& e : *events) {
                    AnimEvent event;
                    if (!Event(e, where, event)) continue;
                    last = std::max(last, event.time);
                    clip.events.push_back(std::move(event));
                }
            }
            // Set first because Number leaves its target alone when "length" is absent or of the
            // wrong type. Keys up to 1.5 s and an event at 2 s give a length of 2. With "length" 1
            // in the file, the key is reported but kept, while the event is reported and removed.
            clip.length = last;
            if (Number(c, "length", clip.length, where) && clip.length < 0) {
                Problem(where, "\"length\" is negative");
                clip.length = last;
            }
            for (auto& track : clip.tracks)
                if (track.keys.back().time > clip.length)
                    Problem(where + ": track " + Quote(track.path), "a key lies past the clip's length " + Seconds(clip.length));
            std::erase_if(clip.events, [&](const AnimEvent& e) {
                // An event exactly at the end of the clip is kept.
                if (e.time <= clip.length) return false;
                Problem(where + ": event " + Quote(e.handler),
                        "at " + Seconds(e.time) + " lies past the clip's length " + Seconds(clip.length) + " and never fires");
                return true;
            });
            // Stable, so events at the same time keep the order they have in the file.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
            // Numbers run on from clip to clip across the whole controller: after a clip with two
            // tracks, the next clip's first track comes two places further on. Events are numbered
            // after the removal and the sort, so their numbers have no gaps and follow time within
            // a clip.
            for (auto& track : clip.tracks) track.flatIndex = m_c.m_trackCount++;
            for (auto& event : clip.events) event.flatIndex = m_c.m_eventCount++;
            m_c.m_clips.push_back(std::move(clip));
        }
    }

    bool Track(const json& t, const std::string& clipWhere, AnimTrack& track) {
        std::string where = clipWhere + ": track";
        if (!t.is_object()) {
            Problem(where, "a track is an object");
            return false;
        }
        // The path may be left out and then stays empty; it is the property and the keys that a
        // track cannot do without.
        if (!Text(t, "path", track.path, where, false)) return false;
        where += " " + Quote(track.path);
        CheckKeys(t, {"path", "property", "keys"}, where);
        std::string property;
        if (!Text(t, "property", property, where, true)) return false;
        static const std::pair<const char*, AnimProperty> kProperties[] = {
            {"active", AnimProperty::Active},     {"alpha", AnimProperty::Alpha},
            {"imageAlpha", AnimProperty::ImageAlpha}, {"position", AnimProperty::Position},
            {"scale", AnimProperty::Scale},       {"rotation", AnimProperty::Rotation}};
        bool known = false;
        for (auto& [n, p] : kProperties)
            if (property == n) known = true, track.property = p;
        if (!known) {
            Problem(where, "property " + Quote(property) +
                               " is not active, alpha, imageAlpha, position, scale or rotation");
            return false;
        }
        where += " " + property;
        const json* keys = List(t, "keys", where);
        if (!keys || keys->empty()) {
            Problem(where, "needs \"keys\": [[time, value], ...]");
            return false;
        }
        // One bad key rejects the whole track, since leaving out just that key would quietly give
        // a different curve.
        for (auto& k : *keys) {
            AnimKey key;
            if (!k.is_array() || k.size() != 2 || !IsFinite(k[0]) || k[0].get<float>() < 0) {
                Problem(where, "a key is [time, value] with a time of 0 or more: " + k.dump());
                return false;
            }
            key.time = k[0].get<float>();
            if (!KeyValue(track.property, k[1], key.value)) {
                Problem(where, "value " + k[1].dump() + " does not suit " + property);
                return false;
            }
            track.keys.push_back(key);
        }
        auto byTime = [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; };
        // Wrong order is the one fault in the keys that is mended, because Sample's binary search
        // and the length taken from the last key both rely on rising time. Equal times pass the
        // test and keep their order, which preserves jumps.
        if (!std::is_sorted(track.keys.begin(), track.keys.end(), byTime)) {
            Problem(where, "keys are not in rising time");
            std::stable_sort(track.keys.begin(), track.keys.end(), byTime);
        }
        return true;
    }

    // Single-number properties use x alone and leave y as it was. Active takes true, false, 0 or 1
    // and stores 1 or 0, so a value such as 2 is refused.
    static bool KeyValue(AnimProperty property, const json& v, Vec2& out) {
        switch (property) {
        case AnimProperty::Active:
            if (v.is_boolean()) out.x = v.get<bool>() ? 1.f : 0.f;
            else if (v.is_number_integer() && (v.get<int>() == 0 || v.get<int>() == 1)) out.x = float(v.get<int>());
            else return false;
            return true;
        case AnimProperty::Alpha:
        case AnimProperty::ImageAlpha:
        case AnimProperty::Rotation:
            if (!IsFinite(v)) return false;
            out.x = v.get<float>();
            return true;
        case AnimProperty::Scale:
            // One number scales both axes alike: 2 becomes {2, 2}. Anything else has to be a pair,
            // which the position case checks.
            if (IsFinite(v)) {
                out = {v.get<float>(), v.get<float>()};
                return true;
            }
            [[fallthrough]];
        case AnimProperty::Position:
            if (!v.is_array() || v.size() != 2 || !IsFinite(v[0]) || !IsFinite(v[1])) return false;
            out = {v[0].get<float>(), v[1].get<float>()};
            return true;
        }
        return false;
    }

    bool Event(const json& e, const std::string& clipWhere, AnimEvent& event) {
        std::string where = clipWhere + ": event";
        if (!e.is_object()) {
            Problem(where, "an event is an object");
            return false;
        }
        if (!Text(e, "handler", event.handler, where, true)) return false;
        where += " " + Quote(event.handler);
        CheckKeys(e, {"time", "handler", "component", "arg"}, where);
        if (!Text(e, "component", event.component, where, false)) return false;
        // Read by hand because Number accepts an absent key, whereas an event must say when it
        // fires.
        auto time = e.find("time");
        if (time == e.end() || !IsFinite(*time) || time->get<float>() < 0) {
            Problem(where, "needs a \"time\" of 0 or more");
            return false;
        }
        event.time = time->get<float>();
        if (auto arg = e.find("arg"); arg != e.end()) {
            // The JSON type picks the kind of argument. A fraction such as 1.5 fits none of the
            // three and drops the event; an absent "arg" leaves the event's initial one.
            if (arg->is_boolean()) event.arg = HandlerArg::Bool(arg->get<bool>());
            else if (arg->is_number_integer()) event.arg = HandlerArg::Int(arg->get<int>());
            else if (arg->is_string()) event.arg = HandlerArg::String(arg->get<std::string>());
            else {
                Problem(where, "\"arg\" is an int, bool or string");
                return false;
            }
        }
        return true;
    }

    // Layers

    void Layers(const json& list) {
        for (auto& l : list) {
            AnimLayer layer;
            // The layer's number serves as its name until the file gives one, so problems can
            // point at an unnamed layer too.
            layer.name = std::to_string(m_c.m_layers.size());
            std::string where = "layer " + layer.name;
            if (!l.is_object()) {
                Problem(where, "a layer is an object");
                m_c.m_layers.push_back(std::move(layer));  // kept empty so later layers keep their numbers
                continue;
            }
            // The result is ignored on purpose of keeping the layer: a name of the wrong type is
            // reported and the number stays as the name.
            Text(l, "name", layer.name, where, false);
            where = "layer " + Quote(layer.name);
            CheckKeys(l, {"name", "default", "states", "transitions", "decorative"}, where);
            Flag(l, "decorative", layer.decorative, where);
            // States are read before the default and the transitions, as both are looked up among
            // the states of this layer.
            if (const json* states = List(l, "states", where))
                for (auto& s : *states) State(s, where, layer);
            if (layer.states.empty()) Problem(where, "has no states");
            std::string def;
            if (Text(l, "default", def, where, false) && !def.empty()) {
                layer.defaultState = layer.FindState(def);
                if (layer.defaultState < 0) Problem(where, "default state " + Quote(def) + " is not a state of the layer");
            }
            // An unknown default has been reported above, and the layer then gets its first state
            // instead. A layer without states keeps a negative index, so code using it has to
            // check.
            if (layer.defaultState < 0 && !layer.states.empty()) layer.defaultState = 0;
            if (const json* transitions = List(l, "transitions", where))
                for (auto& t : *transitions) Transition(t, where, layer);
            m_c.m_layers.push_back(std::move(layer));
        }
    }

    void State(const json& s, const std::string& layerWhere, AnimLayer& layer) {
        std::string where = layerWhere + ": state";
        if (!s.is_object()) {
            Problem(where, "a state is an object");
            return;
        }
        AnimState state;
        if (!Text(s, "name", state.name, where, true)) return;
        where += " " + Quote(state.name);
        CheckKeys(s, {"name", "clip", "loop", "speed"}, where);
        // The first state of a name wins; FindState could not reach a second one anyway.
        if (layer.FindState(state.name) >= 0) {
            Problem(where, "named twice");
            return;
        }
        std::string clip;
        if (Text(s, "clip", clip, where, false) && !clip.empty()) {
            // A missing clip leaves -1 but does not drop the state, so transitions that name the
            // state still resolve.
            state.clip = m_c.FindClip(clip);
            if (state.clip < 0) Problem(where, "clip " + Quote(clip) + " does not exist");
        }
        Flag(s, "loop", state.loop, where);
        if (Number(s, "speed", state.speed, where) && state.speed < 0) {
            Problem(where, "\"speed\" is negative");
            // A negative speed is reported and becomes 0, not its positive counterpart.
            state.speed = 0;
        }
        layer.states.push_back(std::move(state));
    }

    // Stricter than State: a fault in an end, a condition, the exit time or the restart flag drops
    // the whole transition, because a half-read one would follow another rule than the file
    // states. Unknown keys alone are merely reported.
    void Transition(const json& t, const std::string& layerWhere, AnimLayer& layer) {
        std::string where = layerWhere + ": transition";
        if (!t.is_object()) {
            Problem(where, "a transition is an object");
            return;
        }
        std::string from, to;
        if (!Text(t, "from", from, where, true) || !Text(t, "to", to, where, true)) return;
        where += " " + Quote(from) + " -> " + Quote(to);
        CheckKeys(t, {"from", "to", "conditions", "exitTime", "restart"}, where);
        AnimTransition tr;
        // The source "*" skips the lookup and leaves tr.from at its initial value. The target has
        // no such form and must be a state of this layer.
        if (from != "*") {
            tr.from = layer.FindState(from);
            if (tr.from < 0) return Problem(where, "unknown state " + Quote(from));
        }
        tr.to = layer.FindState(to);
        if (tr.to < 0) return Problem(where, "unknown state " + Quote(to));
        if (const json* conditions = List(t, "conditions", where)) {
            for (auto& c : *conditions) {
                AnimCondition cond;
                if (!Condition(c, where, cond)) return;
                tr.conditions.push_back(cond);
            }
        } else if (t.contains("conditions")) {
            // The key is there but is not a list, which List has reported. Going on would treat
            // the transition as one without conditions.
            return;
        }
        if (t.contains("exitTime")) {
            if (!Number(t, "exitTime", tr.exitTime, where)) return;
            if (tr.exitTime < 0) return Problem(where, "\"exitTime\" is negative");
            // Kept apart from the number because 0 is a valid exit time.
            tr.hasExitTime = true;
        }
        if (!Flag(t, "restart", tr.restart, where)) return;
        // An empty "conditions" list counts as none, so it too needs an exit time beside it.
        if (tr.conditions.empty() && !tr.hasExitTime)
            return Problem(where, "needs conditions or an exit time, or it would fire every frame");
        layer.transitions.push_back(std::move(tr));
    }

    bool Condition(const json& c, const std::string& transitionWhere, AnimCondition& cond) {
        std::string where = transitionWhere + ": condition";
        std::string name;
        if (!c.is_object() || !Text(c, "param", name, where, true)) {
            if (!c.is_object()) Problem(where, "a condition is an object");
            return false;
        }
        where += " on " + Quote(name);
        CheckKeys(c, {"param", "op", "value"}, where);
        cond.param = m_c.FindParameter(name);
        if (cond.param < 0) {
            Problem(where, "unknown parameter");
            return false;
        }
        // The parameter's type decides which operators and values are allowed, so it has to be
        // known before they are checked.
        const AnimParamType type = m_c.m_parameters[size_t(cond.param)].type;
        std::string op = "equals";
        if (!Text(c, "op", op, where, false)) return false;
        if (op == "equals") cond.op = AnimCompare::Equals;
        else if (op == "notEqual") cond.op = AnimCompare::NotEqual;
        else if (op == "greater") cond.op = AnimCompare::Greater;
        else if (op == "less") cond.op = AnimCompare::Less;
        else {
            Problem(where, "op " + Quote(op) + " is not equals, notEqual, greater or less");
            return false;
        }
        auto value = c.find("value");
        switch (type) {
        case AnimParamType::Trigger:
            // Looks for the key itself, since op already holds "equals" by default and would not
            // show whether the file gave one.
            if (c.contains("op") || value != c.end()) {
                Problem(where, "a trigger takes no \"op\" or \"value\"");
                return false;
            }
            return true;
        case AnimParamType::Bool:
            // Greater and less have no use on true and false, so a bool with "greater" is refused
            // and takes its transition with it.
            if (cond.op != AnimCompare::Equals && cond.op != AnimCompare::NotEqual) {
                Problem(where, "a bool compares with equals or notEqual");
                return false;
            }
            // A bool may leave out its value and then compares with the condition's initial one;
            // an int below has to name its value.
            if (value == c.end()) return true;
            if (!value->is_boolean()) {
                Problem(where, "\"value\" of a bool is true or false");
                return false;
            }
            cond.value = value->get<bool>();
            return true;
        case AnimParamType::Int:
            if (value == c.end() || !value->is_number_integer()) {
                Problem(where, "an int condition needs an integer \"value\"");
                return false;
            }
            cond.value = value->get<int>();
            return true;
        }
        return false;
    }

    AnimationController& m_c;
};

// AnimationController

int AnimationController::FindParameter(std::string_view paramName) const {
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == paramName) return int(i);
    return -1;
}

int AnimationController::FindClip(std::string_view clipName) const {
    for (size_t i = 0; i < m_clips.size(); ++i)
        if (m_clips[i].name == clipName) return int(i);
    return -1;
}

// The result is not null even for unreadable text: the controller then has no content and a
// problem saying why. Parse neither logs nor caches, so its caller has to look at the problems.
std::shared_ptr<const AnimationController> AnimationController::Parse(std::string_view text, const std::string& label) {
    auto c = std::make_shared<AnimationController>();
    c->m_label = label;
    AnimationControllerParser(*c).Run(text);
    return c;
}

namespace {
std::map<std::string, std::shared_ptr<const AnimationController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimationController>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const AnimationController> AnimationController::Load(const std::string& name) {
    auto& cache = Cache();
    // Failed loads are cached as well, so a missing file is looked for and logged once, and a
    // changed file is noticed only after ClearCache.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string label = "anim/" + name + ".json";
    std::shared_ptr<const AnimationController> c;
    if (const auto bytes = FileIO::ReadWholeFile(AssetRoot::File(label))) {
        c = Parse(std::string(bytes->begin(), bytes->end()), label);
    } else {
        // A missing file gives an empty controller with one problem, so callers get an object
        // either way.
        auto missing = std::make_shared<AnimationController>();
        missing->m_label = label;
        missing->m_problems.push_back(label + ": file not found");
        c = std::move(missing);
    }
    for (auto& p : c->Problems()) Log::Error("ANIM", p);
    cache.emplace(name, c);
    return c;
}

// Controllers still held elsewhere live on through their shared pointers; the next Load reads the
// file again and returns a new object.
void AnimationController::ClearCache() { Cache().clear(); }

}  // namespace platform
