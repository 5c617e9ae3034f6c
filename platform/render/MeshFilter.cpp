/*
 * Stores a filter's shared mesh, then notifies any MeshRenderer on the same object, so its
 * watchers find the new mesh in place.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    m_SharedMesh = std::move(mesh);
    TellRenderer();
}

void MeshFilter::TellRenderer() const {
    if (SceneObject* object = GetSceneObjectPtr())
        if (auto* renderer = object->GetComponent<MeshRenderer>()) renderer->Changed();
}

}  // namespace platform
