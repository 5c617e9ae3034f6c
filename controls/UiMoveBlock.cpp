/*
 * Turns the three handle groups with the camera once the base class has placed them, and shows
 * them last, so they appear at the current angle.
 */
#include "controls/UiMoveBlock.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "scene/EditModes.h"

using namespace platform;

void UiMoveBlock::Awake() {
    SelectionHandles::Awake();
    // An empty group still adds an entry, which keeps m_DefaultAngle in step with m_ButtonGroups.
    for (const Ref<SceneObject>& group : m_ButtonGroups)
        m_DefaultAngle.push_back(group ? group->EulerAngles() : Vector3(0.0f));
}

void UiMoveBlock::LateUpdate() {
    if (!followSelection(EditModes::SELECT_MOVE)) return;
    if (m_Camera) {
        const Vector3 view = m_Camera->EulerAngles();
        const float pitch = view.x, yaw = view.y;
        const float y = yaw * 0.017453292f;
        // At pitch 30 and yaw 0 the x group tilts by -60 and the z group by 0; at yaw 90 it is 0
        // and 60.
        const Vector3 tilts[3] = {{(pitch - 90) * std::cos(y), 0, 0}, {0, yaw, 0}, {(90 - pitch) * std::sin(y), 0, 0}};
        for (int i = 0; i < 3; ++i)
            if (m_ButtonGroups[i]) m_ButtonGroups[i]->SetEulerAngles(m_DefaultAngle[i] + tilts[i]);
    }
    showButtons();
}
