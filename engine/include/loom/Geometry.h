/*
 * Small constexpr aggregates passed by value, which own nothing and check nothing. Node keeps its
 * position, size and colour in them, and Transform carries points between a node's space, its
 * parent's and the screen.
 */
#pragma once
// Plain value types of the engine: points, sizes, rectangles, colours, transforms.
#include <cstdint>

namespace loom {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact float comparison: Node's setters use it to skip lookChanged() when nothing differs, so
    // even a tiny difference counts as a change.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0, height = 0;
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    // All four edges count as inside, so a point on the border shared by two touching rectangles
    // is in both.
    constexpr bool contains(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3 {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
};

struct Color4 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4&) const = default;
};

namespace colors {
inline constexpr Color3 white{255, 255, 255};
inline constexpr Color3 black{0, 0, 0};
}  // namespace colors

// Axis-aligned affine map (the engine has no rotation): p' = (p.x * scaleX + x, p.y * scaleY + y).
struct Transform {
    float scaleX = 1, scaleY = 1, x = 0, y = 0;
    constexpr Vec2 apply(Vec2 p) const { return {p.x * scaleX + x, p.y * scaleY + y}; }
    // With this = scale 2, x 10 and local = scale 3, x 5, the result is scale 6, x 20: p.x = 1
    // gives 26 either way.
    constexpr Transform then(const Transform& local) const {
        // this ∘ local: apply local first, then this.
        return {scaleX * local.scaleX, scaleY * local.scaleY, scaleX * local.x + x, scaleY * local.y + y};
    }
    // An axis scaled to 0 has no inverse; it yields 0 instead of dividing by zero.
    constexpr Vec2 invert(Vec2 p) const {
        return {scaleX != 0 ? (p.x - x) / scaleX : 0, scaleY != 0 ? (p.y - y) / scaleY : 0};
    }
    Rect applyRect(Rect r) const;
};

}  // namespace loom
