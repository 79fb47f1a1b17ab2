// sfxgen: makes one 16-bit mono WAV file from a text recipe.
//
//   sfxgen RECIPE.sfx OUT.wav
//
// A recipe is a list of lines "keyword values..."; '#' starts a comment. Before the first
// part, lines set the whole sound:
//   rate 22050         samples per second (default 22050)
//   gain 0.8           applied to the mix before it is clipped to full scale (default 0.8)
//   length 4.8         the file's length in seconds, cutting or padding with silence; a
//                      music loop sets it to a whole number of bars (default: end of the
//                      last part)
//   seed 7             noise generator seed (default 1)
// A part starts with "tone" (one sound) or "melody" (a row of notes); the lines after it
// set that part:
//   at 0.25            start time in seconds (default: where the previous part ended; give
//                      "at 0" to a second part to layer it over the first)
//   wave square        sine | square | triangle | saw | noise
//   duty 0.25          share of the period a square wave is high (default 0.5)
//   freq 880 -> 1320   Hz; with "->" the pitch glides evenly in octaves over the part. For
//                      noise: how often a new random level is drawn (lower is rougher)
//   duration 0.12      seconds (tone only)
//   volume 0.6         the part's level (default 1)
//   envelope A D S R   attack, decay and release in seconds and the sustain level 0..1
//                      (default 0.005 0 1 0.02); each note of a melody gets the whole shape
//   vibrato 6 0.01     rate in Hz and depth as a share of the frequency
//   lowpass 800        one-pole low-pass filter, corner frequency in Hz
//   beat 0.25          seconds per beat (melody only)
//   notes A4 C5 E5*2 - names, octave 4 holding A4 = 440 Hz, with '#' or 'b' after the
//                      letter; "-" is a rest; "*N" lasts N beats (default 1). Several notes
//                      lines add to the row.
// Errors name the recipe file and line and give exit status 1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    double freq = 0;  // 0 for a rest
    double beats = 1;
};

struct Part {
    bool melody = false;
    double at = -1;  // -1: after the previous part
    Wave wave = Wave::Square;
    double duty = 0.5;
    double freqFrom = 440, freqTo = 440;
    double duration = 0.1;
    double volume = 1;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
    double vibratoRate = 0, vibratoDepth = 0;
    double lowpass = 0;
    double beat = 0.25;
    std::vector<Note> notes;

    double Length() const {
        if (!melody) return duration;
        double beats = 0;
        for (const Note& n : notes) beats += n.beats;
        return beats * beat;
    }
};

struct Recipe {
    int rate = 22050;
    double gain = 0.8;
    double length = -1;
    uint32_t seed = 1;
    std::vector<Part> parts;
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double Number(std::istringstream& in, const char* what) {
    double v;
    if (!(in >> v) || !std::isfinite(v)) throw Failure(std::string("expected a number for ") + what);
    return v;
}

double NoteFrequency(const std::string& name) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw Failure("bad note \"" + name + "\"");
    int semitone = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semitone += name[i++] == '#' ? 1 : -1;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])) || i + 1 != name.size())
        throw Failure("bad note \"" + name + "\" (letter, optional # or b, one octave digit)");
    const int octave = name[i] - '0';
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

Wave WaveNamed(const std::string& w) {
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "triangle") return Wave::Triangle;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    throw Failure("unknown wave \"" + w + "\"");
}

