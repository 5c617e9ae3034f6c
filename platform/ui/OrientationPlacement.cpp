/*
 * Folds screen orientation and the other object's visibility into one small number each frame, and
 * places the rectangle again when that differs from the number last applied.
 */
#include "platform/ui/OrientationPlacement.h"

#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
// A square screen counts as landscape (0).
int Orientation() { return Screen::Height() > Screen::Width() ? 1 : 0; }
}  // namespace

void OrientationPlacement::LateUpdate() {
    // Portrait with the other object showing gives 1 | 2 = 3.
    const int state = Orientation() | (m_WhileShown && m_WhileShown->ActiveInHierarchy() ? 2 : 0);
    if (state != m_applied) Apply();
}

void OrientationPlacement::Apply() {
    const bool portrait = Orientation() == 1;
    const bool other = m_WhileShown && m_WhileShown->ActiveInHierarchy();
    m_applied = (portrait ? 1 : 0) | (other ? 2 : 0);
    const Placement& p = other ? (portrait ? m_PortraitWhileShown : m_LandscapeWhileShown)
                               : (portrait ? m_Portrait : m_Landscape);
    if (auto* rect = GetSceneObject().GetComponent<RectTransform>()) {
        rect->SetAnchors(p.anchorMin, p.anchorMax);
        rect->SetPivot(p.pivot);
        // Offsets go last because they are measured from the anchors set above.
        rect->SetOffsets(p.offsetMin, p.offsetMax);
    }
}

}  // namespace platform
