#pragma once
// The 2D batch: textured, tinted quads in target pixels, drawn over what the cameras rendered.
//
// Coordinates are pixels of the target with the origin at the bottom left, y up (the screen's
// convention). Quads are drawn in submission order with alpha blending and no depth test, so later
// quads cover earlier ones. They are collected until End(), which sends them to the GPU in one
// upload; consecutive quads with the same texture and clip are one draw call.
//
// Frame order: the Renderer module (Renderer::kOrder = 0) draws the cameras in OnRender, then its
// overlays; the user interface is one (its SceneModule has the larger Order() kUiOrder = 100) and
// draws its canvases between Begin() and End() of a Batch2D it owns.
//
//   platform::Batch2D batch;                // owned by the UI module
//   batch.Begin();                          // the screen; or Begin(renderTexture.get())
//   batch.PushClip({10, 10, 200, 100});     // scissor, intersected with the enclosing clip
//   batch.DrawRect({20, 20, 50, 30}, {1, 0, 0, 1});
//   batch.DrawQuad(icon.get(), {80, 20, 24, 24}, {0, 0, 1, 1}, tint);
//   batch.DrawGlyphs(*atlas, glyphs, textColor);  // atlas in TextureFormat::Alpha8
//   batch.PopClip();
//   batch.End();                            // draws
//
// A batch that draws the same picture every frame (the user interface) can ask before End() whether
// it collected exactly what it drew last time, and Cancel() instead.
//
// Textures passed in must stay alive until End(). Texture coordinates are in [0, 1] with (0, 0) at the
// bottom left of the texture (its first pixel row, see Texture.h). An Alpha8 texture is sampled as
// white with the texture's alpha, then multiplied by the tint; an RGBA8 one is multiplied by the tint.
// Nothing is drawn when there is no display; the calls still work.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class GlDevice;
class Texture;
class RenderTexture;

class Batch2D {
public:
    static constexpr int kUiOrder = 100;  // Order() for the user interface's module, after the renderer

    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size, pixels
    };
    struct Glyph {
        Rect rect;  // where the glyph's box goes, pixels
        Rect uv;    // its box in the atlas, texture coordinates
    };

    Batch2D();
    ~Batch2D();
    Batch2D(const Batch2D&) = delete;
    Batch2D& operator=(const Batch2D&) = delete;

    // Starts drawing into the screen (null) or a render texture. Clears the clip stack.
    void Begin(RenderTexture* target = nullptr);
    // Draws what was collected and ends the batch.
    void End();
    // Ends the batch without drawing.
    void Cancel();
    // The collected quads, textures (with their contents) and clips are those of the last End(), for
    // the same target.
    bool SameAsLastDrawn() const;
    bool InBatch() const { return m_inBatch; }
    int TargetWidth() const { return m_targetWidth; }
    int TargetHeight() const { return m_targetHeight; }

    // Clipping rectangles (pixels) nest: each push draws only inside its intersection with the
    // enclosing one. Pop restores the enclosing clip.
    void PushClip(const Rect& clip);
    void PopClip();
    // The current clip (the whole target when nothing is pushed).
    Rect CurrentClip() const;

    // A solid rectangle.
    void DrawRect(const Rect& rect, const Color& color);
    // A textured rectangle; a null texture draws solid `tint`.
    void DrawQuad(const Texture* texture, const Rect& rect, const Rect& uv, const Color& tint);
    // Any quad: corners and texture coordinates counter-clockwise from the bottom left.
    void DrawQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], const Color& tint);
    // A run of glyphs from one atlas, all in one colour.
    void DrawGlyphs(const Texture& atlas, std::span<const Glyph> glyphs, const Color& color);

    // Draw calls of the last End() (for tests and profiling).
    int DrawCalls() const { return m_drawCalls; }

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };
    struct ClipRect {
        int x0, y0, x1, y1;
        bool operator==(const ClipRect&) const = default;
    };
    // Consecutive quads of one texture and one clip: one draw call.
    struct Run {
        const Texture* texture;
        uint64_t textureVersion;  // filled in when the batch ends
        bool clipped;
        ClipRect clip;
        uint32_t firstQuad;
        uint32_t quads;
        bool operator==(const Run&) const = default;
    };
    void NoteTextureVersions();
    void Submit();
    void BindBuffers();
    void UploadQuads(size_t quads);
    void SetDrawState(const GlDevice& device);
    void DrawRun(const Run& run, const GlDevice& device);

    bool m_inBatch = false;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    RenderTexture* m_target = nullptr;
    std::vector<ClipRect> m_clips;
    std::vector<Vertex> m_vertices;  // four per quad; the index buffer is shared
    std::vector<Run> m_runs;
    // What the last End() drew, to compare the next batch with.
    std::vector<Vertex> m_drawnVertices;
    std::vector<Run> m_drawnRuns;
    const RenderTexture* m_drawnTarget = nullptr;
    int m_drawnWidth = 0, m_drawnHeight = 0;
    uint32_t m_drawnContext = 0;
    int m_drawCalls = 0;

    // GPU objects, remade when the display changes.
    uint32_t m_context = 0;
    uint32_t m_vao = 0;
    uint32_t m_vbo = 0;
    uint32_t m_ibo = 0;
    size_t m_vboCapacity = 0;
    size_t m_iboQuads = 0;
};

}  // namespace platform
