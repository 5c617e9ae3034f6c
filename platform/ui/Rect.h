#pragma once
// Small value types of the user-interface toolkit: rectangles, paddings, alignments.
#include <algorithm>

#include "platform/core/Math.h"

namespace platform {

// An axis-aligned rectangle: bottom-left corner and size (y up, like the screen).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMax(const Vector2& min, const Vector2& max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // Edges count as inside.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool Overlaps(const Rect& o) const { return o.x < XMax() && o.XMax() > x && o.y < YMax() && o.YMax() > y; }
    // The common part; empty (zero size) when they do not overlap.
    Rect Intersect(const Rect& o) const {
        const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const Rect&) const = default;
};

// Space kept free inside a rectangle (layout groups), in canvas units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
};

// Where content sits inside its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom (measured downward, as layout runs from the top).
inline float VerticalFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace platform
