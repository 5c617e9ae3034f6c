// The palette's user interface: the palette bar (its edit, add and sort controls where the current
// mode's bar goes, below undo and redo, and the palette buttons in a strip that scrolls sideways along
// the bottom edge, or above the camera pad on a tall screen), the full-palette notice, the entry editor
// and the sorting dialog, with the templates of palette buttons, catalogue buttons and sort rows.
//
// Everything follows the editor's sizing rule (EditorControls.h) and fits a canvas of kMinShortSide
// units on its shorter side; the dialogs take one layout on a wide screen and another on a tall one.
#include <algorithm>
#include <string>
#include <vector>

#include "app/setup/DialogUi.h"
#include "app/setup/EditorControls.h"
#include "app/setup/EditorSetup.h"
#include "app/setup/PaletteUi.h"
#include "palette/ButtonAddBlock.h"
#include "palette/ButtonBlockId.h"
#include "palette/ButtonSelectBlock.h"
#include "palette/ButtonSort.h"
#include "palette/ElementIndex.h"
#include "palette/ListElement.h"
#include "palette/RawImageEditBlock.h"
#include "palette/RawImageSortBlock.h"
#include "palette/ReOrderableList.h"
#include "palette/SortElement.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/DialogPanel.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Icons.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OrientationPlacement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollDragRelay.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "editor/SceneManager.h"
#include "scene/Block.h"
#include "scene/BlockColor.h"
#include "controls/ButtonMode.h"

using namespace platform;
using namespace editor_controls;
using Placement = OrientationPlacement::Placement;

namespace {
const Color kTile{0.95f, 0.96f, 0.98f, 1};
// The current entry's button: its tile tint shows as a frame around the thumbnail.
const Color kCurrent{0.33f, 0.58f, 1.0f, 1};

constexpr float kTileSize = kPaletteTileSize;  // a palette or catalogue button
constexpr float kStripHeight = kPaletteStripHeight;
// Where the camera pad's corner ends, from the right on a wide screen.
constexpr float kBesidePad = kMargin + kCameraPadSide + kMargin;
constexpr float kRowHeight = kControlSize + 8;  // a sort row
constexpr float kDialogButtonWidth = 116;
constexpr char32_t kIconLibraryAdd = 0xE02E;  // a new palette entry, unlike the mode bar's plain +

// A rectangle at a point of its parent (`anchor`), its pivot `position` away from it.
Placement At(const Vector2& anchor, const Vector2& pivot, const Vector2& position, const Vector2& size) {
    return {anchor, anchor, pivot, position - size * pivot, position + size * (Vector2(1.0f) - pivot)};
}
// A rectangle inside its parent's top-left corner: `x` in, `y` down, `size` large.
Placement FromTopLeft(float x, float y, const Vector2& size) { return At({0, 1}, {0, 1}, {x, -y}, size); }

// Places `o` one way on a wide screen and another on a tall one (and again whenever it is shown).
void PlaceBy(SceneObject* o, const Placement& landscape, const Placement& portrait) {
    auto* placement = o->AddComponent<OrientationPlacement>();
    placement->m_Landscape = landscape;
    placement->m_Portrait = portrait;
    placement->Apply();
}
void Place(SceneObject* o, const Placement& both) { PlaceBy(o, both, both); }

Text* MakeLabel(SceneObject* parent, const std::string& name, const std::string& text, float size, FontFace face,
                const Color& color, TextAnchor alignment) {
    SceneObject* o = UiFactory::CreateText(parent, name, text, size, color, alignment);
    Text* t = o->GetComponent<Text>();
    t->m_FontFace = face;
    return t;
}

// A tile showing an entry's thumbnail in its child "RawImage": the button template of the bar and of
// the catalogue list. Its disabled tint marks the current item.
SceneObject* MakeThumbnailTile(Scene& scene, const std::string& name, const std::shared_ptr<Texture>& pendingPicture) {
    SceneObject* tile = scene.CreateTemplate(name);
    tile->AddComponent<RectTransform>()->SetSizeDelta({kTileSize, kTileSize});
    auto* image = tile->AddComponent<UiImage>();
    image->m_Color = Color{1, 1, 1, 1};
    image->m_CornerRadius = 14;
    auto* button = tile->AddComponent<Button>();
    button->m_TargetGraphic = image;
    button->m_Colors.normalColor = kTile;
    button->m_Colors.pressedColor = Color{0.78f, 0.82f, 0.90f, 1};
    button->m_Colors.disabledColor = kCurrent;
    SceneObject* thumbnail = UiFactory::CreateRawImage(tile, EditBlockHolder::STR_RAW_IMAGE);
    thumbnail->GetComponent<RectTransform>()->Stretch(5, 5, 5, 5);
    auto* raw = thumbnail->GetComponent<RawImage>();
    raw->m_RaycastTarget = false;
    raw->SetTexture(pendingPicture);
    return tile;
}

// A strip that scrolls sideways and lays out its children in a row: their content rectangle.
SceneObject* MakeStrip(SceneObject* parent, const std::string& name, const Placement& landscape,
                       const Placement& portrait, float inset) {
    SceneObject* strip = UiFactory::CreateScrollView(parent, name, Axis::Horizontal);
    strip->GetComponent<UiImage>()->m_Color = Color{1, 1, 1, 0};
    PlaceBy(strip, landscape, portrait);
    SceneObject* content = strip->FindChild("Viewport/Content");
    auto* row = content->GetComponent<HorizontalLayoutGroup>();
    row->m_Padding = {inset, inset, inset, inset};
    row->m_Spacing = 8;
    return content;
}

// A dialog panel: a shade over the whole screen that takes every touch, and a white card on it,
// placed one way on a wide screen and another on a tall one.
SceneObject* MakeDialog(SceneObject* canvas, const std::string& name, const Placement& landscape,
                        const Placement& portrait, SceneObject** card) {
    SceneObject* panel = UiFactory::CreatePanel(canvas, name, Color{0.06f, 0.08f, 0.12f, 0.45f});
    panel->GetComponent<RectTransform>()->Stretch();
    panel->SetActive(false);
    *card = UiFactory::CreatePanel(panel, "Card", Color{1, 1, 1, 1}, 20);
    (*card)->GetComponent<UiImage>()->m_ShadowSize = 16;
    PlaceBy(*card, landscape, portrait);
    return panel;
}
// A card of a fixed size in the middle of the screen.
Placement Centred(const Vector2& size) { return At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size); }
// A card `width` wide and as tall as the screen allows.
Placement FullHeight(float width) {
    return {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {-width / 2, kMargin}, {width / 2, -kMargin}};
}

