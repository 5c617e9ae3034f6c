#pragma once
// One texture that holds every rasterised glyph of every font and size, packed in shelves.
//
// The pixels live in the texture's memory copy (Alpha8, rows bottom-up) and reach the GPU when the
// 2D batch next draws it. When it fills up it grows in height; at the size limit it is cleared and
// its generation changes, so everyone who cached glyph places lays text out again.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Texture;

class GlyphAtlas {
public:
    explicit GlyphAtlas(int width = 1024, int height = 512, int maxHeight = 4096);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Finds room for a width x height bitmap (a pixel of padding is kept around it), growing the
    // texture when needed. False when it cannot fit even after growing; the caller then clears.
    bool Allocate(int width, int height, int& x, int& y);
    // Copies a bitmap given with its top row first (as FreeType renders) to (x, y), the place's
    // bottom-left corner in texture pixels.
    void Write(int x, int y, int width, int height, const uint8_t* topDownRows, int pitch);
    // Forgets every glyph; the generation changes.
    void Clear();
    // Textures replaced by growing are kept until the batch that may still draw them has ended.
    void ReleaseRetired() { m_retired.clear(); }

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t Generation() const { return m_generation; }

private:
    struct Shelf {
        int y;
        int height;
        int x;  // next free column
    };
    bool Grow();

    int m_width;
    int m_height;
    int m_maxHeight;
    int m_nextShelfY = 0;
    std::vector<Shelf> m_shelves;
    std::shared_ptr<Texture> m_texture;
    std::vector<std::shared_ptr<Texture>> m_retired;
    uint32_t m_generation = 1;
    std::vector<uint8_t> m_scratch;
};

}  // namespace platform