void ParseLine(Recipe& r, const std::string& keyword, std::istringstream& in) {
    Part* p = r.parts.empty() ? nullptr : &r.parts.back();
    auto part = [&]() -> Part& {
        if (!p) throw Failure("\"" + keyword + "\" belongs to a part: start one with tone or melody");
        return *p;
    };
    if (keyword == "tone" || keyword == "melody") {
        r.parts.emplace_back();
        r.parts.back().melody = keyword == "melody";
    } else if (keyword == "rate") {
        const double v = Number(in, "rate");
        if (v < 8000 || v > 96000) throw Failure("rate must be 8000..96000");
        r.rate = int(v);
    } else if (keyword == "gain") {
        r.gain = Number(in, "gain");
    } else if (keyword == "length") {
        r.length = Number(in, "length");
        if (r.length <= 0 || r.length > 60) throw Failure("length must be above 0 and at most 60 seconds");
    } else if (keyword == "seed") {
        r.seed = uint32_t(Number(in, "seed"));
    } else if (keyword == "at") {
        part().at = std::max(0.0, Number(in, "at"));
    } else if (keyword == "wave") {
        std::string w;
        in >> w;
        part().wave = WaveNamed(w);
    } else if (keyword == "duty") {
        part().duty = std::clamp(Number(in, "duty"), 0.01, 0.99);
    } else if (keyword == "freq") {
        Part& q = part();
        q.freqFrom = q.freqTo = Number(in, "freq");
        std::string arrow;
        if (in >> arrow) {
            if (arrow != "->") throw Failure("expected \"->\" between two frequencies");
            q.freqTo = Number(in, "freq");
        }
        if (q.freqFrom <= 0 || q.freqTo <= 0) throw Failure("frequencies must be above 0");
    } else if (keyword == "duration") {
        part().duration = Number(in, "duration");
        if (part().duration <= 0 || part().duration > 60) throw Failure("duration must be above 0 and at most 60");
    } else if (keyword == "volume") {
        part().volume = Number(in, "volume");
    } else if (keyword == "envelope") {
        Part& q = part();
        q.attack = std::max(0.0, Number(in, "attack"));
        q.decay = std::max(0.0, Number(in, "decay"));
        q.sustain = std::clamp(Number(in, "sustain"), 0.0, 1.0);
        q.release = std::max(0.0, Number(in, "release"));
    } else if (keyword == "vibrato") {
        part().vibratoRate = Number(in, "vibrato rate");
        part().vibratoDepth = Number(in, "vibrato depth");
    } else if (keyword == "lowpass") {
        part().lowpass = std::max(0.0, Number(in, "lowpass"));
    } else if (keyword == "beat") {
        part().beat = Number(in, "beat");
        if (part().beat <= 0) throw Failure("beat must be above 0");
    } else if (keyword == "notes") {
        Part& q = part();
        if (!q.melody) throw Failure("notes belong to a melody part");
        std::string token;
        while (in >> token) {
            Note n;
            const size_t star = token.find('*');
            const std::string name = token.substr(0, star);
            if (star != std::string::npos) {
                std::istringstream beats(token.substr(star + 1));
                n.beats = Number(beats, "note length");
                if (n.beats <= 0) throw Failure("a note lasts more than 0 beats");
            }
            n.freq = name == "-" ? 0 : NoteFrequency(name);
            q.notes.push_back(n);
        }
        return;
    } else {
        throw Failure("unknown keyword \"" + keyword + "\"");
    }
    std::string rest;
    if (in >> rest) throw Failure("unexpected \"" + rest + "\" after " + keyword);
}

Recipe Parse(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw Failure(file + ": cannot open");
    Recipe r;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (size_t hash = line.find('#'); hash != std::string::npos) {
            // '#' right after a note letter is a sharp, not a comment.
            while (hash != std::string::npos && hash > 0 && line[hash - 1] >= 'A' && line[hash - 1] <= 'G')
                hash = line.find('#', hash + 1);
            if (hash != std::string::npos) line.erase(hash);
        }
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        try {
            ParseLine(r, keyword, words);
        } catch (const Failure& f) {
            throw Failure(file + ":" + std::to_string(number) + ": " + f.what());
        }
    }
    if (r.parts.empty()) throw Failure(file + ": no tone or melody part");
    for (const Part& p : r.parts)
        if (p.melody && p.notes.empty()) throw Failure(file + ": a melody part has no notes");
    return r;
}

