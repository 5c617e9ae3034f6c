// The palette's user interface: the palette bar along the bottom edge (its edit, add and sort controls,
// then the palette buttons in a strip that scrolls sideways), the full-palette notice, the entry editor
// and the sorting dialog, with the templates of palette buttons, catalogue buttons and sort rows.
#include <string>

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
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Icons.h"
#include "platform/ui/OrientationPlacement.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollDragRelay.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "scene/SceneManager.h"
#include "selection/ButtonMode.h"

using namespace platform;

namespace {
const Color kInk{0.20f, 0.23f, 0.28f, 1};
const Color kMuted{0.42f, 0.45f, 0.50f, 1};
const Color kTile{0.95f, 0.96f, 0.98f, 1};
// The current entry's button: its tile tint shows as a frame around the thumbnail.
const Color kCurrent{0.33f, 0.58f, 1.0f, 1};

// Sizes in canvas units: every control a finger presses is at least 56 across.
constexpr float kBarHeight = 96;
constexpr float kThumb = 80;
constexpr float kAction = 56;
constexpr float kDialogWidth = 600;

// Places a rectangle by its anchor point and pivot.
RectTransform* Put(SceneObject* o, const Vector2& anchor, const Vector2& pivot, const Vector2& position,
                   const Vector2& size) {
    auto* rect = o->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Text* MakeLabel(SceneObject* parent, const std::string& name, const std::string& text, float size, FontFace face,
                const Color& color, TextAnchor alignment) {
    SceneObject* o = UiFactory::CreateText(parent, name, text, size, color, alignment);
    Text* t = o->GetComponent<Text>();
    t->m_FontFace = face;
    return t;
}

// A round-cornered icon button in the editor's look: white, with a soft shadow.
Button* MakeIcon(SceneObject* parent, const std::string& name, char32_t icon, float size) {
    SceneObject* o = UiFactory::CreateIconButton(parent, name, icon);
    o->GetComponent<RectTransform>()->SetSizeDelta({size, size});
    auto* image = o->GetComponent<UiImage>();
    image->m_Color = Color{1, 1, 1, 1};
    image->m_CornerRadius = size * 0.25f;
    auto* button = o->GetComponent<Button>();
    button->m_Colors.highlightedColor = Color{0.94f, 0.96f, 1.0f, 1};
    button->m_Colors.pressedColor = Color{0.80f, 0.84f, 0.90f, 1};
    button->m_Colors.disabledColor = Color{0.85f, 0.86f, 0.88f, 0.55f};
    Text* label = o->FindChild("Text")->GetComponent<Text>();
    label->m_FontSize = size * 0.5f;
    label->m_Color = kInk;
    return button;
}

// A tile showing an entry's thumbnail in its child "RawImage": the button template of the bar and of
// the catalogue list. Its disabled tint marks the current item.
SceneObject* MakeThumbnailTile(Scene& scene, const std::string& name, float size,
                               const std::shared_ptr<Texture>& placeholder) {
    SceneObject* tile = scene.CreateTemplate(name);
    tile->AddComponent<RectTransform>()->SetSizeDelta({size, size});
    auto* image = tile->AddComponent<UiImage>();
    image->m_Color = Color{1, 1, 1, 1};
    image->m_CornerRadius = 14;
    auto* button = tile->AddComponent<Button>();
    button->m_TargetGraphic = image;
    button->m_Colors.normalColor = kTile;
    button->m_Colors.pressedColor = Color{0.78f, 0.82f, 0.90f, 1};
    button->m_Colors.disabledColor = kCurrent;
    SceneObject* thumbnail = UiFactory::CreateRawImage(tile, EditBlockHolder::STR_RAW_IMAGE);
    thumbnail->GetComponent<RectTransform>()->Stretch(6, 6, 6, 6);
    auto* raw = thumbnail->GetComponent<RawImage>();
    raw->m_RaycastTarget = false;
    raw->SetTexture(placeholder);
    return tile;
}

// What a button shows until its thumbnail is drawn: an empty light tile.
std::shared_ptr<Texture> PlaceholderPicture() {
    const uint8_t pixel[4] = {226, 231, 238, 255};
    return Texture::FromPixels(1, 1, TextureFormat::Rgba8, pixel);
}

// A dialog panel: a shade over the whole screen that takes every touch, and a white card on it. The
// card is `height` tall, or with 0 as tall as the screen allows.
SceneObject* MakeDialog(SceneObject* canvas, const std::string& name, float height, SceneObject** card) {
    SceneObject* panel = UiFactory::CreatePanel(canvas, name, Color{0.08f, 0.10f, 0.14f, 0.40f});
    panel->GetComponent<RectTransform>()->Stretch();
    *card = UiFactory::CreatePanel(panel, "Card", Color{1, 1, 1, 1}, 20);
    auto* rect = (*card)->GetComponent<RectTransform>();
    if (height > 0) {
        Put(*card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kDialogWidth, height});
    } else {
        rect->SetAnchors({0.5f, 0}, {0.5f, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetOffsets({-kDialogWidth / 2, 20}, {kDialogWidth / 2, -20});
    }
    (*card)->GetComponent<UiImage>()->m_ShadowSize = 16;
    return panel;
}

// The title along a card's top edge.
Text* MakeTitle(SceneObject* card, const std::string& text) {
    Text* title = MakeLabel(card, "Title", text, 24, FontFace::Medium, kInk, TextAnchor::MiddleLeft);
    auto* rect = title->GetRectTransform();
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0, 1});
    rect->SetOffsets({24, -56}, {-24, -12});
    title->m_Wrap = false;
    return title;
}

// A card's buttons along its bottom edge, right-aligned, the last one rightmost.
Button* MakeDialogButton(SceneObject* card, const std::string& name, const std::string& label, float fromRight,
                         UiFactory::ButtonKind kind) {
    SceneObject* o = UiFactory::CreateButton(card, name, label, kind);
    Put(o, {1, 0}, {1, 0}, {-fromRight, 16}, {132, 52});
    return o->GetComponent<Button>();
}

// ---------------------------------------------------------------------------------------------

ButtonSelectBlock* BuildBar(SceneObject* canvas, SceneManager* manager, const std::shared_ptr<Texture>& placeholder) {
    Scene& scene = canvas->GetScene();
    // Between the mode bar on the left and the camera pad on the right, along the bottom edge.
    // In a tall window it spans the width above the camera pad. Its layout also brings it back in place
    // whenever it is shown, after the bar moved itself aside on being hidden.
    SceneObject* barObject = UiFactory::CreatePanel(canvas, "ButtonSelectBlock", Color{1, 1, 1, 0.94f}, 24);
    auto* placement = barObject->AddComponent<OrientationPlacement>();
    placement->m_Landscape = {{0, 0}, {1, 0}, {0, 0}, {108, 16}, {-252, 16 + kBarHeight}};
    placement->m_Portrait = {{0, 0}, {1, 0}, {0, 0}, {108, 332}, {-16, 332 + kBarHeight}};
    placement->Apply();
    barObject->GetComponent<UiImage>()->m_ShadowSize = 6;
    // Built inactive, so the bar wakes up once it is wired.
    barObject->SetActive(false);
    auto* bar = barObject->AddComponent<ButtonSelectBlock>();
    bar->m_Manager = &manager->GetSceneObject();

    struct Action {
        const char* name;
        char32_t icon;
        void (ButtonSelectBlock::*click)();
    };
    const Action actions[] = {{"ButtonEdit", Icons::Edit, &ButtonSelectBlock::OnClickButtonEdit},
                              {"ButtonAdd", Icons::Add, &ButtonSelectBlock::OnClickButtonAdd},
                              {"ButtonSort", Icons::SwapVert, &ButtonSelectBlock::OnClickButtonSort}};
    float x = 12;
    for (const Action& action : actions) {
        Button* b = MakeIcon(barObject, action.name, action.icon, kAction);
        Put(&b->GetSceneObject(), {0, 0.5f}, {0, 0.5f}, {x, 0}, {kAction, kAction});
        b->m_OnClick.AddListener(bar, action.click);
        x += kAction + 8;
    }
    bar->m_ButtonEdit = barObject->FindChild("ButtonEdit");
    SceneObject* divider = UiFactory::CreatePanel(barObject, "Divider", Color{0.84f, 0.86f, 0.90f, 1});
    Put(divider, {0, 0.5f}, {0, 0.5f}, {x + 2, 0}, {2, kBarHeight - 28});

    SceneObject* strip = UiFactory::CreateScrollView(barObject, "Scroll View", Axis::Horizontal);
    strip->GetComponent<RectTransform>()->Stretch(x + 10, 0, 8, 0);
    SceneObject* content = strip->FindChild("Viewport/Content");
    auto* row = content->GetComponent<HorizontalLayoutGroup>();
    row->m_Padding = {4, 4, 8, 8};
    row->m_Spacing = 8;
    bar->m_Content = content;

    SceneObject* button = MakeThumbnailTile(scene, "AddBlock", kThumb, placeholder);
    auto* add = button->AddComponent<ButtonAddBlock>();
    button->GetComponent<Button>()->m_OnClick.AddListener(add, &ButtonAddBlock::OnClickButtonAddBlock);
    bar->m_PrefabButton = button;
    return bar;
}

SceneObject* BuildAddMaxNotice(SceneObject* canvas, ButtonSelectBlock* bar) {
    SceneObject* card = nullptr;
    SceneObject* panel = MakeDialog(canvas, "RawImageButtonAddMax", 220, &card);
    MakeTitle(card, "The palette is full");
    Text* body = MakeLabel(card, "Text",
                           "It holds at most 100 blocks. Delete some in the sorting dialog to make room for new ones.",
                           20, FontFace::Regular, kMuted, TextAnchor::UpperLeft);
    body->GetRectTransform()->Stretch(24, 80, 24, 64);
    MakeDialogButton(card, "ButtonOK", "OK", 16, UiFactory::ButtonKind::Filled)
        ->m_OnClick.AddListener(bar, &ButtonSelectBlock::OnClickButtonAddMaxOK);
    return panel;
}

SceneObject* BuildEntryEditor(SceneObject* canvas, SceneManager* manager, ButtonSelectBlock* bar,
                              const std::shared_ptr<Texture>& placeholder) {
    Scene& scene = canvas->GetScene();
    SceneObject* card = nullptr;
    SceneObject* panel = MakeDialog(canvas, "RawImageEditBlock", 340, &card);
    panel->SetActive(false);
    auto* editor = panel->AddComponent<RawImageEditBlock>();
    editor->m_Manager = &manager->GetSceneObject();
    editor->m_RawImageEditBlock = panel;
    editor->m_ButtonSelectBlock = &bar->GetSceneObject();
    editor->m_TextId = &MakeTitle(card, "")->GetSceneObject();

    // The preview, on the left under the title.
    SceneObject* frame = UiFactory::CreatePanel(card, "Preview", kTile, 16);
    Put(frame, {0, 1}, {0, 1}, {24, -64}, {184, 184});
    SceneObject* preview = UiFactory::CreateRawImage(frame, "RawImage");
    preview->GetComponent<RectTransform>()->Stretch(4, 4, 4, 4);
    preview->GetComponent<RawImage>()->SetTexture(placeholder);
    editor->m_RawImagePreview = preview;

    // The catalogue, right of the preview, in a strip that scrolls when it holds more than fits.
    constexpr float right = 24 + 184 + 16;
    SceneObject* catalogue = UiFactory::CreateScrollView(card, "BlockIds", Axis::Horizontal);
    Put(catalogue, {0, 1}, {0, 1}, {right, -64}, {kDialogWidth - right - 24, 80});
    catalogue->GetComponent<UiImage>()->m_Color = Color{1, 1, 1, 0};
    SceneObject* group = catalogue->FindChild("Viewport/Content");
    auto* groupRow = group->GetComponent<HorizontalLayoutGroup>();
    groupRow->m_Padding = {0, 0, 8, 8};
    groupRow->m_Spacing = 8;
    editor->m_GroupBlockId = group;
    SceneObject* blockId = MakeThumbnailTile(scene, "ButtonBlockId", 64, placeholder);
    auto* blockIdButton = blockId->AddComponent<ButtonBlockId>();
    blockId->GetComponent<Button>()->m_OnClick.AddListener(blockIdButton, &ButtonBlockId::OnClickButtonBlockId);
    editor->m_PrefabBlockId = blockId;

    // A quarter turn about each axis: the button shows the angle it stands at.
    using Rotate = void (RawImageEditBlock::*)();
    const Rotate rotations[] = {&RawImageEditBlock::OnClickButtonRotateX, &RawImageEditBlock::OnClickButtonRotateY,
                                &RawImageEditBlock::OnClickButtonRotateZ};
    const char* names[] = {"ButtonRotateX", "ButtonRotateY", "ButtonRotateZ"};
    constexpr float turnWidth = (kDialogWidth - right - 24 - 16) / 3;
    for (int axis = 0; axis < 3; ++axis) {
        SceneObject* turn = UiFactory::CreateButton(card, names[axis], "", UiFactory::ButtonKind::Tonal);
        Put(turn, {0, 1}, {0, 1}, {right + axis * (turnWidth + 8), -160}, {turnWidth, 56});
        Text* angle = turn->FindChild("Text")->GetComponent<Text>();
        angle->GetRectTransform()->Stretch(44, 0, 8, 0);
        angle->m_Alignment = TextAnchor::MiddleLeft;
        Text* icon = MakeLabel(turn, "Icon", Icons::Utf8(Icons::RotateRight), 26, FontFace::Icons,
                               UiFactory::Style().onTonal, TextAnchor::MiddleCenter);
        Put(&icon->GetSceneObject(), {0, 0.5f}, {0, 0.5f}, {6, 0}, {36, 36});
        turn->GetComponent<Button>()->m_OnClick.AddListener(editor, rotations[axis]);
        editor->m_TextRotation[axis] = &angle->GetSceneObject();
    }
    Text* hint = MakeLabel(card, "Hint", "Pick a block, then turn it.", 18, FontFace::Regular,
                           kMuted, TextAnchor::UpperLeft);
    Put(&hint->GetSceneObject(), {0, 1}, {0, 1}, {right, -228}, {kDialogWidth - right - 24, 48});

    MakeDialogButton(card, "ButtonOK", "OK", 16, UiFactory::ButtonKind::Filled)
        ->m_OnClick.AddListener(editor, &RawImageEditBlock::OnClickButtonOK);
    MakeDialogButton(card, "ButtonCancel", "Cancel", 16 + 132 + 8, UiFactory::ButtonKind::Text)
        ->m_OnClick.AddListener(editor, &RawImageEditBlock::OnClickButtonCancel);
    return panel;
}

// A sort row: drag handle, thumbnail, the entry in words and a delete control. A drag on the handle
// moves the row; one anywhere else on it scrolls the list.
SceneObject* MakeSortRow(Scene& scene, const std::shared_ptr<Texture>& placeholder) {
    SceneObject* row = scene.CreateTemplate(RawImageSortBlock::STR_ELEMENT);
    row->SetTag(RawImageSortBlock::STR_ELEMENT);
    row->AddComponent<RectTransform>()->SetSizeDelta({0, 72});
    auto* background = row->AddComponent<UiImage>();
    background->m_Color = kTile;
    background->m_CornerRadius = 14;
    auto* element = row->AddComponent<SortElement>();
    row->AddComponent<ListElement>();
    row->AddComponent<ElementIndex>();

    SceneObject* body = UiFactory::CreatePanel(row, "Body", Color{1, 1, 1, 0});
    body->GetComponent<RectTransform>()->Stretch();
    body->AddComponent<ScrollDragRelay>();

    Button* handle = MakeIcon(row, "ButtonSort", Icons::DragHandle, kAction);
    Put(&handle->GetSceneObject(), {0, 0.5f}, {0, 0.5f}, {8, 0}, {kAction, kAction});
    handle->GetSceneObject().AddComponent<ButtonSort>()->m_SortElement = row;

    SceneObject* thumbnail = UiFactory::CreateRawImage(row, EditBlockHolder::STR_RAW_IMAGE);
    Put(thumbnail, {0, 0.5f}, {0, 0.5f}, {8 + kAction + 12, 0}, {60, 60});
    thumbnail->GetComponent<RawImage>()->m_RaycastTarget = false;
    thumbnail->GetComponent<RawImage>()->SetTexture(placeholder);

    Text* label = MakeLabel(row, EditBlockHolder::STR_LABEL, "", 18, FontFace::Regular, kInk, TextAnchor::MiddleLeft);
    label->GetRectTransform()->Stretch(8 + kAction + 12 + 60 + 14, 0, 8 + kAction + 8, 0);
    label->m_Wrap = false;
    label->m_ClipToRect = true;

    Button* remove = MakeIcon(row, "ButtonDelete", Icons::Delete, kAction);
    Put(&remove->GetSceneObject(), {1, 0.5f}, {1, 0.5f}, {-8, 0}, {kAction, kAction});
    remove->m_OnClick.AddListener(element, &SortElement::OnClickButtonDelete);
    return row;
}

SceneObject* BuildSortDialog(SceneObject* canvas, ButtonSelectBlock* bar, const std::shared_ptr<Texture>& placeholder) {
    SceneObject* card = nullptr;
    SceneObject* panel = MakeDialog(canvas, "RawImageSortBlock", 0, &card);
    panel->SetActive(false);
    MakeTitle(card, "Sort the palette");
    Text* hint = MakeLabel(card, "Hint", "Drag a block by its handle; the first one is current after OK.", 18,
                           FontFace::Regular, kMuted, TextAnchor::MiddleLeft);
    auto* hintRect = hint->GetRectTransform();
    hintRect->SetAnchors({0, 1}, {1, 1});
    hintRect->SetPivot({0, 1});
    hintRect->SetOffsets({24, -88}, {-24, -56});

    SceneObject* area = UiFactory::CreateObject(card, "List");
    area->GetComponent<RectTransform>()->Stretch(16, 84, 16, 96);
    SceneObject* listObject = MakeReOrderableList(area);
    auto* list = listObject->GetComponent<ReOrderableList>();
    list->dummyColor = Color{0.86f, 0.90f, 0.97f, 1};
    list->liftShadow = 14;
    auto* dialog = panel->AddComponent<RawImageSortBlock>();
    dialog->m_Content = ReOrderableListContent(listObject);
    dialog->m_RawImageSortBlock = panel;
    dialog->m_ButtonSelectBlock = &bar->GetSceneObject();
    dialog->m_PrefabElement = MakeSortRow(canvas->GetScene(), placeholder);

    MakeDialogButton(card, "ButtonOK", "OK", 16, UiFactory::ButtonKind::Filled)
        ->m_OnClick.AddListener(dialog, &RawImageSortBlock::OnClickButtonOK);
    MakeDialogButton(card, "ButtonCancel", "Cancel", 16 + 132 + 8, UiFactory::ButtonKind::Text)
        ->m_OnClick.AddListener(dialog, &RawImageSortBlock::OnClickButtonCancel);
    return panel;
}
}  // namespace

