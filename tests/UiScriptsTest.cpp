// Text in any script: fonts as assets, HarfBuzz's shaping, right-to-left runs, system fonts for what
// Roboto lacks, user-perceived characters for the caret, Backspace and Delete, and selections.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Assets.h"
#include "platform/io/DesktopAssetSource.h"
#include "platform/io/Files.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Graphemes.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextShaper.h"
#include "platform/ui/Utf8.h"
#include "tests/UiFixture.h"

using namespace ui_test;

namespace {

const char* const kNotoArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
const char* const kNotoDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";

// System fonts as a test chooses them: the same files for every code point.
class FixedFallback : public FontFallback {
public:
    explicit FixedFallback(std::vector<SystemFontFile> files) : m_files(std::move(files)) {}
    std::vector<SystemFontFile> FontsFor(char32_t) override {
        ++questions;
        return m_files;
    }
    int questions = 0;

private:
    std::vector<SystemFontFile> m_files;
};

// Puts the platform's own fallback back when a test that replaced it ends.
struct SystemFallbackAfterwards {
    ~SystemFallbackAfterwards() { FontLibrary::Get().SetFallback(FontFallback::System()); }
};

// Shapes one paragraph the way a label does, with the fonts FontLibrary picks.
std::vector<ShapedGlyph> ShapeLine(const std::u32string& text, int pixelSize = 32) {
    TextLayout::Analysis a;
    TextLayout::Analyze(text, FontFace::Regular, pixelSize, a);
    std::vector<ShapedGlyph> glyphs;
    TextShaper::Shape(text, a.fonts, a.levels, a.paragraphs[0].level, pixelSize, glyphs);
    return glyphs;
}

TextLayout Lay(const std::u32string& text, float width = 1000, bool wrap = false, bool ellipsis = false) {
    TextLayout layout;
    TextLayout::Settings s;
    s.pixelSize = 24;
    s.width = width;
    s.height = 200;
    s.wrap = wrap;
    s.ellipsis = ellipsis;
    layout.Build(text, s);
    return layout;
}

float GlyphX(const TextLayout& layout, int charIndex) {
    for (const TextLayout::PlacedGlyph& g : layout.Glyphs())
        if (g.charIndex == charIndex) return g.x;
    ADD_FAILURE() << "no glyph for code point " << charIndex;
    return 0;
}

}  // namespace

TEST(UiScripts, FontsAreReadThroughTheAssetSource) {
    // A source that serves the program's fonts under names of its own, as an APK's assets would.
    class Renamed : public AssetSource {
    public:
        bool Read(const std::string& name, std::vector<unsigned char>& out) override {
            reads.push_back(name);
            if (name != "packed/regular.ttf") return false;
            return Files::ReadAllBytes("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf", out);
        }
        std::vector<std::string> reads;
    };
    auto owned = std::make_unique<Renamed>();
    Renamed* source = owned.get();
    Assets::SetSource(std::move(owned));
    FontLibrary& fonts = FontLibrary::Get();
    const std::string saved = fonts.AssetName(FontFace::Regular);
    fonts.SetAsset(FontFace::Regular, "packed/regular.ttf");
    Font* font = fonts.GetFont(FontFace::Regular);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(source->reads, std::vector<std::string>{"packed/regular.ttf"});
    // The face reads the bytes in place: shaping and rasterising work from them.
    const TextLayout layout = Lay(U"Tessarel");
    EXPECT_EQ(layout.Glyphs().size(), 8u);
    EXPECT_GT(layout.Glyphs().front().glyph->width, 0);
    Assets::SetSource(DesktopAssetSource::FromEnvironment());
    fonts.SetAsset(FontFace::Regular, saved);
    EXPECT_NE(fonts.GetFont(FontFace::Regular), nullptr);
}

