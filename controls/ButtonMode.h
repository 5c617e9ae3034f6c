#pragma once
// The mode bar: one button per edit mode; the current mode's button is not interactable. The palette
// bar shows while the current mode's tool places the palette's entry (add and fill), and a change of
// mode hides the select-mode bar until the input loop shows it again.
#include "controls/ModeButtons.h"

class ButtonMode : public platform::ComponentOf<ButtonMode, ModeButtons> {
public:
    static constexpr const char* kTypeName = "ButtonMode";

    platform::Ref<platform::SceneObject> m_ButtonAddBlock;
    platform::Ref<platform::SceneObject> m_ButtonSelectMode;

    void LateUpdate() override;

    void OnClickButtonMode(int mode);
};