double Envelope(const Part& p, double t, double length) {
    double level = 1;
    if (t < p.attack)
        level = t / p.attack;
    else if (t < p.attack + p.decay)
        level = 1 - (1 - p.sustain) * (t - p.attack) / p.decay;
    else
        level = p.sustain;
    const double untilEnd = length - t;
    if (p.release > 0 && untilEnd < p.release) level *= std::max(0.0, untilEnd / p.release);
    return level;
}

class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed ? seed : 1) {}
    double Next() {  // xorshift32: the same recipe always gives the same file
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 2147483647.5 - 1;
    }

private:
    uint32_t m_state;
};

// One sound (a tone, or one note) of `length` seconds into mix from sample `start`.
void Render(const Part& p, double from, double to, double length, size_t start, int rate, Noise& noise,
            std::vector<double>& mix) {
    const size_t count = size_t(length * rate);
    if (start + count > mix.size()) mix.resize(start + count, 0.0);
    double phase = 0, held = noise.Next(), filtered = 0;
    const double alpha = p.lowpass > 0 ? 1 - std::exp(-2 * kPi * p.lowpass / rate) : 1;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        double freq = from * std::pow(to / from, t / length);
        if (p.vibratoRate > 0) freq *= 1 + p.vibratoDepth * std::sin(2 * kPi * p.vibratoRate * t);
        const double before = phase;
        phase += freq / rate;
        const double f = phase - std::floor(phase);
        double v = 0;
        switch (p.wave) {
        case Wave::Sine: v = std::sin(2 * kPi * phase); break;
        case Wave::Square: v = f < p.duty ? 1 : -1; break;
        case Wave::Triangle: v = 4 * std::abs(f - 0.5) - 1; break;
        case Wave::Saw: v = 2 * f - 1; break;
        case Wave::Noise:
            if (std::floor(phase) != std::floor(before)) held = noise.Next();
            v = held;
            break;
        }
        filtered += alpha * (v - filtered);
        mix[start + i] += filtered * p.volume * Envelope(p, t, length);
    }
}

std::vector<int16_t> Synthesize(const Recipe& r) {
    std::vector<double> mix;
    Noise noise(r.seed);
    double cursor = 0;
    for (const Part& p : r.parts) {
        const double start = p.at >= 0 ? p.at : cursor;
        if (!p.melody) {
            Render(p, p.freqFrom, p.freqTo, p.duration, size_t(start * r.rate), r.rate, noise, mix);
        } else {
            double t = start;
            for (const Note& n : p.notes) {
                const double length = n.beats * p.beat;
                if (n.freq > 0) Render(p, n.freq, n.freq, length, size_t(t * r.rate), r.rate, noise, mix);
                t += length;
            }
        }
        cursor = start + p.Length();
    }
    const size_t total = size_t((r.length > 0 ? r.length : cursor) * r.rate);
    mix.resize(total, 0.0);
    std::vector<int16_t> pcm(total);
    for (size_t i = 0; i < total; ++i) pcm[i] = int16_t(std::lround(std::clamp(mix[i] * r.gain, -1.0, 1.0) * 32767));
    return pcm;
}

void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, uint16_t(v & 0xffff));
    Put16(out, uint16_t(v >> 16));
}

void WriteWav(const std::string& file, int rate, const std::vector<int16_t>& pcm) {
    const std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw Failure(temp + ": cannot write");
        const uint32_t dataBytes = uint32_t(pcm.size() * 2);
        out.write("RIFF", 4);
        Put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);  // PCM
        Put16(out, 1);  // mono
        Put32(out, uint32_t(rate));
        Put32(out, uint32_t(rate) * 2);
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, dataBytes);
        for (int16_t s : pcm) Put16(out, uint16_t(s));
        if (!out.flush()) throw Failure(temp + ": cannot write");
    }
    // A build stopped half-way must not leave a short file that looks up to date.
    std::filesystem::rename(temp, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfxgen RECIPE.sfx OUT.wav\n");
        return 2;
    }
    try {
        const Recipe recipe = Parse(argv[1]);
        WriteWav(argv[2], recipe.rate, Synthesize(recipe));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
