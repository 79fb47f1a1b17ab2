// The hint button and the card counter of the shipped game scene: the button is offered in
// the rooms that have a hint and tells that room's hint; the counter draws the number of
// cards taken in the digit pictures.
#include "WarpRig.h"

#include <set>

#include "platform/ui/Image.h"
#include "scene/KovNumberImage.h"

namespace warp_test {
namespace {

const std::string kHint = "Interface/HintButton";

// The rooms with a hint, in the order of their texts ST_HINT_001 to ST_HINT_021.
constexpr int kHintRooms[] = {8, 12, 13, 14, 26, 27, 28, 29, 39, 42, 36, 49, 50, 51, 52, 53, 55, 56, 57, 58, 20};

std::string HintId(int n) {
    char id[16];
    std::snprintf(id, sizeof id, "ST_HINT_%03d", n);
    return id;
}

using Hint = HouseGame;

TEST_F(Hint, TheButtonIsOfferedInTheRoomsWithAHintOnly) {
    Enter(1);
    EXPECT_FALSE(Shown(kHint)) << "view 1 has no hint";
    const std::set<int> withHint(std::begin(kHintRooms), std::end(kHintRooms));
    for (int view = 1; view <= 87; ++view) {
        m_game->Quiz()->ChangeBG(view);
        EXPECT_EQ(Shown(kHint), withHint.count(view) == 1) << "view " << view;
    }
}

TEST_F(Hint, ATapShowsTheHintOfTheRoomInAPlainMessage) {
    struct Case {
        int view;
        int hint;
    };
    const Case cases[] = {{8, 1}, {14, 4}, {36, 11}, {20, 21}};
    Enter(8);
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view));
        m_game->Quiz()->ChangeBG(c.view);
        Frames(1);
        Hush();
        Tap(kHint);
        EXPECT_EQ(Playing(), std::vector<int>{tundra::GLOBAL_SE_OK_NO});
        EXPECT_EQ(WindowText(), GlobalData::GetStringData(HintId(c.hint)));
        Tap(kHint);  // a touch anywhere closes a message without buttons
        ASSERT_TRUE(FramesUntil([&] { return m_game->GetWindowSelectButton() == 0; }, 90));
    }
}

TEST_F(Hint, ARoomWithoutAHintOpensNoMessage) {
    Enter(1);
    Hush();
    m_game->OnClickHintButton();
    EXPECT_EQ(Playing(), std::vector<int>{tundra::GLOBAL_SE_OK_NO});
    EXPECT_EQ(WindowText(), "");
}

// Every hint is written in Japanese and English, and no two rooms share one.
TEST_F(Hint, EveryHintHasItsOwnTextInBothLanguages) {
    std::set<std::string> seen;
    for (auto lang : {tundra::KovLanguage::KOV_LANGUAGE_JA, tundra::KovLanguage::KOV_LANGUAGE_EN}) {
        GlobalData::ChangeLanguage(lang);
        for (int n = 1; n <= GameMainScene::kHintCount; ++n) {
            const std::string text = GlobalData::GetStringData(HintId(n));
            EXPECT_FALSE(text.empty()) << lang << " " << HintId(n);
            EXPECT_TRUE(seen.insert(text).second) << lang << " " << HintId(n) << " repeats a text";
        }
    }
}

using CardCounter = HouseGame;

// The places from the units up: the digit each one shows, -1 where it is hidden.
std::vector<int> Digits(const tundra::KovNumberImage& number) {
    std::vector<int> out;
    for (const platform::SceneObject* place : number.Places()) {
        if (!place->IsActiveSelf()) {
            out.push_back(-1);
            continue;
        }
        const std::string& sprite = place->GetComponent<platform::Image>()->Sprite();
        const size_t at = sprite.find("digit_");
        out.push_back(at == std::string::npos ? -2 : sprite[at + 6] - '0');
    }
    return out;
}

TEST_F(CardCounter, DrawsTheCardsTakenInDigitPictures) {
    Enter(1, {GlobalData::FLAG_ID_CLEAR, GlobalData::FLAG_ID_SCRIPT_SP_001, GlobalData::FLAG_ID_BG001_ITEM,
              GlobalData::FLAG_ID_BG025_ITEM, GlobalData::FLAG_ID_BG036_ITEM, GlobalData::FLAG_ID_BG028_ITEM,
              GlobalData::FLAG_ID_BG009_ITEM_LEFT_UP2, GlobalData::FLAG_ID_BG009_ITEM_LEFT_DOWN2,
              GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN2, GlobalData::FLAG_ID_BG012_ITEM_LEFT2,
              GlobalData::FLAG_ID_BG012_ITEM_CENTER2});
    ASSERT_TRUE(Shown("CardCounter"));
    auto* number = Find("CardCounter/CardNum")->GetComponent<tundra::KovNumberImage>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(Digits(*number), (std::vector<int>{9, -1}));
    m_game->AddCardNum();
    EXPECT_EQ(Digits(*number), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace warp_test
