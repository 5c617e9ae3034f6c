#pragma once
// An off-screen target: a colour texture (RGBA8) and a depth buffer that cameras render into.
// GPU storage is made when it is first rendered into, so it can be created before a display exists.
#include <cstdint>
#include <memory>

#include "platform/render/Texture.h"

namespace platform {

enum class DepthBuffer { None, Bits16, Bits24 };

class RenderTexture {
public:
    RenderTexture(int width, int height, DepthBuffer depth = DepthBuffer::Bits24);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    DepthBuffer Depth() const { return m_depth; }
    // The colour buffer, to be drawn as a texture (for example by the 2D batch).
    const std::shared_ptr<Texture>& ColorTexture() const { return m_color; }

    // Backend use: binds the framebuffer for drawing, making it first when needed; counts as a change
    // of the colour texture.
    uint32_t GpuFramebuffer();

private:
    int m_width;
    int m_height;
    DepthBuffer m_depth;
    std::shared_ptr<Texture> m_color;
    uint32_t m_framebuffer = 0;
    uint32_t m_depthBuffer = 0;
    uint32_t m_context = 0;
};

}  // namespace platform
