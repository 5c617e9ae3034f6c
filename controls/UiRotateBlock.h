#pragma once
// The rotate handles "Button_Rotate_X", "_Y" and "_Z": shown in the rotate select mode at the
// selection group; a tap on one turns the selection a quarter turn about its axis.
#include "controls/SelectionHandles.h"

class UiRotateBlock : public platform::ComponentOf<UiRotateBlock, SelectionHandles> {
public:
    static constexpr const char* kTypeName = "UiRotateBlock";

    void LateUpdate() override;
};
