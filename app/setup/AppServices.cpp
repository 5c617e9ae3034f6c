// The app services in the editing scene: the frame-rate readout with the control that switches the
// debug mode.
#include "app/FpsDisplay.h"
#include "app/setup/EditorSetup.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scene/SceneManager.h"

using namespace platform;

namespace {
constexpr char32_t kIconSpeed = 0xE9E4;

// Top right: a small toggle, and the readout to its left, right-aligned against it.
void BuildFrameRateReadout(SceneManager& manager, SceneObject* canvas) {
    SceneObject* toggle = UiFactory::CreateIconButton(canvas, "ButtonDebug", kIconSpeed, UiFactory::ButtonKind::Text);
    auto* toggleRect = toggle->GetComponent<RectTransform>();
    toggleRect->SetAnchors({1, 1}, {1, 1});
    toggleRect->SetSizeDelta({48, 48});
    toggleRect->SetAnchoredPosition({-40, -40});
    toggle->FindChild("Text")->GetComponent<Text>()->m_FontSize = 26;
    toggle->GetComponent<Button>()->m_OnClick.AddListener(&manager, &SceneManager::OnClickButtonDebug);

    SceneObject* label = UiFactory::CreateText(canvas, "FpsDisplay", "", 20, Color{0.20f, 0.23f, 0.28f, 1},
                                               TextAnchor::MiddleRight);
    auto* labelRect = label->GetComponent<RectTransform>();
    labelRect->SetAnchors({1, 1}, {1, 1});
    labelRect->SetPivot({1, 0.5f});
    labelRect->SetSizeDelta({160, 48});
    labelRect->SetAnchoredPosition({-72, -40});
    Text* text = label->GetComponent<Text>();
    text->m_Wrap = false;
    text->m_RaycastTarget = false;
    label->AddComponent<FpsDisplay>()->m_Manager = &manager.GetSceneObject();
}

}  // namespace

void BuildAppServices(Scene&, EditorScene& editor) {
    if (!editor.canvas) return;
    BuildFrameRateReadout(*editor.manager, editor.canvas);
}
