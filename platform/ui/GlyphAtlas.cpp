/*
 * Packs glyph bitmaps into one Alpha8 texture, filling horizontal shelves stacked upwards from row
 * 0. Allocate reserves a padded place and Write then copies pixels to the coordinates it returned.
 * When no shelf has room, the texture is replaced by a taller one, and places already handed out
 * keep their pixel coordinates. Clear empties the shelves and raises the generation, which marks
 * the places given out earlier as stale.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Assert.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {
// Neighbouring glyphs end up two empty pixels apart, so linear filtering at one glyph's edge does
// not pick up the next.
constexpr int kPadding = 1;
}

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : m_width(width), m_height(height), m_maxHeight(std::max(height, maxHeight)) {
    PLATFORM_ASSERT(width > 0 && height > 0, "GlyphAtlas::GlyphAtlas(): size must be positive");
    m_texture = std::make_shared<Texture>(m_width, m_height, TextureFormat::Alpha8);
    m_texture->SetWrap(TextureWrap::Clamp);
    m_texture->SetFilter(TextureFilter::Linear);
}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Allocate(int width, int height, int& x, int& y) {
    const int w = width + 2 * kPadding;
    const int h = height + 2 * kPadding;
    if (w > m_width) return false;
    for (;;) {
        // The lowest shelf that is tall enough (but not much taller) and has room.
        Shelf* best = nullptr;
        for (Shelf& s : m_shelves) {
            // A glyph 18 high needs h = 20 and accepts shelves from 20 to 32 high.
            if (s.height >= h && s.height <= h + h / 2 + 2 && m_width - s.x >= w) {
                if (!best || s.height < best->height) best = &s;
            }
        }
        if (!best && m_nextShelfY + h <= m_height) {
            m_shelves.push_back({m_nextShelfY, h, 0});
            m_nextShelfY += h;
            best = &m_shelves.back();
        }
        if (best) {
            x = best->x + kPadding;
            y = best->y + kPadding;
            best->x += w;
            return true;
        }
        if (!Grow()) return false;
    }
}

bool GlyphAtlas::Grow() {
    if (m_height >= m_maxHeight) return false;
    const int newHeight = std::min(m_height * 2, m_maxHeight);
    auto grown = std::make_shared<Texture>(m_width, newHeight, TextureFormat::Alpha8);
    grown->SetWrap(TextureWrap::Clamp);
    grown->SetFilter(TextureFilter::Linear);
    // The old rows go to the bottom of the new texture, so pixel places hold, while coordinates
    // normalised by the old height do not.
    grown->SetPixels(0, 0, m_width, m_height, m_texture->Pixels().data());
    m_retired.push_back(std::move(m_texture));
    m_texture = std::move(grown);
    m_height = newHeight;
    return true;
}

void GlyphAtlas::Write(int x, int y, int width, int height, const uint8_t* rows, int pitch) {
    if (width <= 0 || height <= 0) return;
    m_scratch.resize(static_cast<size_t>(width) * height);
    for (int r = 0; r < height; ++r) {
        // Bitmap row r (from the top) becomes texture row height-1-r of the place (from the bottom).
        std::memcpy(m_scratch.data() + static_cast<size_t>(height - 1 - r) * width, rows + static_cast<ptrdiff_t>(r) * pitch,
                    static_cast<size_t>(width));
    }
    m_texture->SetPixels(x, y, width, height, m_scratch.data());
}

void GlyphAtlas::Clear() {
    m_shelves.clear();
    m_nextShelfY = 0;
    // Write does not touch the padding, so leftovers of old glyphs would otherwise show around new
    // ones.
    std::vector<uint8_t> zero(static_cast<size_t>(m_width) * m_height, 0);
    m_texture->SetPixels(zero.data());
    ++m_generation;
}

}  // namespace platform