void BuildPaletteUi(EditorScene& editor) {
    SceneObject* canvas = editor.canvas;
    SceneManager* manager = editor.manager;
    const std::shared_ptr<Texture> placeholder = PlaceholderPicture();
    ButtonSelectBlock* bar = BuildBar(canvas, manager, placeholder);
    bar->m_EditBlockManager = editor.editBlockManager;
    // Toasts show over the bar.
    if (SceneObject* toast = canvas->FindChild("Toast")) bar->GetSceneObject().SetSiblingIndex(toast->SiblingIndex());
    bar->m_RawImageButtonAddMax = BuildAddMaxNotice(canvas, bar);
    bar->m_RawImageEditBlock = BuildEntryEditor(canvas, manager, bar, placeholder);
    bar->m_RawImageSortBlock = BuildSortDialog(canvas, bar, placeholder);
    bar->m_RawImageEditBlock->GetComponent<RawImageEditBlock>()->m_EditBlockManager = editor.editBlockManager;
    bar->m_RawImageSortBlock->GetComponent<RawImageSortBlock>()->m_EditBlockManager = editor.editBlockManager;
    if (SceneObject* modes = canvas->FindChild("ButtonMode"))
        if (auto* buttonMode = modes->GetComponent<ButtonMode>()) buttonMode->m_ButtonAddBlock = &bar->GetSceneObject();
    bar->GetSceneObject().SetActive(true);
}
