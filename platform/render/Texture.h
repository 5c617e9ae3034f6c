#pragma once
// Textures sampled by materials and by the 2D batch.
//
// A texture keeps its pixels in main memory and uploads them to the GPU when it is first drawn after
// a change, so textures can be made before a display exists and edited (a glyph atlas growing)
// between frames. Pixel rows are bottom-up, like Image.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/ContentVersion.h"
#include "platform/render/Image.h"

namespace platform {

enum class TextureFormat {
    Rgba8,   // four bytes per pixel
    Alpha8,  // one byte per pixel, sampled as white with that alpha (glyph atlases, masks)
};
enum class TextureFilter { Nearest, Linear };
enum class TextureWrap { Repeat, Clamp };
enum class Mipmaps { No, Yes };

class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8, Mipmaps mipmaps = Mipmaps::No);
    // RGBA8 texture holding a copy of the image.
    static std::shared_ptr<Texture> FromImage(const Image& image, Mipmaps mipmaps = Mipmaps::No);
    // RGBA8 (4 bytes a pixel) or Alpha8 (1 byte a pixel) data, width * height pixels, bottom row first.
    static std::shared_ptr<Texture> FromPixels(int width, int height, TextureFormat format, const uint8_t* pixels,
                                               Mipmaps mipmaps = Mipmaps::No);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    TextureFormat Format() const { return m_format; }
    int BytesPerPixel() const { return m_format == TextureFormat::Rgba8 ? 4 : 1; }

    // Replaces a rectangle of pixels (x, y from the bottom left); `rowStride` in bytes, 0 for tight rows.
    void SetPixels(int x, int y, int width, int height, const uint8_t* pixels, int rowStride = 0);
    // Replaces every pixel.
    void SetPixels(const uint8_t* pixels) { SetPixels(0, 0, m_width, m_height, pixels); }
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }

    TextureFilter Filter() const { return m_filter; }
    void SetFilter(TextureFilter filter);
    TextureWrap Wrap() const { return m_wrap; }
    void SetWrap(TextureWrap wrap);

    // Changes whenever what the texture shows may have changed (pixels, sampling, or being drawn into).
    uint64_t Version() const { return m_version.Value(); }

    // Backend use: the GL texture name, uploading pending changes first. Needs a current display.
    uint32_t GpuHandle() const;

private:
    friend class RenderTexture;
    struct GpuOnly {};
    Texture(GpuOnly, int width, int height);  // colour buffer of a render texture: no pixels in memory

    int m_width;
    int m_height;
    TextureFormat m_format;
    Mipmaps m_mipmaps;
    TextureFilter m_filter = TextureFilter::Linear;
    TextureWrap m_wrap = TextureWrap::Repeat;
    bool m_gpuOnly = false;
    std::vector<uint8_t> m_pixels;
    ContentVersion m_version;

    // GPU side. `m_context` is the display generation the name belongs to.
    mutable uint32_t m_handle = 0;
    mutable uint32_t m_context = 0;
    mutable bool m_samplerDirty = true;
    mutable bool m_mipmapsDirty = false;
    // Pending rectangle to upload; empty when x0 >= x1.
    mutable int m_dirtyX0 = 0, m_dirtyY0 = 0, m_dirtyX1 = 0, m_dirtyY1 = 0;
};

}  // namespace platform
