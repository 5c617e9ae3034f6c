#pragma once
// What the move and the rotate handles share: they stand at the selection group, grow and shrink with
// the camera's zoom so that they keep their size on the screen, and show only in their select mode
// while something is selected.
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

    void Awake() override;

protected:
    // Hides the handles unless the select mode is `selectMode` and the selection holds blocks; else
    // puts them at the selection group, scaled with the zoom, and returns true (still hidden: the
    // caller shows them when it is done).
    bool followSelection(int selectMode);
    void showButtons();
};
