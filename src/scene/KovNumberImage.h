#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

namespace tundra {

// A whole number drawn with digit pictures from a template (an object whose children
// "0" to "9" each carry an Image and a size), in a fixed number of places, laid out
// from the units digit leftwards. Scenes place it and set it up; code only calls
// SetNumber and may change m_alpha at any time.
class KovNumberImage : public platform::Component {
public:
    enum KovNumberImageClassDefine : int32_t {
        KOV_NUMBER_IMAGE_ALIGN_LEF = 0,     // starts at the origin and runs right
        KOV_NUMBER_IMAGE_ALIGN_CENTER = 1,  // centred on the origin
        KOV_NUMBER_IMAGE_ALIGN_RIGHT = 2,   // ends at the origin
    };
    static constexpr int kDigitCount = 10;
    // 10^9 - 1 is the largest number an int place count can hold.
    static constexpr int kMaxDigits = 9;

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;

    void Init();
    void SetNumber(int num);

    int GetNumber() const { return m_number; }
    int MaxNumber() const { return m_maxNum; }
    float m_alpha = 1;

    // The digit places, place 0 being the units; for tests and dumps.
    const std::vector<platform::SceneObject*>& Places() const { return m_numObjList; }

private:
    // Width a place takes for a digit of this template width.
    float PlaceWidth(float digitWidth) const { return m_widthUnify ? m_maxWidth : digitWidth; }
    static void SetOpacity(platform::Image* image, float alpha);

    platform::SceneObject* m_numberPrefab = nullptr;
    int m_maxDigits = 1;
    int m_Align = KOV_NUMBER_IMAGE_ALIGN_LEF;
    int m_space = 0;
    bool m_Zero = false;
    bool m_widthUnify = false;

    float m_maxWidth = 0;
    int m_maxNum = 0;
    int m_number = 0;
    bool m_init = false;
    std::vector<platform::SceneObject*> m_numObjList;
    std::vector<platform::SceneObject*> m_numPrefabList;
};

}  // namespace tundra
