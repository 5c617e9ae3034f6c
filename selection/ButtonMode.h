#pragma once
// The mode bar: one button per edit mode; the current mode's button is not interactable.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}
class SceneManager;

class ButtonMode : public platform::ComponentOf<ButtonMode> {
public:
    static constexpr const char* kTypeName = "ButtonMode";

    platform::Ref<platform::SceneObject> m_Manager;
    std::vector<platform::Ref<platform::SceneObject>> m_Buttons;
    platform::Ref<platform::SceneObject> m_ButtonAddBlock;
    platform::Ref<platform::SceneObject> m_ButtonSelectMode;
    SceneManager* m_SceneManager = nullptr;
    int m_LastMode = -1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnClickButtonMode(int mode);

    // Every button interactable but the one at index `current`, which marks the bar's current item.
    static void MarkCurrent(const std::vector<platform::Ref<platform::SceneObject>>& buttons, int current);
};
