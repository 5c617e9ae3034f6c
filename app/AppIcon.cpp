#include "app/AppIcon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Math.h"

using platform::Image;
using platform::Vector2;
using platform::Vector3;

namespace {

// Corners of one face on the picture, in units of the icon's side, y downward.
struct Face {
    std::array<Vector2, 4> corners;
    Vector3 colour;
};

constexpr Vector3 kSky{0.80f, 0.86f, 0.93f};
constexpr Vector3 kSkyLow{0.70f, 0.78f, 0.88f};
constexpr Vector3 kSeam{0.16f, 0.19f, 0.25f};

// A cell of the grid seen from the (+x, +y, +z) side: x runs down to the right, z down to the left, y up.
Vector2 Project(float x, float y, float z) {
    constexpr float kEdge = 0.215f;  // a block's edge, of the icon's side
    constexpr float kCos30 = 0.8660254f;
    return kEdge * Vector2((x - z) * kCos30, (x + z) * 0.5f - y);
}

// The three faces a block shows from this side, lit from the upper left: the top brightest.
void AddBlock(std::vector<Face>& faces, Vector3 at, Vector3 colour) {
    const float x = at.x, y = at.y, z = at.z;
    const auto mixWhite = [](Vector3 c, float t) { return c + (Vector3(1.0f) - c) * t; };
    faces.push_back({{Project(x, y + 1, z), Project(x + 1, y + 1, z), Project(x + 1, y + 1, z + 1), Project(x, y + 1, z + 1)},
                     mixWhite(colour, 0.18f)});
    faces.push_back({{Project(x, y, z + 1), Project(x + 1, y, z + 1), Project(x + 1, y + 1, z + 1), Project(x, y + 1, z + 1)},
                     colour * 0.88f});
    faces.push_back({{Project(x + 1, y, z), Project(x + 1, y + 1, z), Project(x + 1, y + 1, z + 1), Project(x + 1, y, z + 1)},
                     colour * 0.70f});
}

bool Inside(const std::array<Vector2, 4>& p, const Vector2& q) {
    bool positive = false, negative = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        const float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        positive = positive || cross > 0;
        negative = negative || cross < 0;
    }
    return !(positive && negative);
}

// The face drawn a little smaller than it is, so the seam colour shows along its edges.
std::array<Vector2, 4> Inset(const std::array<Vector2, 4>& p, float share) {
    Vector2 centre(0.0f);
    for (const Vector2& c : p) centre += c * 0.25f;
    std::array<Vector2, 4> out;
    for (size_t i = 0; i < p.size(); ++i) out[i] = p[i] + (centre - p[i]) * share;
    return out;
}

// Inside the rounded tile the blocks stand on.
bool InTile(const Vector2& q) {
    constexpr float kLow = 0.05f, kHigh = 0.95f, kRadius = 0.2f;
    const float dx = std::max({kLow + kRadius - q.x, 0.0f, q.x - (kHigh - kRadius)});
    const float dy = std::max({kLow + kRadius - q.y, 0.0f, q.y - (kHigh - kRadius)});
    return q.x >= kLow && q.x <= kHigh && q.y >= kLow && q.y <= kHigh && dx * dx + dy * dy <= kRadius * kRadius;
}

}  // namespace

Image AppIcon(int size) {
    PLATFORM_ASSERT(size >= 16 && size <= 1024, "AppIcon(): the size must lie from 16 to 1024 pixels");
    // Back to front: the farther of the lower blocks, the nearer one, then the one on top.
    std::vector<Face> faces;
    AddBlock(faces, {0, 0, 0}, {0.98f, 0.66f, 0.26f});
    AddBlock(faces, {0, 0, 1}, {0.36f, 0.62f, 0.95f});
    AddBlock(faces, {0, 1, 0}, {0.92f, 0.36f, 0.36f});
    // In the middle of the tile.
    Vector2 low(1e9f), high(-1e9f);
    for (const Face& face : faces)
        for (const Vector2& c : face.corners) low = glm::min(low, c), high = glm::max(high, c);
    const Vector2 shift = Vector2(0.5f) - (low + high) * 0.5f;
    for (Face& face : faces)
        for (Vector2& c : face.corners) c += shift;
    // Seam width in units of the side, at least about one pixel wide.
    const float seam = std::max(0.035f, 1.2f / static_cast<float>(size));

    Image image(size, size);
    constexpr int kSamples = 4;  // per axis
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Vector3 sum(0.0f);
            float cover = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Vector2 q((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
                                    (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size));
                    bool covered = InTile(q);
                    Vector3 colour = kSky + (kSkyLow - kSky) * q.y;
                    for (const Face& face : faces) {
                        if (!Inside(face.corners, q)) continue;
                        covered = true;
                        colour = Inside(Inset(face.corners, seam * 2.5f), q) ? face.colour : kSeam;
                    }
                    if (!covered) continue;
                    sum += colour;
                    cover += 1;
                }
            }
            // Row 0 of an Image is the bottom row; q.y ran downward.
            uint8_t* out = image.At(px, size - 1 - py);
            const float n = kSamples * kSamples;
            const Vector3 c = cover > 0 ? sum / cover : Vector3(0.0f);
            for (int i = 0; i < 3; ++i) out[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
            out[3] = static_cast<uint8_t>(std::lround(cover / n * 255.0f));
        }
    }
    return image;
}
