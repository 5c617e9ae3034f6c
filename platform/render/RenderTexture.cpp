/*
 * Draws into a texture through framebuffers created on first use and again whenever the display
 * generation changes. With one sample, drawing goes straight into the colour texture. With more,
 * it goes into a multisampled renderbuffer, and Resolve() must run before the texture holds the
 * result. The GL names count only while m_context matches the current generation.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/render/GlInternal.h"

namespace platform {

RenderTexture::RenderTexture(int width, int height, DepthBuffer depth, int samples)
    : m_width(width), m_height(height), m_depth(depth), m_samples(std::max(1, samples)) {
    PLATFORM_ASSERT(width > 0 && height > 0, "RenderTexture::RenderTexture(): size must be positive");
    m_color = std::shared_ptr<Texture>(new Texture(Texture::GpuOnly{}, width, height));
}

RenderTexture::~RenderTexture() {
    // Names from an earlier generation may belong to other objects by now, so they are not
    // deleted. Names that are 0 are ignored by GL.
    if (m_context && m_context == gl::CurrentGeneration()) {
        const GLuint framebuffers[] = {m_framebuffer, m_sampledFramebuffer};
        glDeleteFramebuffers(2, framebuffers);
        const GLuint renderbuffers[] = {m_depthBuffer, m_sampledColor};
        glDeleteRenderbuffers(2, renderbuffers);
    }
}

namespace {
void CheckComplete(int width, int height) {
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("RenderTexture: framebuffer incomplete (" + std::to_string(width) + "x" + std::to_string(height) + ")");
}
}  // namespace

// Leaves the returned framebuffer bound: the multisampled one if it exists, else the one over the
// texture.
uint32_t RenderTexture::GpuFramebuffer() {
    const uint32_t generation = gl::CurrentGeneration();
    PLATFORM_ASSERT(generation != 0, "RenderTexture::GpuFramebuffer(): no display is open");
    m_color->m_version.Bump();  // bound to be drawn into (or read, which costs a redraw at most)
    if (m_context != generation) {
        // The sampled names must not survive from an earlier display: if this one allows a single
        // sample they stay 0, which selects the plain framebuffer below.
        m_framebuffer = m_depthBuffer = m_sampledFramebuffer = m_sampledColor = 0;
        // Asking for 8 samples where the device allows 4 gives 4; a limit of 0 gives 1, so no
        // multisampling.
        m_samplesInUse = std::clamp(m_samples, 1, std::max(1, gl::Device()->maxSamples));
        const bool sampled = m_samplesInUse > 1;
        const GLuint colour = m_color->GpuHandle();
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        if (sampled) {
            // Checked now, as the later check sees only the multisampled framebuffer.
            CheckComplete(m_width, m_height);
            glGenFramebuffers(1, &m_sampledFramebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, m_sampledFramebuffer);
            glGenRenderbuffers(1, &m_sampledColor);
            glBindRenderbuffer(GL_RENDERBUFFER, m_sampledColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samplesInUse, GL_RGBA8, m_width, m_height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_sampledColor);
        }
        // Depth goes on the framebuffer that is drawn into, with the sample count of its colour,
        // as completeness requires.
        if (m_depth != DepthBuffer::None) {
            const GLenum format = m_depth == DepthBuffer::Bits24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
            glGenRenderbuffers(1, &m_depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
            if (sampled)
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samplesInUse, format, m_width, m_height);
            else
                glRenderbufferStorage(GL_RENDERBUFFER, format, m_width, m_height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        CheckComplete(m_width, m_height);
        m_context = generation;
        // A fresh target reads back as transparent black until a camera renders into it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The texture is separate storage from the multisampled colour, so it needs its own clear.
        if (sampled) {
            glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
            glClear(GL_COLOR_BUFFER_BIT);
            glBindFramebuffer(GL_FRAMEBUFFER, m_sampledFramebuffer);
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m_sampledFramebuffer ? m_sampledFramebuffer : m_framebuffer);
    }
    return m_sampledFramebuffer ? m_sampledFramebuffer : m_framebuffer;
}

void RenderTexture::Resolve() {
    if (!m_sampledFramebuffer || m_context != gl::CurrentGeneration()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_sampledFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    // A blit obeys the scissor rectangle, which could leave part of the texture stale.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

uint32_t RenderTexture::GpuReadFramebuffer() {
    // Called for creating the framebuffers when needed; it does not resolve, so multisampled
    // drawing needs Resolve() first.
    GpuFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    return m_framebuffer;
}

}  // namespace platform