TEST(UiScripts, TheDesktopSourceNamesEveryFileItLookedFor) {
    DesktopAssetSource source;
    source.AddFolder("fonts", "/nonexistent/a");
    source.AddFolder("fonts", "/nonexistent/b");
    source.SetHint("fonts", "point TESSAREL_FONT_DIR at it");
    std::vector<unsigned char> bytes{1, 2, 3};
    LogCapture log;
    EXPECT_FALSE(source.Read("fonts/Some.ttf", bytes));
    EXPECT_TRUE(bytes.empty());
    ASSERT_EQ(log.CountErrors(), 1);
    EXPECT_TRUE(log.Contains("fonts/Some.ttf"));
    EXPECT_TRUE(log.Contains("/nonexistent/a/Some.ttf"));
    EXPECT_TRUE(log.Contains("/nonexistent/b/Some.ttf"));
    EXPECT_TRUE(log.Contains("point TESSAREL_FONT_DIR at it"));
    // A folder, or a FIFO, in the font's place is not read as a font.
    source.AddFolder("fonts", "/usr/share");
    EXPECT_FALSE(source.Read("fonts/fonts", bytes));
}

TEST(UiScripts, ArabicLettersTakeTheirJoinedFormsRightToLeft) {
    SystemFallbackAfterwards restore;
    FontLibrary& fonts = FontLibrary::Get();
    fonts.SetFallback(std::make_unique<FixedFallback>(std::vector<SystemFontFile>{{kNotoArabic, 0}}));
    Font* arabic = fonts.FallbackFont(U'ب');
    ASSERT_NE(arabic, nullptr) << kNotoArabic << " (fonts-noto-core)";

    // بيت: beh, yeh, teh. Shaped, they come out in visual order (teh at the left) in their joined
    // forms, which the font also maps from the presentation-form code points.
    const std::vector<ShapedGlyph> word = ShapeLine(U"بيت");
    ASSERT_EQ(word.size(), 3u);
    const uint32_t tehFinal = arabic->GlyphIndex(0xFE96), yehMedial = arabic->GlyphIndex(0xFEF4),
                   behInitial = arabic->GlyphIndex(0xFE91);
    EXPECT_EQ(word[0].glyphIndex, tehFinal);
    EXPECT_EQ(word[1].glyphIndex, yehMedial);
    EXPECT_EQ(word[2].glyphIndex, behInitial);
    EXPECT_EQ(word[0].cluster, 2);
    EXPECT_EQ(word[2].cluster, 0);
    for (const ShapedGlyph& g : word) {
        EXPECT_EQ(g.font, arabic);
        EXPECT_TRUE(g.rightToLeft);
    }
    // Alone, each letter keeps its isolated form.
    const struct {
        char32_t letter;
        uint32_t joined;
    } letters[] = {{U'ب', behInitial}, {U'ي', yehMedial}, {U'ت', tehFinal}};
    for (const auto& l : letters) {
        const std::vector<ShapedGlyph> alone = ShapeLine(std::u32string(1, l.letter));
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(alone[0].glyphIndex, arabic->GlyphIndex(l.letter));
        EXPECT_NE(alone[0].glyphIndex, l.joined);
    }
}

TEST(UiScripts, DevanagariVowelSignIStandsBeforeItsConsonant) {
    SystemFallbackAfterwards restore;
    FontLibrary& fonts = FontLibrary::Get();
    fonts.SetFallback(std::make_unique<FixedFallback>(std::vector<SystemFontFile>{{kNotoDevanagari, 0}}));
    Font* devanagari = fonts.FallbackFont(U'ह');
    ASSERT_NE(devanagari, nullptr) << kNotoDevanagari << " (fonts-noto-core)";

    // हिंदी: ह, vowel sign i, anusvara, द, vowel sign ii. The sign i is written after ह but drawn
    // before it; ह, its sign and the anusvara are one cluster, द and its sign the next.
    const std::vector<ShapedGlyph> word = ShapeLine(U"हिंदी");
    ASSERT_GE(word.size(), 4u);
    const uint32_t ha = devanagari->GlyphIndex(U'ह'), da = devanagari->GlyphIndex(U'द');
    EXPECT_NE(word[0].glyphIndex, ha);
    EXPECT_EQ(word[1].glyphIndex, ha);
    EXPECT_EQ(word[0].cluster, 0);
    EXPECT_EQ(word[1].cluster, 0);
    const auto daGlyph = std::find_if(word.begin(), word.end(), [&](const ShapedGlyph& g) { return g.glyphIndex == da; });
    ASSERT_NE(daGlyph, word.end());
    EXPECT_EQ(daGlyph->cluster, 3);
    for (const ShapedGlyph& g : word) EXPECT_FALSE(g.rightToLeft);
    // Laid out, the sign's glyph stands left of ह's.
    const TextLayout layout = Lay(U"हिंदी");
    ASSERT_GE(layout.Glyphs().size(), 2u);
    EXPECT_LT(layout.Glyphs()[0].x, layout.Glyphs()[1].x);
    EXPECT_EQ(layout.Glyphs()[1].glyphIndex, ha);
}

