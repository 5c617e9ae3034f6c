/*
 * Polls the scene manager's mode in LateUpdate and, when it differs from the last one seen,
 * disables that mode's button and enables the rest; a click only passes its mode to the manager.
 */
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

// No MODE_ value is -1, so the next LateUpdate refreshes the bar even if the mode is unchanged.
void ButtonMode::OnEnable() { m_LastMode = -1; }

void ButtonMode::OnDisable() { MarkCurrent(m_Buttons, -1); }

void ButtonMode::MarkCurrent(const std::vector<Ref<SceneObject>>& buttons, int current) {
    for (const auto& button : buttons) SetInteractable(button, true);
    // The mode value is the index: MODE_DELETE (2) disables buttons[2], while -1 or an index past
    // the end leaves all enabled.
    if (current >= 0 && current < static_cast<int>(buttons.size())) SetInteractable(buttons[current], false);
}

void ButtonMode::LateUpdate() {
    if (!m_SceneManager) return;
    const int mode = m_SceneManager->m_Mode;
    if (mode == m_LastMode) return;
    m_LastMode = mode;
    MarkCurrent(m_Buttons, mode);
    if (m_ButtonAddBlock) m_ButtonAddBlock->SetActive(false);
    if (m_ButtonSelectMode) m_ButtonSelectMode->SetActive(false);
    if (mode == SceneManager::MODE_ADD && m_ButtonAddBlock) m_ButtonAddBlock->SetActive(true);
}

void ButtonMode::OnClickButtonMode(int mode) {
    if (m_SceneManager) m_SceneManager->SetMode(mode);
}
