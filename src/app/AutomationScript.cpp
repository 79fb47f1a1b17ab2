/*
 * Turns JSON steps into simulated mouse input, waits and checks on the running game, and stops at
 * the first step that fails. Parse and AddLine read text into typed steps through the kKinds
 * table. While a script plays, FeedInput comes before a frame and gives it the current step's
 * press, move or release; AfterFrame follows, judges the frame and moves m_index on. Steps that
 * need no frame run back to back in RunInstantSteps. Both halves share m_index and m_frameInStep,
 * and a failure leaves m_index on the failed step.
 */
#include "app/AutomationScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/StateDump.h"
#include "foundation/FlagNames.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StateReport.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace tundra {
namespace {

using nlohmann::json;
using platform::Vec2;

// Values

// A script is a few levels deep (list, step, expect, its lists); anything deeper is refused
// while it is read, before code that walks values recursively (dumping one for a message,
// comparing two) could run out of stack on it.
constexpr int kMaxDepth = 16;
// Messages quote only the start of a step: a step may be as long as the file.
constexpr size_t kQuoteLength = 80;
// Frame counts and expected numbers stay far inside an int.
constexpr int kMaxWhole = 1'000'000'000;
// Points are design-area coordinates; a little off the screen is allowed, a float that
// overflows is not.
constexpr int kMaxCoordinate = 10'000;

// Returns false in every case, so a reader can report a wrong value and fail in one statement.
// Parse or AddLine later puts the step's number and text in front of the message.
bool Bad(std::string& error, std::string_view key, std::string_view wants) {
    error = "\"" + std::string(key) + "\" takes " + std::string(wants);
    return false;
}

// Non-negative numbers arrive unsigned, and may be beyond what a signed 64-bit value holds.
bool WholeInRange(const json& v, long long min, long long max) {
    // The bound is tested before the value turns signed. 18446744073709551615 converted first
    // would read as -1 and pass a minimum of -1000000000.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        return u <= static_cast<unsigned long long>(max) && static_cast<long long>(u) >= min;
    }
    return v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() <= max;
}

// The upper bound keeps the cast to int lossless. A number written as 3.0 is refused, since only
// integer JSON numbers pass.
bool ReadInt(const json& v, std::string_view key, int min, int& out, std::string& error) {
    if (!WholeInRange(v, min, kMaxWhole))
        return Bad(error, key, "a whole number from " + std::to_string(min) + " to " + std::to_string(kMaxWhole));
    out = static_cast<int>(v.get<long long>());
    return true;
}

// Accepts negative numbers too, down to -1000000000. A field left unset is one the script did not
// mention, and it is not compared.
bool ReadInt(const json& v, std::string_view key, std::optional<int>& out, std::string& error) {
    int n = 0;
    if (!ReadInt(v, key, -kMaxWhole, n, error)) return false;
    out = n;
    return true;
}

bool ReadBool(const json& v, std::string_view key, bool& out, std::string& error) {
    if (!v.is_boolean()) return Bad(error, key, "true or false");
    out = v.get<bool>();
    return true;
}

bool ReadText(const json& v, std::string_view key, std::string& out, std::string& error) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) return Bad(error, key, "a text");
    out = v.get<std::string>();
    return true;
}

// The bound is tested on the double, before it narrows to float, and as a negated <= so that a NaN
// would fail too. No message is set here; the callers of ReadPoint write one.
bool ReadCoordinate(const json& v, float& out) {
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= double(kMaxCoordinate))) return false;
    out = v.get<float>();
    return true;
}

// Points("a point [x, y]") gives "a point [x, y] of numbers from -10000 to 10000".
std::string Points(const char* shape) {
    return std::string(shape) + " of numbers from -" + std::to_string(kMaxCoordinate) + " to " +
           std::to_string(kMaxCoordinate);
}

bool ReadPoint(const json& v, Vec2& out) {
    return v.is_array() && v.size() == 2 && ReadCoordinate(v[0], out.x) && ReadCoordinate(v[1], out.y);
}

// Names become ids while the step is read, so a misspelt flag keeps the step from being queued
// instead of surfacing when it runs. An empty list is accepted and adds nothing.
bool ReadFlags(const json& v, std::string_view key, std::vector<GlobalData::FLAG_ID>& out, std::string& error) {
    if (!v.is_array()) return Bad(error, key, "a list of flag names");
    for (const json& name : v) {
        if (!name.is_string()) return Bad(error, key, "a list of flag names");
        const auto flag = FlagNames::FromName(name.get<std::string>());
        if (!flag) {
            error = "unknown flag \"" + name.get<std::string>() + "\" in \"" + std::string(key) + "\"";
            return false;
        }
        out.push_back(*flag);
    }
    return true;
}

