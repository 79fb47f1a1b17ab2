// The sound generator: what recipe lines do to the samples, and the game's own recipes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SfxRecipe.h"
#include "SfxSynth.h"

using tundra::SfxRecipe;
using tundra::SfxRecipeError;
using tundra::SfxSound;
using tundra::SfxSynth;

namespace {

// Feeds short recipe texts to the sound generator and measures the samples that come out. Synth
// parses a text and synthesizes it, while ParseError stops after parsing and hands back the
// message. The measuring helpers take a stretch in seconds, turn it into sample indices through At
// and divide by 32767, so a level of 1 is full scale. The last test sends the recipe files in the
// game's folder down the same path and compares the results with each other.
constexpr double kPi = 3.14159265358979323846;

SfxSound Synth(const std::string& text) { return SfxSynth::Synthesize(SfxRecipe::Parse(text, "t.sfx")); }

// Rounds to the nearest sample and stops at the end of the sound, so a stretch that runs past it
// gets shorter or empty instead of reading outside the samples.
size_t At(const SfxSound& s, double seconds) { return std::min(s.samples.size(), size_t(std::lround(seconds * s.rate))); }

// Root of the mean square, 0 for an empty stretch. A steady sine of peak 0.8 gives 0.8 / sqrt(2),
// about 0.566.
double Rms(const SfxSound& s, double from, double to) {
    const size_t a = At(s, from), b = At(s, to);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(s.samples[i]) * s.samples[i];
    return b > a ? std::sqrt(sum / (b - a)) / 32767 : 0;
}

double Peak(const SfxSound& s, double from, double to) {
    double peak = 0;
    for (size_t i = At(s, from); i < At(s, to); ++i) peak = std::max(peak, std::abs(s.samples[i] / 32767.0));
    return peak;
}

// Amplitude of one frequency in a stretch of the sound (a single-bin Fourier transform).
double Amplitude(const SfxSound& s, double hz, double from, double to) {
    const size_t a = At(s, from), b = At(s, to);
    // Summing against both cosine and sine makes the result independent of the wave's phase. A
    // matching sine averages to half its amplitude, hence the factor 2 at the end.
    double re = 0, im = 0;
    for (size_t i = a; i < b; ++i) {
        const double w = 2 * kPi * hz * double(i) / s.rate;
        re += s.samples[i] * std::cos(w);
        im += s.samples[i] * std::sin(w);
    }
    return b > a ? 2 * std::hypot(re, im) / (b - a) / 32767 : 0;
}

double ZeroCrossingHz(const SfxSound& s, double from, double to) {
    int crossings = 0;
    for (size_t i = At(s, from) + 1; i < At(s, to); ++i)
        if ((s.samples[i - 1] < 0) != (s.samples[i] < 0)) ++crossings;
    return crossings / 2.0 / (to - from);
}

std::string ParseError(const std::string& text) {
    try {
        SfxRecipe::Parse(text, "t.sfx");
    } catch (const SfxRecipeError& e) {
        return e.what();
    }
    // No expected message is part of this text, so a recipe that parses by mistake fails the
    // comparison and says why.
    return "(no error)";
}

TEST(SfxRecipeTest, MistakesNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A mistake on one line carries that line's number, counted from 1. A loop without a length or
    // a recipe without parts concerns the whole recipe and carries the file name alone.
    const Case cases[] = {
        {"tone\nwave buzz\n", "t.sfx:2: unknown wave \"buzz\""},
        {"tone\nfilter notch 100\n", "t.sfx:2: unknown filter \"notch\""},
        {"tone\nfilter bandpass 900 -> 0\n", "t.sfx:2: filter frequencies must be above 0"},
        {"tone\nfilter bandpass 900 w 3\n", "t.sfx:2: expected \"q\""},
        {"tone\nfreq 440 => 880\n", "t.sfx:2: unexpected \"=>\" after freq"},
        {"melody\nnotes A4+H4\n", "t.sfx:2: bad note \"H4\""},
        {"melody\nnotes A4+\n", "t.sfx:2: bad note \"\""},
        {"melody\nrepeat 2 0.1\nnotes A4\n", "t.sfx:2: repeat belongs to a tone part"},
        {"tone\nrepeat 2.5 0.1\n", "t.sfx:2: repeat count must be a whole number"},
        {"tone\nrepeat 3 0.1 1.5\n", "t.sfx:2: repeat factor must be above 0 and at most 1"},
        {"tone\necho 0.2 1\n", "t.sfx:2: echo feedback must be between 0 and 1"},
        {"tone\nlength 2\n", "t.sfx:2: \"length\" sets the whole sound"},
        {"fade 0.2\ntone\n", "t.sfx:1: \"fade\" belongs to a part"},
        {"loop\ntone\n", "t.sfx: a loop needs a length"},
        {"# nothing but a comment\n", "t.sfx: no tone or melody part"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << "\n gave: " << error;
    }
}

TEST(SfxRecipeTest, ASharpInsideAChordIsNotAComment) {
    // The first # belongs to the note G#3, the second, after a space, starts a comment. The chord
    // is one note entry with three frequencies, held for two beats.
    const SfxRecipe r = SfxRecipe::Parse("melody\nnotes E3+G#3+B3*2  # E major\n", "t.sfx");
    ASSERT_EQ(r.parts[0].notes.size(), 1u);
    EXPECT_EQ(r.parts[0].notes[0].freqs.size(), 3u);
    // G#3 lies a semitone below A3: 220 / 2^(1/12) is 207.65.
    EXPECT_NEAR(r.parts[0].notes[0].freqs[1], 207.65, 0.01);
    EXPECT_EQ(r.parts[0].notes[0].beats, 2);
}

TEST(SfxSynthTest, AChordSoundsEachOfItsNotesAndNothingBetween) {
    const SfxSound s = Synth("melody\nwave sine\nbeat 0.5\nvolume 0.4\nnotes A4+E5 -\n");
    EXPECT_NEAR(s.samples.size(), 22050u, 1);  // the rest still counts
    // Each note reaches 0.32 by itself, so a chord does not share its volume out among its notes.
    // The stretch keeps clear of the note's start and end.
    EXPECT_NEAR(Amplitude(s, 440, 0.05, 0.45), 0.4 * 0.8, 0.02);
    EXPECT_NEAR(Amplitude(s, 659.26, 0.05, 0.45), 0.4 * 0.8, 0.02);
    // 523.25 Hz is C5, which lies between the two notes played.
    EXPECT_LT(Amplitude(s, 523.25, 0.05, 0.45), 0.01);
    EXPECT_LT(Peak(s, 0.55, 1.0), 1e-4);
}

TEST(SfxSynthTest, FiltersPassAndStopTheRightFrequencies) {
    struct Case {
        const char* filter;
        double hz;
        bool passes;
    };
    // The bandpass is probed at its centre and two octaves to either side, 250 and 4000 Hz. The
    // last three rows give the filter without the word "filter" in front.
    const Case cases[] = {
        {"filter lowpass 500", 200, true},        {"filter lowpass 500", 4000, false},
        {"filter highpass 2000", 6000, true},     {"filter highpass 2000", 200, false},
        {"filter bandpass 1000 q 4", 1000, true}, {"filter bandpass 1000 q 4", 250, false},
        {"filter bandpass 1000 q 4", 4000, false}, {"lowpass 500", 4000, false},
        {"highpass 2000", 200, false},            {"highpass 2000", 8000, true},
    };
    for (const Case& c : cases) {
        // The flat envelope holds the level steady, so the ratio of filtered to plain sound shows
        // the filter alone. Measuring from 0.1 s leaves out the filter's first response.
        const std::string tone = "tone\nwave sine\nduration 0.5\nenvelope 0 0 1 0\nfreq " + std::to_string(c.hz) + "\n";
        const double dry = Rms(Synth(tone), 0.1, 0.5);
        const double wet = Rms(Synth(tone + c.filter + "\n"), 0.1, 0.5);
        if (c.passes)
            EXPECT_GT(wet / dry, 0.7) << c.filter << " at " << c.hz << " Hz";
        else
            EXPECT_LT(wet / dry, 0.2) << c.filter << " at " << c.hz << " Hz";
    }
}

TEST(SfxSynthTest, AFilterCornerGlidesOverTheSound) {
    const SfxSound s = Synth(
        "tone\nwave noise\nfreq 22050\nduration 1\nenvelope 0 0 1 0\nfilter bandpass 300 -> 3000 q 6\n");
    // Noise passed through a narrow band crosses zero at roughly the band's centre frequency, so
    // the count follows the gliding corner.
    EXPECT_LT(ZeroCrossingHz(s, 0.0, 0.15), 600);
    EXPECT_GT(ZeroCrossingHz(s, 0.85, 1.0), 2000);
}

TEST(SfxSynthTest, PitchLinesMoveThePitch) {
    struct Case {
        const char* lines;
        double from, to, hz;
    };
    // Pitch shifts are in cents, 1200 to the octave. A bend grows over the sound, so the expected
    // pitch is taken at the middle of the stretch: 0.0 to 0.1 s gives 440 * 2^0.05, about 455 Hz.
    const Case cases[] = {
        {"freq 440", 0.1, 0.9, 440},
        {"freq 440\ndetune 1200", 0.1, 0.9, 880},
        {"freq 440\ndetune -1200", 0.1, 0.9, 220},
        {"freq 440\nbend 1200", 0.0, 0.1, 440 * std::pow(2.0, 0.05)},
        {"freq 440\nbend 1200", 0.9, 1.0, 440 * std::pow(2.0, 0.95)},
        {"freq 440 -> 880\nbend -1200", 0.9, 1.0, 440},  // a bend works on top of a glide
    };
    for (const Case& c : cases) {
        const SfxSound s = Synth(std::string("tone\nwave sine\nduration 1\n") + c.lines + "\n");
        // A stretch of 0.1 s holds only about 88 crossings at 440 Hz, so one crossing more or less
        // already shifts the result by over 1%.
        EXPECT_NEAR(ZeroCrossingHz(s, c.from, c.to), c.hz, c.hz * 0.03) << c.lines;
    }
}

TEST(SfxSynthTest, FadeAndTremoloShapeTheLevel) {
    const SfxSound fade = Synth("tone\nwave sine\nfreq 1000\nduration 1\nenvelope 0 0 1 0\nfade 0.2\n");
    // The fade value is the time in which the level falls by a factor of e. The stretches are
    // centred on 0.2 and 0.4 s, one such time apart, which gives about 0.368.
    EXPECT_NEAR(Rms(fade, 0.38, 0.42) / Rms(fade, 0.18, 0.22), std::exp(-1.0), 0.02);

    // Four wobbles a second, all the way down: silent a quarter of a wobble in, full at each top.
    const SfxSound wobble = Synth("tone\nwave sine\nfreq 1000\nduration 1\nenvelope 0 0 1 0\ntremolo 4 1\n");
    // A wobble lasts 0.25 s; this stretch surrounds 0.125 s, its midpoint, and the next one
    // surrounds the top at 0.25 s.
    EXPECT_LT(Rms(wobble, 0.12, 0.13), 0.01);
    EXPECT_NEAR(Rms(wobble, 0.245, 0.255), 0.8 / std::sqrt(2.0), 0.02);
}

TEST(SfxSynthTest, ARepeatedToneBouncesAndTheNextPartFollowsItsLastSounding) {
    // Soundings at 0, 0.2 and 0.3 s, each half as loud as the one before; then a second
    // part at its default start, 0.3 + 0.05 s.
    const SfxSound s = Synth(
        "tone\nwave sine\nfreq 1000\nduration 0.05\nenvelope 0 0 1 0\nrepeat 3 0.2 0.5\n"
        "tone\nwave sine\nfreq 3000\nduration 0.05\nenvelope 0 0 1 0\n");
    // The factor 0.5 scales both the level, 0.8 to 0.4 to 0.2, and the gap between soundings, 0.2
    // s and then 0.1 s.
    EXPECT_NEAR(Peak(s, 0.0, 0.05), 0.8, 0.01);
    EXPECT_LT(Peak(s, 0.06, 0.19), 1e-4);
    EXPECT_NEAR(Peak(s, 0.2, 0.25), 0.4, 0.01);
    EXPECT_NEAR(Peak(s, 0.3, 0.35), 0.2, 0.01);
    EXPECT_LT(Amplitude(s, 3000, 0.3, 0.35), 0.01);
    EXPECT_NEAR(Amplitude(s, 3000, 0.35, 0.4), 0.8, 0.02);
    EXPECT_NEAR(s.samples.size(), At(s, 0.4), 1);
}

TEST(SfxSynthTest, EchoesRingOnPastThePartWithoutMovingTheNextOne) {
    const SfxSound s = Synth(
        "tone\nwave sine\nfreq 2000\nduration 0.02\nenvelope 0 0 1 0\necho 0.1 0.5\n"
        "tone\nat 0.5\nwave sine\nfreq 500\nduration 0.02\nenvelope 0 0 1 0\n");
    EXPECT_NEAR(Peak(s, 0.0, 0.02), 0.8, 0.01);
    EXPECT_NEAR(Peak(s, 0.1, 0.12), 0.4, 0.01);
    EXPECT_NEAR(Peak(s, 0.2, 0.22), 0.2, 0.01);
    EXPECT_LT(Peak(s, 0.03, 0.09), 1e-4);
    // The default length runs on until the echoes are 50 dB down: 9 halvings, 0.9 s.
    EXPECT_NEAR(Peak(s, 0.8, 0.82), 0.8 / 256, 0.001);
    // Eight halvings reach only about 48 dB and nine about 54, so the ninth echo is the last. It
    // starts at 0.9 s and lasts 0.02 s.
    EXPECT_NEAR(double(s.samples.size()) / s.rate, 0.92, 0.01);
}

TEST(SfxSynthTest, ALoopFoldsWhatRunsPastItsEndOntoItsStart) {
    // A note starting 0.1 s before the end of a one-second loop and lasting 0.3 s: its last
    // 0.2 s must sound at the start, exactly as the note would have gone on.
    const std::string note = "tone\nat 0.9\nwave sine\nfreq 440\nduration 0.3\nenvelope 0.01 0 1 0.05\n";
    const SfxSound looped = Synth("length 1\nloop\n" + note);
    const SfxSound cut = Synth("length 1\n" + note);
    // Long enough for the entire note, 0.9 + 0.3 s, so it serves as the reference for both sides
    // of the loop's seam.
    const SfxSound whole = Synth("length 1.2\n" + note);
    ASSERT_EQ(looped.samples.size(), 22050u);
    ASSERT_EQ(cut.samples.size(), 22050u);
    // Without the loop line the tail is dropped, and the start stays silent.
    EXPECT_LT(Peak(cut, 0, 0.2), 1e-4);
    // Sample 22050 is the one-second mark, where the loop wraps. The comparison is exact, and
    // ASSERT stops at the first difference instead of reporting thousands.
    for (size_t i = 0; i < At(whole, 0.2); ++i) ASSERT_EQ(looped.samples[i], whole.samples[22050 + i]) << i;
    for (size_t i = At(whole, 0.9); i < 22050; ++i) ASSERT_EQ(looped.samples[i], whole.samples[i]) << i;
}

TEST(SfxSynthTest, BrightWavesKeepTheirHarmonicsFromFoldingBack) {
    // At 22050 samples a second the fifth harmonic of a 2500 Hz saw or square (12500 Hz)
    // would fold back to 9550 Hz, and the seventh of a 2093 Hz triangle to 7399 Hz.
    struct Case {
        const char* wave;
        double hz, folded;
    };
    // A harmonic above half the rate, 11025 Hz, folds to 22050 minus its frequency. Each row names
    // the first harmonic to do so; the triangle's fifth, 10465 Hz, still fits.
    const Case cases[] = {{"saw", 2500, 9550}, {"square", 2500, 9550}, {"triangle", 2093, 22050 - 7 * 2093}};
    for (const Case& c : cases) {
        const SfxSound s = Synth(std::string("tone\nwave ") + c.wave + "\nfreq " + std::to_string(c.hz) +
                                 "\nduration 0.5\nenvelope 0 0 1 0\nvolume 0.5\n");
        const double fundamental = Amplitude(s, c.hz, 0.1, 0.5);
        EXPECT_GT(fundamental, 0.2) << c.wave;
        // In a plain saw or square the fifth harmonic has a fifth of the fundamental's strength,
        // so unchecked folding would show here as about 0.2.
        EXPECT_LT(Amplitude(s, c.folded, 0.1, 0.5) / fundamental, 0.03) << c.wave;
    }
}

TEST(SfxSynthTest, TooLoudARecipeIsCountedAndHeldAtFullScale) {
    const SfxSound s = Synth("gain 2\ntone\nwave square\nfreq 100\nduration 0.2\n");
    EXPECT_GT(s.clipped, s.samples.size() / 2);
    // The peak is taken before the samples are held at full scale, so it tells how far over the
    // recipe went.
    EXPECT_GT(s.peak, 1.5);
    // Exactly 1.0 also means that no sample is -32768, which would come out slightly above 1.
    EXPECT_EQ(Peak(s, 0, 0.2), 1.0);
}

// The game's recipes: every one builds, none clips, none starts late or is too quiet to
// hear, no two sound the same, and the music pieces loop.
TEST(GameSoundsTest, EveryRecipeMakesAClearSound) {
    std::set<std::vector<int16_t>> seen;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TUNDRA_SOUND_RECIPES)) {
        if (entry.path().extension() != ".sfx") continue;
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its
        // own, and the recipe is needed afterwards.
        SfxRecipe recipe;
        ASSERT_NO_THROW(recipe = SfxRecipe::Parse(text.str(), name)) << name;
        const SfxSound s = SfxSynth::Synthesize(recipe);
        const double seconds = double(s.samples.size()) / s.rate;
        EXPECT_EQ(s.clipped, 0u) << name << " peaks at " << s.peak;
        EXPECT_GT(Peak(s, 0, seconds), 0.25) << name;
        EXPECT_GT(Peak(s, 0, 0.01), 0.001) << name << " starts late";
        // Only sounds equal in each sample count as the same. Folder order is unspecified, so the
        // name reported is whichever of the two was read second.
        EXPECT_TRUE(seen.insert(s.samples).second) << name << " sounds like another recipe";
        // Music is told apart by file name; other recipes fall under the three-second limit for
        // effects.
        if (name == "title.sfx" || name == "house.sfx") {
            EXPECT_TRUE(recipe.loop);
            EXPECT_GE(seconds, 8);
            EXPECT_LE(seconds, 16);
        } else {
            EXPECT_LE(seconds, 3) << name << " is long for an effect";
        }
        ++checked;
    }
    // Without this a folder holding no recipes would pass, as the loop would check nothing.
    EXPECT_GE(checked, 28);  // 26 effects, the title music and the house theme
}

}  // namespace
