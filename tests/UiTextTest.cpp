// Text: the icon font, a missing font file, the glyph atlas, wrapping and preferred size.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Text.h"
#include "tests/UiFixture.h"

using namespace ui_test;

namespace {
using UiTextLayout = UiScene;
}  // namespace

// Resolve is asked for each icon under the Regular face and must answer with the Icons font, so a
// label can mix words and icons without changing face. A plain letter stays with the face it was
// asked for.
TEST(UiText, IconCodePointsComeFromTheIconFont) {
    FontLibrary& fonts = FontLibrary::Get();
    // These stop the test on a missing font: with both null, the font comparisons below would pass
    // as null equals null.
    ASSERT_NE(fonts.GetFont(FontFace::Regular), nullptr) << fonts.AssetName(FontFace::Regular);
    ASSERT_NE(fonts.GetFont(FontFace::Icons), nullptr) << fonts.AssetName(FontFace::Icons);
    const char32_t icons[] = {Icons::Undo,   Icons::Redo,      Icons::Menu,   Icons::Add,       Icons::Delete,
                              Icons::Edit,   Icons::Close,     Icons::Check,  Icons::Settings,  Icons::FolderOpen,
                              Icons::Save,   Icons::Share,     Icons::PhotoCamera, Icons::ZoomIn, Icons::ZoomOut,
                              Icons::ArrowBack, Icons::OpenWith, Icons::RotateRight, Icons::Sort, Icons::CropFree,
                              Icons::TouchApp, Icons::DragHandle, Icons::ExpandMore, Icons::ChevronLeft,
                              Icons::ChevronRight, Icons::Star, Icons::ExitToApp, Icons::ContentCopy};
    for (char32_t icon : icons) {
        const FontLibrary::Resolved r = fonts.Resolve(FontFace::Regular, icon);
        EXPECT_EQ(r.font, fonts.GetFont(FontFace::Icons)) << std::hex << static_cast<uint32_t>(icon);
        // Glyph 0 is a font's missing-glyph box, so a nonzero index shows that the icon is really
        // there.
        EXPECT_NE(r.glyphIndex, 0u);
    }
    EXPECT_EQ(fonts.Resolve(FontFace::Regular, U'A').font, fonts.GetFont(FontFace::Regular));
    EXPECT_EQ(fonts.Resolve(FontFace::Medium, U'A').font, fonts.GetFont(FontFace::Medium));
}

TEST(UiText, AMissingFontFileIsNamedInTheLog) {
    FontLibrary& fonts = FontLibrary::Get();
    // The library is shared by the whole test program, so the name is kept and put back at the
    // end. The checks in between are EXPECTs, which let the restore run even after a failure.
    const std::string saved = fonts.AssetName(FontFace::Medium);
    LogCapture capture;
    fonts.SetAsset(FontFace::Medium, "fonts/Roboto-Missing.ttf");
    EXPECT_EQ(fonts.GetFont(FontFace::Medium), nullptr);
    // The second request has to fail silently for the error count to stay at 1.
    EXPECT_EQ(fonts.GetFont(FontFace::Medium), nullptr);
    EXPECT_EQ(capture.CountErrors(), 1);  // once, not per label
    // The desktop names every file it looked for.
    EXPECT_TRUE(capture.Contains("/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Missing.ttf"));
    fonts.SetAsset(FontFace::Medium, saved);
    // Naming the asset again also has to end the earlier failure, or the face would stay null.
    EXPECT_NE(fonts.GetFont(FontFace::Medium), nullptr);
}

TEST(UiText, GlyphAtlasGrowsKeepingItsPixelsThenReportsFull) {
    GlyphAtlas atlas(64, 16, 64);
    std::vector<uint8_t> block(10 * 10, 200);
    int x0 = -1, y0 = -1;
    ASSERT_TRUE(atlas.Allocate(10, 10, x0, y0));
    // Written while the atlas is still 16 high, so the later read proves that growing kept the
    // pixels.
    atlas.Write(x0, y0, 10, 10, block.data(), 10);
    int placed = 1, x = 0, y = 0;
    while (atlas.Allocate(10, 10, x, y)) {
        // Places never overlap the first one.
        EXPECT_TRUE(x >= x0 + 11 || y >= y0 + 11 || x + 11 <= x0 || y + 11 <= y0);
        ++placed;
    }
    EXPECT_EQ(atlas.Height(), 64);  // grew from 16 to its limit
    // 64 / 12 gives 5 whole cells with 4 pixels left over, both across and down: 25 places,
    // counting the first one.
    EXPECT_EQ(placed, 5 * 5);       // 12-pixel cells (with padding) in 64 x 64
    const auto& pixels = atlas.GetTexture()->Pixels();
    // One byte per pixel in rows of 64, sampled 3 pixels inside the first block.
    EXPECT_EQ(pixels[static_cast<size_t>(y0 + 3) * 64 + x0 + 3], 200);
    const uint32_t generation = atlas.Generation();
    atlas.Clear();
    // A changed generation marks places handed out before the clear as stale.
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_TRUE(atlas.Allocate(10, 10, x, y));
}

TEST_F(UiTextLayout, TextWrapsToItsWidthAndReportsItsPreferredSize) {
    SceneObject* o = UiFactory::CreateText(canvasObject, "Label", "Do you want to delete 'house' ?", 20,
                                           {0, 0, 0, 1}, TextAnchor::UpperLeft);
    auto* text = o->GetComponent<Text>();
    Place(o, 10, 10, 1000, 100);
    Frame();
    EXPECT_EQ(text->Layout().Lines().size(), 1u);
    const float oneLine = text->PreferredHeight(1000);
    const float width = text->PreferredWidth();
    EXPECT_GT(width, 200);
    EXPECT_LT(width, 400);
    // At 0.6 of the preferred width one line is too short, while two offer 1.2 times the width.
    o->GetComponent<RectTransform>()->SetSizeDelta({width * 0.6f, 100});
    Frame();
    EXPECT_EQ(text->Layout().Lines().size(), 2u);
    EXPECT_GT(text->PreferredHeight(width * 0.6f), oneLine * 1.5f);
    // Lines break between words.
    const auto& lines = text->Layout().Lines();
    const std::u32string s = U"Do you want to delete 'house' ?";
    // The end index is one past the line's last character, and the space at the break belongs to
    // the first line.
    EXPECT_EQ(s[lines[0].end - 1], U' ');
    // Glyphs are rasterised at the canvas scale: twice the pixels at scale 2.
    canvas->m_ScaleFactor = 2;
    Frame();
    // Font size 20 times scale 2.
    EXPECT_EQ(text->PixelSize(), 40);
}
