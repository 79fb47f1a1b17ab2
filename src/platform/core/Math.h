/*
 * Small value types for 2D work: vectors, colours and affine transforms that are built from
 * position, scale and rotation, chained with operator* and undone with Invert.
 */
#pragma once
#include <cmath>
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color FromRgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine Compose(Vec2 position, Vec2 scale, float rotationDegrees) {
        const float r = rotationDegrees * 3.14159265358979f / 180.f;
        const float cs = std::cos(r), sn = std::sin(r);
        // Scale applies first, then rotation, then the offset. With 90 degrees and scale (2, 1),
        // the point (1, 0) lands on (0, 2) plus the position.
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool Invert(Affine& out) const {
        const float det = a * d - b * c;
        // A map that flattens the plane, such as one with a zero scale on one axis, has no
        // inverse; out is then left untouched, so callers must check the result.
        if (std::fabs(det) < 1e-12f) return false;
        const float id = 1.f / det;
        out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
        return true;
    }
};

}  // namespace platform
