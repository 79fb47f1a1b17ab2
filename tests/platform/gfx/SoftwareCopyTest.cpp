// SDL's software renderer sends a flipped rectangle through full-size temporary pictures on
// every draw, so the engine hands it pictures the right way up, stretched beforehand to the
// size they are drawn at. What reaches the screen must be, pixel for pixel, what SDL's own
// flipped draw of the stored rows gives.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/ui/Image.h"

using namespace platform;

namespace {

constexpr int kWidth = 270, kHeight = 480;  // the camera's 480 gives half a pixel per unit
constexpr Uint8 kBack[4] = {0x20, 0x30, 0x40, 0xff};

struct CopyCase {
    const char* what;
    int textureWidth, textureHeight;
    Vec2 position, size;  // design units
    FilterMode filter;
    float alpha;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.what; }

// A picture with detail in every texel and every opacity, so any shift of a row or a
// column, a lost flip or another rounding of the blend shows.
std::shared_ptr<Texture2D> Picture(const CopyCase& c) {
    auto t = std::make_shared<Texture2D>(c.textureWidth, c.textureHeight);
    for (int y = 0; y < c.textureHeight; ++y)
        for (int x = 0; x < c.textureWidth; ++x)
            t->SetPixel(x, y,
                        {uint8_t(x * 37), uint8_t(y * 23 + x), uint8_t((x ^ y) * 29), uint8_t(40 + (x + y) * 13)});
    t->Apply();
    t->SetFilter(c.filter);
    return t;
}

// SDL's own draw of the picture as stored (bottom row first, sampled upside down), where
// the engine's view puts the object.
std::vector<uint8_t> ReferenceDraw(Texture2D& picture, const SceneObject& object, float alpha) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    auto device = std::make_shared<RenderDevice>();
    device->sdl = SDL_CreateSoftwareRenderer(surface);
    device->software = true;
    SDL_SetRenderDrawColor(device->sdl, kBack[0], kBack[1], kBack[2], kBack[3]);
    SDL_RenderClear(device->sdl);
    const float k = kHeight / 960.f;
    const Affine m = Affine{k, 0, 0, -k, kWidth * 0.5f, kHeight * 0.5f} * object.WorldMatrix();
    const Vec2 half = std::as_const(object).Local().size * 0.5f;
    const Vec2 corners[4] = {{-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
    static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const SDL_Color c{255, 255, 255, Uint8(std::lround(alpha * 255))};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.Apply(corners[i]);
        v[i] = {{p.x, p.y}, c, kUv[i]};
    }
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(device->sdl, picture.Prepare(device, RowOrder::BottomFirst), v, 4, kIndices, 6);
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    SDL_RenderReadPixels(device->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4);
    device.reset();
    SDL_FreeSurface(surface);
    return pixels;
}

class SoftwareCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(SoftwareCopyTest, ShowsWhatSdlsFlippedDrawShows) {
    const CopyCase& c = GetParam();
    AssetRoot::Set(TUNDRA_BUILD_ASSETS);
    RegisterGfxComponents(ComponentRegistry::Instance());
    Scene scene("copy");
    auto r = SceneLoader::LoadText(R"({"objects": [
        {"name": "Camera",
         "components": [{"type": "Camera", "m_orthographicSize": 480, "m_backgroundColor": "#203040"}]},
        {"name": "Picture", "components": [{"type": "Image"}]}]})",
                                   "copy", scene.Root());
    ASSERT_TRUE(r.ok) << r.error;
    SceneObject& object = *scene.Root()->FindChild("Picture");
    object.SetPosition(c.position);
    object.Local().size = c.size;
    auto picture = Picture(c);
    auto* image = object.GetComponent<Image>();
    image->SetTexture(picture);
    image->SetColor({1, 1, 1, c.alpha});

    auto renderer = Renderer::Offscreen(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
    renderer->Render({scene.Root()});
    const std::vector<uint8_t> drawn = renderer->ReadPixels();
    // Twice: the second draw takes the copies made by the first.
    renderer->Render({scene.Root()});
    EXPECT_TRUE(renderer->ReadPixels() == drawn) << c.what << ": drawn again differently";
    renderer.reset();

    const std::vector<uint8_t> reference = ReferenceDraw(*picture, object, c.alpha);
    ASSERT_EQ(drawn.size(), reference.size());
    size_t differing = 0, first = drawn.size();
    for (size_t i = 0; i < drawn.size(); i += 4)
        if (!std::equal(&drawn[i], &drawn[i] + 4, &reference[i]) && differing++ == 0) first = i / 4;
    EXPECT_EQ(differing, 0u) << c.what << ": first at (" << first % kWidth << ", " << first / kWidth << ")";
    size_t painted = 0;
    for (size_t i = 0; i < reference.size(); i += 4) painted += !std::equal(&reference[i], &reference[i] + 3, kBack);
    EXPECT_GT(painted, 0u) << c.what << ": the picture must show somewhere for the comparison to mean anything";
}

INSTANTIATE_TEST_SUITE_P(
    Quads, SoftwareCopyTest,
    ::testing::Values(CopyCase{"as large as drawn", 40, 30, {0, 0}, {80, 60}, FilterMode::Linear, 1},
                      CopyCase{"as large, off the pixel grid", 40, 30, {13.3f, -7.7f}, {80, 60}, FilterMode::Linear, 1},
                      CopyCase{"stretched", 17, 13, {-40, 90}, {340, 260}, FilterMode::Linear, 1},
                      CopyCase{"shrunk", 64, 48, {25, 5}, {74.6f, 46.2f}, FilterMode::Linear, 1},
                      CopyCase{"stretched, nearest texel", 8, 8, {0, 0}, {100, 60}, FilterMode::Point, 1},
                      CopyCase{"stretched and faded", 17, 13, {0, 0}, {300, 200}, FilterMode::Linear, 0.45f},
                      CopyCase{"stretched over the edge", 17, 13, {-250, 400}, {300, 260}, FilterMode::Linear, 1},
                      CopyCase{"a snowflake", 8, 8, {31.7f, -12.2f}, {11.6f, 11.6f}, FilterMode::Linear, 0.8f}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
