#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class TextLabel;
}

namespace tundra {

// The content of one answer set, made from its own template when the game scene starts:
// one child per entry in entry order, and in each entry one child per tab (where to look,
// the hint, the answer). Only the order of the two label lists decides which text a label
// gets; the texts are looked up once per instance, the first time the content is needed.
class AnswerSub : public platform::Component {
public:
    static constexpr int kTabCount = 3;

    void Describe(platform::Schema& s) override;
    void Start() override;

    // Shows entry `no` with tab `kind`; an entry the content does not have changes nothing.
    void OnClickNo(int no, int kind);

    int EntryCount() const;
    int GetDrawNo() const { return m_drawNo; }
    // The set number the texts are still to be filled from; 0 once they are.
    int GetTextNo() const { return m_textNo; }

private:
    void FillText();

    // Scene data
    std::vector<platform::TextLabel*> m_drawText;
    std::vector<platform::TextLabel*> m_hintText;
    int32_t m_textNo = 0;

    // State
    int32_t m_drawNo = 0;
};

}  // namespace tundra
