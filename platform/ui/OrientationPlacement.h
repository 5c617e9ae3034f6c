#pragma once
// Places its rectangle one way while the screen is wider than tall and another way while it is taller
// than wide, and again each time it is shown, so whatever moved it while it was hidden is undone.
//
// Optionally a second pair of placements holds while another object shows (is active in the
// hierarchy): a control that makes room for a bar that comes and goes beside it. The change takes
// effect in the next step after all per-frame steps.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {

class OrientationPlacement : public ComponentOf<OrientationPlacement> {
public:
    static constexpr const char* kTypeName = "OrientationPlacement";

    struct Placement {
        Vector2 anchorMin{0.5f, 0.5f};
        Vector2 anchorMax{0.5f, 0.5f};
        Vector2 pivot{0.5f, 0.5f};
        Vector2 offsetMin{0.0f};  // lower-left edge from the anchor rectangle's lower-left corner
        Vector2 offsetMax{0.0f};  // upper-right edge from its upper-right corner
    };
    Placement m_Landscape;
    Placement m_Portrait;
    // While m_WhileShown shows, these hold instead (none: the two above always hold).
    Ref<SceneObject> m_WhileShown;
    Placement m_LandscapeWhileShown;
    Placement m_PortraitWhileShown;

    void OnEnable() override { Apply(); }
    void LateUpdate() override;
    // Places the rectangle for the screen, and the other object, as they are now.
    void Apply();

private:
    int m_applied = -1;  // bit 0: portrait; bit 1: the other object shows
};

}  // namespace platform
