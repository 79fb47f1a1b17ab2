#pragma once
// Turns a recipe (SfxRecipe.h) into 16-bit mono samples. The same recipe always gives the
// same samples, so a rebuilt game sounds the same.
#include <cstdint>
#include <vector>

#include "SfxRecipe.h"

namespace tundra {

struct SfxSound {
    int rate = 22050;
    std::vector<int16_t> samples;
    size_t clipped = 0;  // samples that were past full scale after the gain: the recipe is too loud
    double peak = 0;     // the loudest sample before clipping, 1 = full scale
};

class SfxSynth {
public:
    static SfxSound Synthesize(const SfxRecipe& recipe);
};

}  // namespace tundra
