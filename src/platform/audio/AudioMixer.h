#pragma once
#include <map>
#include <string>
#include <string_view>

namespace platform {

// Named groups that sources are routed to, each with a volume in decibels, optionally
// under a parent group whose volume multiplies in. Volumes are set through exposed
// parameters, names that code and settings use for a group's volume ("BGMVolume").
class AudioMixer {
public:
    static constexpr float kSilentDecibels = -80;
    // 10^(dB/20); kSilentDecibels or lower is silence.
    static float DecibelsToGain(float decibels);

    // Groups come into being when first named. A parent that would make a loop is refused.
    bool SetParent(const std::string& group, const std::string& parent);
    void SetGroupDecibels(const std::string& group, float decibels);
    float GroupDecibels(std::string_view group) const;  // 0 for a group never set
    // The group's gain times its parents'; 1 for no group ("") or a group never set.
    float Gain(std::string_view group) const;

    void ExposeParameter(const std::string& parameter, const std::string& group);
    // False, changing nothing, for a name that was never exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    bool GetFloat(std::string_view parameter, float* decibels) const {
        return decibels && GetFloat(parameter, *decibels);
    }

    void Clear();

private:
    struct Group {
        float decibels = 0;
        std::string parent;
    };
    std::map<std::string, Group, std::less<>> m_groups;
    std::map<std::string, std::string, std::less<>> m_parameters;  // parameter -> group
};

}  // namespace platform
