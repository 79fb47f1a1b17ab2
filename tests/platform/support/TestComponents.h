/*
 * Recorder publishes its fields and handlers by name through Describe, and each handler appends a
 * line to calls, so a test can check what ran, in which order and with which argument. HitBox
 * answers raycast queries from a flag that it publishes the same way. RegisterTestComponents
 * enters both in the shared registry and has to run before they are looked up there by name.
 */
#pragma once
// Small components for engine tests: a recorder with handlers of every argument kind,
// and a hit box standing in for an image.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Schema.h"
#include "platform/ui/PointerEvents.h"

namespace testing_support {

class Recorder : public platform::Component {
public:
    int m_count = 0;
    float m_speed = 0;
    std::string m_label;
    std::vector<int> m_numbers;
    platform::SceneObject* m_other = nullptr;
    Recorder* m_peer = nullptr;
    std::vector<platform::SceneObject*> m_list;
    // Left out of Describe, so it is a plain log and not a described field. OnInt(5) adds "int 5"
    // and OnBool(false) adds "bool false".
    std::vector<std::string> calls;

    void Describe(platform::Schema& s) override {
        s.Int("m_count", m_count);
        s.Float("m_speed", m_speed);
        s.String("m_label", m_label);
        s.IntList("m_numbers", m_numbers);
        s.Ref("m_other", m_other);
        s.Ref("m_peer", m_peer);
        s.RefList("m_list", m_list);
        s.Handler("OnNone", &Recorder::OnNone);
        s.Handler("OnInt", &Recorder::OnInt);
        s.Handler("OnBool", &Recorder::OnBool);
        s.Handler("OnString", &Recorder::OnString);
    }
    void OnNone() { calls.push_back("none"); }
    void OnInt(int v) { calls.push_back("int " + std::to_string(v)); }
    void OnBool(bool v) { calls.push_back(v ? "bool true" : "bool false"); }
    void OnString(const std::string& v) { calls.push_back("string " + v); }
};

class HitBox : public platform::Component, public platform::RaycastTarget {
public:
    // Set to false, the box stops reporting itself as a raycast target while the component stays
    // in place.
    bool m_raycastTarget = true;
    void Describe(platform::Schema& s) override { s.Bool("m_raycastTarget", m_raycastTarget); }
    bool IsRaycastTarget() const override { return m_raycastTarget; }
};

inline void RegisterTestComponents() {
    auto& r = platform::ComponentRegistry::Instance();
    r.Register<Recorder>("Recorder");
    r.Register<HitBox>("HitBox");
}

}  // namespace testing_support
