/*
 * Puts the controller's recovery offer to the user and passes the answer back to it. Ask only
 * reads the offer and shows the panel; the offer itself is acted on by the Restore or Discard
 * button.
 */
#include "dialogs/RawImageRecovery.h"

#include "editor/SceneManager.h"
#include "platform/ui/Text.h"

using namespace platform;

bool RawImageRecovery::Ask() {
    const SceneManager* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    if (!manager || !manager->HasRecoveryOffer()) return false;
    const std::string name = manager->RecoveryOfferName();
    const size_t blocks = manager->RecoveryOfferBlocks();
    // An unnamed design is called "a new design", and the count sets the plural: 1 gives "(1
    // block)", 2 gives "(2 blocks)".
    if (m_Message)
        m_Message->SetText(SceneManager::APP_NAME + " was closed before the changes to " +
                           (name.empty() ? std::string("a new design") : "\u201C" + name + "\u201D") + " (" +
                           std::to_string(blocks) + (blocks == 1 ? " block" : " blocks") +
                           ") were saved. Restore them, or discard them?");
    if (m_RawImageRecovery) m_RawImageRecovery->SetActive(true);
    return true;
}

void RawImageRecovery::OnClickButtonRestore() {
    auto* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    // Hidden before the controller is checked, so the question goes away even without one.
    if (m_RawImageRecovery) m_RawImageRecovery->SetActive(false);
    if (!manager) return;
    manager->RestoreRecovery();
    manager->ShowToast(TEXT_RESTORED);
}

void RawImageRecovery::OnClickButtonDiscard() {
    auto* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    if (m_RawImageRecovery) m_RawImageRecovery->SetActive(false);
    if (manager) manager->DiscardRecovery();
}