// An empty list still sets `out` and so expects that there are no items; a missing key leaves it
// unset and expects nothing about them.
bool ReadItems(const json& v, std::optional<std::vector<int>>& out, std::string& error) {
    std::vector<int> items;
    if (!v.is_array()) return Bad(error, "items", "a list of item numbers");
    for (const json& item : v) {
        int n = 0;
        // Replaces the message ReadInt has just set with one that describes the whole list.
        if (!ReadInt(item, "items", 1, n, error)) return Bad(error, "items", "a list of item numbers");
        items.push_back(n);
    }
    out = std::move(items);
    return true;
}

// The keys of an object that are not in `known`, as the first one found.
std::optional<std::string> UnknownKey(const json& object, std::initializer_list<std::string_view> known) {
    for (auto& [key, value] : object.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) return key;
    return std::nullopt;
}

// A typo such as "selcted" has to be an error: skipped silently, its expectation would never be
// checked and the step could pass.
bool CheckKeys(const json& object, std::string_view what, std::initializer_list<std::string_view> known,
               std::string& error) {
    if (auto key = UnknownKey(object, known)) {
        error = "unknown key \"" + *key + "\" in " + std::string(what);
        return false;
    }
    return true;
}

// Steps

using StepResult = std::optional<AutomationStep>;

// Like the other step parsers, relies on ParseStep having found its key: operator[] on a const
// json object is undefined for a missing one. That is why optional keys are tested with contains
// first.
StepResult ParseWait(const json& s, std::string& error) {
    WaitStep w;
    if (!ReadInt(s["wait"], "wait", 1, w.frames, error)) return std::nullopt;
    return w;
}

StepResult ParseTap(const json& s, std::string& error) {
    TapStep t;
    if (!ReadText(s["tap"], "tap", t.path, error)) return std::nullopt;
    if (s.contains("blocked") && !ReadBool(s["blocked"], "blocked", t.blocked, error)) return std::nullopt;
    return t;
}

StepResult ParseTapAt(const json& s, std::string& error) {
    TapAtStep t;
    if (!ReadPoint(s["tapAt"], t.at)) {
        Bad(error, "tapAt", Points("a point [x, y]"));
        return std::nullopt;
    }
    return t;
}

StepResult ParseDrag(const json& s, std::string& error) {
    DragStep d;
    const json& line = s["drag"];
    // The tests run from left to right, so line[0] and line[1] are read only from a list known to
    // hold two elements.
    if (!line.is_array() || line.size() != 2 || !ReadPoint(line[0], d.from) || !ReadPoint(line[1], d.to)) {
        Bad(error, "drag", Points("two points [[x0, y0], [x1, y1]]"));
        return std::nullopt;
    }
    if (s.contains("frames") && !ReadInt(s["frames"], "frames", 1, d.frames, error)) return std::nullopt;
    return d;
}

StepResult ParseUntil(const json& s, std::string& error) {
    UntilStep u;
    if (!ReadText(s["until"], "until", u.path, error)) return std::nullopt;
    if (s.contains("active") && !ReadBool(s["active"], "active", u.active, error)) return std::nullopt;
    if (s.contains("max") && !ReadInt(s["max"], "max", 1, u.max, error)) return std::nullopt;
    return u;
}

StepResult ParseScreenshot(const json& s, std::string& error) {
    ScreenshotStep shot;
    if (!ReadText(s["screenshot"], "screenshot", shot.file, error)) return std::nullopt;
    return shot;
}

StepResult ParseDump(const json& s, std::string& error) {
    DumpStep d;
    if (!ReadText(s["dump"], "dump", d.path, error)) return std::nullopt;
    return d;
}

// A bare number stands for the status alone: 4 means the same as {"status": 4}. A member left out
// of the object is not compared.
bool ParseDetail(const json& v, std::optional<ExpectStep::Detail>& out, std::string& error) {
    ExpectStep::Detail d;
    if (v.is_number_integer()) {
        if (!ReadInt(v, "detail", d.status, error)) return false;
    } else if (v.is_object()) {
        if (!CheckKeys(v, "\"detail\"", {"status", "item"}, error)) return false;
        if (v.contains("status") && !ReadInt(v["status"], "status", d.status, error)) return false;
        if (v.contains("item") && !ReadInt(v["item"], "item", d.item, error)) return false;
    } else {
        return Bad(error, "detail", "a status number or {\"status\", \"item\"}");
    }
    out = d;
    return true;
}

