/*
 * Compares the applied orientation with the screen's on each LateUpdate and rewrites the rectangle
 * when they differ; a square screen counts as landscape.
 */
#include "platform/ui/OrientationPlacement.h"

#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
int Orientation() { return Screen::Height() > Screen::Width() ? 1 : 0; }
}  // namespace

void OrientationPlacement::LateUpdate() {
    if (Orientation() != m_applied) Apply();
}

void OrientationPlacement::Apply() {
    m_applied = Orientation();
    const Placement& p = m_applied == 1 ? m_Portrait : m_Landscape;
    if (auto* rect = GetSceneObject().GetComponent<RectTransform>()) {
        rect->SetAnchors(p.anchorMin, p.anchorMax);
        rect->SetPivot(p.pivot);
        // Comes last because SetOffsets derives the anchored position from the pivot.
        rect->SetOffsets(p.offsetMin, p.offsetMax);
    }
}

}  // namespace platform
