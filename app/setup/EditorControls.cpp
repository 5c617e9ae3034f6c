/*
 * Builds and places the editor's controls in canvas units, so one set of constants serves each
 * screen. Fixed rectangles and icon buttons get one anchor point and a size. Controls that move
 * with the screen's shape get an OrientationPlacement holding precomputed corner offsets, and the
 * palette strip that can lift some of them is attached in a later call. Tooltips get a separate
 * canvas with the same scaling, so their units match the controls'.
 */
#include "app/setup/EditorControls.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/OrientationPlacement.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

using namespace platform;

namespace editor_controls {

void ConfigureEditorCanvas(Canvas& canvas) {
    canvas.m_ScaleMode = Canvas::ScaleMode::ConstantPhysicalSize;
    canvas.m_ReferenceDpi = 160;
    // A desktop's 96 dpi would make a unit 0.6 px: controls too small for a pointer to hit with ease.
    canvas.m_MinPixelsPerUnit = 1;
    // With 2 px to a unit, a 600 px shorter side would hold only 300 units, so the unit shrinks to
    // about 1.92 px to keep 312.
    canvas.m_MinShortSide = kMinShortSide;
}

// Adds a new placement on each call, so call it once per object, and before SetPaletteStrip, which
// looks that component up.
void PlaceClearOfPaletteStrip(SceneObject* o, const Vector2& anchor, const Vector2& pivot, const Vector2& position,
                              const Vector2& size) {
    using Placement = OrientationPlacement::Placement;
    auto at = [&](float lift) {
        // Turns pivot, position and size into corner offsets from the anchor: a 176 square with
        // pivot (1, 0) at (-12, 12) spans (-188, 12) to (-12, 188), and with the lift of 88 its
        // bottom is at 100.
        const Vector2 low = position + Vector2(0, lift) - size * pivot;
        return Placement{anchor, anchor, pivot, low, low + size};
    };
    auto* placement = o->AddComponent<OrientationPlacement>();
    // Three of the four cases share the unlifted place; only portrait with the strip showing
    // differs.
    placement->m_Landscape = placement->m_Portrait = placement->m_LandscapeWhileShown = at(0);
    placement->m_PortraitWhileShown = at(kPaletteStripLift);
    placement->Apply();
}

// A null object, or one without a placement, is left alone.
void SetPaletteStrip(SceneObject* o, SceneObject* strip) {
    if (auto* placement = o ? o->GetComponent<OrientationPlacement>() : nullptr) placement->m_WhileShown = strip;
}

// Slots count from 0, row by row; y is negative because it runs down from the bar's top. Wide,
// slot 3 is row 1, column 1, at (88, -88); the mirror toggle, slot 6, is at (28, -216), or (28,
// -396) in the single column.
Vector2 ModeBarSlot(int slot, bool wide) {
    const int columns = wide ? kModeBarWideColumns : 1;
    // The mirror toggle, after the modes, starts a row of its own.
    const int row = slot < kModeSlots ? slot / columns : (kModeSlots + columns - 1) / columns;
    const int column = slot < kModeSlots ? slot % columns : 0;
    const float apart = slot < kModeSlots ? 0.0f : kMirrorApart;
    return {kControlSize / 2 + kPitch * static_cast<float>(column),
            -kControlSize / 2 - kPitch * static_cast<float>(row) - apart};
}

void PlaceBesideModeBar(SceneObject* o, const Vector2& corner, const Vector2& size) {
    PlaceBesideModeBar(o, corner, size, size);
}

void PlaceBesideModeBar(SceneObject* o, const Vector2& corner, const Vector2& wideSize, const Vector2& tallSize) {
    auto* placement = o->GetComponent<OrientationPlacement>();
    // Reusing the component lets a second call replace the offsets instead of adding a rival
    // placement.
    if (!placement) placement = o->AddComponent<OrientationPlacement>();
    const auto at = [&](float beside, const Vector2& size) {
        const Vector2 topLeft(beside + corner.x, corner.y);
        // The corner is the rectangle's top left, so the height is taken off below it and the
        // width added to the right; x starts at 140 wide and 80 tall.
        return OrientationPlacement::Placement{{0, 1}, {0, 1}, {0.5f, 0.5f}, topLeft - Vector2(0, size.y),
                                               topLeft + Vector2(size.x, 0)};
    };
    placement->m_Landscape = at(kBesideModeBarWide, wideSize);
    placement->m_Portrait = at(kBesideModeBarTall, tallSize);
    placement->Apply();
}

SceneObject* MakeRect(const std::string& name, SceneObject* parent, const Vector2& anchor, const Vector2& pivot,
                      const Vector2& position, const Vector2& size) {
    SceneObject* o = UiFactory::CreateObject(parent, name);
    auto* rect = o->GetComponent<RectTransform>();
    // Both anchors are the same point, so the rectangle keeps its size when the parent's changes.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return o;
}

Button* MakeIconButton(const std::string& name, SceneObject* parent, const Vector2& anchor, const Vector2& position,
                       char32_t icon, const std::string& tooltip, Unavailable unavailable, Tooltip::Side tooltipSide) {
    constexpr float size = kControlSize;
    SceneObject* o = UiFactory::CreateIconButton(parent, name, icon);
    auto* rect = o->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta({size, size});
    rect->SetAnchoredPosition(position);
    UiFactory::AddTooltip(o, tooltip, tooltipSide);
    auto* image = o->GetComponent<UiImage>();
    image->m_Color = Color{1, 1, 1, 1};
    image->m_CornerRadius = size * 0.25f;
    image->m_ShadowSize = 6;
    // White fill and label, coloured by the states' tints.
    Text* label = o->FindChild("Text")->GetComponent<Text>();
    label->m_FontSize = size * 0.5f;
    label->m_Color = Color{1, 1, 1, 1};
    auto* button = o->GetComponent<Button>();
    button->m_ContentGraphic = label;
    // These are references: the colours set below go straight into the button.
    ColorBlock& fill = button->m_Colors;
    ColorBlock& ink = button->m_ContentColors;
    fill.normalColor = Color{1, 1, 1, 0.94f};
    fill.highlightedColor = Color{0.93f, 0.95f, 1.0f, 1};
    fill.pressedColor = Color{0.80f, 0.85f, 0.93f, 1};
    // Selected looks like normal, so a button does not stay highlighted after it is used.
    fill.selectedColor = fill.normalColor;
    ink.normalColor = ink.highlightedColor = ink.pressedColor = ink.selectedColor = kInk;
    // Only the disabled colours depend on this choice; making the button non-interactable is left
    // to the caller.
    if (unavailable == Unavailable::Current) {
        // The current mode: solid accent, white icon; nothing about it looks switched off.
        fill.disabledColor = kAccent;
        ink.disabledColor = Color{1, 1, 1, 1};
    } else {
        // Nothing to do: a faint, see-through button with a faded icon and half its shadow.
        fill.disabledColor = UiFactory::Style().disabledFill;
        ink.disabledColor = Color{0.55f, 0.58f, 0.64f, 0.55f};
    }
    return button;
}

void BuildTooltipCanvas(Scene& scene) {
    SceneObject* canvasObject = UiFactory::CreateCanvas(scene, "TooltipCanvas");
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    ConfigureEditorCanvas(*canvas);
    canvas->m_SortingOrder = kTooltipSortingOrder;
    UiFactory::CreateTooltipPresenter(canvasObject);
}

std::shared_ptr<Texture> PendingThumbnailPicture() {
    const uint8_t tile[4] = {226, 230, 237, 255};
    // One texel is enough, as a flat colour looks the same stretched to whatever size the button
    // has.
    return Texture::FromPixels(1, 1, TextureFormat::Rgba8, tile);
}

}  // namespace editor_controls
