#pragma once
#include <memory>
#include <string>

namespace platform {

class Texture2D;

// Sprites by asset file, so every image showing the same picture shares one texture.
// A picture stays loaded while something holds it and is read again after that.
class TextureCache {
public:
    // `assetFile` is relative to the asset root ("art/ui/button.png"). Never null: a
    // file that cannot be read gives an empty texture (and one log line).
    static std::shared_ptr<Texture2D> Get(const std::string& assetFile);
    static void Clear();
};

}  // namespace platform