TEST(UiScripts, RightToLeftRunsStandRightToLeftInsideEitherDirection) {
    // An Arabic word inside English text reads right to left in its place; English inside an Arabic
    // line stands at the line's left, after the Arabic in reading order.
    const TextLayout english = Lay(U"abc بيت");
    EXPECT_LT(GlyphX(english, 0), GlyphX(english, 2));
    EXPECT_LT(GlyphX(english, 2), GlyphX(english, 6));  // the Arabic comes after "abc "
    EXPECT_GT(GlyphX(english, 4), GlyphX(english, 5));  // beh right of yeh
    EXPECT_GT(GlyphX(english, 5), GlyphX(english, 6));

    const TextLayout arabic = Lay(U"بيت abc");
    EXPECT_LT(GlyphX(arabic, 4), GlyphX(arabic, 6));   // "abc" reads left to right
    EXPECT_LT(GlyphX(arabic, 6), GlyphX(arabic, 2));   // and stands left of the Arabic
    EXPECT_GT(GlyphX(arabic, 0), GlyphX(arabic, 2));
    // The caret starts at the right of a right-to-left line and ends at its left.
    const TextLayout word = Lay(U"بيت");
    EXPECT_GT(word.CaretPosition(0).x, word.CaretPosition(1).x);
    EXPECT_GT(word.CaretPosition(2).x, word.CaretPosition(3).x);
    EXPECT_NEAR(word.CaretPosition(0).x, word.ContentWidth(), 0.01f);
    EXPECT_NEAR(word.CaretPosition(3).x, 0, 0.01f);
}

TEST(UiScripts, WhatRobotoLacksComesFromASystemFontThatHasIt) {
    FontLibrary& fonts = FontLibrary::Get();
    Font* roboto = fonts.GetFont(FontFace::Regular);
    ASSERT_NE(roboto, nullptr);
    // The desktop's own fallback (fontconfig) finds fonts for Chinese, Arabic and Devanagari.
    for (char32_t c : {U'家', U'ب', U'ह'}) {
        SCOPED_TRACE(static_cast<uint32_t>(c));
        EXPECT_EQ(roboto->GlyphIndex(c), 0u);
        const FontLibrary::Resolved r = fonts.Resolve(FontFace::Regular, c);
        ASSERT_NE(r.font, nullptr);
        EXPECT_TRUE(fonts.IsFallback(r.font)) << r.font->Name();
        EXPECT_NE(r.glyphIndex, 0u);
    }
    // Latin stays in Roboto, and the space after Chinese text in the Chinese font.
    EXPECT_EQ(fonts.Resolve(FontFace::Regular, U'A').font, roboto);
    const TextLayout mixed = Lay(U"A家 家");
    ASSERT_EQ(mixed.Glyphs().size(), 3u);
    EXPECT_EQ(mixed.Glyphs()[0].font, roboto);
    EXPECT_TRUE(fonts.IsFallback(mixed.Glyphs()[1].font));
    for (const TextLayout::PlacedGlyph& g : mixed.Glyphs()) EXPECT_NE(g.glyphIndex, 0u);

    {
        SystemFallbackAfterwards restore;
        // A font offered that lacks the glyph is passed over for the next; each code point is asked once.
        auto fixed = std::make_unique<FixedFallback>(
            std::vector<SystemFontFile>{{kNotoDevanagari, 0}, {kNotoArabic, 0}});
        FixedFallback* fallback = fixed.get();
        fonts.SetFallback(std::move(fixed));
        Font* arabic = fonts.FallbackFont(U'ت');
        ASSERT_NE(arabic, nullptr);
        EXPECT_EQ(arabic->Name(), kNotoArabic);
        EXPECT_EQ(fonts.FallbackFont(U'ت'), arabic);
        EXPECT_EQ(fallback->questions, 1);
        // What no font has is drawn as Roboto's missing-glyph box.
        const FontLibrary::Resolved none = fonts.Resolve(FontFace::Regular, U'家');
        EXPECT_EQ(none.font, roboto);
        EXPECT_EQ(none.glyphIndex, 0u);
        fonts.SetFallback(nullptr);
        EXPECT_EQ(fonts.FallbackFont(U'ت'), nullptr);
    }
}

