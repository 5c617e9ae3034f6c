#pragma once
// A text label: UTF-8 text in Roboto, with Material Design icons addressed by their code points
// inside the text (for example "\uE166 Undo"). Size, colour and alignment are the label's; the
// glyphs are rasterised at the canvas's pixel size so they stay sharp at any scale.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace platform {

class Text : public ComponentOf<Text, Graphic> {
public:
    static constexpr const char* kTypeName = "Text";

    Text();

    float m_FontSize = 20;  // canvas units
    FontFace m_FontFace = FontFace::Regular;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_Wrap = true;  // break lines to the rectangle's width
    float m_LineSpacing = 1.0f;
    bool m_ClipToRect = false;  // hide what leaves the rectangle
    // Without wrapping: a line too wide for the rectangle ends in "…" where it stops fitting; the
    // text itself stays whole.
    bool m_Ellipsis = false;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text);

    // Sizes that fit the text, canvas units: the width with no wrapping, the height at a width.
    float PreferredWidth();
    float PreferredHeight(float width);

    // The caret of an input field: shown before code point `index`, in `color`. While it is shown,
    // the text scrolls sideways to keep it inside the rectangle.
    void SetCaret(int index, bool visible, const Color& color);
    bool CaretVisible() const { return m_caretVisible; }
    // A stretch of the text (code points first..end-1) shown highlighted in `color` behind its glyphs;
    // in mixed left-to-right and right-to-left text it may be more than one piece.
    void SetSelection(int first, int end, const Color& color);
    // The caret index nearest to a screen point.
    int CaretIndexAt(const Vector2& screenPoint);

    // The text laid out for the current rectangle and scale (pixels, from the rectangle's corner).
    const TextLayout& Layout();
    int PixelSize() const;
    float PixelScale() const;

    void Draw(UiDrawContext& context) override;

private:
    void UpdateScroll();

    std::string m_text;
    std::u32string m_codePoints;
    uint64_t m_version = 1;
    TextLayout m_layout;
    struct Key {
        uint64_t version = 0;
        int pixelSize = 0;
        FontFace face = FontFace::Regular;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        bool ellipsis = false;
        float lineSpacing = 0, width = -1, height = -1;
        uint32_t atlas = 0;
        bool operator==(const Key&) const = default;
    } m_key;
    int m_caretIndex = 0;
    bool m_caretVisible = false;
    Color m_caretColor{0, 0, 0, 1};
    int m_selectionFirst = 0, m_selectionEnd = 0;
    Color m_selectionColor{0, 0, 0, 0};
    std::vector<TextLayout::Span> m_spans;
    float m_scrollX = 0;  // pixels
    // Measured sizes, kept while the text, size and face stay.
    struct MeasureKey {
        uint64_t version = 0;
        int pixelSize = 0;
        FontFace face = FontFace::Regular;
        float width = -1;  // heights only
        float lineSpacing = 0;
        bool wrap = false;
        uint32_t atlas = 0;
        bool operator==(const MeasureKey&) const = default;
    };
    MeasureKey m_widthKey, m_heightKey;
    float m_measuredWidth = 0, m_measuredHeight = 0;
};

}  // namespace platform
