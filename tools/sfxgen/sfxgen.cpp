// sfxgen: makes one 16-bit mono WAV file from a text recipe (format: SfxRecipe.h).
//
//   sfxgen RECIPE.sfx OUT.wav
//
// Errors name the recipe file and line and give exit status 1. A recipe so loud that
// samples had to be clipped still gives its file, with a warning that says by how much.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SfxRecipe.h"
#include "SfxSynth.h"

namespace {

using tundra::SfxRecipeError;

void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, uint16_t(v & 0xffff));
    Put16(out, uint16_t(v >> 16));
}

void WriteWav(const std::string& file, const tundra::SfxSound& sound) {
    const std::filesystem::path path(file);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw SfxRecipeError(temp + ": cannot write");
        const uint32_t dataBytes = uint32_t(sound.samples.size() * 2);
        out.write("RIFF", 4);
        Put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        Put32(out, 16);
        Put16(out, 1);  // PCM
        Put16(out, 1);  // mono
        Put32(out, uint32_t(sound.rate));
        Put32(out, uint32_t(sound.rate) * 2);
        Put16(out, 2);
        Put16(out, 16);
        out.write("data", 4);
        Put32(out, dataBytes);
        for (int16_t s : sound.samples) Put16(out, uint16_t(s));
        if (!out.flush()) throw SfxRecipeError(temp + ": cannot write");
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
        std::ifstream in(argv[1]);
        if (!in) throw SfxRecipeError(std::string(argv[1]) + ": cannot open");
        std::ostringstream text;
        text << in.rdbuf();
        const tundra::SfxSound sound = tundra::SfxSynth::Synthesize(tundra::SfxRecipe::Parse(text.str(), argv[1]));
        if (sound.clipped > 0)
            std::fprintf(stderr, "sfxgen: warning: %s: %zu of %zu samples clipped; lower its gain by %.1f dB\n",
                         argv[1], sound.clipped, sound.samples.size(), 20 * std::log10(sound.peak));
        WriteWav(argv[2], sound);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
