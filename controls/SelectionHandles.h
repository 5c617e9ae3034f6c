#pragma once
// What the move and the rotate handles share: they stand at the selection group, grow and shrink with
// the camera's zoom so that they keep their size on the screen, and show only in their select mode
// while something is selected.
//
// At the default zoom one handle unit spans a twentieth of the screen's height: on a desktop that is
// plenty for a mouse, but a phone's dense screen would give a finger too little. So a handle unit
// spans at least m_LeastUnitDp dp (1/160 inch each, from the screen's density): on a 96 dpi screen
// of 720 pixels or more that is no change, on a phone the handles grow to a finger's size.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class SceneObject;
}
class SceneManager;

class SelectionHandles : public platform::Component {
public:
    platform::Ref<platform::SceneObject> m_Manager;  // carries the scene controller
    platform::Ref<platform::SceneObject> m_Camera;   // the main camera, with its orbit controller
    platform::Ref<platform::SceneObject> m_Buttons;  // parent of the handles: shown and hidden as a whole
    SceneManager* m_SceneManager = nullptr;
    platform::Vector3 m_DefaultScale{1.0f};
    float m_LeastUnitDp = 0;  // 0: the zoom alone sizes the handles

    // How much the density makes the handles larger than the zoom alone would: at least 1.
    float DensityScale() const;

    void Awake() override;

protected:
    // Hides the handles unless the select mode is `selectMode` and the selection holds blocks; else
    // puts them at the selection group, scaled with the zoom, and returns true (still hidden: the
    // caller shows them when it is done).
    bool followSelection(int selectMode);
    void showButtons();
};
