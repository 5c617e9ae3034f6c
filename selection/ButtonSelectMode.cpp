/*
 * Polls the scene manager's select mode once a frame and re-marks the buttons only when it differs
 * from the last one seen; a click just requests a mode.
 */
#include "selection/ButtonSelectMode.h"

#include "platform/core/SceneObject.h"
#include "scene/SceneManager.h"
#include "selection/ButtonMode.h"

using namespace platform;

void ButtonSelectMode::Awake() { m_SceneManager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr; }

// Forgetting the last mode makes the next LateUpdate mark again, even for an unchanged mode 0.
void ButtonSelectMode::OnEnable() { m_LastMode = -1; }

void ButtonSelectMode::OnDisable() { ButtonMode::MarkCurrent(m_Buttons, -1); }

void ButtonSelectMode::LateUpdate() {
    if (!m_SceneManager) return;
    const int mode = m_SceneManager->m_SelectMode;
    if (mode == m_LastMode) return;
    m_LastMode = mode;
    ButtonMode::MarkCurrent(m_Buttons, mode);
}

void ButtonSelectMode::OnClickButtonSelectMode(int mode) {
    if (m_SceneManager) m_SceneManager->SetSelectMode(mode);
}
