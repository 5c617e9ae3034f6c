#pragma once
// The scene's pause (a phone sending the app to the background, where it may be ended without a
// further word and no frame runs) writes what the recovery file lacks, and waits until it is on the
// disk. A scene module, as only modules hear of the pause; the recovery part adds it when it starts.
#include "platform/core/Scene.h"

class DesignRecovery;

class RecoveryPauseHook : public platform::SceneModule {
public:
    explicit RecoveryPauseHook(platform::Scene& scene) : SceneModule(scene) {}
    void SetRecovery(DesignRecovery* recovery) { m_recovery = recovery; }
    void OnPause() override;

private:
    DesignRecovery* m_recovery = nullptr;
};
