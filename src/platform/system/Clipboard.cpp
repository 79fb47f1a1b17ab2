/*
 * Reads and writes the desktop clipboard, with a process-local string behind it. SetText fills
 * both when it can; GetText returns the local one when headless, without SDL video, or when SDL
 * returns null.
 */
#include "platform/system/Clipboard.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/system/Headless.h"

namespace platform {
namespace {

std::string& Own() {
    static std::string text;
    return text;
}

bool UseSystem() { return !IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void Clipboard::SetText(const std::string& text) {
    Own() = text;
    if (UseSystem() && SDL_SetClipboardText(text.c_str()) != 0)
        Log::Once("SYSTEM", std::string("clipboard: ") + SDL_GetError());
}

std::string Clipboard::GetText() {
    if (!UseSystem()) return Own();
    char* text = SDL_GetClipboardText();
    if (!text) return Own();
    std::string out = text;
    SDL_free(text);
    return out;
}

}  // namespace platform
