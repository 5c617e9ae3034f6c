// The editing scene's user interface: mode bar, camera buttons, undo and redo, range rectangle, toast
// and processing indicator, on one screen-space canvas.
#include <string>

#include "app/setup/EditorSetup.h"
#include "camera/ButtonCamera.h"
#include "history/BlockHistory.h"
#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Icons.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiFactory.h"
#include "scene/SceneManager.h"
#include "selection/ButtonMode.h"

using namespace platform;

namespace {
// Icons the toolkit's table does not name.
constexpr char32_t kIconKeyboardLeft = 0xE314;
constexpr char32_t kIconKeyboardRight = 0xE315;
constexpr char32_t kIconKeyboardUp = 0xE316;
constexpr char32_t kIconKeyboardDown = 0xE313;
constexpr char32_t kIconCenterFocus = 0xE3B4;  // reset the view
constexpr char32_t kIconHourglass = 0xE88B;

const Color kInk{0.20f, 0.23f, 0.28f, 1};
const Color kAccent{0.16f, 0.45f, 0.86f, 1};

// A control placed at `position` from its anchor point, with its pivot where given.
SceneObject* MakeRect(const std::string& name, SceneObject* parent, const Vector2& anchor, const Vector2& pivot,
                      const Vector2& position, const Vector2& size) {
    SceneObject* o = UiFactory::CreateObject(parent, name);
    auto* rect = o->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return o;
}

// A label filling its parent.
Text* AddLabel(SceneObject* parent, const std::string& text, FontFace face, float size, const Color& color) {
    SceneObject* label = UiFactory::CreateText(parent, "Text", text, size, color);
    label->GetComponent<RectTransform>()->Stretch();
    Text* t = label->GetComponent<Text>();
    t->m_FontFace = face;
    t->m_Wrap = false;
    return t;
}

}  // namespace

Button* MakeIconButton(const std::string& name, SceneObject* parent, const Vector2& anchor, const Vector2& position,
                       char32_t icon, float size, Unavailable unavailable) {
    SceneObject* o = UiFactory::CreateIconButton(parent, name, icon);
    auto* rect = o->GetComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta({size, size});
    rect->SetAnchoredPosition(position);
    auto* image = o->GetComponent<UiImage>();
    image->m_Color = Color{1, 1, 1, 0.94f};
    image->m_CornerRadius = size * 0.25f;
    image->m_ShadowSize = 6;
    auto* button = o->GetComponent<Button>();
    button->m_Colors.normalColor = Color{1, 1, 1, 1};
    button->m_Colors.highlightedColor = Color{0.96f, 0.97f, 1.0f, 1};
    button->m_Colors.pressedColor = Color{0.80f, 0.84f, 0.90f, 1.0f};
    button->m_Colors.disabledColor = unavailable == Unavailable::Current ? Color{0.78f, 0.87f, 1.0f, 1.0f}
                                                                         : Color{0.85f, 0.86f, 0.88f, 0.55f};
    Text* label = o->FindChild("Text")->GetComponent<Text>();
    label->m_FontSize = size * 0.56f;
    label->m_Color = kInk;
    return button;
}

