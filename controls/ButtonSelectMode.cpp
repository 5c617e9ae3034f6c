/*
 * Marks the current select mode's button each frame and passes clicks to the scene controller.
 */
#include "controls/ButtonSelectMode.h"

#include "editor/SceneManager.h"

void ButtonSelectMode::LateUpdate() {
    if (m_SceneManager) showMode(m_SceneManager->m_SelectMode);
}

void ButtonSelectMode::OnClickButtonSelectMode(int mode) {
    if (m_SceneManager) m_SceneManager->SetSelectMode(mode);
}
