// Text layout on any UTF-8 (a design's name is whatever its file is called): shaping, right-to-left
// runs, fallback fonts, line breaks and ellipses never crash; the lines cover the text in order, every
// glyph and caret belongs to it, the caret lands only between whole characters, and a shortened line
// fits its box.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/ui/Graphemes.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietLog();
    if (size < 3) return 0;
    // The first bytes choose the box: its width, wrapping or an ellipsis, the alignment, the size.
    TextLayout::Settings s;
    s.width = static_cast<float>(data[0]) * 2.0f;
    s.height = 100;
    s.wrap = (data[1] & 1) != 0;
    s.ellipsis = (data[1] & 2) != 0;
    s.face = (data[1] & 4) ? FontFace::Medium : FontFace::Regular;
    s.alignment = static_cast<TextAnchor>(data[2] % 9);
    s.pixelSize = 8 + data[2] % 24;
    const std::u32string text = DecodeUtf8(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3));
    const int n = static_cast<int>(text.size());

    TextLayout layout;
    layout.Build(text, s);
    const auto& lines = layout.Lines();
    PLATFORM_ASSERT(!lines.empty() && lines.front().first == 0 && lines.back().end == n, "lines leave text out");
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        PLATFORM_ASSERT(lines[i].end == lines[i + 1].first && lines[i].first <= lines[i].end, "lines out of order");
    for (const TextLayout::Line& line : lines) {
        PLATFORM_ASSERT(std::isfinite(line.width) && std::isfinite(line.left), "a line without a width");
        PLATFORM_ASSERT(layout.IsCaretStop(line.first), "a line starts inside a character");
    }
    for (const TextLayout::PlacedGlyph& g : layout.Glyphs()) {
        PLATFORM_ASSERT(g.font && g.glyph, "a glyph without its font");
        PLATFORM_ASSERT(g.charIndex >= 0 && g.charIndex <= n, "a glyph of no code point");
        PLATFORM_ASSERT(std::isfinite(g.x) && std::isfinite(g.y), "a glyph nowhere");
    }
    if (s.ellipsis && !s.wrap && s.width > 0) {
        // Every line fits, unless not even the ellipsis alone does.
        const float dots = TextLayout::MeasureWidth(U"\u2026", s.face, s.pixelSize);
        for (const TextLayout::Line& line : lines)
            PLATFORM_ASSERT(line.width <= std::max(s.width, dots) + 0.02f, "a shortened line wider than its box");
    } else {
        PLATFORM_ASSERT(!layout.Shortened(), "shortened without an ellipsis");
    }
    for (int i = 0; i <= n; ++i) {
        const Vector2 caret = layout.CaretPosition(i);
        PLATFORM_ASSERT(std::isfinite(caret.x) && std::isfinite(caret.y), "a caret nowhere");
    }
    for (float x = -10; x <= s.width + 10; x += 7) {
        const int index = layout.IndexAt({x, 50});
        PLATFORM_ASSERT(index >= 0 && index <= n && layout.IsCaretStop(index), "a tap put the caret inside a character");
    }
    std::vector<TextLayout::Span> spans;
    layout.RangeSpans(0, n, spans);
    for (const TextLayout::Span& span : spans)
        PLATFORM_ASSERT(std::isfinite(span.x0) && span.x0 <= span.x1 && span.line >= 0 &&
                            span.line < static_cast<int>(lines.size()),
                        "a selection piece out of place");
    // Stepping over characters always moves and ends at the text's ends.
    for (int i = 0, steps = 0; i < n; ++steps) {
        const int next = Graphemes::Next(text, i);
        PLATFORM_ASSERT(next > i && steps <= n, "a step that does not move");
        i = next;
    }
    const float width = TextLayout::MeasureWidth(text, s.face, s.pixelSize);
    const float height = TextLayout::MeasureHeight(text, s.face, s.pixelSize, s.width, 1.0f);
    PLATFORM_ASSERT(std::isfinite(width) && width >= 0 && std::isfinite(height) && height > 0, "a measure out of range");
    return 0;
}
