/*
 * Checks how the mixer turns decibels into a linear gain and how gains combine from a group up
 * through its parents. A volume goes in through an exposed parameter, which stands for one group,
 * or straight to the group, and comes out as Gain. Each test builds its own mixer, so no volume
 * carries over.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"

using platform::AudioMixer;

namespace {

TEST(AudioMixerTest, DecibelsToGain) {
    struct Case {
        float decibels, gain, tolerance;
    };
    // Gain is 10^(dB/20), so -20 gives 0.1. At -80 and below it must be exactly 0, where the
    // formula would still give 0.0001; -79 pins the near side of that cut.
    const Case cases[] = {
        {0, 1, 0},         {-6, 0.501f, 0.001f}, {-20, 0.1f, 1e-6f}, {-40, 0.01f, 1e-7f},
        {-79, 0.000112f, 1e-6f}, {-80, 0, 0},   {-200, 0, 0},       {6, 1.995f, 0.001f},
    };
    for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.tolerance) << c.decibels;
}

TEST(AudioMixerTest, ExposedParametersSetTheirGroupsVolume) {
    AudioMixer mixer;
    mixer.ExposeParameter("BGMVolume", "BGM");
    mixer.ExposeParameter("SEVolume", "SE");
    EXPECT_TRUE(mixer.SetFloat("BGMVolume", -41));
    EXPECT_TRUE(mixer.SetFloat("SEVolume", -80));
    float db = 0;
    EXPECT_TRUE(mixer.GetFloat("BGMVolume", &db));
    EXPECT_FLOAT_EQ(db, -41);
    EXPECT_FLOAT_EQ(mixer.GroupDecibels("BGM"), -41);
    EXPECT_EQ(mixer.Gain("SE"), 0.f);
    EXPECT_FLOAT_EQ(mixer.Gain(""), 1.f);

    EXPECT_FALSE(mixer.SetFloat("MasterVolume", -10));  // never exposed
    db = 5;
    EXPECT_FALSE(mixer.GetFloat("MasterVolume", db));
    EXPECT_EQ(db, 5.f);
    EXPECT_EQ(mixer.Gain("Master"), 1.f);
}

TEST(AudioMixerTest, AParentGroupsVolumeMultipliesIn) {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.SetParent("BGM", "Master"));
    ASSERT_TRUE(mixer.SetParent("SE", "Master"));
    mixer.SetGroupDecibels("Master", -20);
    mixer.SetGroupDecibels("BGM", -20);
    // -20 dB on both levels: 0.1 * 0.1.
    EXPECT_NEAR(mixer.Gain("BGM"), 0.01f, 1e-7);
    EXPECT_NEAR(mixer.Gain("SE"), 0.1f, 1e-6);

    EXPECT_FALSE(mixer.SetParent("Master", "BGM"));  // would loop
    EXPECT_FALSE(mixer.SetParent("BGM", "BGM"));
    EXPECT_NEAR(mixer.Gain("BGM"), 0.01f, 1e-7);
}

}  // namespace