// A line of text across a card, `top` below its upper edge.
Text* MakeCardText(SceneObject* card, const std::string& name, const std::string& text, float top, float height,
                   float size, FontFace face, const Color& color) {
    Text* t = MakeLabel(card, name, text, size, face, color, TextAnchor::UpperLeft);
    auto* rect = t->GetRectTransform();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0, 1});
    rect->SetOffsets({20, -top - height}, {-20, -top});
    return t;
}
// The title along a card's top edge.
Text* MakeTitle(SceneObject* card, const std::string& text) {
    Text* title = MakeCardText(card, "Title", text, 16, 32, 22, FontFace::Medium, kInk);
    title->m_Wrap = false;
    title->m_ClipToRect = true;
    return title;
}

// A card's buttons along its bottom edge, right-aligned; `place` 0 is the rightmost.
Button* MakeDialogButton(SceneObject* card, const std::string& name, const std::string& label, int place,
                         UiFactory::ButtonKind kind) {
    SceneObject* o = UiFactory::CreateButton(card, name, label, kind);
    const float right = 12 + place * (kDialogButtonWidth + 8);
    Place(o, At({1, 0}, {1, 0}, {-right, 12}, {kDialogButtonWidth, kControlSize}));
    return o->GetComponent<Button>();
}

// Cancel and OK along a card's bottom edge, bound to the dialog's handlers; Enter presses OK and the
// back key Cancel while the dialog is the one on top.
template <typename D>
void AddOkCancel(SceneObject* panel, SceneObject* card, D* dialog) {
    Button* ok = MakeDialogButton(card, "ButtonOK", "OK", 0, UiFactory::ButtonKind::Filled);
    ok->m_OnClick.AddListener(dialog, &D::OnClickButtonOK);
    Button* cancel = MakeDialogButton(card, "ButtonCancel", "Cancel", 1, UiFactory::ButtonKind::Text);
    cancel->m_OnClick.AddListener(dialog, &D::OnClickButtonCancel);
    auto* keys = panel->AddComponent<DialogPanel>();
    keys->m_SubmitButton = ok;
    keys->m_CancelButton = cancel;
}

