/*
 * Turns scene JSON into live objects in two phases. The first walks the document depth first,
 * follows includes, creates objects and components and fills plain fields, while references and
 * bindings are queued in a LoadContext. The second resolves that queue once the tree is whole,
 * since a path may name an object built later. The new components are awakened last, in creation
 * order. Failures are thrown as LoadFailure from whatever depth they occur at and caught in
 * LoadDocument, which removes the half-built objects and returns the message.
 */
#include "platform/system/FileIO.h"
#include "platform/core/SceneLoader.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/HandlerLookup.h"
#include "platform/core/ScenePath.h"
#include "platform/core/Schema.h"

namespace platform {
namespace {

using nlohmann::json;

// Carries the finished error text up to LoadDocument, so the recursive builders need no error
// returns.
struct LoadFailure {
    std::string message;
};

// Everything one load must finish once the tree is complete.
struct PendingRef {
    std::string file, objectPath, field, path;
    SceneObject* from;
    // Returns false when the target lacks the component the field needs; ResolveAll turns that
    // into a load error.
    std::function<bool(SceneObject*)> set;
};
struct PendingRefList {
    std::string file, objectPath, field;
    std::vector<std::string> paths;
    SceneObject* from;
    std::function<bool(std::vector<SceneObject*>)> set;
};
struct PendingBinding {
    std::string file, objectPath;
    std::string written;  // the binding as the file wrote it, for errors
    SceneObject* from;
    // Points into the component's own vector of bindings, so that vector must not be resized
    // before ResolveAll has run.
    Binding* binding;
};

// Scene files nest a few levels; a file nested thousands deep is broken or hostile and
// would exhaust the stack of a loader that walks it.
constexpr int kMaxObjectDepth = 64;

// State of one load, passed by reference through nested objects and includes, so that depth,
// cycles and queued work are tracked across files.
struct LoadContext {
    // The parent handed to the loader, given to ResolveScenePath as the upper end of the tree.
    SceneObject* top = nullptr;
    int depth = 0;  // objects being built, outermost first
    std::vector<PendingRef> refs;
    std::vector<PendingRefList> refLists;
    std::vector<PendingBinding> bindings;
    // Components in the order they were attached; LoadDocument awakens them in that order if the
    // load succeeds.
    std::vector<Component*> created;
    // Files being read at the moment, outermost first, used to detect include cycles.
    std::vector<std::string> includeStack;
};

[[noreturn]] void Fail(const std::string& file, const std::string& objectPath, const std::string& what) {
    throw LoadFailure{file + ": " + objectPath + ": " + what};
}

// The list under `key`, or an empty one; a reference, so a deep tree is never copied.
const json& ListOf(const json& o, const char* key) {
    // Static because the caller receives a reference to it. A value that is present may still be
    // something other than a list, so callers check is_array themselves.
    static const json empty = json::array();
    const auto it = o.find(key);
    return it == o.end() ? empty : *it;
}

std::string ReadText(const std::string& path, bool& ok) {
    const auto bytes = FileIO::ReadWholeFile(path);
    ok = bytes.has_value();
    return ok ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Accepts "#RRGGBB", "#RRGGBBAA" or an array of three or four numbers, whose values are taken
// without clamping. On failure out is left as it was.
bool ParseColour(const json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned value = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            const char ch = s[i];
            int d = ch >= '0' && ch <= '9' ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (d < 0) return false;
            value = value * 16 + unsigned(d);
        }
        // Six digits carry no alpha, so an opaque one is appended: "#FF8000" becomes 0xFF8000FF
        // and can be split by the same shifts as the eight-digit form.
        if (s.size() == 7) value = (value << 8) | 0xff;
        out = Color::FromRgba8(uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value));
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (auto& e : v)
            if (!e.is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.f};
        return true;
    }
    return false;
}

