/*
 * Writes the governor's measured rate into the label on its own object. Awake looks up the three
 * components once; Update then polls the debug flag every frame, so switching debug mode needs no
 * notification.
 */
#include "controls/FpsDisplay.h"

#include "services/FpsControl.h"
#include "platform/core/Assert.h"
#include "platform/io/LocalNumber.h"
#include "platform/ui/Text.h"
#include "editor/SceneManager.h"

using namespace platform;

void FpsDisplay::Awake() {
    PLATFORM_ASSERT(m_Manager, "FpsDisplay::Awake(): no scene controller object to read from");
    m_SceneManager = m_Manager->GetComponent<SceneManager>();
    m_FpsControl = m_Manager->GetComponent<FpsControl>();
    m_Text = GetSceneObject().GetComponent<Text>();
    PLATFORM_ASSERT(m_SceneManager && m_FpsControl, "FpsDisplay::Awake(): m_Manager lacks SceneManager or FpsControl");
    PLATFORM_ASSERT(m_Text, "FpsDisplay::Awake(): no text label on the display's object");
}

// Starts hidden: the label stays off until the first Update has read the debug flag.
void FpsDisplay::OnEnable() { show(false); }

void FpsDisplay::Update() { show(m_SceneManager && m_SceneManager->m_DebugMode); }

void FpsDisplay::show(bool on) {
    if (!m_Text) return;
    m_Text->SetEnabled(on);
    m_Text->SetText(on && m_FpsControl ? LocalNumber::Fixed(m_FpsControl->m_Fps, 2) + " [FPS]" : "");
}
