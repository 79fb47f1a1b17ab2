// The game scene's save step: one file job at a time, a game save before the
// memo pages still to write, and only the pages that were read written back.
#include <gtest/gtest.h>

#include <string>

#include "GameMainSceneRig.h"

using namespace tundra;
using gamescene_test::GameSceneRig;
using G = GameMainScene;
using F = GlobalData;

TEST_F(GameSceneRig, GameSaveGoesBeforeTheMemoPagesLeft) {
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    for (int n : {0, 1, 4}) PutMemoFile(n, G::kMemoPageBytes, uint8_t(10 + n));
    StartGameToRooms();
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
    EXPECT_FALSE(ReadDataFile("memo4.bin").has_value());
    ASSERT_TRUE(FramesUntil([&] { return !game->IsMemoSaveRequested(); }, 20));
    KovFile::WaitForAllJobs();
    for (int n = 0; n < G::kMemoPageCount; ++n) {
        const auto file = ReadDataFile("memo" + std::to_string(n) + ".bin");
        const bool held = n == 0 || n == 1 || n == 4;
        ASSERT_EQ(file.has_value(), held) << "page " << n;  // never-read pages are not overwritten
        if (held) {
            EXPECT_EQ(*file, std::string(G::kMemoPageBytes, char(10 + n))) << "page " << n;
        }
    }
}

TEST_F(GameSceneRig, SaveAskedForWhileThePagesLoadKeepsEveryPage) {
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    for (int n = 0; n < G::kMemoPageCount; ++n) PutMemoFile(n, G::kMemoPageBytes, uint8_t(n));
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
