#include "controls/ButtonMode.h"

#include "platform/core/SceneObject.h"
#include "editor/SceneManager.h"

using namespace platform;

void ButtonMode::LateUpdate() {
    if (!m_SceneManager) return;
    const int mode = m_SceneManager->m_Mode;
    if (!showMode(mode)) return;
    if (m_ButtonAddBlock) m_ButtonAddBlock->SetActive(false);
    if (m_ButtonSelectMode) m_ButtonSelectMode->SetActive(false);
    if (mode == SceneManager::MODE_ADD && m_ButtonAddBlock) m_ButtonAddBlock->SetActive(true);
}

void ButtonMode::OnClickButtonMode(int mode) {
    if (m_SceneManager) m_SceneManager->SetMode(mode);
}
