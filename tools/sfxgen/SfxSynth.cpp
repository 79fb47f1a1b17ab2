#include "SfxSynth.h"

#include <algorithm>
#include <cmath>

namespace tundra {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Echoes are cut once they are this far down (-50 dB): below anything heard over the game,
// and a channel is not held by a tail nobody can hear.
constexpr double kSilentShare = 0.003;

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

// State-variable filter in the trapezoidal form: it stays stable while its corner moves
// every sample, which the sweeps of slides and swishes need.
class Svf {
public:
    Svf(const SfxFilter& f, int rate) : m_filter(f), m_rate(rate) { Tune(f.from); }

    void Tune(double hz) {
        hz = std::clamp(hz, 10.0, 0.45 * m_rate);
        const double g = std::tan(kPi * hz / m_rate);
        m_k = 1 / m_filter.q;
        m_a1 = 1 / (1 + g * (g + m_k));
        m_a2 = g * m_a1;
        m_a3 = g * m_a2;
    }

    double Process(double x) {
        const double v3 = x - m_ic2;
        const double v1 = m_a1 * m_ic1 + m_a2 * v3;
        const double v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
        m_ic1 = 2 * v1 - m_ic1;
        m_ic2 = 2 * v2 - m_ic2;
        switch (m_filter.kind) {
        case SfxFilterKind::Lowpass: return v2;
        case SfxFilterKind::Bandpass: return m_k * v1;  // scaled so the centre passes at unit gain
        case SfxFilterKind::Highpass: return x - m_k * v1 - v2;
        }
        return x;
    }

    bool Sweeps() const { return m_filter.from != m_filter.to; }
    double CornerAt(double share) const { return m_filter.from * std::pow(m_filter.to / m_filter.from, share); }

private:
    SfxFilter m_filter;
    int m_rate;
    double m_k = 0, m_a1 = 0, m_a2 = 0, m_a3 = 0;
    double m_ic1 = 0, m_ic2 = 0;
};

// Square, saw and triangle are summed from their harmonics, stopping short of the top of
// the band. Drawn as bare shapes, their jumps and corners carry partials above what the rate
// can hold, and those fold back down as an inharmonic whine under every bright note.
constexpr int kMaxHarmonics = 256;

double BandLimited(SfxWave wave, double f, double duty, double freq, int rate) {
    const double top = 0.45 * rate;
    const int count = std::min(kMaxHarmonics, int(top / freq));
    // cos(k*x), sin(k*x) and a square's sin(k*pi*duty) come from turning unit vectors one
    // step per harmonic, a few products each instead of a sine call.
    const double x = 2 * kPi * (wave == SfxWave::Square ? f - duty / 2 : f);
    const double c1 = std::cos(x), s1 = std::sin(x);
    const double d1 = std::cos(kPi * duty), e1 = std::sin(kPi * duty);
    double c = c1, s = s1, d = d1, e = e1;
    // A narrow square's constant offset is left out: it is not heard, yet it would take
    // headroom and thump wherever the envelope moves it.
    double v = 0;
    for (int k = 1; k <= count; ++k) {
        const double taper = std::min(1.0, (top - k * freq) / (0.1 * top));  // no click as a glide crosses the top
        switch (wave) {
        case SfxWave::Square: v += taper * 4 / (kPi * k) * e * c; break;
        case SfxWave::Saw: v -= taper * 2 / (kPi * k) * s; break;
        default:
            if (k % 2) v += taper * 8 / (kPi * kPi * k * k) * c;
            break;
        }
        const double cn = c * c1 - s * s1, sn = s * c1 + c * s1;
        const double dn = d * d1 - e * e1, en = e * d1 + d * e1;
        c = cn, s = sn, d = dn, e = en;
    }
    return v;
}

double Level(const SfxPart& p, double t, double length) {
    double level = 1;
    if (t < p.attack)
        level = t / p.attack;
    else if (t < p.attack + p.decay)
        level = 1 - (1 - p.sustain) * (t - p.attack) / p.decay;
    else
        level = p.sustain;
    const double untilEnd = length - t;
    if (p.release > 0 && untilEnd < p.release) level *= std::max(0.0, untilEnd / p.release);
    if (p.fade > 0) level *= std::exp(-t / p.fade);
    // Starts at the top of its swing so a sound's onset is never swallowed.
    if (p.tremoloRate > 0) level *= 1 - p.tremoloDepth * 0.5 * (1 - std::cos(2 * kPi * p.tremoloRate * t));
    return level;
}

size_t Samples(double seconds, int rate) { return size_t(std::lround(seconds * rate)); }

// One sound (a tone, one sounding of a repeated tone, or one note of a chord) of `length`
// seconds, added into `out` from `start`.
void RenderVoice(const SfxPart& p, double from, double to, double length, double volume, int rate, Noise& noise,
                 std::vector<double>& out, size_t start) {
    const size_t count = Samples(length, rate);
    if (start + count > out.size()) out.resize(start + count, 0.0);
    std::vector<Svf> filters;
    for (const SfxFilter& f : p.filters) filters.emplace_back(f, rate);
    const double lowAlpha = p.lowpass > 0 ? 1 - std::exp(-2 * kPi * p.lowpass / rate) : 1;
    const double highAlpha = p.highpass > 0 ? 1 - std::exp(-2 * kPi * p.highpass / rate) : 0;
    double phase = 0, held = noise.Next(), low = 0, highBase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double share = t / length;
        double freq = from * std::pow(to / from, share);
        if (p.bendCents != 0) freq *= std::pow(2.0, p.bendCents / 1200 * share);
        if (p.vibratoRate > 0) freq *= 1 + p.vibratoDepth * std::sin(2 * kPi * p.vibratoRate * t);
        const double before = phase;
        phase += freq / rate;
        const double f = phase - std::floor(phase);
        double v = 0;
        switch (p.wave) {
        case SfxWave::Sine: v = std::sin(2 * kPi * phase); break;
        case SfxWave::Square:
        case SfxWave::Saw:
        case SfxWave::Triangle: v = BandLimited(p.wave, f, p.duty, freq, rate); break;
        case SfxWave::Noise:
            if (std::floor(phase) != std::floor(before)) held = noise.Next();
            v = held;
            break;
        }
        low += lowAlpha * (v - low);
        v = low;
        if (highAlpha > 0) {
            highBase += highAlpha * (v - highBase);
            v -= highBase;
        }
        for (Svf& svf : filters) {
            if (svf.Sweeps()) svf.Tune(svf.CornerAt(share));
            v = svf.Process(v);
        }
        out[start + i] += v * volume * Level(p, t, length);
    }
}

