/*
 * Passes the scene's pause on to the recovery's blocking write.
 */
#include "recovery/RecoveryPauseHook.h"

#include "recovery/DesignRecovery.h"

void RecoveryPauseHook::OnPause() {
    if (m_recovery) m_recovery->WriteNow();
}
