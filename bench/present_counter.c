// Preloaded into a windowed run by bench/window-idle: counts the frames the game presents
// (through an SDL renderer or by copying a surface onto the window)
// and notes when the first one and the first picture with anything on it reach the screen.
// The figures go to a small file (PRESENT_COUNTER_FILE) that the script reads while the
// game runs, so nothing is printed and the game itself is measured unchanged.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

struct Counters {
    uint64_t presents;
    uint64_t firstPresentNs;  // CLOCK_MONOTONIC
    uint64_t firstPictureNs;  // first frame that is not one flat colour
};

static struct Counters* g_counters;
static void (*g_realPresent)(SDL_Renderer*);
static int (*g_realUpdate)(SDL_Window*);
static int (*g_realUpdateRects)(SDL_Window*, const SDL_Rect*, int);

static uint64_t NowNs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

static struct Counters* Counters(void) {
    if (g_counters) return g_counters;
    const char* path = getenv("PRESENT_COUNTER_FILE");
    if (!path) return NULL;
    const int fd = open(path, O_RDWR);
    if (fd < 0) return NULL;
    void* p = mmap(NULL, sizeof(struct Counters), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (p == MAP_FAILED) return NULL;
    g_counters = (struct Counters*)p;
    return g_counters;
}

typedef int (*PixelAt)(void* from, int x, int y, Uint32* pixel);

// A sparse grid over the middle of the output: a boot cover or a cleared window is one
// colour everywhere, a scene being drawn is not.
static int ShowsAPicture(void* from, int w, int h, PixelAt at) {
    if (w < 16 || h < 16) return 0;
    Uint32 first = 0;
    for (int gy = 1; gy < 16; ++gy) {
        for (int gx = 1; gx < 8; ++gx) {
            Uint32 pixel = 0;
            if (!at(from, w * gx / 8, h * gy / 16, &pixel)) return 0;
            if (gx == 1 && gy == 1) first = pixel;
            else if (pixel != first) return 1;
        }
    }
    return 0;
}

static int RendererPixel(void* from, int x, int y, Uint32* pixel) {
    const SDL_Rect at = {x, y, 1, 1};
    return SDL_RenderReadPixels((SDL_Renderer*)from, &at, SDL_PIXELFORMAT_RGBA32, pixel, 4) == 0;
}

static int SurfacePixel(void* from, int x, int y, Uint32* pixel) {
    const SDL_Surface* s = (const SDL_Surface*)from;
    if (s->format->BytesPerPixel != 4) return 0;
    *pixel = *(const Uint32*)((const Uint8*)s->pixels + y * s->pitch + x * 4) & 0xffffff;
    return 1;
}

static void Count(void* from, int w, int h, PixelAt at) {
    struct Counters* c = Counters();
    if (!c) return;
    const uint64_t now = NowNs();
    if (!c->firstPresentNs) c->firstPresentNs = now;
    if (!c->firstPictureNs && ShowsAPicture(from, w, h, at)) c->firstPictureNs = now;
    __atomic_add_fetch(&c->presents, 1, __ATOMIC_RELAXED);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    if (!g_realPresent) g_realPresent = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0) Count(renderer, w, h, RendererPixel);
    g_realPresent(renderer);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    if (!g_realUpdate) g_realUpdate = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s) Count(s, s->w, s->h, SurfacePixel);
    return g_realUpdate(window);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    if (!g_realUpdateRects)
        g_realUpdateRects = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (s) Count(s, s->w, s->h, SurfacePixel);
    return g_realUpdateRects(window, rects, count);
}
