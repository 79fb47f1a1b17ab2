// The number display: clamping, leading zeros, widths, gaps, the three placements and the
// opacity that follows m_alpha a frame later. Built in code over a template whose digits
// are told apart by their sprite names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Image.h"
#include "scene/KovNumberImage.h"

namespace {

using tundra::KovNumberImage;

// Numbers are set on a display built in memory, and the digits shown and their positions are read
// back. Make builds a ten-digit template and a number object, passes the layout in through
// FieldSetter, and calls Start once the fields are in place. Shown and Xs then walk the places,
// which are stored units first, and turn them into reading order. The fixture owns both objects,
// and another Make replaces them, so a pointer from an earlier Make must not be used again.
struct Layout {
    int places = 3;
    int align = KovNumberImage::KOV_NUMBER_IMAGE_ALIGN_LEF;
    int space = 0;
    bool zero = false;
    bool unify = false;
};

// Sets the fields a scene file would, through the component's own schema.
class FieldSetter : public platform::Schema {
public:
    FieldSetter(platform::Component* c, const Layout& s, platform::SceneObject* prefab) : Schema(c), m_s(s), m_prefab(prefab) {}
    // The component passes its fields by name and reference. A name that matches nothing here
    // leaves the field at the component's own default.
    void Int(const char* name, int& f) override {
        const std::string n = name;
        if (n == "m_maxDigits") f = m_s.places;
        if (n == "m_Align") f = m_s.align;
        if (n == "m_space") f = m_s.space;
    }
    void Bool(const char* name, bool& f) override {
        const std::string n = name;
        if (n == "m_Zero") f = m_s.zero;
        if (n == "m_widthUnify") f = m_s.unify;
    }
    void Float(const char*, float&) override {}
    void String(const char*, std::string&) override {}
    void Colour(const char*, platform::Color&) override {}
    void Vector(const char*, platform::Vec2&) override {}
    void IntList(const char*, std::vector<int>&) override {}
    void FloatList(const char*, std::vector<float>&) override {}
    void StringList(const char*, std::vector<std::string>&) override {}
    void Bindings(const char*, std::vector<platform::Binding>&) override {}

protected:
    // References are handed over through a callback instead of a plain reference, so the setter is
    // called with the template.
    void RefField(const char* name, RefSetter set) override {
        if (std::string(name) == "m_numberPrefab") set(m_prefab);
    }
    void RefListField(const char*, RefListSetter) override {}
    void HandlerField(const char*, platform::BoundHandler) override {}

private:
    Layout m_s;
    platform::SceneObject* m_prefab;
};

class NumberImageTest : public ::testing::Test {
protected:
    // Digit d is `widths[d]` units wide (10 unless told) and shows "digit_d".
    KovNumberImage* Make(const Layout& s, std::vector<float> widths = std::vector<float>(10, 10.f)) {
        m_prefab = std::make_unique<platform::SceneObject>("Digits");
        for (int d = 0; d < 10; ++d) {
            platform::SceneObject* digit = m_prefab->CreateChild(std::to_string(d));
            digit->Local().size = {widths[size_t(d)], 16};
            // The digit has to be the last character of the sprite name, since Shown reads just
            // that character.
            digit->AddComponent<platform::Image>()->SetSprite("digit_" + std::to_string(d));
        }
        m_root = std::make_unique<platform::SceneObject>("Number");
        auto* n = m_root->AddComponent<KovNumberImage>();
        FieldSetter set(n, s, m_prefab.get());
        // Describe does the work of loading a scene file, so it must run before Start, which needs
        // the template.
        n->Describe(set);
        n->Start();
        return n;
    }
    // The digits shown, most significant first, and their x positions in the same order.
    static std::string Shown(const KovNumberImage& n) {
        std::string out;
        // Inserting at the front turns the units-first order round: for 42 the places give 2 then
        // 4, and the text becomes "42". Inactive places are unused digits and are skipped.
        for (auto* place : n.Places())
            if (place->IsActiveSelf()) out.insert(out.begin(), place->GetComponent<platform::Image>()->Sprite().back());
        return out;
    }
    static std::vector<float> Xs(const KovNumberImage& n) {
        std::vector<float> out;
        for (auto* place : n.Places())
            if (place->IsActiveSelf()) out.insert(out.begin(), place->Position().x);
        return out;
    }

