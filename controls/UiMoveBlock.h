#pragma once
// The move handles "Button_Move_X_plus" ... "Button_Move_Z_minus": shown in the move select mode at
// the selection group, in three groups that tilt with the camera so that the handles face the
// viewer; a tap steps the selection one cell, a drag pushes it cell by cell.
#include <array>
#include <vector>

#include "controls/SelectionHandles.h"

class UiMoveBlock : public platform::ComponentOf<UiMoveBlock, SelectionHandles> {
public:
    static constexpr const char* kTypeName = "UiMoveBlock";

    std::array<platform::Ref<platform::SceneObject>, 3> m_ButtonGroups;  // the x, y and z handles
    std::vector<platform::Vector3> m_DefaultAngle;                       // their world Euler angles at wake-up

    void Awake() override;
    void LateUpdate() override;
};
