#pragma once
#include <memory>

struct SDL_Renderer;

namespace platform {

// The SDL renderer that textures are uploaded to. Textures hold it weakly: SDL frees a
// renderer's textures with it, so a texture that outlives its renderer must not free its
// handle again, and one drawn by a later renderer uploads itself anew.
struct RenderDevice {
    SDL_Renderer* sdl = nullptr;
    // SDL's software renderer, whose costs differ (see RowOrder).
    bool software = false;
    ~RenderDevice();
};

using RenderDeviceRef = std::weak_ptr<RenderDevice>;

}  // namespace platform
