/*
 * Rebuilds the title every frame from the controller's file name and unsaved state, so opening,
 * saving and editing need not report to it.
 */
#include "controls/WindowTitle.h"

#include "platform/render/Display.h"
#include "editor/SceneManager.h"

using namespace platform;

// An empty name with unsaved changes starts the title with "* New design".
std::string WindowTitle::ForDesign(const std::string& fileName, bool unsaved) {
    return (unsaved ? "* " : "") + (fileName.empty() ? std::string("New design") : fileName) + " \u2013 " +
           SceneManager::APP_NAME;
}

void WindowTitle::LateUpdate() {
    Display* display = Display::Current();
    const SceneManager* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    if (display && manager) display->SetTitle(ForDesign(manager->m_FileName, manager->IsUnsaved()));
}
