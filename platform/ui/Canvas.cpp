/*
 * Fits a canvas to the screen: picks a scale in pixels per canvas unit, applies it to the scene
 * object, and sizes the rectangle so that scale times size gives the screen in pixels. The tree
 * below is laid out last, against that final rectangle. Canvases register with the scene's
 * UiModule while enabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiModule.h"

namespace platform {

float Canvas::ComputeScaleFactor(int w, int h, float dpi) const {
    float scale = 1.0f;
    switch (m_ScaleMode) {
        case ScaleMode::ConstantPixelSize:
            scale = m_ScaleFactor > 0 ? m_ScaleFactor : 1.0f;
            break;
        case ScaleMode::ConstantPhysicalSize:
            scale = dpi > 0 && m_ReferenceDpi > 0 ? dpi / m_ReferenceDpi : 1.0f;
            scale = std::max(scale, m_MinPixelsPerUnit);
            break;
        case ScaleMode::ScaleWithScreenSize:
        default: {
            // Returns before the logarithms: a zero size would give a scale of 0, which
            // UpdateLayout() divides by.
            if (w <= 0 || h <= 0 || m_ReferenceResolution.x <= 0 || m_ReferenceResolution.y <= 0) return 1.0f;
            const float lw = std::log2(static_cast<float>(w) / m_ReferenceResolution.x);
            const float lh = std::log2(static_cast<float>(h) / m_ReferenceResolution.y);
            const float match = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
            // Blends the ratios as powers of two. With a 1280 x 720 reference, a 2560 x 720 screen
            // gives lw = 1 and lh = 0, so a match of 0.5 yields 2^0.5, about 1.41.
            scale = std::exp2(lw + (lh - lw) * match);
            break;
        }
    }
    // Applied last, so it wins over m_MinPixelsPerUnit. A short side of 720 pixels that must hold
    // 900 units caps the scale at 0.8.
    if (m_MinShortSide > 0 && w > 0 && h > 0)
        scale = std::min(scale, static_cast<float>(std::min(w, h)) / m_MinShortSide);
    return scale;
}

RectTransform* Canvas::GetRectTransform() const { return GetSceneObject().GetComponent<RectTransform>(); }

void Canvas::UpdateLayout() {
    SceneObject& o = GetSceneObject();
    RectTransform* rt = o.GetComponent<RectTransform>();
    if (!rt) rt = o.AddComponent<RectTransform>();
    const int w = Screen::Width(), h = Screen::Height();
    m_appliedScale = ComputeScaleFactor(w, h, Screen::Dpi());
    const float s = m_appliedScale;
    if (o.LocalScale() != Vector3(s, s, 1.0f)) o.SetLocalScale({s, s, 1.0f});
    if (o.LocalRotation() != Quaternion(1, 0, 0, 0)) o.SetLocalRotation(Quaternion(1, 0, 0, 0));
    // The canvas rectangle covers the screen: corner at the origin, size in canvas units.
    if (rt->AnchorMin() != Vector2(0) || rt->AnchorMax() != Vector2(0)) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->Pivot() != Vector2(0)) rt->SetPivot({0, 0});
    // Dividing by the scale turns pixels into units: 1920 x 1080 at scale 1.5 is 1280 x 720 units.
    const Vector2 size(static_cast<float>(w) / s, static_cast<float>(h) / s);
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
    if (rt->AnchoredPosition() != Vector2(0)) rt->SetAnchoredPosition({0, 0});
    UiLayout::LayoutSubtree(*rt);
}

void Canvas::ForceUpdateCanvases(Scene& scene) {
    // Does nothing in a scene that has no UiModule.
    if (UiModule* ui = scene.FindModule<UiModule>()) ui->LayoutAll();
}

void Canvas::OnEnable() { GetScene().GetModule<UiModule>().Register(this); }

void Canvas::OnDisable() {
    // The module was handed this pointer in OnEnable(), so it must drop it before the canvas goes
    // away.
    if (UiModule* ui = GetScene().FindModule<UiModule>()) ui->Unregister(this);
}

void Canvas::OnDestroy() {
    if (UiModule* ui = GetScene().FindModule<UiModule>()) ui->Unregister(this);
}

}  // namespace platform