// The part on its own, from its start, echoes included.
std::vector<double> RenderPart(const SfxPart& p, int rate, Noise& noise) {
    std::vector<double> out;
    const double tune = std::pow(2.0, p.detuneCents / 1200);
    if (!p.melody) {
        for (int n = 0; n < p.repeatCount; ++n)
            RenderVoice(p, p.freqFrom * tune, p.freqTo * tune, p.duration, p.volume * p.RepeatLevel(n), rate, noise,
                        out, Samples(p.RepeatStart(n), rate));
    } else {
        double t = 0;
        for (const SfxNote& n : p.notes) {
            const double length = n.beats * p.beat;
            for (double f : n.freqs)
                RenderVoice(p, f * tune, f * tune, length, p.volume, rate, noise, out, Samples(t, rate));
            t += length;
        }
        // A melody that ends in rests still lasts until its last beat.
        out.resize(std::max(out.size(), Samples(t, rate)), 0.0);
    }
    if (p.echoDelay > 0) {
        const size_t delay = std::max<size_t>(1, Samples(p.echoDelay, rate));
        const size_t echoes = size_t(std::ceil(std::log(kSilentShare) / std::log(p.echoFeedback)));
        out.resize(out.size() + echoes * delay, 0.0);
        for (size_t i = delay; i < out.size(); ++i) out[i] += p.echoFeedback * out[i - delay];
    }
    return out;
}

}  // namespace

SfxSound SfxSynth::Synthesize(const SfxRecipe& r) {
    std::vector<double> mix;
    Noise noise(r.seed);
    double cursor = 0;
    for (const SfxPart& p : r.parts) {
        const double start = p.at >= 0 ? p.at : cursor;
        const std::vector<double> part = RenderPart(p, r.rate, noise);
        const size_t first = Samples(start, r.rate);
        if (first + part.size() > mix.size()) mix.resize(first + part.size(), 0.0);
        for (size_t i = 0; i < part.size(); ++i) mix[first + i] += part[i];
        cursor = start + p.Length();
    }
    const size_t total = r.length > 0 ? Samples(r.length, r.rate) : mix.size();
    if (r.loop && total > 0) {
        for (size_t i = total; i < mix.size(); ++i) mix[i % total] += mix[i];
    }
    mix.resize(total, 0.0);

    SfxSound sound;
    sound.rate = r.rate;
    sound.samples.resize(total);
    for (size_t i = 0; i < total; ++i) {
        const double v = mix[i] * r.gain;
        if (std::abs(v) > 1) ++sound.clipped;
        sound.peak = std::max(sound.peak, std::abs(v));
        sound.samples[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return sound;
}

}  // namespace tundra