bool ParseArrows(const json& v, std::optional<ExpectStep::Arrows>& out, std::string& error) {
    if (!v.is_object()) return Bad(error, "arrows", "{\"left\", \"right\", \"back\"} view numbers");
    if (!CheckKeys(v, "\"arrows\"", {"left", "right", "back"}, error)) return false;
    ExpectStep::Arrows a;
    // The pointers lead into `a`, so the loop fills the sides in place and a side the script
    // leaves out stays unset.
    const std::pair<const char*, std::optional<int>*> sides[] = {{"left", &a.left}, {"right", &a.right}, {"back", &a.back}};
    for (auto [key, field] : sides)
        if (v.contains(key) && !ReadInt(v[key], key, *field, error)) return false;
    out = a;
    return true;
}

// Each key is optional. What is not given stays unset or empty, and Differences looks only at the
// rest.
StepResult ParseExpect(const json& s, std::string& error) {
    const json& v = s["expect"];
    if (!v.is_object()) {
        Bad(error, "expect", "an object of expected values");
        return std::nullopt;
    }
    if (!CheckKeys(v, "\"expect\"",
                   {"view", "set", "clear", "items", "selected", "cards", "phase", "story", "detail", "arrows", "blocked"},
                   error))
        return std::nullopt;
    ExpectStep e;
    const std::pair<const char*, std::optional<int>*> ints[] = {
        {"view", &e.view}, {"selected", &e.selected}, {"cards", &e.cards}, {"phase", &e.phase}, {"story", &e.story}};
    for (auto [key, field] : ints)
        if (v.contains(key) && !ReadInt(v[key], key, *field, error)) return std::nullopt;
    if (v.contains("set") && !ReadFlags(v["set"], "set", e.set, error)) return std::nullopt;
    if (v.contains("clear") && !ReadFlags(v["clear"], "clear", e.clear, error)) return std::nullopt;
    if (v.contains("items") && !ReadItems(v["items"], e.items, error)) return std::nullopt;
    if (v.contains("detail") && !ParseDetail(v["detail"], e.detail, error)) return std::nullopt;
    if (v.contains("arrows") && !ParseArrows(v["arrows"], e.arrows, error)) return std::nullopt;
    if (v.contains("blocked")) {
        // Read through a plain bool because false is an expectation of its own and has to differ
        // from an absent key.
        bool blocked = false;
        if (!ReadBool(v["blocked"], "blocked", blocked, error)) return std::nullopt;
        e.blocked = blocked;
    }
    return e;
}

// The step kinds: the key that names the kind, the other keys the kind takes.
struct StepKind {
    std::string_view name;
    std::array<std::string_view, 2> extras;
    StepResult (*parse)(const json&, std::string&);
};
constexpr StepKind kKinds[] = {
    {"wait", {}, ParseWait},
    {"tap", {"blocked"}, ParseTap},
    {"tapAt", {}, ParseTapAt},
    {"drag", {"frames"}, ParseDrag},
    {"until", {"active", "max"}, ParseUntil},
    {"screenshot", {}, ParseScreenshot},
    {"dump", {}, ParseDump},
    {"expect", {}, ParseExpect},
};
// This compares counts only. A new step type also has to be sorted by IsInstant and TakesInput and
// judged in FrameStep, which takes a type it has no branch for as done.
static_assert(std::size(kKinds) == std::variant_size_v<AutomationStep>, "one row per step type");

// Comparing with the dump

