/*
 * Turns the text of a sound recipe into an SfxRecipe and works out the timing and pitch that
 * follow from it. Parse strips comments and hands each line to ParseLine, which sets a field of
 * the whole sound or of the part opened last, so the order of lines matters: settings of the whole
 * sound come first, then each tone or melody with its own lines. The helpers take their words from
 * the one stream of the line, and what they leave unread is refused at its end. Errors are thrown
 * without a position, which Parse adds.
 */
#include "SfxRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace tundra {
namespace {

// Infinity and NaN are refused here, so the range checks of the callers need not think of them: a
// NaN would pass a test such as `v < 8000 || v > 96000`.
double Number(std::istringstream& in, const char* what) {
    double v;
    if (!(in >> v) || !std::isfinite(v)) throw SfxRecipeError(std::string("expected a number for ") + what);
    return v;
}

// An optional "-> VALUE" after a first value.
double GlideTarget(std::istringstream& in, double from, const char* what) {
    const std::streampos mark = in.tellg();
    std::string arrow;
    // With nothing left on the line the value does not glide, and its target equals its start. The
    // stream stays failed, which later optional reads take as the end of the line.
    if (!(in >> arrow)) return from;
    if (arrow != "->") {
        // The word belongs to the caller, such as the "q" in "lowpass 800 q 2", so it is put back.
        // Reading the last word of a line sets the end-of-file state, hence the clear before the
        // seek.
        in.clear();
        in.seekg(mark);
        return from;
    }
    return Number(in, what);
}

// A wave line without a name arrives here as an empty string and is refused like any unknown one.
SfxWave WaveNamed(const std::string& w) {
    if (w == "sine") return SfxWave::Sine;
    if (w == "square") return SfxWave::Square;
    if (w == "triangle") return SfxWave::Triangle;
    if (w == "saw") return SfxWave::Saw;
    if (w == "noise") return SfxWave::Noise;
    throw SfxRecipeError("unknown wave \"" + w + "\"");
}

// Reads kind, frequency, optional glide and optional q, in that order: "lowpass 800 -> 200 q 2"
// gives from 800, to 200 and q 2. Without the last two words q keeps its default.
SfxFilter ParseFilter(std::istringstream& in) {
    SfxFilter f;
    std::string kind;
    in >> kind;
    if (kind == "lowpass")
        f.kind = SfxFilterKind::Lowpass;
    else if (kind == "highpass")
        f.kind = SfxFilterKind::Highpass;
    else if (kind == "bandpass")
        f.kind = SfxFilterKind::Bandpass;
    else
        throw SfxRecipeError("unknown filter \"" + kind + "\" (lowpass, highpass or bandpass)");
    f.from = Number(in, "filter frequency");
    f.to = GlideTarget(in, f.from, "filter frequency");
    if (f.from <= 0 || f.to <= 0) throw SfxRecipeError("filter frequencies must be above 0");
    std::string word;
    if (in >> word) {
        if (word != "q") throw SfxRecipeError("expected \"q\" after the filter frequency, not \"" + word + "\"");
        f.q = Number(in, "q");
        if (f.q <= 0.1 || f.q > 50) throw SfxRecipeError("q must be above 0.1 and at most 50");
    }
    return f;
}

// Each token is one note or chord with an optional length: "C4+E4*2" sounds two frequencies for 2
// beats. A "-" is a rest, a note without frequencies that still takes up its beats. Notes are
// appended, so a further notes line continues the melody.
void ParseNotes(SfxPart& q, std::istringstream& in) {
    std::string token;
    while (in >> token) {
        SfxNote n;
        const size_t star = token.find('*');
        const std::string names = token.substr(0, star);
        if (star != std::string::npos) {
            std::istringstream beats(token.substr(star + 1));
            n.beats = Number(beats, "note length");
            if (n.beats <= 0) throw SfxRecipeError("a note lasts more than 0 beats");
        }
        if (names != "-") {
            for (size_t from = 0;;) {
                const size_t plus = names.find('+', from);
                // For the last name `plus` is npos and the huge count is cut off at the end of the
                // string. A stray "+", as in "C4+", yields an empty name, which SfxNoteFrequency
                // refuses.
                n.freqs.push_back(SfxNoteFrequency(names.substr(from, plus - from)));
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        q.notes.push_back(n);
    }
}

void ParseLine(SfxRecipe& r, const std::string& keyword, std::istringstream& in) {
    // Taken before a part can be added. The tone and melody branch must use back() instead, as
    // growing the vector can leave this pointer dangling.
    SfxPart* p = r.parts.empty() ? nullptr : &r.parts.back();
    auto part = [&]() -> SfxPart& {
        if (!p) throw SfxRecipeError("\"" + keyword + "\" belongs to a part: start one with tone or melody");
        return *p;
    };
    auto whole = [&]() {
        if (p) throw SfxRecipeError("\"" + keyword + "\" sets the whole sound: put it before the first part");
    };
    if (keyword == "tone" || keyword == "melody") {
        r.parts.emplace_back();
        r.parts.back().melody = keyword == "melody";
    } else if (keyword == "rate") {
        whole();
        const double v = Number(in, "rate");
        if (v < 8000 || v > 96000) throw SfxRecipeError("rate must be 8000..96000");
        r.rate = int(v);
    } else if (keyword == "gain") {
        whole();
        r.gain = Number(in, "gain");
    } else if (keyword == "length") {
        whole();
        r.length = Number(in, "length");
        if (r.length <= 0 || r.length > 60) throw SfxRecipeError("length must be above 0 and at most 60 seconds");
    } else if (keyword == "loop") {
        whole();
        r.loop = true;
    } else if (keyword == "seed") {
        whole();
        r.seed = uint32_t(Number(in, "seed"));
    } else if (keyword == "at") {
        // A negative start is raised to 0 without an error; some keywords clamp like this while
        // others throw.
        part().at = std::max(0.0, Number(in, "at"));
    } else if (keyword == "wave") {
        std::string w;
        in >> w;
        part().wave = WaveNamed(w);
    } else if (keyword == "duty") {
        part().duty = std::clamp(Number(in, "duty"), 0.01, 0.99);
    } else if (keyword == "freq") {
        SfxPart& q = part();
        q.freqFrom = Number(in, "freq");
        q.freqTo = GlideTarget(in, q.freqFrom, "freq");
        if (q.freqFrom <= 0 || q.freqTo <= 0) throw SfxRecipeError("frequencies must be above 0");
    } else if (keyword == "detune") {
        part().detuneCents = Number(in, "detune");
        // An octave is 1200 cents, so 2400 is two of them, and the 4800 for bend four.
        if (std::abs(part().detuneCents) > 2400) throw SfxRecipeError("detune must be within two octaves");
    } else if (keyword == "bend") {
        part().bendCents = Number(in, "bend");
        if (std::abs(part().bendCents) > 4800) throw SfxRecipeError("bend must be within four octaves");
    } else if (keyword == "duration") {
        part().duration = Number(in, "duration");
        if (part().duration <= 0 || part().duration > 60)
            throw SfxRecipeError("duration must be above 0 and at most 60");
    } else if (keyword == "volume") {
        part().volume = Number(in, "volume");
    } else if (keyword == "envelope") {
        SfxPart& q = part();
        q.attack = std::max(0.0, Number(in, "attack"));
        q.decay = std::max(0.0, Number(in, "decay"));
        q.sustain = std::clamp(Number(in, "sustain"), 0.0, 1.0);
        q.release = std::max(0.0, Number(in, "release"));
    } else if (keyword == "fade") {
        part().fade = Number(in, "fade");
        if (part().fade <= 0) throw SfxRecipeError("fade must be above 0 seconds");
    } else if (keyword == "tremolo") {
        part().tremoloRate = std::max(0.0, Number(in, "tremolo rate"));
        part().tremoloDepth = std::clamp(Number(in, "tremolo depth"), 0.0, 1.0);
    } else if (keyword == "vibrato") {
        part().vibratoRate = Number(in, "vibrato rate");
        part().vibratoDepth = Number(in, "vibrato depth");
    } else if (keyword == "lowpass") {
        part().lowpass = std::max(0.0, Number(in, "lowpass"));
    } else if (keyword == "highpass") {
        part().highpass = std::max(0.0, Number(in, "highpass"));
    } else if (keyword == "filter") {
        // Each filter line adds one more filter in the order written, whereas a second lowpass or
        // highpass line replaces the value of the first.
        part().filters.push_back(ParseFilter(in));
    } else if (keyword == "repeat") {
        SfxPart& q = part();
        if (q.melody) throw SfxRecipeError("repeat belongs to a tone part");
        const double count = Number(in, "repeat count");
        // Checked while still a double, so 2.5 is refused instead of being cut to 2, and the
        // conversion to int cannot overflow.
        if (count < 1 || count > 1000 || count != std::floor(count))
            throw SfxRecipeError("repeat count must be a whole number 1..1000");
        q.repeatCount = int(count);
        q.repeatEvery = Number(in, "repeat interval");
        if (q.repeatEvery <= 0) throw SfxRecipeError("repeat interval must be above 0");
        std::string more;
        // The factor may be left out. It is read as a word first, so that a missing one is no
        // error but a word that is no number is.
        if (in >> more) {
            std::istringstream factor(more);
            q.repeatFactor = Number(factor, "repeat factor");
            if (q.repeatFactor <= 0 || q.repeatFactor > 1) throw SfxRecipeError("repeat factor must be above 0 and at most 1");
        }
    } else if (keyword == "echo") {
        SfxPart& q = part();
        q.echoDelay = Number(in, "echo delay");
        q.echoFeedback = Number(in, "echo feedback");
        if (q.echoDelay <= 0 || q.echoDelay > 10) throw SfxRecipeError("echo delay must be above 0 and at most 10");
        if (q.echoFeedback <= 0 || q.echoFeedback >= 1) throw SfxRecipeError("echo feedback must be between 0 and 1");
    } else if (keyword == "beat") {
        part().beat = Number(in, "beat");
        if (part().beat <= 0) throw SfxRecipeError("beat must be above 0");
    } else if (keyword == "notes") {
        if (!part().melody) throw SfxRecipeError("notes belong to a melody part");
        ParseNotes(part(), in);
        // ParseNotes reads to the end of the line, so there is nothing left for the check below.
        return;
    } else {
        throw SfxRecipeError("unknown keyword \"" + keyword + "\"");
    }
    std::string rest;
    if (in >> rest) throw SfxRecipeError("unexpected \"" + rest + "\" after " + keyword);
}

}  // namespace

double SfxPart::Length() const {
    if (!melody) return RepeatStart(repeatCount - 1) + duration;
    double beats = 0;
    for (const SfxNote& n : notes) beats += n.beats;
    return beats * beat;
}

// The gap shrinks after each step: with 0.2 and factor 0.5 the repeats start at 0, 0.2 and 0.3.
// Repeat 0, or a negative n, starts at 0.
double SfxPart::RepeatStart(int n) const {
    double t = 0, gap = repeatEvery;
    for (int i = 0; i < n; ++i, gap *= repeatFactor) t += gap;
    return t;
}

// The factor that shortens the gaps also lowers the level: with 0.5 the repeats have 1, 0.5 and
// 0.25.
double SfxPart::RepeatLevel(int n) const { return std::pow(repeatFactor, n); }

double SfxNoteFrequency(const std::string& name) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw SfxRecipeError("bad note \"" + name + "\"");
    int semitone = kSemitone[name[0] - 'A'];
    size_t i = 1;
    // An accidental may leave the octave: Cb4 has semitone -1 and sounds as B3.
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semitone += name[i++] == '#' ? 1 : -1;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])) || i + 1 != name.size())
        throw SfxRecipeError("bad note \"" + name + "\" (letter, optional # or b, one octave digit)");
    const int octave = name[i] - '0';
    // Semitones away from A4, which is 440 Hz. C4 gives 0 + 0 - 9 = -9, about 261.6 Hz; Bb3 gives
    // -12 + 10 - 9 = -11, about 233.1 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

