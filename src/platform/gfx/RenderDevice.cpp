/*
 * Destroys the SDL renderer together with the device that holds it.
 */
#include "platform/gfx/RenderDevice.h"

#include <SDL2/SDL.h>

namespace platform {

RenderDevice::~RenderDevice() {
    if (sdl) SDL_DestroyRenderer(sdl);
}

}  // namespace platform
