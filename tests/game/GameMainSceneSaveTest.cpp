// The game scene's save step: one file job at a time, and a game save before the memo
// pages still to write. The scene gets a pad of its own whose page is a 48 x 72 picture.
#include <gtest/gtest.h>

#include <string>

#include "GameMainSceneRig.h"
#include "aids/Memo.h"

using namespace tundra;
using gamescene_test::GameSceneRig;
using G = GameMainScene;
using F = GlobalData;

namespace {

constexpr size_t kPageBytes = size_t(3) * 48 * 72;

class GameSceneWithPad : public GameSceneRig {
protected:
    void SetUp() override {
        GameSceneRig::SetUp();
        std::string scene = m_fixture;
        const std::string quiz = R"("m_quiz": "/Quiz",)";
        ASSERT_NE(scene.find(quiz), std::string::npos);
        scene.replace(scene.find(quiz), quiz.size(), quiz + R"( "m_memo": "/Memo",)");
        const size_t end = scene.rfind(']');
        scene.insert(end, R"(, {"name": "Memo", "components": [{"type": "Memo", "m_image": "/Memo/Page"}],
           "children": [{"name": "Page", "size": [48, 72], "components": [{"type": "Image", "m_sprite": "art/game/digit_1.png"}]}]})");
        m_assets.WriteScene("BootScene", scene);
    }
};

}  // namespace

TEST_F(GameSceneWithPad, GameSaveGoesBeforeTheMemoPagesLeft) {
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    for (int n : {0, 1, 4}) PutMemoFile(n, kPageBytes, uint8_t(10 + n));
    StartGameToRooms();
    ASSERT_TRUE(game->GetMemo()->HasPages());
    ASSERT_FALSE(ReadDataFile("save.bin").has_value());  // resuming asks for no save
    for (int n : {0, 1, 4}) std::filesystem::remove(m_dataDir / ("memo" + std::to_string(n) + ".bin"));

    game->StartMemoSave();
    Frames(1);              // page 0 starts
    game->StartGameSave();  // while page 0 is being written
    KovFile::WaitForAllJobs();
    EXPECT_TRUE(ReadDataFile("memo0.bin").has_value());
    EXPECT_FALSE(ReadDataFile("save.bin").has_value());

    Frames(1);  // page 0 has ended: the game save, not page 1
    KovFile::WaitForAllJobs();
    EXPECT_FALSE(game->IsGameSaveRequested());
    EXPECT_TRUE(ReadDataFile("save.bin").has_value());
    EXPECT_FALSE(ReadDataFile("memo1.bin").has_value());

    Frames(1);
    KovFile::WaitForAllJobs();
    EXPECT_TRUE(ReadDataFile("memo1.bin").has_value());
    EXPECT_FALSE(ReadDataFile("memo2.bin").has_value());
    ASSERT_TRUE(FramesUntil([&] { return !game->IsMemoSaveRequested(); }, 20));
    KovFile::WaitForAllJobs();
    const std::vector<uint8_t> page2 = game->MemoPage(2).value();
    const std::string blank(page2.begin(), page2.end());
    for (int n = 0; n < G::kMemoPageCount; ++n) {
        const auto file = ReadDataFile("memo" + std::to_string(n) + ".bin");
        ASSERT_TRUE(file.has_value()) << "page " << n;  // every page, read or blank
        const bool read = n == 0 || n == 1 || n == 4;
        EXPECT_EQ(*file, read ? std::string(kPageBytes, char(10 + n)) : blank) << "page " << n;
    }
}

TEST_F(GameSceneWithPad, SaveAskedForWhileThePagesLoadKeepsEveryPage) {
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    for (int n = 0; n < G::kMemoPageCount; ++n) PutMemoFile(n, kPageBytes, uint8_t(n));
    StartGame();
    for (int i = 0; i < 40 && game->Phase() != G::GAME_PARENT_SCENE_BI_WAIT_PHASE; ++i) {
        game->StartGameSave();
        Frames(1);
    }
    ASSERT_TRUE(UntilRooms());
    for (int n = 0; n < G::kMemoPageCount; ++n) {
        ASSERT_TRUE(game->MemoPage(n).has_value()) << "page " << n;
        EXPECT_EQ(game->MemoPage(n)->front(), uint8_t(n));
    }
    Frames(2);
    KovFile::WaitForAllJobs();
    EXPECT_TRUE(ReadDataFile("save.bin").has_value());
}

namespace {

// The player quits in the frame after the last action: the save it asked for, and the
// memo pages, must still reach their files.
TEST_F(GameSceneWithPad, SavesAskedForJustBeforeQuittingAreWritten) {
    StartGameToRooms();
    std::filesystem::remove(m_dataDir / "save.bin");
    F::SetFlag(F::FLAG_ID_BG061_CLEAR);
    game->StartGameSave();
    game->StartMemoSave();
    platform::SceneManager::Instance().UnloadAll();  // no frame in between
    KovFile::WaitForPendingWrites();
    const auto save = ReadDataFile("save.bin");
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(std::vector<uint8_t>(save->begin(), save->end()), F::GetSaveBin());
    for (int n = 0; n < G::kMemoPageCount; ++n) {
        const auto page = ReadDataFile("memo" + std::to_string(n) + ".bin");
        ASSERT_TRUE(page.has_value()) << "page " << n;
        EXPECT_EQ(page->size(), kPageBytes);
    }
}

}  // namespace