    // Members are destroyed in reverse order, so the number goes before the template it refers to.
    std::unique_ptr<platform::SceneObject> m_prefab;
    std::unique_ptr<platform::SceneObject> m_root;
};

TEST_F(NumberImageTest, NumbersAreClampedAndLeadingZerosShowOnlyWhenAskedFor) {
    // The largest number is all nines for the places given, so 1234 in three places shows 999 and
    // 10 in one place shows 9. Negative numbers become 0, and 0 still shows one digit.
    struct Case {
        int places;
        bool zero;
        int number;
        const char* shown;
    } cases[] = {
        {3, false, 1234, "999"}, {3, false, -5, "0"},  {3, false, 0, "0"},   {3, true, 7, "007"},
        {3, false, 7, "7"},      {3, false, 305, "305"}, {2, true, 0, "00"}, {1, false, 10, "9"},
    };
    for (const Case& c : cases) {
        KovNumberImage* n = Make({.places = c.places, .zero = c.zero});
        n->SetNumber(c.number);
        EXPECT_EQ(Shown(*n), c.shown) << c.number << " in " << c.places << " places";
        // GetNumber gives the clamped number rather than the one asked for; std::stoi drops
        // leading zeros, so "007" is compared as 7.
        EXPECT_EQ(n->GetNumber(), std::stoi(c.shown)) << c.number;
    }
}

// Positions are digit centres. For 45, left alignment starts at 0 and gives 5 and 10 + 2 + 5 = 17;
// right alignment ends at 0, so 22 is taken off both; centring takes off 11.
TEST_F(NumberImageTest, DigitsArePlacedFromTheUnitsLeftwardsForEachAlignment) {
    using K = KovNumberImage;
    struct Case {
        int align;
        int space;
        bool unify;
        int number;
        std::vector<float> xs;
    } cases[] = {
        // 45 with 10-unit digits and a gap of 2 is 22 wide.
        {K::KOV_NUMBER_IMAGE_ALIGN_LEF, 2, false, 45, {5, 17}},
        {K::KOV_NUMBER_IMAGE_ALIGN_RIGHT, 2, false, 45, {-17, -5}},
        {K::KOV_NUMBER_IMAGE_ALIGN_CENTER, 2, false, 45, {-6, 6}},
        // "1" is 4 wide: alone it is centred on its own width, unified on the widest.
        {K::KOV_NUMBER_IMAGE_ALIGN_LEF, 0, false, 11, {2, 6}},
        {K::KOV_NUMBER_IMAGE_ALIGN_LEF, 0, true, 11, {6, 18}},
        {K::KOV_NUMBER_IMAGE_ALIGN_RIGHT, 0, true, 1, {-6}},
    };
    std::vector<float> widths(10, 10.f);
    widths[1] = 4;
    // No case shows an 8, yet unified digits use its width of 12, giving centres 6 and 18 for 11.
    // The widest digit is therefore looked for in the whole template, not among the digits on
    // show.
    widths[8] = 12;
    for (const Case& c : cases) {
        KovNumberImage* n = Make({.places = 3, .align = c.align, .space = c.space, .unify = c.unify}, widths);
        n->SetNumber(c.number);
        EXPECT_EQ(Xs(*n), c.xs) << "align " << c.align << ", " << c.number << (c.unify ? " unified" : "");
    }
}

TEST_F(NumberImageTest, OpacityFollowsAlphaOnTheNextFrameForEveryShownDigit) {
    KovNumberImage* n = Make({.places = 3});
    n->SetNumber(42);
    n->m_alpha = 0.5f;
    for (auto* place : n->Places()) {
        // 42 leaves the hundreds place inactive, and the opacity of a hidden digit is not part of
        // the promise.
        if (!place->IsActiveSelf()) continue;
        EXPECT_EQ(place->GetComponent<platform::Image>()->GetColor().a, 1.f);
    }
    n->Update(1.f / 60);
    for (auto* place : n->Places()) {
        if (!place->IsActiveSelf()) continue;
        EXPECT_EQ(place->GetComponent<platform::Image>()->GetColor().a, 0.5f);
    }
    n->SetNumber(7);  // a number set afterwards keeps the opacity
    // The units place is first in the list, and it keeps the opacity although its digit has
    // changed from 2 to 7.
    EXPECT_EQ(n->Places()[0]->GetComponent<platform::Image>()->GetColor().a, 0.5f);
}

TEST_F(NumberImageTest, ATemplateWithoutItsDigitsShowsNothingAndDoesNotCrash) {
    m_root = std::make_unique<platform::SceneObject>("Number");
    auto* n = m_root->AddComponent<KovNumberImage>();
    // No FieldSetter runs here, so the template reference is never set, and Start and SetNumber
    // both have to manage without it.
    n->Start();
    n->SetNumber(5);
    EXPECT_TRUE(n->Places().empty());
}

}  // namespace