// ---------------------------------------------------------------------------------------------

ButtonSelectBlock* BuildBar(SceneObject* canvas, SceneManager* manager, const std::shared_ptr<Texture>& pendingPicture) {
    Scene& scene = canvas->GetScene();
    // The bar's object spans the canvas and draws nothing; its parts sit where the layout wants them.
    // Its placement also brings it back whenever it is shown, after the bar moved itself aside on being
    // hidden. Built inactive, so the bar wakes up once it is wired.
    SceneObject* barObject = UiFactory::CreateObject(canvas, "ButtonSelectBlock");
    barObject->SetActive(false);
    Place(barObject, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto* bar = barObject->AddComponent<ButtonSelectBlock>();
    bar->m_Manager = &manager->GetSceneObject();

    // Edit, add and sort: the add mode's own bar, where the select-mode bar stands in a selecting mode.
    struct Action {
        const char* name;
        char32_t icon;
        const char* tooltip;
        void (ButtonSelectBlock::*click)();
    };
    const Action actions[] = {{"ButtonEdit", Icons::Edit, "Change this block", &ButtonSelectBlock::OnClickButtonEdit},
                              {"ButtonAdd", kIconLibraryAdd, "New palette block", &ButtonSelectBlock::OnClickButtonAdd},
                              {"ButtonSort", Icons::SwapVert, "Sort the palette", &ButtonSelectBlock::OnClickButtonSort}};
    const Vector2 actionsSize(3 * kPitch - kGap, kControlSize);
    SceneObject* group = MakeRect("Actions", barObject, {0, 1}, {0, 1}, {0, 0}, actionsSize);
    PlaceBesideModeBar(group, kContextBarCorner, actionsSize);
    for (int i = 0; i < 3; ++i) {
        Button* b = MakeIconButton(actions[i].name, group, {0, 1}, {kControlSize / 2 + kPitch * i, -kControlSize / 2},
                                   actions[i].icon, actions[i].tooltip);
        b->m_OnClick.AddListener(bar, actions[i].click);
    }
    bar->m_ButtonEdit = group->FindChild("ButtonEdit");

    // The strip along the bottom edge, right of the mode bar: on a wide screen up to the camera pad; on
    // a tall one, too narrow for that, up to the right edge, under the camera pad.
    SceneObject* strip = UiFactory::CreatePanel(barObject, "Strip", Color{1, 1, 1, 0.94f}, 18);
    strip->GetComponent<UiImage>()->m_ShadowSize = 6;
    PlaceBy(strip, {{0, 0}, {1, 0}, {0, 0}, {kBesideModeBarWide, kMargin}, {-kBesidePad, kMargin + kStripHeight}},
            {{0, 0}, {1, 0}, {0, 0}, {kBesideModeBarTall, kMargin}, {-kMargin, kMargin + kStripHeight}});
    const Placement fill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    bar->m_Content = MakeStrip(strip, "Scroll View", fill, fill, 6);
    // On a tall screen the camera pad, and the toast over it, stand higher while the strip shows.
    for (const char* name : {"ButtonCamera", "Toast"}) SetPaletteStrip(canvas->FindChild(name), strip);

    SceneObject* button = MakeThumbnailTile(scene, "AddBlock", pendingPicture);
    auto* add = button->AddComponent<ButtonAddBlock>();
    button->GetComponent<Button>()->m_OnClick.AddListener(add, &ButtonAddBlock::OnClickButtonAddBlock);
    bar->m_PrefabButton = button;
    return bar;
}

SceneObject* BuildAddMaxNotice(SceneObject* canvas, ButtonSelectBlock* bar) {
    Button* ok = nullptr;
    const Dialog notice = dialog_ui::MakeNotice(canvas, "RawImageButtonAddMax", "The palette is full",
                                                "It holds at most 100 blocks. Delete some in the sorting dialog first.",
                                                ok);
    ok->m_OnClick.AddListener(bar, &ButtonSelectBlock::OnClickButtonAddMaxOK);
    return notice.panel;
}

SceneObject* BuildPaletteUnreadableNotice(SceneObject* canvas, ButtonSelectBlock* bar) {
    Button* ok = nullptr;
    const Dialog notice = dialog_ui::MakeNotice(
        canvas, "RawImagePaletteUnreadable", "Palette entries left out",
        "They could not be read. The stored text is kept in the data folder.", ok);
    ok->m_OnClick.AddListener(bar, &ButtonSelectBlock::OnClickButtonPaletteUnreadableOK);
    return notice.panel;
}

// The colours a palette entry may take from a swatch after its shape's own: a dozen that read apart
// from each other and from the ground.
constexpr uint32_t kSwatchColors[] = {0xE53935, 0xD81B60, 0x8E24AA, 0x3949AB, 0x00ACC1, 0x00897B,
                                      0x7CB342, 0xFDD835, 0xFB8C00, 0x6D4C41, 0x757575, 0xFAFAFA};

// A colour swatch: a button of that colour, with a check (hidden) that marks the entry's colour.
SceneObject* MakeSwatch(SceneObject* parent, BlockColor color) {
    // Named without the "#", which begins a comment in a script.
    SceneObject* swatch = UiFactory::CreateObject(parent, "ButtonColor " + color.Hex().substr(1));
    swatch->GetComponent<RectTransform>()->SetSizeDelta({kControlSize, kControlSize});
    auto* image = swatch->AddComponent<UiImage>();
    image->m_Color = color.ToColor();
    image->m_CornerRadius = 12;
    auto* button = swatch->AddComponent<Button>();
    button->m_TargetGraphic = image;
    button->m_Colors.pressedColor = Color{0.75f, 0.75f, 0.75f, 1};
    UiFactory::AddTooltip(swatch, color.Hex(), Tooltip::Side::Above);
    // Dark on a light colour, white on a dark one.
    const Color c = color.ToColor();
    const bool light = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.6f;
    Text* check = MakeLabel(swatch, "Check", Icons::Utf8(Icons::Check), 30, FontFace::Icons,
                            light ? kInk : Color{1, 1, 1, 1}, TextAnchor::MiddleCenter);
    check->m_RaycastTarget = false;
    check->GetRectTransform()->Stretch();
    check->GetSceneObject().SetActive(false);
    return swatch;
}

// The entry editor. Wide: the title and preview on the left with the colour field under them; the
// catalogue, the turn buttons and the colour swatches beside them. Tall: the colour field beside the
// preview, the rest in a column under them. The catalogue is a grid of its shapes, in one row where
// they fit it a little smaller and in two rows otherwise, so every shape shows; one that held more
// than two rows would scroll, and its bar would say so. The swatches are a row that scrolls sideways:
// the shapes' own colours first, then a dozen more.
SceneObject* BuildEntryEditor(SceneObject* canvas, SceneManager* manager, ButtonSelectBlock* bar,
                              const std::shared_ptr<Texture>& pendingPicture) {
    Scene& scene = canvas->GetScene();
    constexpr float preview = 140;
    constexpr float catalogueInset = 4;
    constexpr float wideCatalogue = kTileSize + 2 * catalogueInset;
    constexpr float tallCatalogue = 2 * kTileSize + 8 + 2 * catalogueInset;
    constexpr float tallPreview = 100;
    constexpr Vector2 wide{520, 296};
    constexpr Vector2 tall{kMinShortSide - 2 * 8, 440 + tallCatalogue - wideCatalogue};
    constexpr float side = 16 + preview + 12;      // where the controls beside the preview start, wide
    constexpr float besideWidth = wide.x - side - 16;
    constexpr float columnWidth = tall.x - 2 * 12;  // the column's controls, tall
    constexpr float tallSide = 12 + tallPreview + 12;  // where the colour field starts, tall
    constexpr float tallCatalogueTop = 56 + tallPreview + 8;
    constexpr float noticeHeight = 18;
    SceneObject* card = nullptr;
    SceneObject* panel = MakeDialog(canvas, "RawImageEditBlock", Centred(wide), Centred(tall), &card);
    auto* editor = panel->AddComponent<RawImageEditBlock>();
    editor->m_Manager = &manager->GetSceneObject();
    editor->m_RawImageEditBlock = panel;
    editor->m_ButtonSelectBlock = &bar->GetSceneObject();
    Text* title = MakeTitle(card, "");
    editor->m_TextId = &title->GetSceneObject();
    // Wide, the title keeps over the preview, so the controls beside it may start at the card's top.
    PlaceBy(&title->GetSceneObject(), FromTopLeft(16, 16, {preview, 32}),
            Placement{{0, 1}, {1, 1}, {0, 1}, {20, -48}, {-20, -16}});

    SceneObject* frame = UiFactory::CreatePanel(card, "Preview", kTile, 16);
    PlaceBy(frame, FromTopLeft(16, 56, {preview, preview}), FromTopLeft(12, 56, {tallPreview, tallPreview}));
    SceneObject* image = UiFactory::CreateRawImage(frame, "RawImage");
    image->GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
    image->GetComponent<RawImage>()->SetTexture(pendingPicture);
    editor->m_RawImagePreview = image;

    SceneObject* catalogue = UiFactory::CreateScrollGrid(card, "BlockIds");
    catalogue->GetComponent<UiImage>()->m_Color = Color{1, 1, 1, 0};
    PlaceBy(catalogue, FromTopLeft(side, 12, {besideWidth, wideCatalogue}),
            FromTopLeft(12, tallCatalogueTop, {columnWidth, tallCatalogue}));
    SceneObject* shapes = catalogue->FindChild("Viewport/Content");
    auto* grid = shapes->GetComponent<GridLayoutGroup>();
    grid->m_CellSize = {kTileSize, kTileSize};
    grid->m_Padding = {catalogueInset, catalogueInset, catalogueInset, catalogueInset};
    // No smaller than a control: a catalogue of five takes one row beside the preview and two under it.
    grid->m_MinScale = kControlSize / kTileSize;
    editor->m_GroupBlockId = shapes;
    SceneObject* blockId = MakeThumbnailTile(scene, "ButtonBlockId", pendingPicture);
    auto* blockIdButton = blockId->AddComponent<ButtonBlockId>();
    blockId->GetComponent<Button>()->m_OnClick.AddListener(blockIdButton, &ButtonBlockId::OnClickButtonBlockId);
    editor->m_PrefabBlockId = blockId;

    // A quarter turn about each axis: the button shows the angle it stands at.
    using Rotate = void (RawImageEditBlock::*)();
    const Rotate rotations[] = {&RawImageEditBlock::OnClickButtonRotateX, &RawImageEditBlock::OnClickButtonRotateY,
                                &RawImageEditBlock::OnClickButtonRotateZ};
    const char* const names[] = {"ButtonRotateX", "ButtonRotateY", "ButtonRotateZ"};
    const char* const tooltips[] = {"Turn a quarter about X", "Turn a quarter about Y", "Turn a quarter about Z"};
    const float wideTurn = (besideWidth - 2 * 8) / 3, tallTurn = (columnWidth - 2 * 8) / 3;
    for (int axis = 0; axis < 3; ++axis) {
        SceneObject* turn = UiFactory::CreateButton(card, names[axis], "", UiFactory::ButtonKind::Tonal);
        PlaceBy(turn, FromTopLeft(side + axis * (wideTurn + 8), 12 + wideCatalogue + 8, {wideTurn, kControlSize}),
                FromTopLeft(12 + axis * (tallTurn + 8), tallCatalogueTop + tallCatalogue + 8, {tallTurn, kControlSize}));
        UiFactory::AddTooltip(turn, tooltips[axis], Tooltip::Side::Above);
        Text* angle = turn->FindChild("Text")->GetComponent<Text>();
        angle->GetRectTransform()->Stretch(34, 0, 4, 0);
        angle->m_Alignment = TextAnchor::MiddleLeft;
        angle->m_FontSize = 18;
        Text* icon = MakeLabel(turn, "Icon", Icons::Utf8(Icons::RotateRight), 22, FontFace::Icons,
                               UiFactory::Style().onTonal, TextAnchor::MiddleCenter);
        icon->m_RaycastTarget = false;
        Place(&icon->GetSceneObject(), At({0, 0.5f}, {0, 0.5f}, {6, 0}, {28, 28}));
        turn->GetComponent<Button>()->m_OnClick.AddListener(editor, rotations[axis]);
        editor->m_TextRotation[axis] = &angle->GetSceneObject();
    }

    // The colour swatches, under the turn buttons, with a band below them for the scroll indicator.
    constexpr float indicatorBand = 8;
    const float wideSwatches = 12 + wideCatalogue + 8 + kControlSize + 8;
    const float tallSwatches = tallCatalogueTop + tallCatalogue + 8 + kControlSize + 8;
    SceneObject* swatches =
        MakeStrip(card, "Colors", FromTopLeft(side, wideSwatches, {besideWidth, kControlSize + indicatorBand}),
                  FromTopLeft(12, tallSwatches, {columnWidth, kControlSize + indicatorBand}), 0);
    swatches->GetComponent<HorizontalLayoutGroup>()->m_Padding.bottom = indicatorBand;
    UiFactory::AddScrollIndicator(swatches->Parent()->Parent());
    std::vector<BlockColor> colors;
    for (const Ref<SceneObject>& prefab : manager->GetPrefabs())
        if (const Block* block = prefab ? prefab->GetComponent<Block>() : nullptr)
            if (const BlockColor own = block->DefaultColor(); own.IsSet() && std::find(colors.begin(), colors.end(), own) == colors.end())
                colors.push_back(own);
    for (const uint32_t rgb : kSwatchColors)
        if (std::find(colors.begin(), colors.end(), BlockColor(rgb)) == colors.end()) colors.push_back(BlockColor(rgb));
    for (const BlockColor color : colors) {
        SceneObject* swatch = MakeSwatch(swatches, color);
        swatch->GetComponent<Button>()->m_OnClick.AddListener(
            [self = Ref<RawImageEditBlock>(editor), color] { if (self) self->OnClickButtonColor(color); });
        editor->m_Swatches.push_back({swatch, color});
    }

    // The colour field and, under it, the notice that refuses what is no colour.
    SceneObject* field = UiFactory::CreateInputField(card, "InputFieldColor", "#RRGGBB");
    PlaceBy(field, FromTopLeft(16, 56 + preview + 8, {preview, kControlSize}),
            FromTopLeft(tallSide, 56 + (tallPreview - kControlSize) / 2 - noticeHeight / 2,
                        {columnWidth - tallSide + 12, kControlSize}));
    UiFactory::AddTooltip(field, "A colour of your own, #RRGGBB", Tooltip::Side::Above);
    auto* input = field->GetComponent<InputField>();
    input->m_CharacterLimit = 9;
    input->m_OnValueChanged.AddListener([self = Ref<RawImageEditBlock>(editor)](const std::string& text) {
        if (self) self->OnValueChangedColor(text);
    });
    input->m_OnEndEdit.AddListener([self = Ref<RawImageEditBlock>(editor)](const std::string& text) {
        if (self) self->OnEndEditColor(text);
    });
    editor->m_InputColor = field;
    Text* notice = MakeLabel(card, "ColorNotice", RawImageEditBlock::STR_COLOR_NOTICE, 13, FontFace::Regular,
                             Color{0.75f, 0.18f, 0.16f, 1}, TextAnchor::UpperLeft);
    notice->m_RaycastTarget = false;
    PlaceBy(&notice->GetSceneObject(), FromTopLeft(16, 56 + preview + 8 + kControlSize + 2, {preview + 80, noticeHeight}),
            FromTopLeft(tallSide, 56 + (tallPreview - kControlSize) / 2 - noticeHeight / 2 + kControlSize + 2,
                        {columnWidth - tallSide + 12, noticeHeight}));
    notice->GetSceneObject().SetActive(false);
    editor->m_TextColorNotice = &notice->GetSceneObject();

    AddOkCancel(panel, card, editor);
    return panel;
}

// A sort row: drag handle, thumbnail, the entry in words and a delete control. A drag on the handle
// moves the row; one anywhere else on it scrolls the list.
SceneObject* MakeSortRow(Scene& scene, const std::shared_ptr<Texture>& pendingPicture) {
    SceneObject* row = scene.CreateTemplate(RawImageSortBlock::STR_ELEMENT);
    row->SetTag(RawImageSortBlock::STR_ELEMENT);
    row->AddComponent<RectTransform>()->SetSizeDelta({0, kRowHeight});
    auto* background = row->AddComponent<UiImage>();
    background->m_Color = kTile;
    background->m_CornerRadius = 14;
    auto* element = row->AddComponent<SortElement>();
    row->AddComponent<ListElement>();
    row->AddComponent<ElementIndex>();

    SceneObject* body = UiFactory::CreatePanel(row, "Body", Color{1, 1, 1, 0});
    body->GetComponent<RectTransform>()->Stretch();
    body->AddComponent<ScrollDragRelay>();

    Button* handle = MakeIconButton("ButtonSort", row, {0, 0.5f}, {4 + kControlSize / 2, 0}, Icons::DragHandle,
                                    "Drag to move", Unavailable::Greyed, Tooltip::Side::Right);
    handle->GetSceneObject().AddComponent<ButtonSort>()->m_SortElement = row;

    constexpr float picture = kControlSize;
    SceneObject* thumbnail = UiFactory::CreateRawImage(row, EditBlockHolder::STR_RAW_IMAGE);
    Place(thumbnail, At({0, 0.5f}, {0, 0.5f}, {4 + kControlSize + 6, 0}, {picture, picture}));
    thumbnail->GetComponent<RawImage>()->m_RaycastTarget = false;
    thumbnail->GetComponent<RawImage>()->SetTexture(pendingPicture);

    Text* label = MakeLabel(row, EditBlockHolder::STR_LABEL, "", 15, FontFace::Regular, kInk, TextAnchor::MiddleLeft);
    label->GetRectTransform()->Stretch(4 + kControlSize + 6 + picture + 8, 0, 4 + kControlSize + 6, 0);
    label->m_Wrap = false;
    label->m_ClipToRect = true;

    Button* remove = MakeIconButton("ButtonDelete", row, {1, 0.5f}, {-4 - kControlSize / 2, 0}, Icons::Delete,
                                    "Delete from the palette", Unavailable::Greyed, Tooltip::Side::Left);
    remove->m_OnClick.AddListener(element, &SortElement::OnClickButtonDelete);
    return row;
}

SceneObject* BuildSortDialog(SceneObject* canvas, ButtonSelectBlock* bar, const std::shared_ptr<Texture>& pendingPicture) {
    SceneObject* card = nullptr;
    // Tall, it takes the whole screen but a margin, so the rows have room for their words.
    const Placement tall{{0, 0}, {1, 1}, {0.5f, 0.5f}, {8, kMargin}, {-8, -kMargin}};
    SceneObject* panel = MakeDialog(canvas, "RawImageSortBlock", FullHeight(520), tall, &card);
    MakeTitle(card, "Sort the palette");
    MakeCardText(card, "Hint", "Drag a block by its handle. After OK the first block is the current one.", 50, 40, 15,
                 FontFace::Regular, dialog_ui::Muted());

    SceneObject* area = UiFactory::CreateObject(card, "List");
    area->GetComponent<RectTransform>()->Stretch(8, 12 + kControlSize + 8, 8, 94);
    SceneObject* listObject = MakeReOrderableList(area);
    auto* list = listObject->GetComponent<ReOrderableList>();
    list->dummyColor = Color{0.86f, 0.90f, 0.97f, 1};
    list->liftShadow = 14;
    auto* dialog = panel->AddComponent<RawImageSortBlock>();
    dialog->m_Content = ReOrderableListContent(listObject);
    dialog->m_RawImageSortBlock = panel;
    dialog->m_ButtonSelectBlock = &bar->GetSceneObject();
    dialog->m_PrefabElement = MakeSortRow(canvas->GetScene(), pendingPicture);

    AddOkCancel(panel, card, dialog);
    // Drawn after the buttons, so a row lifted over them stays in front of them.
    area->SetAsLastSibling();
    return panel;
}
}  // namespace

