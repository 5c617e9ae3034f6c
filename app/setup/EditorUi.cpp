// The editing scene's user interface: mode bar, camera buttons, undo and redo, range rectangle, toast
// and processing indicator, on one screen-space canvas.
#include <string>

#include "app/setup/EditorControls.h"
#include "app/setup/EditorSetup.h"
#include "camera/ButtonCamera.h"
#include "history/BlockHistory.h"
#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Icons.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/OrientationPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "editor/SceneManager.h"
#include "controls/ButtonMirror.h"
#include "controls/ButtonMode.h"
#include "dialogs/ShortcutKeys.h"

using namespace platform;
using namespace editor_controls;

namespace {
// Icons the toolkit's table does not name.
constexpr char32_t kIconKeyboardLeft = 0xE314;
constexpr char32_t kIconKeyboardRight = 0xE315;
constexpr char32_t kIconKeyboardUp = 0xE316;
constexpr char32_t kIconKeyboardDown = 0xE313;
constexpr char32_t kIconCenterFocus = 0xE3B4;  // reset the view
constexpr char32_t kIconHourglass = 0xE88B;
constexpr char32_t kIconViewModule = 0xE8F0;  // fill: rows of blocks
constexpr char32_t kIconFlip = 0xE3E8;        // the mirror

// A label filling its parent.
Text* AddLabel(SceneObject* parent, const std::string& text, FontFace face, float size, const Color& color) {
    SceneObject* label = UiFactory::CreateText(parent, "Text", text, size, color);
    label->GetComponent<RectTransform>()->Stretch();
    Text* t = label->GetComponent<Text>();
    t->m_FontFace = face;
    t->m_Wrap = false;
    return t;
}

// The icon and the tooltip of each edit mode's button.
struct ModeLook {
    char32_t icon;
    std::string tooltip;
};
ModeLook ModeButton(int mode) {
    switch (mode) {
        case SceneManager::MODE_NONE:
            return {Icons::PanTool, "View only"};
        case SceneManager::MODE_ADD:
            return {Icons::Add, "Add blocks"};
        case SceneManager::MODE_DELETE:
            return {Icons::Delete, "Delete blocks"};
        case SceneManager::MODE_POINT:
            return {Icons::TouchApp, "Pick blocks (" + std::string(ShortcutKeys::KEYS_SELECT_ALL) + ": all)"};
        case SceneManager::MODE_RANGE:
            return {Icons::SelectAll, "Select by rectangle"};
        case SceneManager::MODE_FILL:
            return {kIconViewModule, "Fill a row or a wall"};
        default:
            PLATFORM_ASSERT(false, "ModeButton(): no button for this mode");
            return {Icons::Help, ""};
    }
}

// The range rectangle: its pivot at its top-left corner, anchored at the screen's bottom left so its
// world position is screen pixels. The input loop sizes it; (0, 0) hides it.
void BuildSelectArea(SceneObject* canvas, SceneManager* manager) {
    SceneObject* area = MakeRect("SelectArea", canvas, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    auto* areaImage = area->AddComponent<UiImage>();
    // A light see-through fill with a thin border: the blocks under it stay in sight.
    areaImage->m_Color = Color{0.25f, 0.55f, 1.0f, 0.2f};
    areaImage->m_OutlineWidth = 1.5f;
    areaImage->m_OutlineColor = Color{0.2f, 0.5f, 1.0f, 0.9f};
    areaImage->m_RaycastTarget = false;
    manager->m_SelectArea = area;
}

// The mode bar down the left edge, centred: one button per edit mode, then the mirror toggle.
// ButtonMode marks the button at the index of the current mode, so the buttons go in mode order from
// 0, from the top (row by row on a wide screen, where the bar has two columns).
void BuildModeBar(SceneObject* canvas, SceneManager* manager) {
    static_assert(SceneManager::MODE_NONE == 0 && SceneManager::MODE_FILL + 1 == kModeSlots);
    SceneObject* modeBar = MakeRect("ButtonMode", canvas, {0, 0.5f}, {0, 0.5f}, {kMargin, 0}, kModeBarTall);
    const auto barAt = [](const Vector2& size) {
        return OrientationPlacement::Placement{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kMargin, -size.y / 2},
                                               {kMargin + size.x, size.y / 2}};
    };
    auto* barPlacement = modeBar->AddComponent<OrientationPlacement>();
    barPlacement->m_Landscape = barAt(kModeBarWide);
    barPlacement->m_Portrait = barAt(kModeBarTall);
    // Each slot of the bar, on either kind of screen; its tooltip beside the whole bar.
    const auto place = [modeBar](Button* b, int slot) {
        if (auto* tip = b->GetSceneObject().GetComponent<Tooltip>()) tip->m_Beside = modeBar;
        const auto at = [&](bool wide) {
            const Vector2 c = ModeBarSlot(slot, wide);
            const Vector2 half(kControlSize / 2);
            return OrientationPlacement::Placement{{0, 1}, {0, 1}, {0.5f, 0.5f}, c - half, c + half};
        };
        auto* placement = b->GetSceneObject().AddComponent<OrientationPlacement>();
        placement->m_Landscape = at(true);
        placement->m_Portrait = at(false);
    };
    ButtonMode* buttonMode = modeBar->AddComponent<ButtonMode>();
    buttonMode->m_Manager = &manager->GetSceneObject();
    for (int mode = 0; mode < kModeSlots; ++mode) {
        const ModeLook look = ModeButton(mode);
        Button* b = MakeIconButton("Mode" + std::to_string(mode), modeBar, {0, 1}, ModeBarSlot(mode, false), look.icon,
                                   look.tooltip, Unavailable::Current, Tooltip::Side::Right);
        place(b, mode);
        b->m_OnClick.AddListener(buttonMode, &ButtonMode::OnClickButtonMode, mode);
        buttonMode->m_Buttons.emplace_back(&b->GetSceneObject());
    }

    // The mirror toggle, with the planes it mirrors across under its icon.
    Button* mirror = MakeIconButton("ButtonMirror", modeBar, {0, 1}, ModeBarSlot(kModeSlots, false), kIconFlip,
                                    ButtonMirror::TooltipOf(0), Unavailable::Greyed, Tooltip::Side::Right);
    place(mirror, kModeSlots);
    Text* caption = AddLabel(&mirror->GetSceneObject(), "", FontFace::Medium, 13, Color{1, 1, 1, 1});
    caption->GetSceneObject().SetName("Caption");
    caption->GetSceneObject().GetComponent<RectTransform>()->Stretch(0, 3, 0, kControlSize - 17);
    caption->m_RaycastTarget = false;
    auto* toggle = mirror->GetSceneObject().AddComponent<ButtonMirror>();
    toggle->m_Manager = &manager->GetSceneObject();
    toggle->m_Icon = mirror->GetSceneObject().FindChild("Text");
    toggle->m_Caption = &caption->GetSceneObject();
    toggle->m_OnColor = kAccent;
    mirror->m_OnClick.AddListener(toggle, &ButtonMirror::OnClickButtonMirror);
}

// Undo and redo along the top edge, right of the mode bar (which reaches the top on the shortest
// screens).
void BuildHistoryButtons(SceneObject* canvas, SceneManager* manager) {
    BlockHistory* history = manager->GetSceneObject().GetComponent<BlockHistory>();
    const Vector2 size(kControlSize);
    Button* undo = MakeIconButton("ButtonHistoryPrev", canvas, {0, 1}, {0, 0}, Icons::Undo,
                                  WithKeys("Undo", ShortcutKeys::KEYS_UNDO));
    Button* redo = MakeIconButton("ButtonHistoryNext", canvas, {0, 1}, {0, 0}, Icons::Redo,
                                  WithKeys("Redo", ShortcutKeys::KEYS_REDO));
    PlaceBesideModeBar(&undo->GetSceneObject(), {0, -kMargin}, size);
    PlaceBesideModeBar(&redo->GetSceneObject(), {kPitch, -kMargin}, size);
    undo->m_OnClick.AddListener(manager, &SceneManager::OnClickButtonHistory, -1);
    redo->m_OnClick.AddListener(manager, &SceneManager::OnClickButtonHistory, 1);
    history->m_ButtonHistoryPrev = &undo->GetSceneObject();
    history->m_ButtonHistoryNext = &redo->GetSceneObject();
}

// Camera buttons, bottom right: a cross of pan arrows around the reset button, zoom in and out in
// its upper corners.
void BuildCameraPad(SceneObject* canvas, SceneObject* camera) {
    constexpr float pitch = kControlSize + kGap;
    constexpr float side = kCameraPadSide;
    SceneObject* cameraPad = MakeRect("ButtonCamera", canvas, {1, 0}, {1, 0}, {-kMargin, kMargin}, {side, side});
    PlaceClearOfPaletteStrip(cameraPad, {1, 0}, {1, 0}, {-kMargin, kMargin}, {side, side});
    ButtonCamera* buttonCamera = cameraPad->AddComponent<ButtonCamera>();
    buttonCamera->m_Camera = camera;
    struct Pad {
        const char* name;
        int column, row;  // from the bottom left
        char32_t icon;
        const char* tooltip;
        void (ButtonCamera::*down)(int);
        void (ButtonCamera::*up)(int);
        int value;
    };
    const Pad pads[] = {
        {"ZoomIn", 0, 2, Icons::ZoomIn, "Zoom in", &ButtonCamera::OnPointerDownButtonCameraScale,
         &ButtonCamera::OnPointerUpButtonCameraScale, -1},
        {"ZoomOut", 2, 2, Icons::ZoomOut, "Zoom out", &ButtonCamera::OnPointerDownButtonCameraScale,
         &ButtonCamera::OnPointerUpButtonCameraScale, 1},
        {"PanUp", 1, 2, kIconKeyboardUp, "Pan up", &ButtonCamera::OnPointerDownButtonCameraCenterY,
         &ButtonCamera::OnPointerUpButtonCameraCenterY, 1},
        {"PanLeft", 0, 1, kIconKeyboardLeft, "Pan left", &ButtonCamera::OnPointerDownButtonCameraCenterX,
         &ButtonCamera::OnPointerUpButtonCameraCenterX, -1},
        {"PanRight", 2, 1, kIconKeyboardRight, "Pan right", &ButtonCamera::OnPointerDownButtonCameraCenterX,
         &ButtonCamera::OnPointerUpButtonCameraCenterX, 1},
        {"PanDown", 1, 0, kIconKeyboardDown, "Pan down", &ButtonCamera::OnPointerDownButtonCameraCenterY,
         &ButtonCamera::OnPointerUpButtonCameraCenterY, -1},
    };
    auto at = [&](int column, int row) {
        return Vector2(kControlSize / 2 + pitch * column, kControlSize / 2 + pitch * row);
    };
    for (const Pad& pad : pads) {
        // Tooltips go where they cover no other button of the pad, or the fewest.
        const Tooltip::Side tipSide = pad.row == 2 ? Tooltip::Side::Above : Tooltip::Side::Left;
        Button* b = MakeIconButton(pad.name, cameraPad, {0, 0}, at(pad.column, pad.row), pad.icon, pad.tooltip,
                                   Unavailable::Greyed, tipSide);
        b->m_OnPointerDown.AddListener(buttonCamera, pad.down, pad.value);
        b->m_OnPointerUp.AddListener(buttonCamera, pad.up, pad.value);
    }
    Button* reset = MakeIconButton("Reset", cameraPad, {0, 0}, at(1, 1), kIconCenterFocus, "Reset view",
                                   Unavailable::Greyed, Tooltip::Side::Left);
    reset->m_OnClick.AddListener(buttonCamera, &ButtonCamera::OnClickButtonCameraCenter);
}

// Toast, bottom centre.
void BuildToast(SceneObject* canvas, SceneManager* manager) {
    // Above the camera pad, as wide as the narrowest screen allows; longer messages (a screenshot's
    // path) take more lines, and the toast grows upward to hold them.
    const float above = kMargin + kCameraPadSide + kMargin;
    const Vector2 size(kMinShortSide - 2 * kMargin, 64);
    SceneObject* toast = MakeRect("Toast", canvas, {0.5f, 0}, {0.5f, 0}, {0, above}, size);
    PlaceClearOfPaletteStrip(toast, {0.5f, 0}, {0.5f, 0}, {0, above}, size);
    auto* toastImage = toast->AddComponent<UiImage>();
    toastImage->m_Color = Color{0.15f, 0.17f, 0.21f, 0.92f};
    toastImage->m_CornerRadius = 32;
    toastImage->m_RaycastTarget = false;
    auto* column = toast->AddComponent<VerticalLayoutGroup>();
    column->m_Padding = {16, 16, 18, 18};
    column->m_ChildAlignment = TextAnchor::MiddleCenter;
    column->m_ChildControlWidth = column->m_ChildControlHeight = true;
    column->m_ChildForceExpandWidth = true;
    toast->AddComponent<LayoutElement>()->m_MinHeight = 64;
    toast->AddComponent<ContentSizeFitter>()->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* toastText = AddLabel(toast, "", FontFace::Medium, 20, Color{1, 1, 1, 1});
    toastText->m_Wrap = true;
    manager->m_RawImageShowToast = toast;
    manager->m_RawImageShowToastText = &toastText->GetSceneObject();
}

// The fill's size beside the pointer: its pivot at its bottom-left corner, anchored at the screen's
// bottom left so its world position is screen pixels; the fill tool places and shows it.
void BuildFillReadout(SceneObject* canvas, SceneManager* manager) {
    SceneObject* readout = MakeRect("FillReadout", canvas, {0, 0}, {0, 0}, {0, 0}, {124, 52});
    auto* image = readout->AddComponent<UiImage>();
    image->m_Color = Color{0.15f, 0.17f, 0.21f, 0.9f};
    image->m_CornerRadius = 14;
    image->m_RaycastTarget = false;
    // The tool sizes it to its words.
    Text* text = AddLabel(readout, "", FontFace::Medium, 20, Color{1, 1, 1, 1});
    text->m_RaycastTarget = false;
    readout->SetActive(false);
    manager->m_FillReadout = readout;
}

// Processing indicator: covers the screen and takes every touch while undo or redo runs.
void BuildProcessingIndicator(SceneObject* canvas, SceneManager* manager) {
    SceneObject* processing = UiFactory::CreateObject(canvas, "Processing");
    processing->GetComponent<RectTransform>()->Stretch();
    auto* shade = processing->AddComponent<UiImage>();
    shade->m_Color = Color{0.08f, 0.10f, 0.14f, 0.35f};
    SceneObject* badge = MakeRect("Badge", processing, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    auto* badgeImage = badge->AddComponent<UiImage>();
    badgeImage->m_Color = Color{1, 1, 1, 0.96f};
    badgeImage->m_CornerRadius = 28;
    badgeImage->m_ShadowSize = 10;
    AddLabel(badge, Icons::Utf8(kIconHourglass), FontFace::Icons, 64, kAccent);
    processing->SetActive(false);
    manager->m_RawImageProcessing = processing;
}
}  // namespace

void BuildEditorUi(Scene& scene, EditorScene& editor) {
    SceneObject* events = scene.CreateObject("EventSystem");
    events->AddComponent<EventSystem>();

    // Built inactive: the controls wake up once everything they refer to is set (StartEditor).
    SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->SetActive(false);
    canvas->SetLayer(SceneManager::STR_UI);
    canvas->AddComponent<RectTransform>();
    ConfigureEditorCanvas(*canvas->AddComponent<Canvas>());
    editor.canvas = canvas;

    BuildSelectArea(canvas, editor.manager);
    BuildModeBar(canvas, editor.manager);
    BuildHistoryButtons(canvas, editor.manager);
    BuildCameraPad(canvas, editor.camera);
    BuildToast(canvas, editor.manager);
    BuildFillReadout(canvas, editor.manager);
    BuildProcessingIndicator(canvas, editor.manager);
    BuildTooltipCanvas(scene);
}
