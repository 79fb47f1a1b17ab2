// The lock views of the game's scene data fit their codes: each is its own lock class, and
// a select lock has one selector per place of its code, each with enough symbols for the
// value the code needs there. A view still showing the placeholder card is not built yet
// and is left out.
#include <gtest/gtest.h>

#include "HouseScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/ComponentSetup.h"
#include "game/QuizData.h"
#include "game/views/CodeLock.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace {

using namespace platform;
using tundra::CodeLock;



void CheckLock(const SceneObject& view, const CodeLock::Row& row, std::vector<std::string>& problems) {
    const std::string name = view.Name();
    const auto* lock = view.GetComponent<CodeLock>();
    if (!lock || lock->ViewNo() != row.view) {
        problems.push_back(name + ": the room is not the lock class " + name);
        return;
    }
    const int count = lock->SelectorCount();
    if (!row.IsSelect() || count == 0) return;
    if (count != row.length) {
        problems.push_back(name + ": " + std::to_string(count) + " selectors (" +
                           (row.kit == CodeLock::LOCK_KIT_IMAGE ? "m_img" : "m_txt") + ") for a code of " +
                           std::to_string(row.length));
        return;
    }
    if (row.kit != CodeLock::LOCK_KIT_IMAGE) return;
    for (int i = 0; i < count; ++i) {
        const SceneObject* selector = lock->SelectorObjects()[size_t(i)];
        const int symbols = selector ? int(selector->ChildCount()) : 0;
        if (symbols <= row.solution[size_t(i)])
            problems.push_back(name + ": selector " + std::to_string(i) + " has " + std::to_string(symbols) +
                               " symbols; the code needs symbol " + std::to_string(row.solution[size_t(i)]));
    }
}

TEST(LockViewsLint, EveryBuiltLockViewFitsItsCode) {
    lint::HouseScene house;
    SceneObject* quiz = house.quiz;
    ASSERT_NE(quiz, nullptr);

    std::vector<std::string> problems;
    for (const CodeLock::Row& row : CodeLock::Rows()) {
        ASSERT_LT(size_t(row.view - 1), quiz->ChildCount());
        const SceneObject& view = *quiz->Child(size_t(row.view - 1));
        if (!lint::IsPlaceholder(view)) CheckLock(view, row, problems);
    }
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
