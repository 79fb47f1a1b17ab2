/*
 * Checks how a condition file is evaluated: groups are tried in file order, and the first one
 * whose conditions hold gives the result, or -1 if none does. Each table case turns its words into
 * bytes and runs them through Evaluate with Measure as the callback. The Probe behind the callback
 * supplies the value and counts the calls, so a case fixes both the result and how far evaluation
 * went. Two single tests cover the log line for a cut group and evaluation without a function.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "ScriptWords.h"
#include "platform/core/Log.h"
#include "script/KovScriptCondition.h"

namespace tundra {
namespace {

// The measured value is the int behind funcData; each call is counted.
struct Probe {
    int32_t value = 0;
    int calls = 0;
};

int32_t Measure(const KovScriptSetData& d, void* data) {
    Probe& p = *static_cast<Probe*>(data);
    ++p.calls;
    const ConditonFuncData& c = *d.condition;
    switch (c.c) {
        case ADV_CONDITION_EQ: return p.value == c.n;
        case ADV_CONDITION_ABOVE_EQ: return p.value >= c.n;
        case ADV_CONDITION_BELOW: return p.value < c.n;
        // An operator outside the three above fails its condition, which is how the second group
        // of EveryGroupFails, with operator 6, still ends in -1.
        default: return 0;
    }
}

struct ConditionCase {
    const char* name;
    std::vector<int32_t> words;
    int32_t result;
    int calls;
};
void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class ConditionFile : public testing::TestWithParam<ConditionCase> {};

TEST_P(ConditionFile, GivesTheResultOfTheFirstGroupThatHolds) {
    const ConditionCase& c = GetParam();
    Probe probe{7, 0};
    const std::vector<uint8_t> bytes = ScriptBytes(c.words);
    EXPECT_EQ(KovScriptCondition::Evaluate(bytes, Measure, &probe, c.name), c.result);
    EXPECT_EQ(probe.calls, c.calls);
}

// A group is a count, three words (f, c, n) for each condition, and a result. With the value 7,
// FailingGroupIsSkipped asks 7 == 5, then 7 == 7, and gives 20 after two calls. In GroupCutShort
// the second group needs 1 + 2 * 3 + 1 = 8 words but has 4, so not even its first condition is
// asked.
INSTANTIATE_TEST_SUITE_P(
    Script, ConditionFile,
    testing::Values(
        ConditionCase{"GroupWithoutConditionsHoldsAtOnce", {0, 42, 1, 0, 1, 7, 5}, 42, 0},
        ConditionCase{"FailingGroupIsSkipped", {1, 1000, 1, 5, 10, 1, 1000, 1, 7, 20}, 20, 2},
        ConditionCase{"AllConditionsOfAGroupMustHold",
                      {2, 1000, 4, 5, 1000, 5, 9, 30},
                      30,
                      2},
        ConditionCase{"AFailedConditionStopsItsGroup", {2, 1000, 1, 99, 1000, 1, 7, 10}, -1, 1},
        ConditionCase{"EveryGroupFails", {1, 1000, 1, 1, 10, 1, 1000, 6, 0, 11}, -1, 2},
        ConditionCase{"EmptyFile", {}, -1, 0},
        ConditionCase{"GroupCutShort", {1, 1000, 1, 1, 10, 2, 1000, 1, 7}, -1, 1},
        ConditionCase{"NegativeCount", {-1, 5, 0, 9}, -1, 0},
        ConditionCase{"HugeCount", {INT_MAX, 1000, 1, 7}, -1, 0}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

TEST(ConditionFileFaults, AreLoggedOnce) {
    const std::vector<uint8_t> bytes = ScriptBytes({2, 1000, 1, 7});
    Probe probe;
    platform::Log::StartCapture();
    KovScriptCondition::Evaluate(bytes, Measure, &probe, "cond_cut");
    KovScriptCondition::Evaluate(bytes, Measure, &probe, "cond_cut");
    const std::string log = platform::Log::StopCapture();
    const std::string line = "cond_cut: condition group at word 0 is cut short";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}

TEST(ConditionFileFaults, WithoutAFunctionOnlyEmptyGroupsHold) {
    // The first group has a condition that cannot be asked, so it counts as failed; the second has
    // none and gives 9.
    const std::vector<uint8_t> bytes = ScriptBytes({1, 1000, 1, 1, 5, 0, 9});
    EXPECT_EQ(KovScriptCondition::Evaluate(bytes, KovScriptFunc(), nullptr, "cond_nofunc"), 9);
}

}  // namespace
}  // namespace tundra
