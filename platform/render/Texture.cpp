/*
 * Keeps a texture's pixels in main memory and brings a GL texture up to date with them on demand.
 * Edits to pixels or sampling touch only memory: they grow a pending rectangle or set a flag, and
 * bump the version. GpuHandle() then does the GL work, in the order storage, changed rows,
 * mipmaps, sampler state. The name is tied to a display generation, so a new display gets a fresh
 * name filled from the kept pixels.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Assert.h"
#include "platform/render/GlInternal.h"

namespace platform {

Texture::Texture(int width, int height, TextureFormat format, Mipmaps mipmaps)
    : m_width(width), m_height(height), m_format(format), m_mipmaps(mipmaps) {
    PLATFORM_ASSERT(width > 0 && height > 0, "Texture::Texture(): size must be positive");
    m_pixels.assign(static_cast<size_t>(width) * height * BytesPerPixel(), 0);
    m_dirtyX1 = width;
    m_dirtyY1 = height;
}

// Leaves m_pixels and the pending rectangle empty, so GpuHandle() allocates storage without
// uploading anything into it.
Texture::Texture(GpuOnly, int width, int height)
    : m_width(width), m_height(height), m_format(TextureFormat::Rgba8), m_mipmaps(Mipmaps::No), m_gpuOnly(true) {
    m_wrap = TextureWrap::Clamp;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image, Mipmaps mipmaps) {
    PLATFORM_ASSERT(!image.Empty(), "Texture::FromImage(): empty image");
    return FromPixels(image.width, image.height, TextureFormat::Rgba8, image.rgba.data(), mipmaps);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, TextureFormat format, const uint8_t* pixels,
                                             Mipmaps mipmaps) {
    auto texture = std::make_shared<Texture>(width, height, format, mipmaps);
    // Copies width * height * BytesPerPixel() bytes, so the caller's buffer must hold that many
    // and may be freed afterwards.
    texture->SetPixels(pixels);
    return texture;
}

Texture::~Texture() {
    // A name from an earlier generation is not deleted: its context is gone, and the same number
    // may now name another texture.
    if (m_handle && m_context == gl::CurrentGeneration()) glDeleteTextures(1, &m_handle);
}

void Texture::SetPixels(int x, int y, int width, int height, const uint8_t* pixels, int rowStride) {
    PLATFORM_ASSERT(!m_gpuOnly, "Texture::SetPixels(): a render texture's colour has no pixels in memory");
    PLATFORM_ASSERT(x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= m_width && y + height <= m_height,
                    "Texture::SetPixels(): rectangle outside the texture");
    const int bpp = BytesPerPixel();
    const size_t rowBytes = static_cast<size_t>(width) * bpp;
    const size_t stride = rowStride > 0 ? static_cast<size_t>(rowStride) : rowBytes;
    for (int row = 0; row < height; ++row)
        std::memcpy(&m_pixels[(static_cast<size_t>(y + row) * m_width + x) * bpp], pixels + row * stride, rowBytes);
    // An empty rectangle is replaced, not merged, because an upload resets only the x bounds and
    // leaves old y values behind. Otherwise the union is kept: columns 0 to 4 and then 10 to 12
    // become 0 to 12.
    if (m_dirtyX0 >= m_dirtyX1) {
        m_dirtyX0 = x, m_dirtyY0 = y, m_dirtyX1 = x + width, m_dirtyY1 = y + height;
    } else {
        m_dirtyX0 = std::min(m_dirtyX0, x);
        m_dirtyY0 = std::min(m_dirtyY0, y);
        m_dirtyX1 = std::max(m_dirtyX1, x + width);
        m_dirtyY1 = std::max(m_dirtyY1, y + height);
    }
    m_version.Bump();
}

void Texture::SetFilter(TextureFilter filter) {
    m_filter = filter;
    // Only flagged here, so sampling can be set before a display exists; GpuHandle() applies it.
    m_samplerDirty = true;
    m_version.Bump();
}

void Texture::SetWrap(TextureWrap wrap) {
    m_wrap = wrap;
    m_samplerDirty = true;
    m_version.Bump();
}

// Const for callers, as only the mutable GPU fields change. Leaves the texture bound to
// GL_TEXTURE_2D on the active unit.
uint32_t Texture::GpuHandle() const {
    const uint32_t generation = gl::CurrentGeneration();
    PLATFORM_ASSERT(generation != 0, "Texture::GpuHandle(): no display is open");
    const GLenum internalFormat = m_format == TextureFormat::Rgba8 ? GL_RGBA8 : GL_R8;
    const GLenum format = m_format == TextureFormat::Rgba8 ? GL_RGBA : GL_RED;
    if (m_context != generation) {
        // First use, or a new display: the old name (if any) belonged to a context that is gone.
        m_handle = 0;
        glGenTextures(1, &m_handle);
        m_context = generation;
        glBindTexture(GL_TEXTURE_2D, m_handle);
        // Rows are tightly packed; GL's default alignment of 4 would misread one-byte pixels
        // whenever the width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, m_width, m_height, 0, format, GL_UNSIGNED_BYTE,
                     m_gpuOnly ? nullptr : m_pixels.data());
        // The full upload already covered any pending rectangle. Sampler state belongs to the GL
        // texture object, so a new name needs it set again.
        m_dirtyX0 = m_dirtyX1 = 0;
        m_samplerDirty = true;
        m_mipmapsDirty = m_mipmaps == Mipmaps::Yes;
    } else {
        glBindTexture(GL_TEXTURE_2D, m_handle);
    }
    if (m_dirtyX0 < m_dirtyX1) {
        // Upload whole rows of the changed band: one call, no staging copy.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Full-width rows lie contiguously in m_pixels, so the x bounds only tell whether anything
        // is pending. A change to rows 40 to 49 sends those ten rows whole.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_dirtyY0, m_width, m_dirtyY1 - m_dirtyY0, format, GL_UNSIGNED_BYTE,
                        &m_pixels[static_cast<size_t>(m_dirtyY0) * m_width * BytesPerPixel()]);
        m_dirtyX0 = m_dirtyX1 = 0;
        m_mipmapsDirty = m_mipmaps == Mipmaps::Yes;
    }
    // Runs after the uploads, since the smaller levels are computed from level 0.
    if (m_mipmapsDirty) {
        glGenerateMipmap(GL_TEXTURE_2D);
        m_mipmapsDirty = false;
    }
    if (m_samplerDirty) {
        const bool linear = m_filter == TextureFilter::Linear;
        // A mipmap filter on a texture without mipmap levels would make it incomplete, so it is
        // chosen only with Mipmaps::Yes.
        const GLint minFilter = m_mipmaps == Mipmaps::Yes ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                                          : (linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = m_wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        m_samplerDirty = false;
    }
    return m_handle;
}

}  // namespace platform
