#pragma once
// What the mode bar and the select-mode bar share: one button per mode value, and the button of the
// current mode made not interactable, which marks it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}
class SceneManager;

class ModeButtons : public platform::Component {
public:
    platform::Ref<platform::SceneObject> m_Manager;                // carries the scene controller
    std::vector<platform::Ref<platform::SceneObject>> m_Buttons;  // indexed by mode value
    SceneManager* m_SceneManager = nullptr;
    int m_LastMode = -1;  // the mode last shown; -1 refreshes at the next chance

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // When `mode` is not the one last shown: marks its button and returns true.
    bool showMode(int mode);
};
