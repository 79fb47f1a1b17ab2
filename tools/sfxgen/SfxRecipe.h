#pragma once
// A sound recipe: the text format that assets/audio/NAME.sfx files are written in.
//
// A recipe is a list of lines "keyword values..."; '#' starts a comment (but a '#' right
// after a note letter is a sharp). Before the first part, lines set the whole sound:
//   rate 22050         samples per second (default 22050)
//   gain 0.8           applied to the mix before it is clipped to full scale (default 0.8)
//   length 4.8         the file's length in seconds, cutting or padding with silence; a
//                      music loop sets it to a whole number of bars (default: where the
//                      last sound, echoes included, dies away)
//   loop               the file is played over and over: whatever sounds past `length`
//                      (a note's tail, an echo) is folded back onto the start, so the seam
//                      cannot be heard. Needs `length`.
//   seed 7             noise generator seed (default 1)
//
// A part starts with "tone" (one sound) or "melody" (a row of notes); the lines after it
// set that part:
//   at 0.25            start time in seconds (default: where the previous part ended; give
//                      "at 0" to a second part to layer it over the first)
//   wave square        sine | square | triangle | saw | noise; square, triangle and saw are
//                      built from harmonics below the top of the band, so bright notes stay
//                      clean at low rates
//   duty 0.25          share of the period a square wave is high (default 0.5); it changes
//                      the colour, not the wave's middle, which stays at zero
//   freq 880 -> 1320   Hz; with "->" the pitch glides evenly in octaves over the part. For
//                      noise: how often a new random level is drawn (lower is rougher;
//                      the rate itself gives white noise)
//   detune -7          cents added to every pitch of the part; two layers a few cents
//                      apart sound wide and soft
//   bend -300          every sound of the part (the tone, each repeat, each note) glides
//                      this many cents over its length: a syllable's fall, a question's rise
//   duration 0.12      seconds (tone only)
//   volume 0.6         the part's level (default 1)
//   envelope A D S R   attack, decay and release in seconds and the sustain level 0..1
//                      (default 0.005 0 1 0.02); each note of a melody gets the whole shape
//   fade 0.2           the level also dies away exponentially, to about a third every 0.2 s
//                      (struck things: bells, coins, blasts)
//   tremolo 8 0.5      the level wobbles 8 times a second, dipping by half at the bottom
//   vibrato 6 0.01     rate in Hz and depth as a share of the frequency
//   lowpass 800        one-pole low-pass filter, corner frequency in Hz (gentle darkening)
//   highpass 300       one-pole high-pass filter (takes the weight off)
//   filter bandpass 900 -> 2400 q 3
//                      a resonant two-pole filter: lowpass | highpass | bandpass, its corner
//                      (or centre) in Hz, gliding evenly in octaves over each sound with
//                      "->"; q sets the sharpness (default 0.707; a bandpass peaks at the
//                      part's level whatever q is). Several filter lines run one after another.
//   repeat 4 0.1 0.8   tone only: the tone sounds 4 times, starting 0.1 s apart; with the
//                      optional third value each gap and each level is that share of the one
//                      before (a bouncing fall)
//   echo 0.3 0.4       the part comes back every 0.3 s, each echo 0.4 times the one before,
//                      ringing on past the part's end (which stays where the next part starts)
//   beat 0.25          seconds per beat (melody only)
//   notes A4 C5 E5*2 - names, octave 4 holding A4 = 440 Hz, with '#' or 'b' after the
//                      letter; "-" is a rest; "*N" lasts N beats (default 1); "A3+C4+E4"
//                      sounds a chord. Several notes lines add to the row.
// Errors name the recipe and line.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tundra {

enum class SfxWave { Sine, Square, Triangle, Saw, Noise };
enum class SfxFilterKind { Lowpass, Highpass, Bandpass };

struct SfxFilter {
    SfxFilterKind kind = SfxFilterKind::Lowpass;
    double from = 1000, to = 1000;  // Hz, gliding over each sound
    double q = 0.70710678118654752;
};

struct SfxNote {
    std::vector<double> freqs;  // empty for a rest; several for a chord
    double beats = 1;
};

struct SfxPart {
    bool melody = false;
    double at = -1;  // -1: after the previous part
    SfxWave wave = SfxWave::Square;
    double duty = 0.5;
    double freqFrom = 440, freqTo = 440;
    double detuneCents = 0;
    double bendCents = 0;
    double duration = 0.1;
    double volume = 1;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
    double fade = 0;  // 0: none
    double tremoloRate = 0, tremoloDepth = 0;
    double vibratoRate = 0, vibratoDepth = 0;
    double lowpass = 0, highpass = 0;  // one-pole corners, 0: off
    std::vector<SfxFilter> filters;
    int repeatCount = 1;
    double repeatEvery = 0, repeatFactor = 1;
    double echoDelay = 0, echoFeedback = 0;
    double beat = 0.25;
    std::vector<SfxNote> notes;

    // Seconds from the part's start to where the next part starts by default.
    double Length() const;
    // Start of the n-th sounding of a repeated tone, from the part's start, and its level.
    double RepeatStart(int n) const;
    double RepeatLevel(int n) const;
};

struct SfxRecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SfxRecipe {
    int rate = 22050;
    double gain = 0.8;
    double length = -1;  // -1: until the last sound dies away
    bool loop = false;
    uint32_t seed = 1;
    std::vector<SfxPart> parts;

    // `name` is put in front of error messages ("bomb.sfx:12: unknown keyword ...").
    static SfxRecipe Parse(std::string_view text, const std::string& name);
};

// Hz of a note name ("A4" = 440, "C#5", "Bb3"); throws SfxRecipeError for a bad name.
double SfxNoteFrequency(const std::string& name);

}  // namespace tundra
