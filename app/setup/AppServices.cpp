// The app services in the editing scene: the frame-rate readout (the menu switches the debug mode
// that shows it), the advertising object with its interstitial backdrop, and the sign-in client. The
// Drive request (MyGoogleApi) is left out: nothing in the editor needs it.
#include "services/AdMob.h"
#include "services/FirebaseClient.h"
#include "controls/FpsDisplay.h"
#include "app/setup/EditorControls.h"
#include "app/setup/EditorSetup.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Icons.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "editor/SceneManager.h"

using namespace platform;
using namespace editor_controls;

namespace {
// Top right, left of the menu button: the readout, right-aligned against it. The menu's "Frame rate"
// entry switches the debug mode that shows it.
void BuildFrameRateReadout(SceneManager& manager, SceneObject* canvas) {
    SceneObject* label = UiFactory::CreateText(canvas, "FpsDisplay", "", 20, Color{0.20f, 0.23f, 0.28f, 1},
                                               TextAnchor::MiddleRight);
    auto* labelRect = label->GetComponent<RectTransform>();
    labelRect->SetAnchors({1, 1}, {1, 1});
    labelRect->SetPivot({1, 0.5f});
    labelRect->SetSizeDelta({160, kControlSize});
    labelRect->SetAnchoredPosition({-kMargin - kControlSize - kGap, -kMargin - kControlSize / 2});
    Text* text = label->GetComponent<Text>();
    text->m_Wrap = false;
    text->m_RaycastTarget = false;
    label->AddComponent<FpsDisplay>()->m_Manager = &manager.GetSceneObject();
}

// The advertising object, switched off by the controller at start: behind an interstitial it dims
// the editor, with a close control for when the ad's own one is out of reach.
void BuildAdvertising(SceneManager& manager, SceneObject* canvas) {
    SceneObject* adObj = UiFactory::CreateObject(canvas, "AdMob");
    adObj->GetComponent<RectTransform>()->Stretch();
    AdMob* admob = adObj->AddComponent<AdMob>();

    SceneObject* background = UiFactory::CreatePanel(adObj, "Background", Color{0.05f, 0.06f, 0.08f, 0.85f});
    background->GetComponent<RectTransform>()->Stretch();
    SceneObject* close = UiFactory::CreateIconButton(background, "ButtonAdClose", Icons::Close);
    auto* closeRect = close->GetComponent<RectTransform>();
    closeRect->SetAnchors({1, 1}, {1, 1});
    closeRect->SetSizeDelta({kControlSize, kControlSize});
    closeRect->SetAnchoredPosition({-kMargin - kControlSize / 2, -kMargin - kControlSize / 2});
    close->GetComponent<Button>()->m_OnClick.AddListener(admob, &AdMob::OnClickButtonAd);
    UiFactory::AddTooltip(close, "Close");
    background->SetActive(false);
    admob->m_Background = background;

    manager.m_AdMob = adObj;
}
}  // namespace

void BuildAppServices(Scene& scene, EditorScene& editor) {
    scene.CreateObject("FirebaseClient")->AddComponent<FirebaseClient>();
    if (!editor.canvas) return;
    BuildFrameRateReadout(*editor.manager, editor.canvas);
    BuildAdvertising(*editor.manager, editor.canvas);
}
