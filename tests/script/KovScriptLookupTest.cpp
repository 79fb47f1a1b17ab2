/*
 * Covers the two lookups the script engine relies on: characters by id in a list, and host
 * functions by id in a KovScriptFuncList. Both return a pointer to the stored entry, or null when
 * the id is unknown. A missing character is also logged, with the command that named it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "script/KovScriptFunc.h"
#include "script/KovScriptRecords.h"

namespace tundra {
namespace {

TEST(ScriptCharaLookup, FindsTheFirstEntryWithTheId) {
    std::vector<ScriptCharaData> list(3);
    list[0].id = 1;
    list[1].id = 2;
    list[2].id = 2;
    EXPECT_EQ(FindScriptChara(list, 2, ADV_DATA_KIND_CHARA), &list[1]);
    EXPECT_EQ(FindScriptChara(list, 1, ADV_DATA_KIND_CHARA), &list[0]);
}

TEST(ScriptCharaLookup, AnUnregisteredCharacterIsNullAndLoggedOnce) {
    std::vector<ScriptCharaData> list(1);
    list[0].id = 1;
    platform::Log::StartCapture();
    EXPECT_EQ(FindScriptChara(list, 77, ADV_DATA_KIND_CHARA_MOVE), nullptr);
    EXPECT_EQ(FindScriptChara(list, 77, ADV_DATA_KIND_CHARA_MOVE), nullptr);
    // An empty list takes the same path as a list without the id, and another id under another
    // command gets its own log line.
    EXPECT_EQ(FindScriptChara({}, 78, ADV_DATA_KIND_CHARA_OFF), nullptr);
    const std::string log = platform::Log::StopCapture();
    const std::string line = "CHARA_MOVE names character 77, which is not registered";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    EXPECT_NE(log.find("CHARA_OFF names character 78"), std::string::npos) << log;
}

TEST(ScriptFunctions, ARegistrationWithTheSameIdIsReplaced) {
    KovScriptFuncList list;
    int first = 0, second = 0;
    list.SetFunction([](const KovScriptSetData&, void*) { return 1; }, 14, &first);
    list.SetFunction([](const KovScriptSetData&, void*) { return 2; }, 15, &first);
    // Registering 14 again replaces the function and its data together, so the list stays at two
    // entries and &second is what Find gives.
    list.SetFunction([](const KovScriptSetData& d, void*) { return d.Arg(1, -5); }, 14, &second);

    ASSERT_EQ(list.Entries().size(), 2u);
    const KovScriptFuncData* f = list.Find(14);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->setData, &second);
    const int32_t args[] = {3, 1500};
    EXPECT_EQ(f->func(KovScriptSetData{args}, f->setData), 1500);
    // With one argument there is no index 1, so Arg returns its default of -5 instead of reading
    // past the span.
    EXPECT_EQ(f->func(KovScriptSetData{std::span<const int32_t>(args, 1)}, f->setData), -5);
    EXPECT_EQ(list.Find(15)->func({}, nullptr), 2);
    EXPECT_EQ(list.Find(3), nullptr);
}

}  // namespace
}  // namespace tundra
