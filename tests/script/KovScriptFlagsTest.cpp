/*
 * Checks that KovScriptFlags packs flags 32 to a word into an int32_t array that the caller owns,
 * and writes straight through to it. Numbers outside the array read as false, change nothing and
 * are logged, and an object without an array ignores writes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/core/Log.h"
#include "script/KovScriptFlags.h"

namespace tundra {
namespace {

TEST(ScriptFlags, FlagNIsBitNMod32OfWordNDiv32) {
    std::array<int32_t, 2> words{0, 0};
    KovScriptFlags flags(words);
    // 33 / 32 gives word 1 and 33 mod 32 gives bit 1, so that word becomes 2.
    flags.Set(33, true);
    EXPECT_EQ(words[1], 2);
    EXPECT_TRUE(flags.Get(33));
    EXPECT_FALSE(flags.Get(1));
    flags.Set(31, true);
    EXPECT_EQ(uint32_t(words[0]), 0x80000000u);
    flags.Set(33, false);
    EXPECT_EQ(words[1], 0);
}

// The host's array is two words; a third word after it stands for whatever memory
// follows, and must never be read into a flag or written.
TEST(ScriptFlags, NumbersTheArrayDoesNotReachReadClearAndWriteNothing) {
    std::array<int32_t, 3> memory{0, int32_t(0x80000000u), -1};
    KovScriptFlags flags(std::span<int32_t>(memory.data(), 2));
    platform::Log::StartCapture();
    // 64 is the first number past two words. -1 / 32 is 0 in C++, so a check of the word index
    // alone would let -1 through.
    for (int32_t no : {64, 70, 1000000, -1, -32}) {
        EXPECT_FALSE(flags.Get(no)) << no;
        flags.Set(no, true);
        // The third word has its bits all set, so a stray write there shows only when a flag is
        // cleared.
        flags.Set(no, false);
        EXPECT_EQ(memory, (std::array<int32_t, 3>{0, int32_t(0x80000000u), -1})) << no;
    }
    flags.Get(64);
    const std::string log = platform::Log::StopCapture();
    const std::string line = "script flag 64 lies beyond the 64 flags the host gave";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    EXPECT_NE(log.find("script flag -1 lies beyond"), std::string::npos) << log;
}

TEST(ScriptFlags, WithoutAnArrayNothingIsSet) {
    KovScriptFlags flags;
    EXPECT_FALSE(flags.HasArray());
    flags.Set(3, true);
    EXPECT_FALSE(flags.Get(3));
}

}  // namespace
}  // namespace tundra