// A single number fills both axes, so "scale": 2 means (2, 2); otherwise exactly two numbers are
// needed.
bool ParseVec2(const json& v, Vec2& out) {
    if (v.is_number()) {
        out = {v.get<float>(), v.get<float>()};
        return true;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// Numbers with a fraction, null, lists and objects are refused, which leaves out unchanged.
bool ParseArg(const json& v, HandlerArg& out) {
    if (v.is_boolean()) out = HandlerArg::Bool(v.get<bool>());
    else if (v.is_number_integer()) out = HandlerArg::Int(v.get<int>());
    else if (v.is_string()) out = HandlerArg::String(v.get<std::string>());
    else return false;
    return true;
}

// Fills a component's fields from its JSON block; references and bindings are queued.
class FieldLoader final : public Schema {
public:
    // Block, file and context are held by reference, so a loader must not outlive them;
    // BuildComponents makes a fresh one for each component block.
    FieldLoader(Component* owner, const json& block, const std::string& file, SceneObject* object,
                LoadContext& ctx)
        : Schema(owner), m_block(block), m_file(file), m_object(object), m_ctx(ctx) {}

    void Int(const char* name, int& f) override {
        // Booleans are accepted too and become 0 or 1. As with the other fields, a key that is
        // absent leaves the component's own default in place.
        if (const json* v = Take(name)) f = Expect(v->is_number_integer() || v->is_boolean(), name, *v).get<int>();
    }
    void Float(const char* name, float& f) override {
        if (const json* v = Take(name)) f = Expect(v->is_number(), name, *v).get<float>();
    }
    void Bool(const char* name, bool& f) override {
        if (const json* v = Take(name)) f = Expect(v->is_boolean(), name, *v).get<bool>();
    }
    void String(const char* name, std::string& f) override {
        if (const json* v = Take(name)) f = Expect(v->is_string(), name, *v).get<std::string>();
    }
    void Colour(const char* name, Color& f) override {
        if (const json* v = Take(name)) Expect(ParseColour(*v, f), name, *v);
    }
    void Vector(const char* name, Vec2& f) override {
        if (const json* v = Take(name)) Expect(ParseVec2(*v, f), name, *v);
    }
    // The three list fields share List and differ in the json type test they pass; the float test
    // also accepts whole numbers.
    void IntList(const char* name, std::vector<int>& f) override { List(name, f, &json::is_number_integer); }
    void FloatList(const char* name, std::vector<float>& f) override { List(name, f, &json::is_number); }
    void StringList(const char* name, std::vector<std::string>& f) override { List(name, f, &json::is_string); }

    // Reads the bindings now but leaves their handlers unresolved, since the target object may not
    // have been built yet.
    void Bindings(const char* name, std::vector<Binding>& f) override {
        const json* v = Take(name);
        if (!v) return;
        Expect(v->is_array(), name, *v);
        f.clear();
        f.reserve(v->size());
        std::vector<std::string> written;
        for (auto& b : *v) {
            f.push_back(ReadBinding(name, b));
            written.push_back(b.is_string() ? "\"" + b.get<std::string>() + "\"" : "to \"" + f.back().target + "\"");
        }
        // Addresses of elements are queued in a second pass, once the vector has its final size;
        // growth during the first pass could have moved them.
        for (size_t i = 0; i < f.size(); ++i)
            m_ctx.bindings.push_back({m_file, m_object->Path(), written[i], m_object, &f[i]});
    }

    // Must run after Describe: a key that Describe did not ask for is taken as a mistake in the
    // file. "type" is exempt because BuildComponents reads it.
    void Finish() {
        for (auto& [key, _] : m_block.items())
            if (key != "type" && !m_seen.count(key)) Bad(key.c_str(), "unknown field of " + Owner()->TypeName());
    }

protected:
    // Queues the path with the object it is relative to; the setter runs in ResolveAll. Without
    // the key nothing is queued and the field keeps its default.
    void RefField(const char* name, RefSetter set) override {
        const json* v = Take(name);
        if (!v) return;
        m_ctx.refs.push_back({m_file, m_object->Path(), name, RefPath(name, *v), m_object, std::move(set)});
    }
    void RefListField(const char* name, RefListSetter set) override {
        const json* v = Take(name);
        if (!v) return;
        Expect(v->is_array(), name, *v);
        PendingRefList p{m_file, m_object->Path(), name, {}, m_object, std::move(set)};
        for (auto& e : *v) p.paths.push_back(RefPath(name, e));
        m_ctx.refLists.push_back(std::move(p));
    }
    // Handlers take no data from the file. Since this does not call Take, a key with a handler's
    // name is still reported as unknown unless a field shares that name.
    void HandlerField(const char*, BoundHandler) override {}

private:
    const json* Take(const char* name) {
        // Recorded even when the key is absent, because Finish compares the block's keys against
        // the names asked for here.
        m_seen.insert(name);
        auto it = m_block.find(name);
        return it == m_block.end() ? nullptr : &*it;
    }
    // Returns the value so a conversion can follow in the same expression; on a mismatch it throws
    // first, so the conversion does not run on the wrong type.
    const json& Expect(bool ok, const char* name, const json& v) {
        if (!ok) Bad(name, "field has the wrong type: " + v.dump());
        return v;
    }
    [[noreturn]] void Bad(const char* name, const std::string& what) {
        Fail(m_file, m_object->Path(), Owner()->TypeName() + "." + name + ": " + what);
    }
    // Accepts the short string form, parsed by ParseBinding, or an object with "target" and
    // "handler" plus optional "component" and "arg". Other keys are errors, so a misspelt "arg"
    // cannot be silently dropped.
    Binding ReadBinding(const char* name, const json& b) {
        static const std::set<std::string> keys = {"target", "component", "handler", "arg"};
        Binding binding;
        if (b.is_string()) {
            std::string error;
            if (!ParseBinding(b.get<std::string>(), binding, error)) Bad(name, error);
            return binding;
        }
        if (!b.is_object() || !b.contains("target") || !b.contains("handler") || !b["target"].is_string() ||
            !b["handler"].is_string())
            Bad(name, "a binding is a string \"^Handler(arg)\" or an object with \"target\" and \"handler\" strings");
        for (auto& [key, _] : b.items())
            if (!keys.count(key)) Bad(name, "unknown binding key \"" + key + "\"");
        binding.target = b["target"].get<std::string>();
        binding.handler = b["handler"].get<std::string>();
        if (b.contains("component")) {
            if (!b["component"].is_string()) Bad(name, "a binding's \"component\" is a type name");
            binding.component = b["component"].get<std::string>();
        }
        // Without "arg" the binding keeps its default argument, whose kind ResolveAll later
        // compares with what the handler expects.
        if (b.contains("arg") && !ParseArg(b["arg"], binding.arg)) Bad(name, "a binding's \"arg\" must be an int, bool or string");
        return binding;
    }
    // Returns the path as written; whether it leads anywhere is decided in ResolveAll.
    std::string RefPath(const char* name, const json& v) {
        if (v.is_string()) return v.get<std::string>();
        if (v.is_object() && v.contains("ref") && v["ref"].is_string()) return v["ref"].get<std::string>();
        Bad(name, "a reference is a path string or {\"ref\": path}");
    }
    // A list in the file replaces the default contents instead of adding to them. The test passed
    // as a member pointer is applied to each element before its conversion, so one bad element
    // fails the load.
    template <class T>
    void List(const char* name, std::vector<T>& f, bool (json::*is)() const noexcept) {
        const json* v = Take(name);
        if (!v) return;
        Expect(v->is_array(), name, *v);
        f.clear();
        for (auto& e : *v) f.push_back(Expect((e.*is)(), name, e).template get<T>());
    }

    const json& m_block;
    const std::string& m_file;
    SceneObject* m_object;
    LoadContext& m_ctx;
    std::set<std::string> m_seen;
};

// Declared ahead because objects, child lists and includes build each other recursively. A
// non-null roots collects the objects created directly under the load's parent; deeper levels pass
// null.
void BuildObject(const json& o, const std::string& file, SceneObject* parent, LoadContext& ctx,
                 std::vector<SceneObject*>* roots);
void BuildObjects(const json& list, const std::string& file, SceneObject* parent, LoadContext& ctx,
                  std::vector<SceneObject*>* roots);

// Keys an include entry may carry besides "include": they override the included file's
// single root object, so one shared piece serves many places.
const std::set<std::string>& IncludeOverrideKeys() {
    static const std::set<std::string> keys = {"name", "pos", "size", "scale", "rot", "alpha", "active", "set"};
    return keys;
}

// Decides which rule an include follows: a bare one may bring in several objects, while one with
// overrides needs a file with exactly one root.
bool HasOverrides(const json& entry) {
    for (auto& [key, _] : entry.items())
        if (IncludeOverrideKeys().count(key)) return true;
    return false;
}

// "set": {"Button": {"m_onClick": [...]}, ...}
void CheckSet(const json& entry, const std::string& file, const std::string& where) {
    if (!entry.contains("set")) return;
    const json& set = entry["set"];
    if (!set.is_object()) Fail(file, where, "\"set\" maps component types to their fields");
    for (auto& [type, fields] : set.items()) {
        if (!fields.is_object()) Fail(file, where, "set." + type + ": a component's fields are a JSON object");
        if (fields.contains("type")) Fail(file, where, "set." + type + ": \"type\" cannot be set");
    }
}

// The first block of the type wins, so when an object has two components of one type, an override
// reaches only the first.
json* FindComponentBlock(json& object, const std::string& type) {
    if (!object.contains("components") || !object["components"].is_array()) return nullptr;
    for (auto& block : object["components"])
        if (block.is_object() && block.value("type", "") == type) return &block;
    return nullptr;
}

// Puts an include entry's overrides onto the included root entry. When that root is itself
// an include, the overrides join its own and are applied one file further down.
void ApplyOverrides(json& root, const json& entry, const std::string& file, const std::string& where,
                    const std::string& included) {
    // These keys replace the included value whole: a "pos" of [120, -40] overwrites both
    // coordinates. "set" is handled apart because it merges field by field.
    for (auto& [key, value] : entry.items())
        if (key != "include" && key != "set") root[key] = value;
    if (!entry.contains("set")) return;
    for (auto& [type, fields] : entry["set"].items()) {
        json* target = nullptr;
        if (root.contains("include")) {
            // Indexing creates "set" and the type's entry when they are absent. Fields from the
            // outer entry are written over those already there, so in a chain of includes the
            // outermost value wins.
            target = &root["set"][type];
            if (!target->is_object()) *target = json::object();
        } else {
            target = FindComponentBlock(root, type);
        }
        if (!target)
            Fail(file, where, "include \"" + included + "\": set." + type + ": its root object has no " + type +
                                  " component");
        for (auto& [field, value] : fields.items()) (*target)[field] = value;
    }
}

void IncludeFile(const json& entry, const std::string& fromFile, SceneObject* parent, LoadContext& ctx,
                 std::vector<SceneObject*>* roots) {
    const std::string sceneFile = entry["include"].get<std::string>();
    // Only files still open count, so a scene may include the same piece twice side by side. If A
    // includes B and B includes A, the stack holds A and B and the second A fails.
    for (auto& f : ctx.includeStack)
        if (f == sceneFile) Fail(fromFile, parent->Path(), "include cycle through \"" + sceneFile + "\"");
    bool ok = false;
    const std::string text = ReadText(AssetRoot::File("scenes/" + sceneFile + ".json"), ok);
    if (!ok) Fail(fromFile, parent->Path(), "included scene file \"" + sceneFile + "\" not found");
    // Errors inside an included file name the chain of files that led there.
    const std::string file = fromFile + " > " + sceneFile;
    // Parsed without exceptions so that the failure can be reported with the chain of files; a
    // parse exception would reach LoadDocument, which knows only the outermost file.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) Fail(file, parent->Path(), "not valid JSON");
    for (auto& [key, _] : doc.items())
        if (key != "objects") Fail(file, parent->Path(), "unknown top-level key \"" + key + "\"");
    const json& objects = ListOf(doc, "objects");
    ctx.includeStack.push_back(sceneFile);
    if (!HasOverrides(entry)) {
        BuildObjects(objects, file, parent, ctx, roots);
    } else {
        if (!objects.is_array() || objects.size() != 1 || !objects[0].is_object())
            Fail(fromFile, parent->Path(), "include \"" + sceneFile + "\" carries overrides, so its file needs exactly one root object");
        // The overrides are written into a copy, as the parsed list is only reachable here through
        // a const reference.
        json root = objects[0];
        // Used only for error paths, as the object does not exist yet. The entry's own name comes
        // first, then the included root's, then the file name: an entry named "Spot3" is reported
        // under parent/Spot3.
        const json& named = entry.contains("name") ? entry["name"] : root.contains("name") ? root["name"] : json(sceneFile);
        const std::string where = parent->Path() + "/" + (named.is_string() ? named.get<std::string>() : sceneFile);
        // Must come before the merge, which indexes into the root's own "set" and needs it to be
        // an object.
        if (root.contains("include")) CheckSet(root, file, where);
        ApplyOverrides(root, entry, fromFile, where, sceneFile);
        // If the merged root is itself an include, this leads back into IncludeFile with the
        // combined overrides.
        BuildObject(root, file, parent, ctx, roots);
    }
    // A failure skips this pop, but the stack is discarded with the rest of the context when the
    // load fails.
    ctx.includeStack.pop_back();
}

// Keys that are absent leave the object's defaults alone. "active" is only checked for its type
// here; BuildObject applies it after the children are built.
void ApplyTransform(const json& o, const std::string& file, SceneObject& obj) {
    Transform& t = obj.Local();
    auto vec = [&](const char* key, Vec2& out) {
        if (o.contains(key) && !ParseVec2(o[key], out)) Fail(file, obj.Path(), std::string("bad \"") + key + "\"");
    };
    // Callers test that the key exists first, because indexing a const JSON object with a missing
    // key is not allowed.
    auto number = [&](const char* key) {
        if (!o[key].is_number()) Fail(file, obj.Path(), std::string("bad \"") + key + "\"");
        return o[key].get<float>();
    };
    vec("pos", t.position);
    vec("size", t.size);
    vec("scale", t.scale);
    if (o.contains("rot")) t.rotation = number("rot");
    if (o.contains("alpha")) obj.SetAlpha(number("alpha"));
    if (o.contains("active") && !o["active"].is_boolean()) Fail(file, obj.Path(), "bad \"active\"");
}

void BuildComponents(const json& o, const std::string& file, SceneObject* obj, LoadContext& ctx) {
    const json& components = ListOf(o, "components");
    if (!components.is_array()) Fail(file, obj->Path(), "\"components\" is a list");
    for (auto& block : components) {
        if (!block.is_object() || !block.contains("type") || !block["type"].is_string())
            Fail(file, obj->Path(), "a component needs a \"type\"");
        const std::string type = block["type"].get<std::string>();
        std::unique_ptr<Component> c = ComponentRegistry::Instance().Create(type);
        if (!c) Fail(file, obj->Path(), "unknown component \"" + type + "\"");
        // The object takes ownership here, before the fields are read, so if a later field fails
        // the component goes away together with the object.
        Component* raw = obj->AttachComponent(std::move(c));
        FieldLoader loader(raw, block, file, obj, ctx);
        // Describe names each field to the loader, which fills or queues it; Finish can then tell
        // which keys were left over.
        raw->Describe(loader);
        loader.Finish();
        ctx.created.push_back(raw);
    }
}

// Builds one entry and everything below it. An include entry makes no object of its own: the
// included file's objects go straight under the parent. For a plain entry the order is object,
// transform, components, children, then the active flag.
void BuildObject(const json& o, const std::string& file, SceneObject* parent, LoadContext& ctx,
                 std::vector<SceneObject*>* roots) {
    static const std::set<std::string> known = {"name", "active", "pos", "size", "scale", "rot", "alpha",
                                                "components", "children", "include"};
    if (!o.is_object()) Fail(file, parent->Path(), "an object entry must be a JSON object");
    if (o.contains("include")) {
        if (!o["include"].is_string()) Fail(file, parent->Path(), "\"include\" names a scene file");
        const std::string included = o["include"].get<std::string>();
        for (auto& [key, _] : o.items())
            if (key != "include" && !IncludeOverrideKeys().count(key))
                Fail(file, parent->Path(), "include \"" + included + "\": unknown key \"" + key + "\"");
        CheckSet(o, file, parent->Path());
        IncludeFile(o, file, parent, ctx, roots);
        return;
    }
    if (!o.contains("name") || !o["name"].is_string()) Fail(file, parent->Path(), "an object needs a \"name\"");
    SceneObject* obj = parent->CreateChild(o["name"].get<std::string>());
    if (roots) roots->push_back(obj);
    for (auto& [key, _] : o.items())
        if (!known.count(key)) Fail(file, obj->Path(), "unknown key \"" + key + "\"");
    ApplyTransform(o, file, *obj);
    BuildComponents(o, file, obj, ctx);
    // The count lives in the shared context, so nesting through included files adds up too. The
    // 64th level is accepted and the 65th fails.
    if (++ctx.depth > kMaxObjectDepth)
        Fail(file, obj->Path(), "objects nest more than " + std::to_string(kMaxObjectDepth) + " levels deep");
    BuildObjects(ListOf(o, "children"), file, obj, ctx, nullptr);
    --ctx.depth;
    // Applied last, so the whole subtree is present when the flag changes; ApplyTransform has
    // already checked that the value is a boolean.
    if (o.contains("active")) obj->SetActive(o["active"].get<bool>());
}

void BuildObjects(const json& list, const std::string& file, SceneObject* parent, LoadContext& ctx,
                  std::vector<SceneObject*>* roots) {
    if (!list.is_array()) Fail(file, parent->Path(), "\"objects\" and \"children\" are lists");
    for (auto& o : list) BuildObject(o, file, parent, ctx, roots);
}

// Finds the object a binding points at, either by searching for the nearest one that has the
// handler or by following a path from the object that wrote the binding.
SceneObject* ResolveBindingTarget(const PendingBinding& b, const LoadContext& ctx) {
    const Binding& binding = *b.binding;
    if (binding.target == Binding::kNearestWithHandler) {
        SceneObject* target = NearestWithHandler(b.from, binding.handler, binding.component);
        if (!target)
            Fail(b.file, b.objectPath, "binding " + b.written + ": no handler \"" + binding.handler +
                                           "\" on this object or a parent");
        return target;
    }
    std::string why;
    SceneObject* target = ResolveScenePath(binding.target, b.from, ctx.top, &why);
    if (!target) Fail(b.file, b.objectPath, "binding " + b.written + ": " + why);
    return target;
}

// Needs the complete tree. The first failure ends it; setters that have already run wrote only
// into components that LoadDocument then removes.
void ResolveAll(LoadContext& ctx) {
    std::string why;
    for (auto& r : ctx.refs) {
        SceneObject* target = ResolveScenePath(r.path, r.from, ctx.top, &why);
        if (!target) Fail(r.file, r.objectPath, r.field + ": " + why);
        if (!r.set(target)) Fail(r.file, r.objectPath, r.field + ": \"" + r.path + "\" lacks the component this field needs");
    }
    for (auto& r : ctx.refLists) {
        std::vector<SceneObject*> targets;
        for (auto& p : r.paths) {
            SceneObject* target = ResolveScenePath(p, r.from, ctx.top, &why);
            if (!target) Fail(r.file, r.objectPath, r.field + ": " + why);
            targets.push_back(target);
        }
        // The setter gets the list in file order, and only after all its paths have been resolved.
        if (!r.set(std::move(targets))) Fail(r.file, r.objectPath, r.field + ": an object lacks the component this field needs");
    }
    for (auto& b : ctx.bindings) {
        Binding& binding = *b.binding;
        SceneObject* target = ResolveBindingTarget(b, ctx);
        // The argument's kind picks between handlers of one name: with OnClick() and OnClick(int)
        // on the target, "^OnClick(3)" gets the int one.
        binding.resolved = FindHandler(*target, binding.handler, binding.component, binding.arg.kind);
        if (!binding.resolved)
            Fail(b.file, b.objectPath, "binding " + b.written + ": no handler \"" + binding.handler + "\" on \"" + target->Path() + "\"");
        // FindHandler falls back to the first handler of that name when none takes this kind, so a
        // non-empty result still has to be compared.
        if (binding.resolved.expects != binding.arg.kind)
            Fail(b.file, b.objectPath, "binding " + b.written + ": handler \"" + binding.handler + "\" takes another kind of argument");
    }
}

// The shared core of the three entry points: builds, resolves, then either awakens the components
// or rolls everything back.
SceneLoadResult LoadDocument(const std::string& text, const std::string& file, SceneObject* parent) {
    SceneLoadResult result;
    LoadContext ctx;
    ctx.top = parent;
    ctx.includeStack.push_back(file);
    // The parent may already have children of its own; the rollback stops at this count so that
    // they stay.
    const size_t childrenBefore = parent->ChildCount();
    try {
        json doc = json::parse(text);
        if (!doc.is_object()) Fail(file, parent->Path(), "a scene file is a JSON object");
        for (auto& [key, _] : doc.items())
            if (key != "objects") Fail(file, parent->Path(), "unknown top-level key \"" + key + "\"");
        // A document without "objects" counts as an empty list and loads successfully with no
        // roots.
        BuildObjects(ListOf(doc, "objects"), file, parent, ctx, &result.roots);
        ResolveAll(ctx);
    } catch (const LoadFailure& f) {
        result.error = f.message;
    } catch (const json::exception& e) {
        // Syntax errors in the outermost text arrive here, as do type errors that the JSON library
        // raises itself. They carry only the outermost file and the parent's path.
        result.error = file + ": " + parent->Path() + ": " + e.what();
    }
    if (!result.error.empty()) {
        // Nothing was started yet: take the half-built objects out again.
        while (parent->ChildCount() > childrenBefore) {
            // Takes the newest child first. The loop relies on this shrinking the child list at
            // once, which a destroy deferred to the end of the frame would not do.
            parent->Children().back()->DestroyImmediate();
        }
        // The pointers collected so far refer to objects that have just been destroyed.
        result.roots.clear();
        return result;
    }
    // Runs after all references and bindings are resolved, so an Awake can use them. A parent's
    // components come before those of its children.
    for (Component* c : ctx.created) c->Awake();
    result.ok = true;
    return result;
}

}  // namespace

SceneLoadResult SceneLoader::LoadScene(const std::string& sceneFile, SceneObject* parent) {
    bool ok = false;
    const std::string text = ReadText(AssetRoot::File("scenes/" + sceneFile + ".json"), ok);
    if (!ok) return {false, sceneFile + ": scene file not found", {}};
    return LoadDocument(text, sceneFile, parent);
}

// Uses the path as given instead of looking under the scenes folder, and also as the file label in
// errors.
SceneLoadResult SceneLoader::LoadPath(const std::string& path, SceneObject* parent) {
    bool ok = false;
    const std::string text = ReadText(path, ok);
    if (!ok) return {false, path + ": file not found", {}};
    return LoadDocument(text, path, parent);
}

// The label stands in for a file name in errors and is the first entry of the include stack.
SceneLoadResult SceneLoader::LoadText(const std::string& text, const std::string& fileLabel, SceneObject* parent) {
    return LoadDocument(text, fileLabel, parent);
}

}  // namespace platform
