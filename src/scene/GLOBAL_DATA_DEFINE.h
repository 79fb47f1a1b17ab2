#pragma once

namespace tundra {

// The portrait design area every screen is laid out in, in design units.
class GLOBAL_DATA_DEFINE {
public:
    static constexpr int STANDARD_WIDTH = 540;
    static constexpr int STANDARD_HEIGHT = 960;
};

}  // namespace tundra
