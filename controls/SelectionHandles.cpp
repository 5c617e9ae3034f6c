#include "controls/SelectionHandles.h"

#include "camera/CameraAngle.h"
#include "platform/core/SceneObject.h"
#include "editor/SceneManager.h"

using namespace platform;

void SelectionHandles::Awake() {
    m_SceneManager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    m_DefaultScale = GetSceneObject().LocalScale();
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
        self.SetLocalScale(m_DefaultScale * cam->m_Scale / 10.0f);
    return true;
}

void SelectionHandles::showButtons() {
    if (m_Buttons) m_Buttons->SetActive(true);
}
