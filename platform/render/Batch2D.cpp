/*
 * Collects textured and coloured quads on the CPU between Begin() and End(), then draws them with
 * OpenGL in the order they came. Neighbouring quads with the same texture and clip share a run,
 * and each run costs one draw call. End() keeps the submitted vertices and runs, so a caller can
 * record the next frame, ask SameAsLastDrawn() and choose Cancel() when nothing changed. GL
 * objects belong to one context generation and are made again when it changes.
 */
#include "platform/render/Batch2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Screen.h"
#include "platform/render/GlInternal.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace platform {

namespace {
// Clamps first, then rounds to nearest: 0.5 becomes 127.5 and is stored as 128, 1.7 is stored as
// 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Batch2D::Batch2D() = default;

Batch2D::~Batch2D() {
    // Names from an earlier context mean nothing in the current one, where the same numbers may
    // belong to other objects, so they are deleted only while their own generation is current.
    if (m_context && m_context == gl::CurrentGeneration()) {
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
    }
}

// The target size is read once here; clips, viewport and projection all use that copy until the
// next Begin(). The last drawn lists are left alone for SameAsLastDrawn().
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
    m_runs.clear();
}

void Batch2D::End() {
    PLATFORM_ASSERT(m_inBatch, "Batch2D::End(): no batch was begun");
    // Stamped before the swap below, so that the kept runs carry the versions that were drawn.
    NoteTextureVersions();
    Submit();
    m_drawnVertices.swap(m_vertices);
    m_drawnRuns.swap(m_runs);
    m_drawnTarget = m_target;
    m_drawnWidth = m_targetWidth;
    m_drawnHeight = m_targetHeight;
    m_drawnContext = gl::CurrentGeneration();
    m_inBatch = false;
    m_target = nullptr;
}

// Leaves the m_drawn members untouched, so the next comparison is still against the last batch
// that reached End().
void Batch2D::Cancel() {
    PLATFORM_ASSERT(m_inBatch, "Batch2D::Cancel(): no batch was begun");
    m_inBatch = false;
    m_target = nullptr;
}

bool Batch2D::SameAsLastDrawn() const {
    PLATFORM_ASSERT(m_inBatch, "Batch2D::SameAsLastDrawn(): no batch was begun");
    const_cast<Batch2D*>(this)->NoteTextureVersions();
    // The sizes must match before memcmp, which would otherwise read past the shorter list. It
    // compares bits, so 0.0 against -0.0 counts as a change and merely costs a redraw.
    return m_target == m_drawnTarget && m_targetWidth == m_drawnWidth && m_targetHeight == m_drawnHeight &&
           gl::CurrentGeneration() == m_drawnContext && m_runs == m_drawnRuns &&
           m_vertices.size() == m_drawnVertices.size() &&
           (m_vertices.empty() ||
            std::memcmp(m_vertices.data(), m_drawnVertices.data(), m_vertices.size() * sizeof(Vertex)) == 0);
}

void Batch2D::NoteTextureVersions() {
    // Dereferences the pointers stored by DrawQuad(), so a texture has to outlive the batch it was
    // drawn in.
    for (Run& run : m_runs) run.textureVersion = run.texture ? run.texture->Version() : 0;
}

void Batch2D::PushClip(const Rect& clip) {
    PLATFORM_ASSERT(m_inBatch, "Batch2D::PushClip(): outside Begin()/End()");
    // Rounds outward to whole pixels: x 10.4 with width 5.2 ends at 15.6 and becomes 10 to 16.
    ClipRect r{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y)),
               static_cast<int>(std::ceil(clip.x + clip.width)), static_cast<int>(std::ceil(clip.y + clip.height))};
    const ClipRect outer = m_clips.empty() ? ClipRect{0, 0, m_targetWidth, m_targetHeight} : m_clips.back();
    r.x0 = std::max(r.x0, outer.x0);
    r.y0 = std::max(r.y0, outer.y0);
    // Keeps the far edge from falling before the near one. A clip of 120 to 150 inside an outer 0
    // to 100 becomes 120 to 120: empty, never negative in width.
    r.x1 = std::max(r.x0, std::min(r.x1, outer.x1));
    r.y1 = std::max(r.y0, std::min(r.y1, outer.y1));
    m_clips.push_back(r);
}

