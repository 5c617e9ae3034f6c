/*
 * Marks the current mode by making its button the one that cannot be clicked. The derived bars
 * call showMode every frame, and m_LastMode keeps it from touching the buttons until the mode
 * changes or the bar is enabled again.
 */
#include "controls/ModeButtons.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "editor/SceneManager.h"

using namespace platform;

namespace {
// Every button interactable but the one at index `current`.
void MarkCurrent(const std::vector<Ref<SceneObject>>& buttons, int current) {
    // An empty entry is skipped but still counts, so the index keeps matching the mode value.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            if (auto* b = buttons[i]->GetComponent<Button>()) b->SetInteractable(static_cast<int>(i) != current);
}
}  // namespace

void ModeButtons::Awake() { m_SceneManager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr; }

void ModeButtons::OnEnable() { m_LastMode = -1; }

// No index equals -1, so no button is left marked.
void ModeButtons::OnDisable() { MarkCurrent(m_Buttons, -1); }

bool ModeButtons::showMode(int mode) {
    if (mode == m_LastMode) return false;
    m_LastMode = mode;
    MarkCurrent(m_Buttons, mode);
    return true;
}
