/*
 * Switches the dialog panels off at wake-up and opens the main menu on request. LeaveEditing can
 * also be called alone, to release the selection without showing the menu.
 */
#include "dialogs/ButtonMenu.h"

#include "editor/SceneManager.h"

using namespace platform;

void ButtonMenu::Awake() {
    // A panel missing from this list keeps the active state the scene gave it, so a new dialog has
    // to be added here.
    for (const Ref<SceneObject>& panel :
         {m_RawImageMenu, m_RawImageFileNew, m_RawImageFileOpen, m_RawImageFileSave, m_RawImageFileDelete,
          m_RawImageFileNotSupported, m_RawImageFileFailedDelete, m_RawImageFileFailedWrite, m_RawImageQuestionLike,
          m_RawImageSetting, m_RawImageFileUnsaved, m_RawImageRecovery, m_RawImageExport})
        if (panel) panel->SetActive(false);
}

void ButtonMenu::LeaveEditing() {
    if (m_Manager)
        if (auto* manager = m_Manager->GetComponent<SceneManager>()) manager->ReleaseSelectBlock(true);
}

void ButtonMenu::OnClickButtonMenu() {
    LeaveEditing();
    if (m_RawImageMenu) m_RawImageMenu->SetActive(true);
}
