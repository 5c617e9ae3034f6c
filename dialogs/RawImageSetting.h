#pragma once
// The settings dialog: the main camera's projection, kept in the preferences store under
// "CameraMode" (0 perspective, any other value orthographic; 1 when absent). The scene controller
// applies the stored value from the next frame on.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Dropdown;
}

class RawImageSetting : public platform::ComponentOf<RawImageSetting> {
public:
    static constexpr const char* kTypeName = "RawImageSetting";

    static constexpr const char* KEY_CAMERA_MODE = "CameraMode";

    // Fields, in declaration order (set-up).
    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object
    platform::Ref<platform::SceneObject> m_RawImageMenu;
    platform::Ref<platform::SceneObject> m_RawImageSetting;
    platform::Ref<platform::SceneObject> m_Camera;  // the main camera
    platform::Ref<platform::Dropdown> m_DropdowCameraMde;  // index 0 perspective, 1 orthographic

    // Each showing starts from the stored value.
    void OnEnable() override;
    void OnClickButtonOK();
    void OnClickButtonCancel();

private:
    void close();
};
