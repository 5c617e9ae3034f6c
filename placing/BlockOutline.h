#pragma once
// The outline that shows, under a resting mouse in delete and point modes, the block a click would
// take: the edges of the block's cells as thin bars in the mode's colour, a little outside its faces.
// The tool decides which block (by the same pick as the click) and tells it. Like the add preview,
// the outline's object has no collider, tag or Block and hangs outside the block group: rays, the
// position rule, the history and design files never see it.
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Material;
class Mesh;
}  // namespace platform

class BlockOutline {
public:
    // `outline`: an inactive object with a MeshFilter and a MeshRenderer, drawn by the main camera.
    void Attach(platform::Ref<platform::SceneObject> outline);

    void Show(const platform::SceneObject& block, const platform::Color& colour);
    void Hide();

    bool IsShown() const;
    // The block outlined; none while hidden.
    const platform::SceneObject* Outlined() const { return IsShown() ? m_block.Get() : nullptr; }

private:
    platform::Ref<platform::SceneObject> m_outline;
    std::shared_ptr<platform::Material> m_material;
    std::shared_ptr<platform::Mesh> m_mesh;
    platform::Vector3 m_meshSize{0.0f};  // the block size m_mesh outlines
    platform::Ref<platform::SceneObject> m_block;
};
