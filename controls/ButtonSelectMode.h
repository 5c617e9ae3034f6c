#pragma once
// The select-mode bar: one button per select mode; the current select mode's button is not
// interactable. The input loop shows the bar while the selection holds blocks.
#include "controls/ModeButtons.h"

class ButtonSelectMode : public platform::ComponentOf<ButtonSelectMode, ModeButtons> {
public:
    static constexpr const char* kTypeName = "ButtonSelectMode";

    void LateUpdate() override;

    void OnClickButtonSelectMode(int mode);
};
