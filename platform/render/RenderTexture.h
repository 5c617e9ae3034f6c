#pragma once
// An off-screen target: a colour texture (RGBA8) and a depth buffer that cameras render into.
// GPU storage is made when it is first rendered into, so it can be created before a display exists.
// With samples (Display::kDefaultSamples, say) a camera draws into multisampled buffers that are
// averaged into the colour texture once it is done, so a picture of the main view taken this way
// has the screen's smooth edges.
#include <cstdint>
#include <memory>

#include "platform/render/Texture.h"

namespace platform {

enum class DepthBuffer { None, Bits16, Bits24 };

class RenderTexture {
public:
    RenderTexture(int width, int height, DepthBuffer depth = DepthBuffer::Bits24, int samples = 1);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    DepthBuffer Depth() const { return m_depth; }
    // Samples a pixel asked for; the context may offer fewer.
    int Samples() const { return m_samples; }
    // The colour buffer, to be drawn as a texture (for example by the 2D batch).
    const std::shared_ptr<Texture>& ColorTexture() const { return m_color; }

    // Backend use: binds the framebuffer for drawing (the multisampled one, with samples), making it
    // first when needed; counts as a change of the colour texture.
    uint32_t GpuFramebuffer();
    // Backend use: after drawing with samples, averages them into the colour texture.
    void Resolve();
    // Backend use: binds the framebuffer that holds the colour texture, to read it.
    uint32_t GpuReadFramebuffer();

private:
    int m_width;
    int m_height;
    DepthBuffer m_depth;
    int m_samples;
    std::shared_ptr<Texture> m_color;
    uint32_t m_framebuffer = 0;  // the colour texture (and the depth, without samples)
    uint32_t m_depthBuffer = 0;
    uint32_t m_sampledFramebuffer = 0;  // with samples: multisampled colour and depth
    uint32_t m_sampledColor = 0;
    int m_samplesInUse = 1;
    uint32_t m_context = 0;
};

}  // namespace platform