TEST(UiScripts, UserPerceivedCharactersHoldTheirMarksConjunctsAndSequences) {
    struct Case {
        const char32_t* text;
        std::vector<int> starts;  // where characters start, the end included
    } cases[] = {
        {U"house", {0, 1, 2, 3, 4, 5}},
        {U"e\u0301x", {0, 2, 3}},                  // e with a combining acute
        {U"हिंदी", {0, 3, 5}},                      // हिं दी
        {U"क्षमा", {0, 3, 5}},                      // the conjunct क्ष, then मा
        {U"بيت", {0, 1, 2, 3}},                    // joined letters stay apart
        {U"家家", {0, 1, 2}},
        {U"\u1100\u1161\u11A8\uAC00", {0, 3, 4}},  // a syllable of jamo, then a precomposed one
        {U"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", {0, 2, 4}},  // two flags
        {U"\U0001F469\u200D\U0001F467!", {0, 3, 4}},               // a family sequence, then "!"
        {U"a\r\nb", {0, 1, 3, 4}},
        {U"\n\u0301", {0, 1, 2}},  // a mark after a line feed starts anew
        {U" \u2067b\u2069", {0, 1, 2, 3, 4}},  // direction isolates stand alone
    };
    for (const Case& c : cases) {
        const std::u32string text(c.text);
        SCOPED_TRACE(EncodeUtf8(text));
        std::vector<uint8_t> marks;
        Graphemes::MarkStarts(text, marks);
        std::vector<int> starts;
        for (size_t i = 0; i < marks.size(); ++i)
            if (marks[i]) starts.push_back(static_cast<int>(i));
        EXPECT_EQ(starts, c.starts);
        // Stepping back and forth visits the same stops.
        std::vector<int> forward{0}, backward{static_cast<int>(text.size())};
        while (forward.back() < static_cast<int>(text.size())) forward.push_back(Graphemes::Next(text, forward.back()));
        while (backward.back() > 0) backward.push_back(Graphemes::Previous(text, backward.back()));
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(forward, c.starts);
        EXPECT_EQ(backward, c.starts);
    }
}

TEST(UiScripts, TheCaretStopsOnlyBetweenWholeCharacters) {
    const TextLayout layout = Lay(U"हिंदी");
    for (int x = -5; x < static_cast<int>(layout.ContentWidth()) + 5; ++x) {
        const int index = layout.IndexAt({static_cast<float>(x), 10});
        EXPECT_TRUE(index == 0 || index == 3 || index == 5) << "x " << x << " index " << index;
    }
    EXPECT_LT(layout.CaretPosition(0).x, layout.CaretPosition(3).x);
    EXPECT_LT(layout.CaretPosition(3).x, layout.CaretPosition(5).x);
    // Inside a character the caret shows at its start.
    EXPECT_EQ(layout.CaretPosition(1).x, layout.CaretPosition(0).x);
}

