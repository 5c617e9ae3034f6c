/*
 * Places and sizes the handles for a derived class, whose LateUpdate calls followSelection and,
 * when that returns true, showButtons. The two steps are separate, so a derived class can pose its
 * handles in between.
 */
#include "controls/SelectionHandles.h"

#include <algorithm>

#include "camera/CameraAngle.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "editor/SceneManager.h"

using namespace platform;

void SelectionHandles::Awake() {
    m_SceneManager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    // Kept as the base because followSelection overwrites the local scale: multiplying the current
    // one would compound frame by frame.
    m_DefaultScale = GetSceneObject().LocalScale();
}

float SelectionHandles::DensityScale() const {
    // A desktop's screen keeps the zoom's sizes, which suit a mouse.
    if (m_LeastUnitDp <= 0 || Screen::Height() <= 0 || Screen::Dpi() <= Screen::kDesktopDpi) return 1.0f;
    // A unit at the default zoom: the orthographic view is 20 units high.
    const float unitPixels = static_cast<float>(Screen::Height()) / 20.0f;
    // For example, 48 dp at 320 dpi is 96 pixels; on a screen 1080 pixels high a unit has 54, so
    // the factor is 96 / 54, about 1.78.
    const float leastPixels = m_LeastUnitDp * Screen::Dpi() / 160.0f;
    return std::max(1.0f, leastPixels / unitPixels);
}

bool SelectionHandles::followSelection(int selectMode) {
    const bool shown = m_SceneManager && m_SceneManager->m_SelectMode == selectMode && m_SceneManager->HasSelection();
    if (!shown) {
        if (m_Buttons) m_Buttons->SetActive(false);
        return false;
    }
    SceneObject& self = GetSceneObject();
    if (m_SceneManager->m_GroupSelectBlock) self.SetPosition(m_SceneManager->m_GroupSelectBlock->Position());
    if (const CameraAngle* cam = m_Camera ? m_Camera->GetComponent<CameraAngle>() : nullptr)
        self.SetLocalScale(m_DefaultScale * cam->m_Scale / 10.0f * DensityScale());
    return true;
}

void SelectionHandles::showButtons() {
    if (m_Buttons) m_Buttons->SetActive(true);
}