std::string Shown(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

// The start of a text for a message, cut at a character boundary.
std::string Quoted(const std::string& text) {
    if (text.size() <= kQuoteLength) return text;
    // text[cut] is in range, as the text is longer than 80 bytes here. If a three-byte character
    // starts at byte 79, byte 80 is a continuation byte, so the cut moves back to 79 and the whole
    // character is left out.
    size_t cut = kQuoteLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

// JSON read with the depth bound. `deepStep` is 0, or the number of the element of the top
// level (counted from 1) in which the bound was passed.
json ParseShallow(const std::string& text, size_t& deepStep) {
    using Event = json::parse_event_t;
    // The top-level list opens at depth 0 and its elements at depth 1, so counting starts and
    // plain values at depth 1 numbers the steps from 1. End events are not counted, or a step
    // would count twice.
    size_t begun = 0;
    deepStep = 0;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which both callers test for.
    return json::parse(
        text,
        [&](int depth, Event event, json&) {
            if (depth == 1 && (event == Event::object_start || event == Event::array_start || event == Event::value))
                ++begun;
            if (depth <= kMaxDepth) return true;
            // Keeps the first place only, and at least 1, because the callers read 0 as "not too
            // deep".
            if (!deepStep) deepStep = std::max<size_t>(begun, 1);
            return false;  // drops the value, so nothing this deep is ever built
        },
        false);
}

std::string TooDeep() { return "nested more than " + std::to_string(kMaxDepth) + " levels deep"; }

// JSON equality compares numbers by value and lists element by element, so expecting items [1, 2]
// when the dump has [2, 1] is a difference.
void Compare(std::vector<std::string>& out, const std::string& key, const json& expected, const json* got) {
    if (!got) out.push_back(key + ": not in the dump");
    else if (*got != expected) out.push_back(key + ": expected " + Shown(expected) + ", got " + Shown(*got));
}

// A missing key and a parent that is no object both give null. The pointer leads into `object` and
// must not outlive it.
const json* Member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void CompareFlags(std::vector<std::string>& out, const ExpectStep& e, const json& global) {
    const json* flags = Member(global, "flags");
    auto isSet = [&](GlobalData::FLAG_ID id) {
        // The dump lists set flags by number. Without such a list every flag counts as clear, so
        // each `set` entry is reported and each `clear` entry holds.
        return flags && flags->is_array() && std::find(flags->begin(), flags->end(), json(int(id))) != flags->end();
    };
    for (GlobalData::FLAG_ID id : e.set)
        if (!isSet(id)) out.push_back("set: " + std::string(FlagNames::Name(id)) + " is clear");
    for (GlobalData::FLAG_ID id : e.clear)
        if (isSet(id)) out.push_back("clear: " + std::string(FlagNames::Name(id)) + " is set");
}

// The keys only the game scene reports, with the key's name and its expected value.
std::vector<std::pair<std::string, json>> GameKeys(const ExpectStep& e) {
    // Only fields the script gave become entries. Their order is the order of the messages, and
    // GameValue takes the dotted names apart.
    std::vector<std::pair<std::string, json>> keys;
    if (e.items) keys.emplace_back("items", *e.items);
    if (e.selected) keys.emplace_back("selected", *e.selected);
    if (e.cards) keys.emplace_back("cards", *e.cards);
    if (e.phase) keys.emplace_back("phase", *e.phase);
    if (e.story) keys.emplace_back("story", *e.story);
    if (e.blocked) keys.emplace_back("blocked", *e.blocked);
    if (e.detail && e.detail->status) keys.emplace_back("detail.status", *e.detail->status);
    if (e.detail && e.detail->item) keys.emplace_back("detail.item", *e.detail->item);
    if (e.arrows && e.arrows->left) keys.emplace_back("arrows.left", *e.arrows->left);
    if (e.arrows && e.arrows->right) keys.emplace_back("arrows.right", *e.arrows->right);
    if (e.arrows && e.arrows->back) keys.emplace_back("arrows.back", *e.arrows->back);
    return keys;
}

// "detail.item" is the member "item" of the member "detail".
const json* GameValue(const json& game, const std::string& key) {
    // In "arrows.left" the dot is at 6: the six characters before it name the outer member, and
    // the text from 7 on, "left", the inner one.
    const size_t dot = key.find('.');
    if (dot == std::string::npos) return Member(game, key.c_str());
    const json* outer = Member(game, key.substr(0, dot).c_str());
    return outer ? Member(*outer, key.c_str() + dot + 1) : nullptr;
}

// These need no frame of their own: RunInstantSteps runs them in a row after a frame, and
// FeedInput sends nothing for them.
bool IsInstant(const AutomationStep& step) {
    return std::holds_alternative<ScreenshotStep>(step) || std::holds_alternative<DumpStep>(step) ||
           std::holds_alternative<ExpectStep>(step);
}

// For these AfterFrame counts a frame only if FeedInput served the same step before it.
bool TakesInput(const AutomationStep& step) {
    return std::holds_alternative<TapStep>(step) || std::holds_alternative<TapAtStep>(step) ||
           std::holds_alternative<DragStep>(step);
}

bool IsSelfOrBelow(const platform::SceneObject* hit, const platform::SceneObject* object) {
    for (; hit; hit = hit->Parent())
        if (hit == object) return true;
    return false;
}

// A tap reaches an object when what takes it is the object, a part of it, or what it is a
// part of: a picture inside a button (an icon in its slot) is tapped through the button.
bool Reaches(const platform::SceneObject* hit, const platform::SceneObject* object) {
    // Looks along the parent chain in both directions. A hit on a sibling matches neither way, and
    // no hit reaches nothing.
    return hit && (IsSelfOrBelow(hit, object) || IsSelfOrBelow(object, hit));
}

}  // namespace

// The kind is settled first, because the keys allowed beside it depend on it. An object with both
// "tap" and "wait" is refused, as nothing would say which comes first.
std::optional<AutomationStep> AutomationScript::ParseStep(const json& step, std::string& error) {
    if (!step.is_object()) {
        error = "a step is a JSON object";
        return std::nullopt;
    }
    const StepKind* kind = nullptr;
    for (const StepKind& k : kKinds) {
        if (!step.contains(k.name)) continue;
        if (kind) {
            error = "one step per object, not \"" + std::string(kind->name) + "\" and \"" + std::string(k.name) + "\"";
            return std::nullopt;
        }
        kind = &k;
    }
    if (!kind) {
        error = "unknown step";
        return std::nullopt;
    }
    for (auto& [key, value] : step.items()) {
        if (key == kind->name ||
            std::find(kind->extras.begin(), kind->extras.end(), std::string_view(key)) != kind->extras.end())
            continue;
        error = "unknown key \"" + key + "\" in a " + std::string(kind->name) + " step";
        return std::nullopt;
    }
    return kind->parse(step, error);
}

// Gathers all differences into one text joined by "; ". An empty text means the state matches.
std::string AutomationScript::Differences(const ExpectStep& e, const json& state) {
    std::vector<std::string> out;
    const json* game = Member(state, "game");
    // A null "game" counts as no game scene. Without this line the view would be sought in the
    // null value instead of in GlobalData.
    if (game && game->is_null()) game = nullptr;
    const json* global = Member(state, "GlobalData");
    // In the game scene the view on screen; elsewhere the view the save resumes at.
    if (e.view) {
        const json* shown = game ? Member(*game, "view") : global ? Member(*global, "bgNo") : nullptr;
        Compare(out, "view", *e.view, shown);
    }
    CompareFlags(out, e, global ? *global : json());
    const auto keys = GameKeys(e);
    // Outside the game scene these keys are named together in one message, and the comparison
    // below is skipped.
    if (!keys.empty() && !game) {
        std::string names;
        for (auto& [key, value] : keys) names += (names.empty() ? "" : ", ") + key;
        out.push_back("no game scene for " + names);
    }
    if (game)
        for (auto& [key, expected] : keys) Compare(out, key, expected, GameValue(*game, key));
    std::string joined;
    for (const std::string& d : out) joined += (joined.empty() ? "" : "; ") + d;
    return joined;
}

// Replaces the whole script or nothing: the steps are gathered aside, so an error leaves the
// current steps and position as they were.
bool AutomationScript::Parse(const std::string& text, std::string& error) {
    size_t deepStep = 0;
    json doc = ParseShallow(text, deepStep);
    if (doc.is_discarded() || !doc.is_array()) {
        error = "the script is not a JSON list of steps";
        return false;
    }
    // Has to come before the steps are read: values that lay too deep were dropped, so `doc` no
    // longer holds all that the script says.
    if (deepStep) {
        error = "step " + std::to_string(deepStep) + ": " + TooDeep();
        return false;
    }
    std::vector<Entry> steps;
    for (size_t i = 0; i < doc.size(); ++i) {
        const std::string number = "step " + std::to_string(i + 1) + " ";
        const std::string shown = Quoted(Shown(doc[i]));
        std::string why;
        auto step = ParseStep(doc[i], why);
        if (!step) {
            error = number + shown + ": " + why;
            return false;
        }
        steps.push_back({std::move(*step), shown});
    }
    m_steps = std::move(steps);
    m_index = 0;
    m_frameInStep = 0;
    return true;
}

// Appends one step and leaves m_index and m_frameInStep alone, so a step in progress carries on
// undisturbed.
bool AutomationScript::AddLine(const std::string& line, std::string& error) {
    const std::string number = "step " + std::to_string(m_steps.size() + 1) + " ";
    size_t deepStep = 0;
    json doc = ParseShallow(line, deepStep);
    if (doc.is_discarded()) {
        error = number + Quoted(line) + ": not JSON";
        return false;
    }
    // Serves only as a yes or no here: the top level of a line is the step itself, so the number
    // would count its members.
    if (deepStep) {
        error = number + Quoted(line) + ": " + TooDeep();
        return false;
    }
    const std::string shown = Quoted(Shown(doc));
    std::string why;
    auto step = ParseStep(doc, why);
    if (!step) {
        error = number + shown + ": " + why;
        return false;
    }
    m_steps.push_back({std::move(*step), shown});
    return true;
}

// Names the step at m_index, so it must be called before the index moves on and while it still
// points at a step.
bool AutomationScript::Fail(const std::string& message) {
    m_error = "step " + std::to_string(m_index + 1) + " " + m_steps[m_index].text + ": " + message;
    return false;
}

// Moves the origin before the view converts to pixels: design (270, 480) is world (0, 0), and
// design (0, 0) is world (-270, -480).
Vec2 AutomationScript::DesignToPixel(platform::Engine& engine, Vec2 design) const {
    return engine.View().WorldToPixel({design.x - 270.f, design.y - 480.f});
}

// A tap must reach what it names: a script that taps a hidden button or one under the
// tap blocker would otherwise pass while testing nothing.
void AutomationScript::PressTap(platform::Engine& engine, const TapStep& tap) {
    platform::SceneObject* o = platform::SceneManager::Instance().ResolvePath(tap.path);
    if (!o) {
        // On an error nothing is pressed. The text waits in m_tapError until AfterFrame fails the
        // step with it, since FeedInput itself returns nothing.
        m_tapError = "no object at \"" + tap.path + "\"";
        return;
    }
    if (!o->IsActiveInHierarchy()) {
        m_tapError = "\"" + o->Path() + "\" is inactive";
        return;
    }
    const Vec2 pixel = engine.View().WorldToPixel(o->WorldPosition());
    // The point the event system will see, after its own pixel-to-world step.
    const Vec2 world = engine.View().PixelToWorld(pixel);
    const platform::SceneObject* hit = platform::EventSystem::Instance().Raycast(world);
    const bool reaches = Reaches(hit, o);
    if (!tap.blocked && !reaches) {
        m_tapError = hit ? "the tap would go to \"" + hit->Path() + "\" instead"
                         : "nothing under its centre takes a tap";
        return;
    }
    if (tap.blocked && reaches) {
        m_tapError = "the tap was to be blocked but would reach \"" + hit->Path() + "\"";
        return;
    }
    // Also reached when a tap is blocked as expected: the press is still sent.
    platform::Input::Instance().MouseDown(0, pixel);
    // The release reuses this pixel, so the tap stays in one place even if the object moves before
    // the next frame.
    m_pressPixel = pixel;
}

void AutomationScript::FeedInput(platform::Engine& engine) {
    // No step has this index. If a tap follows an expect, the frame before the expect feeds
    // nothing; AfterFrame then reaches the tap, sees that the indexes differ and does not count
    // that frame for it.
    m_fedIndex = size_t(-1);
    if (IsFinished() || IsInstant(m_steps[m_index].step)) return;
    m_fedIndex = m_index;
    auto& input = platform::Input::Instance();
    const AutomationStep& step = m_steps[m_index].step;
    // A tap takes two frames, the press in the first and the release in the second.
    if (auto* tap = std::get_if<TapStep>(&step)) {
        if (m_frameInStep == 0) PressTap(engine, *tap);
        else input.MouseUp(0, m_pressPixel);
    } else if (auto* at = std::get_if<TapAtStep>(&step)) {
        const Vec2 pixel = DesignToPixel(engine, at->at);
        if (m_frameInStep == 0) input.MouseDown(0, pixel);
        else input.MouseUp(0, pixel);
    } else if (auto* drag = std::get_if<DragStep>(&step)) {
        // With 4 frames and x from 100 to 180, the pointer goes down at 100, moves to 120, 140,
        // 160 and 180, and lifts in the sixth frame. There t would be 5/4, and the min holds it at
        // the end point.
        const float t = std::min(1.f, float(m_frameInStep) / float(drag->frames));
        const Vec2 pixel = DesignToPixel(engine, drag->from + (drag->to - drag->from) * t);
        if (m_frameInStep == 0) input.MouseDown(0, pixel);
        else if (m_frameInStep <= drag->frames) input.MouseMove(pixel);
        else input.MouseUp(0, pixel);
    }
}

bool AutomationScript::RunInstant(platform::Engine& engine, const AutomationStep& step) {
    if (auto* shot = std::get_if<ScreenshotStep>(&step)) {
        if (!engine.Screenshot(shot->file)) return Fail("could not write the picture");
    } else if (auto* dump = std::get_if<DumpStep>(&step)) {
        platform::SceneObject* o = platform::SceneManager::Instance().ResolvePath(dump->path);
        if (!o) return Fail("no object at \"" + dump->path + "\"");
        std::printf("%s\n", StateDump::Line(o).c_str());
        std::fflush(stdout);  // a bot on the other end of a pipe reads it at once
    } else if (auto* expect = std::get_if<ExpectStep>(&step)) {
        // The state is collected at this moment, so the check sees what the last frame and the
        // instant steps before it left behind.
        const std::string differences = Differences(*expect, platform::StateReport::Collect());
        if (!differences.empty()) return Fail(differences);
    }
    return true;
}

// The index moves only after a step succeeds, so after a failure it still marks that step.
// Resetting m_frameInStep lets the next step start with its first frame.
bool AutomationScript::RunInstantSteps(platform::Engine& engine) {
    if (!m_framed) return true;  // the scenes have not started yet
    while (!IsFinished() && IsInstant(m_steps[m_index].step)) {
        if (!RunInstant(engine, m_steps[m_index].step)) return false;
        ++m_index;
        m_frameInStep = 0;
    }
    return true;
}

// Where the current frame step stands after the frame that has just run.
AutomationScript::Progress AutomationScript::FrameStep(const AutomationStep& step) {
    // m_frameInStep still numbers the frame just run, counted from 0. A wait of 3 is done when it
    // is 2, after the third frame.
    if (auto* wait = std::get_if<WaitStep>(&step)) return m_frameInStep + 1 >= wait->frames ? kDone : kGoing;
    if (std::holds_alternative<TapStep>(step) || std::holds_alternative<TapAtStep>(step))
        return m_frameInStep >= 1 ? kDone : kGoing;
    // The release is sent when m_frameInStep is frames + 1, so the whole drag lasts frames + 2
    // frames.
    if (auto* drag = std::get_if<DragStep>(&step)) return m_frameInStep > drag->frames ? kDone : kGoing;
    if (auto* until = std::get_if<UntilStep>(&step)) {
        platform::SceneObject* o = platform::SceneManager::Instance().ResolvePath(until->path);
        // The path is resolved again after each frame, so an object created later is found. A
        // missing object counts as neither active nor inactive: even with "active": false the step
        // goes on until it exists or the frames run out.
        if (o && o->IsActiveInHierarchy() == until->active) return kDone;
        if (m_frameInStep + 1 < until->max) return kGoing;
        Fail("ran out of frames");
        return kFailed;
    }
    return kDone;
}

// False means the script has failed and m_error says why; true means it goes on or is finished.
bool AutomationScript::AfterFrame(platform::Engine& engine) {
    m_framed = true;
    if (IsFinished()) return true;
    if (!m_tapError.empty()) {
        // Handled before anything moves m_index, so the message names the tap. The explicit clear
        // is needed because a moved-from string has an unspecified value, and leftover text would
        // fail a later frame as well.
        const std::string why = std::move(m_tapError);
        m_tapError.clear();
        return Fail(why);
    }
    if (!RunInstantSteps(engine)) return false;
    if (IsFinished()) return true;
    const AutomationStep& step = m_steps[m_index].step;
    // A step that presses waits for a frame that carries its input; waits and untils count
    // the frame that has just run.
    if (TakesInput(step) && m_fedIndex != m_index) return true;
    const Progress progress = FrameStep(step);
    if (progress == kFailed) return false;
    ++m_frameInStep;
    if (progress == kGoing) return true;
    ++m_index;
    m_frameInStep = 0;
    // Instant steps behind the finished one see this same frame: a dump after a tap shows the
    // state right after the release.
    return RunInstantSteps(engine);
}

}  // namespace tundra
