/*
 * Turns a string into scrolled, clipped glyph quads and caches the costly steps. SetText decodes
 * the text and raises a version number; Layout and the two preferred sizes build a key from that
 * version, the pixel size and the settings they use, and compute again only when the key changes.
 * Layouts are in pixels, so canvas units are multiplied by PixelScale on the way in and measured
 * sizes divided by it on the way out. Draw takes the layout, settles the scroll, then paints
 * selection, glyphs and caret in that order.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace platform {

Text::Text() { m_Color = Color(0.13f, 0.13f, 0.13f, 1.0f); }

// The caret and the selection are cut to the new length, the end before the start so that the
// start cannot pass it: a selection 3..8 in a text shortened to 2 code points becomes the empty
// 2..2.
void Text::SetText(std::string_view text) {
    if (text == m_text) return;
    m_text = std::string(text);
    m_codePoints = DecodeUtf8(m_text);
    ++m_version;
    m_caretIndex = std::min(m_caretIndex, static_cast<int>(m_codePoints.size()));
    m_selectionEnd = std::min(m_selectionEnd, static_cast<int>(m_codePoints.size()));
    m_selectionFirst = std::min(m_selectionFirst, m_selectionEnd);
}

// Falls back to 1 without a scene object or when the scale is tiny, zero or negative, so the
// preferred sizes can divide by it.
float Text::PixelScale() const {
    const SceneObject* o = GetSceneObjectPtr();
    const float s = o ? o->LossyScale().y : 1.0f;
    return s > 1e-4f ? s : 1.0f;
}

int Text::PixelSize() const { return std::max(1, static_cast<int>(std::lround(m_FontSize * PixelScale()))); }

const TextLayout& Text::Layout() {
    const RectTransform* rt = GetRectTransform();
    const float scale = PixelScale();
    const Vector2 size = rt ? rt->GetRect().Size() * scale : Vector2(0.0f);
    Key key;
    key.version = m_version;
    key.pixelSize = PixelSize();
    key.face = m_FontFace;
    key.alignment = m_Alignment;
    key.wrap = m_Wrap;
    key.ellipsis = m_Ellipsis;
    key.lineSpacing = m_LineSpacing;
    // Whole pixels keep tiny changes of the rectangle from causing a rebuild: 199.6 and 200.3 both
    // give 200.
    key.width = std::round(size.x);
    key.height = std::round(size.y);
    key.atlas = FontLibrary::Get().Atlas().Generation();
    if (!(key == m_key) || m_layout.AtlasGeneration() != key.atlas) {
        TextLayout::Settings s;
        s.face = m_FontFace;
        s.pixelSize = key.pixelSize;
        s.alignment = m_Alignment;
        s.wrap = m_Wrap;
        s.ellipsis = m_Ellipsis;
        s.lineSpacing = m_LineSpacing;
        s.width = key.width;
        s.height = key.height;
        m_layout.Build(m_codePoints, s);
        // Build may itself clear the atlas while rasterising, so the generation is read again
        // afterwards; the one read before would differ at the next call and force another build.
        key.atlas = m_layout.AtlasGeneration();
        m_key = key;
    }
    return m_layout;
}

float Text::PreferredWidth() {
    const float scale = PixelScale();
    MeasureKey key{m_version, PixelSize(), m_FontFace, -1, 0, false, FontLibrary::Get().Atlas().Generation()};
    if (!(key == m_widthKey)) {
        m_measuredWidth = std::ceil(TextLayout::MeasureWidth(m_codePoints, m_FontFace, key.pixelSize));
        m_widthKey = key;
    }
    return m_measuredWidth / scale;
}

float Text::PreferredHeight(float width) {
    const float scale = PixelScale();
    // Rounded as Layout rounds its width, so both break lines at the same places; 0 tells
    // MeasureHeight not to wrap.
    const float px = m_Wrap ? std::round(width * scale) : 0;
    MeasureKey key{m_version, PixelSize(), m_FontFace, px, m_LineSpacing, m_Wrap, FontLibrary::Get().Atlas().Generation()};
    if (!(key == m_heightKey)) {
        m_measuredHeight = std::ceil(TextLayout::MeasureHeight(m_codePoints, m_FontFace, key.pixelSize, px, m_LineSpacing));
        m_heightKey = key;
    }
    return m_measuredHeight / scale;
}

void Text::SetCaret(int index, bool visible, const Color& color) {
    m_caretIndex = std::clamp(index, 0, static_cast<int>(m_codePoints.size()));
    m_caretVisible = visible;
    m_caretColor = color;
}

// A reversed range ends up empty: 5 and 3 in a long enough text give 5..5.
void Text::SetSelection(int first, int end, const Color& color) {
    const int length = static_cast<int>(m_codePoints.size());
    m_selectionFirst = std::clamp(first, 0, length);
    m_selectionEnd = std::clamp(end, m_selectionFirst, length);
    m_selectionColor = color;
}

void Text::UpdateScroll() {
    const RectTransform* rt = GetRectTransform();
    if (!rt || m_Wrap) {
        m_scrollX = 0;
        return;
    }
    const float width = rt->GetRect().width * PixelScale();
    const TextLayout& layout = Layout();
    const float caret = layout.CaretPosition(m_caretIndex).x;
    const float margin = 2.0f;
    // Scroll only as far as needed to keep the caret visible; text that fits does not scroll.
    if (layout.ContentWidth() <= width - margin) {
        m_scrollX = 0;
        return;
    }
    // With a width of 100 and a caret at 150, the scroll becomes 52 and the caret shows at 98;
    // moving the caret back to 30 then sets the scroll to 30, which puts it at the left edge.
    if (caret - m_scrollX > width - margin) m_scrollX = caret - width + margin;
    if (caret - m_scrollX < 0) m_scrollX = caret;
    // After text is deleted this pulls the scroll back, so that no more than the margin stays
    // empty at the right.
    const float maxScroll = std::max(0.0f, layout.ContentWidth() - width + margin);
    m_scrollX = std::clamp(m_scrollX, 0.0f, maxScroll);
}

int Text::CaretIndexAt(const Vector2& screenPoint) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return 0;
    const Rect r = rt->GetRect();
    const Vector2 local = rt->ScreenToLocalPoint(screenPoint);
    const float scale = PixelScale();
    // The reverse of the placing in Draw: the scroll subtracted there is added back here.
    const Vector2 px((local.x - r.x) * scale + m_scrollX, (local.y - r.y) * scale);
    return Layout().IndexAt(px);
}

void Text::Draw(UiDrawContext& ctx) {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return;
    if (m_codePoints.empty() && !m_caretVisible) return;
    const Rect local = rt->GetRect();
    const TextLayout& layout = Layout();
    if (m_caretVisible) UpdateScroll();
    else if (m_Wrap || layout.ContentWidth() <= local.width * PixelScale()) m_scrollX = 0;

    const Vector3 corner = GetSceneObject().TransformPoint({local.x, local.y, 0});
    const float ox = std::round(corner.x) - std::round(m_scrollX);
    const float oy = std::round(corner.y);
    bool clipped = false;
    // Scrolled text would spill out of the rectangle, so a shown caret clips too; the flag pairs
    // the pop with a push that really happened.
    if (m_ClipToRect || m_caretVisible) {
        Rect screen;
        Vector2 corners[4];
        if (LocalToScreen(local, screen, corners)) {
            ctx.batch.PushClip(ToBatch(screen));
            clipped = true;
        }
    }

    if (m_selectionEnd > m_selectionFirst) {
        layout.RangeSpans(m_selectionFirst, m_selectionEnd, m_spans);
        const float y0 = std::floor(layout.Descender());
        const float h = std::ceil(layout.Ascender() - layout.Descender());
        for (const TextLayout::Span& span : m_spans) {
            const float x0 = std::round(ox + span.x0), x1 = std::round(ox + span.x1);
            ctx.batch.DrawRect({x0, oy + layout.Lines()[static_cast<size_t>(span.line)].baseline + y0, x1 - x0, h},
                               m_selectionColor);
        }
    }

    const auto& atlas = FontLibrary::Get().Atlas();
    const float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
    ctx.glyphs.clear();
    for (const TextLayout::PlacedGlyph& g : layout.Glyphs()) {
        Batch2D::Glyph out;
        out.rect = {ox + g.x, oy + g.y, static_cast<float>(g.glyph->width), static_cast<float>(g.glyph->height)};
        out.uv = {g.glyph->atlasX / aw, g.glyph->atlasY / ah, g.glyph->width / aw, g.glyph->height / ah};
        ctx.glyphs.push_back(out);
    }
    if (!ctx.glyphs.empty()) ctx.batch.DrawGlyphs(*atlas.GetTexture(), ctx.glyphs, DrawColor());

    if (m_caretVisible) {
        const Vector2 caret = layout.CaretPosition(m_caretIndex);
        // One and a half canvas units, but at least one pixel: 2 pixels at scale 1, 3 at scale 2.
        const float width = std::max(1.0f, std::round(2.0f * PixelScale() * 0.75f));
        const float x = std::round(ox + caret.x);
        const float y0 = oy + caret.y + std::floor(layout.Descender());
        const float h = std::ceil(layout.Ascender() - layout.Descender());
        ctx.batch.DrawRect({x, y0, width, h}, m_caretColor);
    }
    if (clipped) ctx.batch.PopClip();
}

}  // namespace platform
