// A headless screenshot of a test canvas compared to the reference picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Font.h"
#include "platform/ui/Icons.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "tests/ReferencePicture.h"
#include "tests/UiFixture.h"

using namespace ui_test;

namespace {

// The test canvas: a toolbar with icon buttons, a label with icons, a filled button, an input
// field with its caret, a drop-down, and a scroll list of rows with icons.
void BuildTestCanvas(Scene& scene) {
    const UiStyle& s = UiFactory::Style();
    SceneObject* canvasObject = UiFactory::CreateCanvas(scene);
    auto* canvas = canvasObject->GetComponent<Canvas>();
    // The same size as the display that the picture test opens. The positions below are laid out
    // for this area, so changing either one changes the picture.
    canvas->m_ReferenceResolution = {640, 480};

    SceneObject* background = UiFactory::CreatePanel(canvasObject, "Background", {0.95f, 0.96f, 0.97f, 1});
    background->GetComponent<RectTransform>()->Stretch();

    SceneObject* bar = UiFactory::CreatePanel(canvasObject, "Toolbar", s.surface);
    auto* brt = bar->GetComponent<RectTransform>();
    // Anchored along the whole top edge with a width delta of 0, the bar is as wide as the canvas.
    // Its pivot is on its own top edge, so the 64 units hang down from the top of the screen, to y
    // = 416.
    brt->SetAnchors({0, 1}, {1, 1});
    brt->SetPivot({0.5f, 1});
    brt->SetSizeDelta({0, 64});
    brt->SetAnchoredPosition({0, 0});
    bar->GetComponent<UiImage>()->m_ShadowSize = 8;
    SceneObject* title = UiFactory::CreateText(bar, "Title", Icons::Utf8(Icons::Palette) + " Tessarel", 22, s.onSurface,
                                               TextAnchor::MiddleLeft);
    // The tool buttons reach 12 + 2 * 52 + 48 = 164 units in from the right edge, so a margin of
    // 200 keeps the title clear of them.
    title->GetComponent<RectTransform>()->Stretch(20, 0, 200, 0);
    title->GetComponent<Text>()->m_FontFace = FontFace::Medium;
    const char32_t tools[] = {Icons::Undo, Icons::Redo, Icons::Menu};
    for (int i = 0; i < 3; ++i) {
        SceneObject* b = UiFactory::CreateIconButton(bar, "Tool" + std::to_string(i), tools[i], UiFactory::ButtonKind::Text);
        auto* rt = b->GetComponent<RectTransform>();
        rt->SetAnchors({1, 0.5f}, {1, 0.5f});
        rt->SetPivot({1, 0.5f});
        rt->SetSizeDelta({48, 48});
        // Counted from the right edge: the last button is 12 in, and the others follow at steps of
        // 52, which leaves gaps of 4 between 48 wide buttons. The offsets are -116, -64 and -12.
        rt->SetAnchoredPosition({-12.0f - (2 - i) * 52.0f, 0});
        b->FindChild("Text")->GetComponent<Text>()->m_Color = s.onSurface;
    }
    // The redo button is not interactable: the disabled tint.
    bar->FindChild("Tool1")->GetComponent<Button>()->SetInteractable(false);

    SceneObject* label = UiFactory::CreateText(canvasObject, "Hint", Icons::Utf8(Icons::TouchApp) + " Tap to add  " +
                                                                         Icons::Utf8(Icons::OpenWith) + " drag to move",
                                               18, s.onSurfaceMuted, TextAnchor::MiddleLeft);
    Place(label, 24, 360, 320, 32);

    SceneObject* field = UiFactory::CreateInputField(canvasObject, "Name", "Design name");
    Place(field, 24, 296, 300, 52);
    field->GetComponent<InputField>()->SetText("house_01");

    SceneObject* save = UiFactory::CreateButton(canvasObject, "Save", Icons::Utf8(Icons::Save) + " Save");
    Place(save, 24, 228, 140, 52);
    SceneObject* cancel = UiFactory::CreateButton(canvasObject, "Cancel", "Cancel", UiFactory::ButtonKind::Tonal);
    Place(cancel, 176, 228, 140, 52);

    SceneObject* dropdown = UiFactory::CreateDropdown(canvasObject, "Projection", {"Perspective", "Orthographic"});
    Place(dropdown, 24, 160, 300, 52);
    dropdown->GetComponent<Dropdown>()->SetValue(1);

    SceneObject* card = UiFactory::CreatePanel(canvasObject, "Card", s.surface, 12);
    // The card ends at 348 + 268 = 616, which leaves 24 on the right like the margin on the left.
    // Its top at 392 is 24 below the toolbar.
    Place(card, 348, 24, 268, 368);
    card->GetComponent<UiImage>()->m_ShadowSize = 10;
    SceneObject* list = UiFactory::CreateScrollView(card, "Files", Axis::Vertical);
    list->GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
    SceneObject* content = list->FindChild("Viewport/Content");
    const char* names[] = {"house_01", "tower", "bridge_long", "castle", "garden", "tiny", "ship", "station"};
    // Eight rows of 52 come to at least 416 units, more than the 360 that are left inside the
    // card's margins. The list therefore has something to scroll, which the offset set below
    // needs.
    for (int i = 0; i < 8; ++i) {
        SceneObject* row = UiFactory::CreateButton(content, "File" + std::to_string(i),
                                                   Icons::Utf8(Icons::InsertDriveFile) + "  " + names[i],
                                                   UiFactory::ButtonKind::Tonal);
        row->GetComponent<RectTransform>()->SetSizeDelta({0, 52});
        auto* t = row->FindChild("Text")->GetComponent<Text>();
        // The row is an ordinary button, so its label is restyled to read as a list entry: left
        // aligned, in the regular face and 14 units in from the sides.
        t->m_Alignment = TextAnchor::MiddleLeft;
        t->m_FontFace = FontFace::Regular;
        row->FindChild("Text")->GetComponent<RectTransform>()->Stretch(14, 0, 14, 0);
        if (i == 0) row->GetComponent<Button>()->SetInteractable(false);  // the current item
    }
    // Scrolled a little, so the rows are cut by the viewport.
    list->GetComponent<ScrollRect>()->m_MovementType = ScrollRect::MovementType::Clamped;
    // A positive offset moves the content up, toward later rows. The overflow is at least 56
    // units, so 30 is inside the range and the clamped list does not pull it back.
    content->GetComponent<RectTransform>()->SetAnchoredPosition({0, 30});

    SceneObject* fab = UiFactory::CreateIconButton(canvasObject, "Add", Icons::Add, UiFactory::ButtonKind::Filled);
    Place(fab, 24, 24, 64, 64);
    // Half of the 64 unit side, which turns the square button into a circle.
    fab->GetComponent<UiImage>()->m_CornerRadius = 32;
    fab->GetComponent<UiImage>()->m_ShadowSize = 10;
    fab->GetComponent<UiImage>()->m_ShadowOffset = {0, -3};
}

}  // namespace