TEST(UiScripts, NarrowLinesWrapChineseBetweenCharactersAndCutEveryScriptWithAnEllipsis) {
    const std::u32string chinese = U"家家家家家家家家家家家家";
    const float one = Lay(chinese).ContentWidth() / 12;
    const TextLayout wrapped = Lay(chinese, one * 5 + 1, true);
    ASSERT_EQ(wrapped.Lines().size(), 3u);
    EXPECT_EQ(wrapped.Lines()[0].end, 5);
    EXPECT_EQ(wrapped.Lines()[1].end, 10);
    // A Devanagari word too long for its line is cut between characters, never inside one.
    const TextLayout hindi = Lay(U"हिंदीहिंदीहिंदी", 60, true);
    ASSERT_GT(hindi.Lines().size(), 1u);
    for (const TextLayout::Line& line : hindi.Lines()) EXPECT_TRUE(hindi.IsCaretStop(line.first)) << line.first;

    // A space that a mark or a direction isolate follows is no place to end a line (found by the fuzzer).
    for (const std::u32string& text : {std::u32string(U"Do you \u2067wR(H want to delete (house)"),
                                       std::u32string(U"Do you \u0301want to delete (house)")}) {
        SCOPED_TRACE(EncodeUtf8(text));
        const TextLayout narrow = Lay(text, 96, true);
        ASSERT_GT(narrow.Lines().size(), 1u);
        for (const TextLayout::Line& line : narrow.Lines()) EXPECT_TRUE(narrow.IsCaretStop(line.first)) << line.first;
    }

    for (const std::u32string& name : {std::u32string(40, U'家'), std::u32string(30, U'ب') + U"يت",
                                       std::u32string(U"हिंदी") + U"हिंदीहिंदीहिंदीहिंदीहिंदीहिंदी"}) {
        SCOPED_TRACE(EncodeUtf8(name));
        const TextLayout cut = Lay(name, 120, false, true);
        EXPECT_TRUE(cut.Shortened());
        EXPECT_LE(cut.Lines()[0].width, 120.01f);
        for (const TextLayout::PlacedGlyph& g : cut.Glyphs()) {
            EXPECT_GE(g.x, -0.5f);
            EXPECT_LE(g.x + g.glyph->width, 120.5f);
            EXPECT_NE(g.glyphIndex, 0u);
        }
    }
}

TEST(UiScripts, ASelectionAcrossDirectionsCoversEachPieceItTakes) {
    // "abc بيت": c, the space and beh; beh stands at the far right of the Arabic word, apart from them.
    const TextLayout layout = Lay(U"abc بيت");
    std::vector<TextLayout::Span> spans;
    layout.RangeSpans(2, 5, spans);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_NEAR(spans[0].x0, layout.CaretPosition(2).x, 0.01f);
    EXPECT_NEAR(spans[1].x1, layout.ContentWidth(), 0.01f);
    layout.RangeSpans(0, 7, spans);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_NEAR(spans[0].x0, 0, 0.01f);
    EXPECT_NEAR(spans[0].x1, layout.ContentWidth(), 0.01f);
}

namespace {
using UiScriptFields = UiScene;
}  // namespace

TEST_F(UiScriptFields, BackspaceAndDeleteRemoveWholeCharactersAndTypingReplacesTheSelection) {
    SceneObject* o = UiFactory::CreateInputField(canvasObject, "Name", "Design name");
    Place(o, 100, 300, 300, 50);
    auto* field = o->GetComponent<InputField>();
    Frame();
    Tap({200, 325});
    ASSERT_TRUE(field->IsFocused());
    struct Step {
        const char* typed;
        const char* text;
        int caret;
    } steps[] = {
        {"हिंदी", "हिंदी", 5},
        {"\b", "हिं", 3},           // दी goes whole
        {"\b", "", 0},              // and हिं
        {"e\u0301x", "e\u0301x", 3},
        {"\b\b", "", 0},            // x, then e with its accent
        {"家بيت", "家بيت", 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        Type(s.typed);
        EXPECT_EQ(field->GetText(), s.text);
        EXPECT_EQ(field->CaretPosition(), s.caret);
    }
    // A caret put inside a character moves to its start; Delete takes the character after it.
    field->SetText("हिंदी");
    field->SetCaretPosition(4);
    EXPECT_EQ(field->CaretPosition(), 3);
    Type("\x7f");
    EXPECT_EQ(field->GetText(), "हिं");
    field->SetCaretPosition(0);
    Type("\x7f");
    EXPECT_EQ(field->GetText(), "");

    // A selection: typing replaces it, Backspace removes it, and it shows behind the text.
    field->SetText("house_01");
    field->SelectAll();
    EXPECT_TRUE(field->HasSelection());
    Type("بيت");
    EXPECT_EQ(field->GetText(), "بيت");
    EXPECT_FALSE(field->HasSelection());
    field->SetSelection(3, 1);
    EXPECT_EQ(field->SelectionStart(), 1);
    EXPECT_EQ(field->SelectionEnd(), 3);
    Frame();
    std::vector<TextLayout::Span> spans;
    o->FindChild("Text")->GetComponent<Text>()->Layout().RangeSpans(field->SelectionStart(), field->SelectionEnd(), spans);
    EXPECT_EQ(spans.size(), 1u);
    Type("\b");
    EXPECT_EQ(field->GetText(), "ب");
    EXPECT_EQ(field->CaretPosition(), 1);
}
