#pragma once
// The see-through block that shows, under a resting mouse in add mode, the cell a click would fill.
// The controller decides where (by the same rule as the add itself) and tells it; this class only
// shows the current entry's shape there. The preview object has no collider, no tag and no Block
// and hangs outside the block group: rays, the position rule, the ground, the history and design
// files never see it.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Material;
}

class BlockPreview {
public:
    // `preview`: an inactive object of the editing frame with a MeshFilter and a MeshRenderer.
    void Attach(platform::Ref<platform::SceneObject> preview);

    // Shows the template's shape, in its own colour made see-through, at a position and rotation of
    // the editing frame.
    void Show(const platform::SceneObject& prefab, const platform::Vector3& position, const platform::Quaternion& rotation);
    void Hide();

    bool IsShown() const;
    // The block id and the position of the block shown; meaningful while it is shown.
    const std::string& Id() const { return m_id; }
    platform::Vector3 Position() const;

private:
    platform::Ref<platform::SceneObject> m_preview;
    std::shared_ptr<platform::Material> m_material;
    std::string m_id;
};