void Batch2D::PopClip() {
    PLATFORM_ASSERT(!m_clips.empty(), "Batch2D::PopClip(): no clip was pushed");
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

// Corners must go round the quad, since the index pattern splits it along the line from corner 0
// to corner 2.
void Batch2D::DrawQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], const Color& tint) {
    PLATFORM_ASSERT(m_inBatch, "Batch2D::DrawQuad(): outside Begin()/End()");
    const bool clipped = !m_clips.empty();
    const ClipRect clip = clipped ? m_clips.back() : ClipRect{0, 0, 0, 0};
    if (clipped && (clip.x0 >= clip.x1 || clip.y0 >= clip.y1)) return;  // clipped away entirely
    // Only the last run can be extended, which preserves the blending order: textures A, A, B, A
    // give three runs. The run is added before its vertices, so the vertex count still yields the
    // index of its first quad.
    if (m_runs.empty() || m_runs.back().texture != texture || m_runs.back().clipped != clipped ||
        !(m_runs.back().clip == clip))
        m_runs.push_back({texture, 0, clipped, clip, static_cast<uint32_t>(m_vertices.size() / 4), 0});
    ++m_runs.back().quads;
    const uint8_t r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), a = ToByte(tint.a);
    for (int i = 0; i < 4; ++i) m_vertices.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, r, g, b, a});
}

void Batch2D::DrawGlyphs(const Texture& atlas, std::span<const Glyph> glyphs, const Color& color) {
    for (const Glyph& glyph : glyphs) DrawQuad(&atlas, glyph.rect, glyph.uv, color);
}

void Batch2D::Submit() {
    m_drawCalls = 0;
    GlDevice* device = gl::Device();
    if (m_vertices.empty() || !device) return;
    // The buffers have to be bound first, because UploadQuads() writes to whichever are bound.
    BindBuffers();
    UploadQuads(m_vertices.size() / 4);
    SetDrawState(*device);
    for (const Run& run : m_runs) DrawRun(run, *device);
    if (m_target)
        m_target->Resolve();
    else
        ++device->screenWrites;

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Unbinding keeps later index buffer bindings elsewhere from being recorded in this vertex
    // array.
    glBindVertexArray(0);
}

void Batch2D::DrawRun(const Run& run, const GlDevice& device) {
    if (run.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // Scissor and projection both count y upward from the bottom edge, so the clip needs no
        // flipping.
        glScissor(run.clip.x0, run.clip.y0, run.clip.x1 - run.clip.x0, run.clip.y1 - run.clip.y0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture->GpuHandle() : device.whiteTexture);
    glUniform1f(device.batch.alphaTexture, run.texture && run.texture->Format() == TextureFormat::Alpha8 ? 1.0f : 0.0f);
    // Six indices of four bytes per quad: a run starting at quad 3 begins at index 18, byte 72.
    const uintptr_t firstIndex = static_cast<uintptr_t>(run.firstQuad) * 6;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(uint32_t)));
    ++m_drawCalls;
}

// The vertex array and buffers of the current context, made on first use in each context.
void Batch2D::BindBuffers() {
    const uint32_t generation = gl::CurrentGeneration();
    if (m_context == generation) {
        glBindVertexArray(m_vao);
        // The vertex array remembers the attributes and index buffer but not this binding, which
        // the upload needs.
        glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
        return;
    }
    m_vao = m_vbo = m_ibo = 0;
    // Zero capacities force UploadQuads() to allocate storage for the new, still empty buffers.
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
    // GL_TRUE maps the colour bytes 0 to 255 onto 0 to 1.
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
            // Quad 2 starts at vertex 8 and gets 8, 9, 10 and 8, 10, 11.
            i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
        m_iboQuads = capacity;
    }
    const size_t bytes = m_vertices.size() * sizeof(Vertex);
    if (bytes > m_vboCapacity) {
        // At least doubles, so slowly growing batches seldom reallocate: 1200 bytes against a
        // capacity of 1000 gives 2000.
        m_vboCapacity = std::max(bytes, m_vboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, m_vboCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_vertices.data());
}

// Target, blending and the program, shared by every run.
void Batch2D::SetDrawState(const GlDevice& device) {
    if (m_target)
        m_target->GpuFramebuffer();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, device.screenFramebuffer);
    glViewport(0, 0, m_targetWidth, m_targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over an opaque 1 stays 1, where the
    // colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const BatchProgram& program = device.batch;
    glUseProgram(program.program);
    // With the viewport above, one unit is one pixel of the target, with the origin at the bottom
    // left.
    const Matrix4 projection = glm::ortho(0.0f, static_cast<float>(m_targetWidth), 0.0f,
                                          static_cast<float>(m_targetHeight), -1.0f, 1.0f);
    glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace platform