namespace {
// The icon of each edit mode's button.
char32_t ModeIcon(int mode) {
    switch (mode) {
        case SceneManager::MODE_NONE:
            return Icons::PanTool;
        case SceneManager::MODE_ADD:
            return Icons::Add;
        case SceneManager::MODE_DELETE:
            return Icons::Delete;
        case SceneManager::MODE_POINT:
            return Icons::TouchApp;
        case SceneManager::MODE_RANGE:
            return Icons::SelectAll;
        default:
            PLATFORM_ASSERT(false, "ModeIcon(): no icon for this mode");
            return Icons::Help;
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

// The mode bar down the left edge: one button per edit mode. ButtonMode marks the button at the index
// of the current mode, so the buttons go in mode order from 0.
void BuildModeBar(SceneObject* canvas, SceneManager* manager) {
    static_assert(SceneManager::MODE_NONE == 0);
    constexpr int count = SceneManager::MODE_RANGE + 1;
    constexpr float pitch = 76;
    SceneObject* modeBar = MakeRect("ButtonMode", canvas, {0, 0.5f}, {0, 0.5f}, {16, 0}, {pitch, count * pitch});
    ButtonMode* buttonMode = modeBar->AddComponent<ButtonMode>();
    buttonMode->m_Manager = &manager->GetSceneObject();
    for (int mode = 0; mode < count; ++mode) {
        Button* b = MakeIconButton("Mode" + std::to_string(mode), modeBar, {0.5f, 1.0f}, {0, -pitch / 2 - pitch * mode},
                                   ModeIcon(mode), 64, Unavailable::Current);
        b->m_OnClick.AddListener(buttonMode, &ButtonMode::OnClickButtonMode, mode);
        buttonMode->m_Buttons.emplace_back(&b->GetSceneObject());
    }
}

// Undo and redo, top left.
void BuildHistoryButtons(SceneObject* canvas, SceneManager* manager) {
    BlockHistory* history = manager->GetSceneObject().GetComponent<BlockHistory>();
    Button* undo = MakeIconButton("ButtonHistoryPrev", canvas, {0, 1}, {54, -54}, Icons::Undo);
    Button* redo = MakeIconButton("ButtonHistoryNext", canvas, {0, 1}, {130, -54}, Icons::Redo);
    undo->m_OnClick.AddListener(manager, &SceneManager::OnClickButtonHistory, -1);
    redo->m_OnClick.AddListener(manager, &SceneManager::OnClickButtonHistory, 1);
    history->m_ButtonHistoryPrev = &undo->GetSceneObject();
    history->m_ButtonHistoryNext = &redo->GetSceneObject();
}

// Camera buttons, bottom right: zoom, a cross of pan arrows around the reset button.
void BuildCameraPad(SceneObject* canvas, SceneObject* camera) {
    SceneObject* cameraPad = MakeRect("ButtonCamera", canvas, {1, 0}, {1, 0}, {-16, 16}, {220, 300});
    ButtonCamera* buttonCamera = cameraPad->AddComponent<ButtonCamera>();
    buttonCamera->m_Camera = camera;
    struct Pad {
        const char* name;
        Vector2 at;
        char32_t icon;
        void (ButtonCamera::*down)(int);
        void (ButtonCamera::*up)(int);
        int value;
    };
    const Pad pads[] = {
        {"ZoomIn", {-146, 264}, Icons::ZoomIn, &ButtonCamera::OnPointerDownButtonCameraScale,
         &ButtonCamera::OnPointerUpButtonCameraScale, -1},
        {"ZoomOut", {-70, 264}, Icons::ZoomOut, &ButtonCamera::OnPointerDownButtonCameraScale,
         &ButtonCamera::OnPointerUpButtonCameraScale, 1},
        {"PanUp", {-110, 182}, kIconKeyboardUp, &ButtonCamera::OnPointerDownButtonCameraCenterY,
         &ButtonCamera::OnPointerUpButtonCameraCenterY, 1},
        {"PanLeft", {-182, 110}, kIconKeyboardLeft, &ButtonCamera::OnPointerDownButtonCameraCenterX,
         &ButtonCamera::OnPointerUpButtonCameraCenterX, -1},
        {"PanRight", {-38, 110}, kIconKeyboardRight, &ButtonCamera::OnPointerDownButtonCameraCenterX,
         &ButtonCamera::OnPointerUpButtonCameraCenterX, 1},
        {"PanDown", {-110, 38}, kIconKeyboardDown, &ButtonCamera::OnPointerDownButtonCameraCenterY,
         &ButtonCamera::OnPointerUpButtonCameraCenterY, -1},
    };
    for (const Pad& pad : pads) {
        Button* b = MakeIconButton(pad.name, cameraPad, {1, 0}, pad.at, pad.icon, 64);
        b->m_OnPointerDown.AddListener(buttonCamera, pad.down, pad.value);
        b->m_OnPointerUp.AddListener(buttonCamera, pad.up, pad.value);
    }
    Button* reset = MakeIconButton("Reset", cameraPad, {1, 0}, {-110, 110}, kIconCenterFocus, 64);
    reset->m_OnClick.AddListener(buttonCamera, &ButtonCamera::OnClickButtonCameraCenter);
}

// Toast, bottom centre.
void BuildToast(SceneObject* canvas, SceneManager* manager) {
    SceneObject* toast = MakeRect("Toast", canvas, {0.5f, 0}, {0.5f, 0}, {0, 40}, {520, 64});
    auto* toastImage = toast->AddComponent<UiImage>();
    toastImage->m_Color = Color{0.15f, 0.17f, 0.21f, 0.92f};
    toastImage->m_CornerRadius = 32;
    toastImage->m_RaycastTarget = false;
    Text* toastText = AddLabel(toast, "", FontFace::Medium, 24, Color{1, 1, 1, 1});
    manager->m_RawImageShowToast = toast;
    manager->m_RawImageShowToastText = &toastText->GetSceneObject();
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
    Canvas* scaler = canvas->AddComponent<Canvas>();
    scaler->m_ScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    scaler->m_ReferenceResolution = {1280, 720};
    // Halfway between width and height: the same control size in landscape and portrait.
    scaler->m_MatchWidthOrHeight = 0.5f;
    editor.canvas = canvas;

    BuildSelectArea(canvas, editor.manager);
    BuildModeBar(canvas, editor.manager);
    BuildHistoryButtons(canvas, editor.manager);
    BuildCameraPad(canvas, editor.camera);
    BuildToast(canvas, editor.manager);
    BuildProcessingIndicator(canvas, editor.manager);
}
