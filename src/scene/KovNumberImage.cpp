/*
 * Shows an integer by copying digit pictures from a template onto a fixed row of child objects.
 * Init checks the template, builds the places and draws the initial number; SetNumber then fills
 * the places from the units up and positions them in a second pass. Hidden places are always at
 * the high end of the row, which lets the later loops stop at the first inactive one.
 */
#include "scene/KovNumberImage.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Image.h"

namespace tundra {

void KovNumberImage::Describe(platform::Schema& s) {
    s.Ref("m_numberPrefab", m_numberPrefab);
    s.Int("m_maxDigits", m_maxDigits);
    s.Int("m_Align", m_Align);
    s.Int("m_space", m_space);
    s.Bool("m_Zero", m_Zero);
    s.Bool("m_widthUnify", m_widthUnify);
    s.Float("m_alpha", m_alpha);
    s.Int("m_number", m_number);  // the number shown before any code sets one
}

void KovNumberImage::Start() {
    if (!m_init) Init();
}

void KovNumberImage::Init() {
    // Set before the work because SetNumber, called at the end, would otherwise call Init again
    // without end. It also means that neither Start nor SetNumber retries a broken template.
    m_init = true;
    m_numPrefabList.clear();
    m_maxWidth = 0;
    for (int d = 0; d < kDigitCount; ++d) {
        platform::SceneObject* digit = m_numberPrefab ? m_numberPrefab->FindChild(std::to_string(d)) : nullptr;
        if (!digit || !digit->GetComponent<platform::Image>()) {
            platform::Log::Error("SCENE", "number display " + Object()->Path() + ": template has no digit \"" +
                                              std::to_string(d) + "\" with an Image");
            // Drops the digits found so far, so that the size check in SetNumber fails.
            m_numPrefabList.clear();
            return;
        }
        m_numPrefabList.push_back(digit);
        m_maxWidth = std::max(m_maxWidth, digit->Local().size.x);
    }
    const int places = std::clamp(m_maxDigits, 1, kMaxDigits);
    m_maxNum = 0;
    const platform::SceneObject& zero = *m_numPrefabList[0];
    const platform::Image& zeroImage = *zero.GetComponent<platform::Image>();
    for (int i = 0; i < places; ++i) {
        // Appends a nine for each place: three places give 9, 99, 999, the limit SetNumber clamps
        // to.
        m_maxNum = m_maxNum * 10 + 9;
        platform::SceneObject* place = Object()->CreateChild("Place" + std::to_string(i));
        place->Local().size = zero.Local().size;
        auto* image = place->AddComponent<platform::Image>();
        image->SetColor(zeroImage.GetColor());
        image->SetRaycastTarget(false);
        place->SetActive(false);
        m_numObjList.push_back(place);
    }
    SetNumber(m_number);
}

void KovNumberImage::SetNumber(int num) {
    if (!m_init) Init();
    if (m_numPrefabList.size() != size_t(kDigitCount)) return;  // no usable template: logged in Init
    // A negative number shows as 0 and one too large as all nines; GetNumber then returns the
    // clamped value, not the one asked for.
    int v = std::clamp(num, 0, m_maxNum);
    m_number = v;

    // Digits, units first
    float total = 0;
    for (size_t i = 0; i < m_numObjList.size(); ++i) {
        platform::SceneObject* place = m_numObjList[i];
        const int d = v % 10;
        // With three places, 42 yields 2, then 4, then v = 0, so place 2 is hidden. The test i > 0
        // keeps the units place visible for the number 0.
        if (v < 1 && d == 0 && i > 0 && !m_Zero) {
            place->SetActive(false);  // a leading zero
        } else {
            const platform::SceneObject& digit = *m_numPrefabList[size_t(d)];
            const platform::Image& from = *digit.GetComponent<platform::Image>();
            auto* image = place->GetComponent<platform::Image>();
            if (!from.Sprite().empty()) image->SetSprite(from.Sprite());
            else image->SetTexture(const_cast<platform::Image&>(from).GetTexture());
            place->Local().size = digit.Local().size;
            SetOpacity(image, m_alpha);
            total += PlaceWidth(digit.Local().size.x);
            if (i > 0) total += float(m_space);
            place->SetActive(true);
        }
        v /= 10;
    }

    // Places, right to left from the start position
    float c = 0;
    // c is the right edge of the next place. Two digits 20 wide with a space of 4 make a total of
    // 44, so c starts at 44, 22 or 0 for left, centre or right.
    if (m_Align == KOV_NUMBER_IMAGE_ALIGN_LEF) c = total;
    else if (m_Align == KOV_NUMBER_IMAGE_ALIGN_CENTER) c = total / 2;
    for (platform::SceneObject* place : m_numObjList) {
        if (!place->IsActiveSelf()) break;
        const float w = PlaceWidth(place->Local().size.x);
        // Places are positioned by their middle: in the left-aligned example the units sit at 34
        // and the tens at 10, filling 0 to 20.
        place->Local().position = {c - w / 2, 0};
        c -= w + float(m_space);
    }
}

// m_alpha is a public field that changes without a call, so it is compared every frame and written
// only where it differs.
void KovNumberImage::Update(float) {
    for (platform::SceneObject* place : m_numObjList) {
        if (!place->IsActiveSelf()) break;
        auto* image = place->GetComponent<platform::Image>();
        if (image->GetColor().a != m_alpha) SetOpacity(image, m_alpha);
    }
}

void KovNumberImage::SetOpacity(platform::Image* image, float alpha) {
    platform::Color c = image->GetColor();
    c.a = alpha;
    image->SetColor(c);
}

}  // namespace tundra
