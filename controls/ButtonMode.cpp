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
    // The modes that place the current entry show the palette it is chosen from.
    const EditTool* tool = m_SceneManager->GetTool(mode);
    if (tool && tool->UsesPalette() && m_ButtonAddBlock) m_ButtonAddBlock->SetActive(true);
}

void ButtonMode::OnClickButtonMode(int mode) {
    if (m_SceneManager) m_SceneManager->SetMode(mode);
}
