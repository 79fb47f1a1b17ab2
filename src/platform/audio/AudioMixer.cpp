/*
 * Works out how loud a mixer group is from its own decibels and those of the groups above it.
 * Groups live in a map and point to their parent by name; parameters are a second map of names
 * leading to groups, so SetFloat and GetFloat end in the same group volume.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace platform {

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negation so that NaN gives silence too. Above the limit, -20 dB gives 0.1.
    if (!(decibels > kSilentDecibels)) return 0;
    return std::pow(10.f, decibels / 20.f);
}

bool AudioMixer::SetParent(const std::string& group, const std::string& parent) {
    // Walks up from the new parent; meeting the group itself means a loop. With A under B, putting
    // B under A is refused, and so is A under A.
    for (std::string_view at = parent; !at.empty();) {
        if (at == group) return false;
        auto it = m_groups.find(at);
        if (it == m_groups.end()) break;
        at = it->second.parent;
    }
    if (!parent.empty()) m_groups[parent];
    m_groups[group].parent = parent;
    return true;
}

void AudioMixer::SetGroupDecibels(const std::string& group, float decibels) {
    m_groups[group].decibels = decibels;
}

float AudioMixer::GroupDecibels(std::string_view group) const {
    auto it = m_groups.find(group);
    return it == m_groups.end() ? 0.f : it->second.decibels;
}

float AudioMixer::Gain(std::string_view group) const {
    // Gains multiply along the chain: -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01.
    float gain = 1;
    // SetParent keeps the chain free of loops, so this ends.
    for (auto it = m_groups.find(group); it != m_groups.end(); it = m_groups.find(it->second.parent))
        gain *= DecibelsToGain(it->second.decibels);
    return gain;
}

void AudioMixer::ExposeParameter(const std::string& parameter, const std::string& group) {
    m_parameters[parameter] = group;
    m_groups[group];
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto it = m_parameters.find(parameter);
    if (it == m_parameters.end()) return false;
    SetGroupDecibels(it->second, decibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    auto it = m_parameters.find(parameter);
    if (it == m_parameters.end()) return false;
    decibels = GroupDecibels(it->second);
    return true;
}

void AudioMixer::Clear() {
    m_groups.clear();
    m_parameters.clear();
}

}  // namespace platform
