#include "platform/render/Batch2D.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Screen.h"
#include "platform/render/GlInternal.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Batch2D::Batch2D() = default;

Batch2D::~Batch2D() {
    if (m_context && m_context == gl::CurrentGeneration()) {
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
    }
}

void Batch2D::Begin(RenderTexture* target) {
    PLATFORM_ASSERT(!m_inBatch, "Batch2D::Begin(): the previous batch was not ended");
    m_inBatch = true;
    m_target = target;
    if (target) {
        m_targetWidth = target->Width();
        m_targetHeight = target->Height();
    } else if (GlDevice* device = gl::Device()) {
        m_targetWidth = device->screenWidth;
        m_targetHeight = device->screenHeight;
    } else {
        m_targetWidth = Screen::Width();
        m_targetHeight = Screen::Height();
    }
    m_clips.clear();
    m_vertices.clear();
    m_texture = nullptr;
    m_drawCalls = 0;
}

void Batch2D::End() {
    PLATFORM_ASSERT(m_inBatch, "Batch2D::End(): no batch was begun");
    Flush();
    m_inBatch = false;
    m_target = nullptr;
    m_texture = nullptr;
}

void Batch2D::PushClip(const Rect& clip) {
    PLATFORM_ASSERT(m_inBatch, "Batch2D::PushClip(): outside Begin()/End()");
    Flush();
    ClipRect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
               static_cast<int>(std::ceil(clip.x + clip.width)), static_cast<int>(std::ceil(clip.y + clip.height))};
    const ClipRect outer = m_clips.empty() ? ClipRect{0, 0, m_targetWidth, m_targetHeight} : m_clips.back();
    r.x0 = std::max(r.x0, outer.x0);
    r.y0 = std::max(r.y0, outer.y0);
    r.x1 = std::max(r.x0, std::min(r.x1, outer.x1));
    r.y1 = std::max(r.y0, std::min(r.y1, outer.y1));
    m_clips.push_back(r);
}

void Batch2D::PopClip() {
    PLATFORM_ASSERT(!m_clips.empty(), "Batch2D::PopClip(): no clip was pushed");
    Flush();
    m_clips.pop_back();
}

Batch2D::Rect Batch2D::CurrentClip() const {
    if (m_clips.empty()) return {0, 0, static_cast<float>(m_targetWidth), static_cast<float>(m_targetHeight)};
    const ClipRect& c = m_clips.back();
    return {static_cast<float>(c.x0), static_cast<float>(c.y0), static_cast<float>(c.x1 - c.x0),
            static_cast<float>(c.y1 - c.y0)};
}

void Batch2D::DrawRect(const Rect& rect, const Color& color) { DrawQuad(nullptr, rect, Rect{0, 0, 1, 1}, color); }

void Batch2D::DrawQuad(const Texture* texture, const Rect& rect, const Rect& uv, const Color& tint) {
    const Vector2 corners[4] = {{rect.x, rect.y},
                                {rect.x + rect.width, rect.y},
                                {rect.x + rect.width, rect.y + rect.height},
                                {rect.x, rect.y + rect.height}};
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height},
                            {uv.x, uv.y + uv.height}};
    DrawQuad(texture, corners, uvs, tint);
}

void Batch2D::DrawQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], const Color& tint) {
    PLATFORM_ASSERT(m_inBatch, "Batch2D::DrawQuad(): outside Begin()/End()");
    if (!m_clips.empty() && (m_clips.back().x0 >= m_clips.back().x1 || m_clips.back().y0 >= m_clips.back().y1))
        return;  // clipped away entirely
    if (texture != m_texture) {
        Flush();
        m_texture = texture;
    }
    const uint8_t r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), a = ToByte(tint.a);
    for (int i = 0; i < 4; ++i) m_vertices.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, r, g, b, a});
}

void Batch2D::DrawGlyphs(const Texture& atlas, std::span<const Glyph> glyphs, const Color& color) {
    for (const Glyph& glyph : glyphs) DrawQuad(&atlas, glyph.rect, glyph.uv, color);
}

void Batch2D::Flush() {
    if (m_vertices.empty()) return;
    GlDevice* device = gl::Device();
    if (!device) {
        m_vertices.clear();
        return;
    }
    const size_t quads = m_vertices.size() / 4;
    BindBuffers();
    UploadQuads(quads);
    SetDrawState(*device);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++m_drawCalls;

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    m_vertices.clear();
}

// The vertex array and buffers of the current context, made on first use in each context.
void Batch2D::BindBuffers() {
    const uint32_t generation = gl::CurrentGeneration();
    if (m_context == generation) {
        glBindVertexArray(m_vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        return;
    }
    m_vao = m_vbo = m_ibo = 0;
    m_vboCapacity = m_iboQuads = 0;
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    m_context = generation;
}

void Batch2D::UploadQuads(size_t quads) {
    if (quads > m_iboQuads) {
        // Two triangles per quad, the same pattern for every quad; grown in doubling steps.
        size_t capacity = std::max<size_t>(256, m_iboQuads);
        while (capacity < quads) capacity *= 2;
        std::vector<uint32_t> indices(capacity * 6);
        for (size_t q = 0; q < capacity; ++q) {
            const uint32_t v = static_cast<uint32_t>(q * 4);
            uint32_t* i = &indices[q * 6];
            i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
        m_iboQuads = capacity;
    }
    const size_t bytes = m_vertices.size() * sizeof(Vertex);
    if (bytes > m_vboCapacity) {
        m_vboCapacity = std::max(bytes, m_vboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, m_vboCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_vertices.data());
}

// Target, blending, the current clip, the program and the texture of the pending quads.
void Batch2D::SetDrawState(const GlDevice& device) {
    if (m_target)
        m_target->GpuFramebuffer();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, device.screenFramebuffer);
    glViewport(0, 0, m_targetWidth, m_targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (m_clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        const ClipRect& c = m_clips.back();
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
    }

    const BatchProgram& program = device.batch;
    glUseProgram(program.program);
    const Matrix4 projection = glm::ortho(0.0f, static_cast<float>(m_targetWidth), 0.0f,
                                          static_cast<float>(m_targetHeight), -1.0f, 1.0f);
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture ? m_texture->GpuHandle() : device.whiteTexture);
    glUniform1f(program.alphaTexture, m_texture && m_texture->Format() == TextureFormat::Alpha8 ? 1.0f : 0.0f);
}

}  // namespace platform
