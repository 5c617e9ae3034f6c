#pragma once
// The scene's pause (a phone sending the app to the background, where it may be ended without a
// further word and no frame runs) writes what the recovery file lacks, and waits until it is on the
// disk. A scene module, as only modules hear of the pause; the recovery part adds it when it starts.
#include <functional>

#include "platform/core/Scene.h"

class RecoveryPauseHook : public platform::SceneModule {
public:
    explicit RecoveryPauseHook(platform::Scene& scene) : SceneModule(scene) {}
    // What the pause runs (the recovery part's write); none to leave it.
    void SetOnPause(std::function<void()> write) { m_write = std::move(write); }
    void OnPause() override {
        if (m_write) m_write();
    }

private:
    std::function<void()> m_write;
};
