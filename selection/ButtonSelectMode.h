#pragma once
// The select-mode bar: one button per select mode; the current select mode's button is not
// interactable. The input loop shows the bar while the selection holds blocks.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}
class SceneManager;

class ButtonSelectMode : public platform::ComponentOf<ButtonSelectMode> {
public:
    static constexpr const char* kTypeName = "ButtonSelectMode";

    platform::Ref<platform::SceneObject> m_Manager;
    std::vector<platform::Ref<platform::SceneObject>> m_Buttons;  // indexed by select mode
    SceneManager* m_SceneManager = nullptr;
    int m_LastMode = -1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnClickButtonSelectMode(int mode);
};
