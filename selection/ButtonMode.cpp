#include "selection/ButtonMode.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "scene/SceneManager.h"

using namespace platform;

namespace {
void SetInteractable(const Ref<SceneObject>& button, bool interactable) {
    if (button)
        if (auto* b = button->GetComponent<Button>()) b->SetInteractable(interactable);
}
}  // namespace

void ButtonMode::Awake() { m_SceneManager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr; }

void ButtonMode::OnEnable() { m_LastMode = -1; }

void ButtonMode::OnDisable() {
    for (const auto& button : m_Buttons) SetInteractable(button, true);
}

void ButtonMode::LateUpdate() {
    if (!m_SceneManager) return;
    const int mode = m_SceneManager->m_Mode;
    if (mode == m_LastMode) return;
    m_LastMode = mode;
    for (const auto& button : m_Buttons) SetInteractable(button, true);
    if (mode >= 0 && mode < static_cast<int>(m_Buttons.size())) SetInteractable(m_Buttons[mode], false);
    if (m_ButtonAddBlock) m_ButtonAddBlock->SetActive(false);
    if (m_ButtonSelectMode) m_ButtonSelectMode->SetActive(false);
    if (mode == SceneManager::MODE_ADD && m_ButtonAddBlock) m_ButtonAddBlock->SetActive(true);
}

void ButtonMode::OnClickButtonMode(int mode) {
    if (m_SceneManager) m_SceneManager->SetMode(mode);
}
