#pragma once
// What the rigs hear of the main object's effect channels: silence them all, then list the
// effect numbers that have started since, lowest first (an effect on two channels twice).
#include <algorithm>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "scene/GLOBAL_SE_DEFINE.h"
#include "scene/MainSceneClass.h"

namespace scene_test {

inline void HushEffects(tundra::MainSceneClass& main) {
    for (size_t n = 0; n < main.SeSources().size(); ++n) main.SeStop(int(n));
}

inline std::vector<int> EffectsPlaying(tundra::MainSceneClass& main) {
    std::vector<int> out;
    for (platform::AudioSource* source : main.SeSources()) {
        if (!source->IsPlaying() || !source->Clip()) continue;
        for (int n = 0; n < tundra::GLOBAL_SE_COUNT; ++n)
            if (main.SeData().Get(n) == source->Clip()) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace scene_test