SfxRecipe SfxRecipe::Parse(std::string_view text, const std::string& name) {
    SfxRecipe r;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // In "notes C#4 A4 # end" the first '#' follows a C and is kept, and the line is cut at
        // the second.
        if (size_t hash = line.find('#'); hash != std::string::npos) {
            // '#' right after a note letter is a sharp, not a comment.
            while (hash != std::string::npos && hash > 0 && line[hash - 1] >= 'A' && line[hash - 1] <= 'G')
                hash = line.find('#', hash + 1);
            if (hash != std::string::npos) line.erase(hash);
        }
        std::istringstream words(line);
        std::string keyword;
        // Blank and comment lines are skipped but still counted, so the numbers in messages match
        // the text.
        if (!(words >> keyword)) continue;
        try {
            ParseLine(r, keyword, words);
        } catch (const SfxRecipeError& f) {
            throw SfxRecipeError(name + ":" + std::to_string(number) + ": " + f.what());
        }
    }
    // These checks wait for the last line because notes may come anywhere within their part, and
    // loop and length in either order. A length that was given is above 0, so 0 or less means
    // there was none.
    if (r.parts.empty()) throw SfxRecipeError(name + ": no tone or melody part");
    for (const SfxPart& p : r.parts)
        if (p.melody && p.notes.empty()) throw SfxRecipeError(name + ": a melody part has no notes");
    if (r.loop && r.length <= 0) throw SfxRecipeError(name + ": a loop needs a length");
    return r;
}

}  // namespace tundra
