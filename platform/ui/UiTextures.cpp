#include "platform/ui/UiTextures.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/Texture.h"

namespace platform {

namespace {

// Tiles by (radius, softness, border width); a border width of 0 is a filled tile.
std::map<std::tuple<int, int, int>, std::shared_ptr<Texture>>& Cache() {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<Texture>> cache;
    return cache;
}

// The tile: a corner of `c` = radius + extra pixels on each side of a 2-pixel solid middle strip.
int Extra(int softness) { return softness > 0 ? (softness + 1) / 2 + 1 : 0; }

// Signed distance from a tile pixel's centre to a rounded box that fills an n-pixel tile minus
// `inset` on every side: negative inside.
float BoxDistance(int x, int y, int n, float inset, float radius) {
    const float half = n * 0.5f - inset;
    const float px = std::abs(x + 0.5f - n * 0.5f);
    const float py = std::abs(y + 0.5f - n * 0.5f);
    const float qx = px - (half - radius);
    const float qy = py - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::shared_ptr<Texture> MakeTile(int n, const std::vector<uint8_t>& pixels) {
    auto texture = Texture::FromPixels(n, n, TextureFormat::Alpha8, pixels.data());
    texture->SetWrap(TextureWrap::Clamp);
    texture->SetFilter(TextureFilter::Linear);
    return texture;
}

// Nine quads of a tile whose corners are `c` pixels: the corners as they are, the edges and the middle
// stretched from the tile's middle strip. The drawn area is `rect` grown by `extra` on every side.
void DrawNineSlice(Batch2D& batch, const Texture& tile, const Rect& rect, float c, float extra, bool middle,
                   const Color& color) {
    const float n = static_cast<float>(tile.Width());
    const float x0 = rect.x - extra, y0 = rect.y - extra;
    const float x3 = rect.XMax() + extra, y3 = rect.YMax() + extra;
    const float x1 = x0 + c, y1 = y0 + c, x2 = x3 - c, y2 = y3 - c;
    const float xs[4] = {x0, x1, x2, x3};
    const float ys[4] = {y0, y1, y2, y3};
    // Texture columns: the corner, then the middle of the solid strip (stretched), then the far corner.
    const float mid = (c + 1.0f) / n;
    const float us[4] = {0.0f, c / n, (n - c) / n, 1.0f};
    for (int j = 0; j < 3; ++j) {
        if (ys[j + 1] <= ys[j]) continue;
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || (i == 1 && j == 1 && !middle)) continue;
            Batch2D::Rect uv;
            uv.x = i == 1 ? mid : us[i];
            uv.width = i == 1 ? 0.0f : us[i + 1] - us[i];
            uv.y = j == 1 ? mid : us[j];
            uv.height = j == 1 ? 0.0f : us[j + 1] - us[j];
            batch.DrawQuad(&tile, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, uv, color);
        }
    }
}

}  // namespace

std::shared_ptr<Texture> UiTextures::RoundedTile(int radius, int softness) {
    radius = std::max(radius, 0);
    softness = std::max(softness, 0);
    auto& cache = Cache();
    auto it = cache.find({radius, softness, 0});
    if (it != cache.end()) return it->second;

    const int extra = Extra(softness);
    const int corner = radius + extra;
    const int n = 2 * corner + 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float sd = BoxDistance(x, y, n, static_cast<float>(extra), static_cast<float>(radius));
            float a;
            if (softness > 0) {
                const float t = std::clamp((sd + softness * 0.5f) / softness, 0.0f, 1.0f);
                a = 1.0f - t * t * (3.0f - 2.0f * t);
            } else {
                a = std::clamp(0.5f - sd, 0.0f, 1.0f);
            }
            pixels[static_cast<size_t>(y) * n + x] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    }
    return cache[{radius, softness, 0}] = MakeTile(n, pixels);
}

std::shared_ptr<Texture> UiTextures::BorderTile(int radius, int width) {
    radius = std::max(radius, 0);
    width = std::max(width, 1);
    auto& cache = Cache();
    auto it = cache.find({radius, 0, width});
    if (it != cache.end()) return it->second;

    // The corner holds the whole band, so the stretched middle strip shows its cross-section.
    const int corner = std::max(radius, width);
    const int n = 2 * corner + 2;
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float sd = BoxDistance(x, y, n, 0.0f, static_cast<float>(radius));
            // Inside the outer edge and outside the inner one, width pixels further in.
            const float a = std::clamp(0.5f - sd, 0.0f, 1.0f) - std::clamp(0.5f - (sd + width), 0.0f, 1.0f);
            pixels[static_cast<size_t>(y) * n + x] = static_cast<uint8_t>(std::lround(std::max(a, 0.0f) * 255.0f));
        }
    }
    return cache[{radius, 0, width}] = MakeTile(n, pixels);
}

void UiTextures::ClearCache() { Cache().clear(); }

void UiTextures::DrawRoundedRect(Batch2D& batch, const Rect& rect, float radius, float softness, const Color& color) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    const int soft = static_cast<int>(std::lround(std::max(softness, 0.0f)));
    const int wanted = static_cast<int>(std::lround(std::max(radius, 0.0f)));
    // Compared as floats: half of a huge rectangle does not fit an int, the wanted radius always does.
    const int r = static_cast<int>(std::min(static_cast<float>(wanted), std::floor(std::min(rect.width, rect.height) * 0.5f)));
    if (r <= 0 && soft == 0) {
        batch.DrawRect({rect.x, rect.y, rect.width, rect.height}, color);
        return;
    }
    const int extra = Extra(soft);
    DrawNineSlice(batch, *RoundedTile(r, soft), rect, static_cast<float>(r + extra), static_cast<float>(extra), true,
                  color);
}

void UiTextures::DrawRoundedBorder(Batch2D& batch, const Rect& rect, float radius, float width, const Color& color) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    const int limit = static_cast<int>(std::floor(std::min(rect.width, rect.height) * 0.5f));
    const int r = std::min(static_cast<int>(std::lround(std::max(radius, 0.0f))), limit);
    const int w = std::clamp(static_cast<int>(std::lround(width)), 1, std::max(limit, 1));
    DrawNineSlice(batch, *BorderTile(r, w), rect, static_cast<float>(std::max(r, w)), 0.0f, false, color);
}

}  // namespace platform