// Renders the canvas without a window and compares it with a stored picture. Whatever changes
// between runs has to be pinned first: the clock, the display size and the number of frames before
// the screen is read.
TEST(UiScreenshot, TestCanvasMatchesTheReferencePicture) {
    std::unique_ptr<Display> display = Display::OpenHeadless(640, 480);
    SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
    // Declared outside the block so that the picture outlives the scene. The scene is gone before
    // the comparison, yet the display, declared earlier still, is there while the scene is torn
    // down.
    Image shot;
    {
        test_support::FixedClock clock;
        Scene scene;
        scene.AddModule<Renderer>();
        scene.AddModule<UiModule>();
        SceneObject* cameraObject = scene.CreateObject("Camera");
        cameraObject->AddComponent<Camera>()->m_ClearColor = {0.2f, 0.2f, 0.2f, 1};
        BuildTestCanvas(scene);
        // Focus the field without touching it, so the caret shows (lit: the clock is fixed).
        scene.RunFrame();
        // The path relies on the names of the canvas object and the input field, so renaming
        // either breaks the lookup. The assertion after it stops the test before a null pointer is
        // used.
        SceneObject* field = scene.Find("Canvas/Name");
        ASSERT_NE(field, nullptr);
        field->GetComponent<InputField>()->ActivateInputField();
        for (int i = 0; i < 3; ++i) scene.RunFrame();
        // Read while the scene and its renderer still exist, after the frames that follow the
        // activation, so the caret is part of the picture.
        shot = Renderer::ReadScreen();
    }
    // A shot of another size ends the test here, before any pixels are compared.
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);

    test_support::ExpectReferencePicture(shot, "UiCanvas", test_support::Match::WithinTolerance);
}

// The border must be drawn as a ring. Were it a filled black shape under the image, the inside
// would come out as a fifth of blue over black, about (0, 0, 51), not as the tinted white expected
// below.
TEST(UiScreenshot, ASeeThroughImageWithABorderLetsWhatIsBehindShowInsideTheBorder) {
    std::unique_ptr<Display> display = Display::OpenHeadless(200, 200);
    SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
    Scene scene;
    scene.AddModule<Renderer>();
    scene.AddModule<UiModule>();
    scene.CreateObject("Camera")->AddComponent<Camera>()->m_ClearColor = {1, 1, 1, 1};
    SceneObject* canvasObject = UiFactory::CreateCanvas(scene);
    // One unit is one pixel, so the box covers pixels 50 to 149 both ways and the probes below can
    // be given as pixel coordinates.
    canvasObject->GetComponent<Canvas>()->m_ScaleMode = Canvas::ScaleMode::ConstantPixelSize;
    SceneObject* box = UiFactory::CreateObject(canvasObject, "Box");
    Place(box, 50, 50, 100, 100);
    auto* image = box->AddComponent<UiImage>();
    image->m_Color = {0, 0, 1, 0.2f};
    image->m_OutlineWidth = 2;
    image->m_OutlineColor = {0, 0, 0, 1};
    scene.RunFrame();
    const Image shot = Renderer::ReadScreen();
    // Compares one pixel's first three channels, with a tolerance of 2 for rounding in the blend.
    // The box is centred on the screen, so the results do not depend on whether rows are counted
    // from the top or the bottom.
    auto expect = [&](int x, int y, int r, int g, int b) {
        const uint8_t* p = shot.At(x, y);
        EXPECT_NEAR(p[0], r, 2) << x << "," << y;
        EXPECT_NEAR(p[1], g, 2) << x << "," << y;
        EXPECT_NEAR(p[2], b, 2) << x << "," << y;
    };
    // White keeps four fifths of itself under the image: 255 * 0.8 = 204 in red and green, while
    // blue stays at 204 + 51 = 255.
    expect(100, 100, 204, 204, 255);  // a fifth of blue over white
    expect(53, 100, 204, 204, 255);   // just inside the border
    expect(50, 100, 0, 0, 0);         // the border
    expect(51, 100, 0, 0, 0);
    expect(100, 149, 0, 0, 0);
    expect(20, 20, 255, 255, 255);    // outside
}
