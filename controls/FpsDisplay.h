#pragma once
// The frame-rate readout: a text label that shows the governor's measured rate, "59.94 [FPS]", while
// the scene controller's debug mode is on, and is switched off and empty otherwise.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}
class SceneManager;
class FpsControl;

class FpsDisplay : public platform::ComponentOf<FpsDisplay> {
public:
    static constexpr const char* kTypeName = "FpsDisplay";

    // Fields, in declaration order.
    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object (set-up)
    platform::Ref<SceneManager> m_SceneManager;      // found on m_Manager
    platform::Ref<FpsControl> m_FpsControl;          // found on m_Manager
    platform::Ref<platform::Text> m_Text;            // the label on this object

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void show(bool on);
};
