#include "platform/render/RenderTexture.h"

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/render/GlInternal.h"

namespace platform {

RenderTexture::RenderTexture(int width, int height, DepthBuffer depth)
    : m_width(width), m_height(height), m_depth(depth) {
    PLATFORM_ASSERT(width > 0 && height > 0, "RenderTexture::RenderTexture(): size must be positive");
    m_color = std::shared_ptr<Texture>(new Texture(Texture::GpuOnly{}, width, height));
}

RenderTexture::~RenderTexture() {
    if (m_context && m_context == gl::CurrentGeneration()) {
        if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
        if (m_depthBuffer) glDeleteRenderbuffers(1, &m_depthBuffer);
    }
}

uint32_t RenderTexture::GpuFramebuffer() {
    const uint32_t generation = gl::CurrentGeneration();
    PLATFORM_ASSERT(generation != 0, "RenderTexture::GpuFramebuffer(): no display is open");
    m_color->m_version.Bump();  // bound to be drawn into (or read, which costs a redraw at most)
    if (m_context != generation) {
        m_framebuffer = m_depthBuffer = 0;
        const GLuint colour = m_color->GpuHandle();
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        if (m_depth != DepthBuffer::None) {
            glGenRenderbuffers(1, &m_depthBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER,
                                  m_depth == DepthBuffer::Bits24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                                  m_width, m_height);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("RenderTexture: framebuffer incomplete (" + std::to_string(m_width) + "x" +
                       std::to_string(m_height) + ")");
        m_context = generation;
        // A fresh target reads back as transparent black until a camera renders into it.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    }
    return m_framebuffer;
}

}  // namespace platform