void BuildPaletteUi(EditorScene& editor) {
    SceneObject* canvas = editor.canvas;
    SceneManager* manager = editor.manager;
    const std::shared_ptr<Texture> pendingPicture = PendingThumbnailPicture();
    ButtonSelectBlock* bar = BuildBar(canvas, manager, pendingPicture);
    bar->m_EditBlockManager = editor.editBlockManager;
    // Toasts show over the bar.
    if (SceneObject* toast = canvas->FindChild("Toast")) bar->GetSceneObject().SetSiblingIndex(toast->SiblingIndex());
    bar->m_RawImageButtonAddMax = BuildAddMaxNotice(canvas, bar);
    bar->m_RawImagePaletteUnreadable = BuildPaletteUnreadableNotice(canvas, bar);
    bar->m_RawImageEditBlock = BuildEntryEditor(canvas, manager, bar, pendingPicture);
    bar->m_RawImageSortBlock = BuildSortDialog(canvas, bar, pendingPicture);
    bar->m_RawImageEditBlock->GetComponent<RawImageEditBlock>()->m_EditBlockManager = editor.editBlockManager;
    bar->m_RawImageSortBlock->GetComponent<RawImageSortBlock>()->m_EditBlockManager = editor.editBlockManager;
    if (SceneObject* modes = canvas->FindChild("ButtonMode"))
        if (auto* buttonMode = modes->GetComponent<ButtonMode>()) buttonMode->m_ButtonAddBlock = &bar->GetSceneObject();
    bar->GetSceneObject().SetActive(true);
}
