#pragma once
// Places its rectangle one way while the screen is wider than tall and another way while it is taller
// than wide, and again each time it is shown, so whatever moved it while it was hidden is undone.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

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

    void OnEnable() override { Apply(); }
    void LateUpdate() override;
    // Places the rectangle for the screen as it is now.
    void Apply();

private:
    int m_applied = -1;  // 0 landscape, 1 portrait
};

}  // namespace platform
