#pragma once
// Draws the mesh of the MeshFilter on the same object with a material.
//
// A renderer is drawn by a camera when its object is active in the hierarchy, the renderer is
// enabled and the object's layer is in the camera's culling mask. It tells the renderer module's
// watchers about every change of what it draws (see RendererWatcher).
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

class MeshFilter;

class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
    static constexpr const char* kTypeName = "MeshRenderer";

    MeshRenderer() { WantEvents(); }
    explicit MeshRenderer(std::shared_ptr<Material> material) : m_sharedMaterial(std::move(material)) {
        WantEvents();
    }
    // A copy shares the material (a per-object copy too) and is registered with no renderer yet.
    MeshRenderer(const MeshRenderer& other);

    // The material as set, possibly shared with other renderers.
    const std::shared_ptr<Material>& SharedMaterial() const { return m_sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on the first call after the shared one was set, it is copied and
    // named "<name> (Instance)"; changing it affects this renderer only.
    Material* GetMaterial();
    // Takes `material` as this renderer's own material (no copy is made).
    void SetMaterial(std::shared_ptr<Material> material);

    // Opaque renderers are drawn in ascending sorting order, those of equal order near to far; where
    // two surfaces meet at exactly the same depth, the one drawn later shows.
    int m_SortingOrder = 0;

    // The mesh filter on the same object, or null.
    MeshFilter* GetMeshFilter() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformChanged() override;
    void OnPlaceChanged() override { Changed(); }
    // Tells the watchers that what this renderer draws may have changed (the mesh filter calls it).
    void Changed();

private:
    friend class Renderer;
    void WantEvents() {
        WantTransformEvents();
        WantPlaceEvents();
    }
    std::shared_ptr<Material> m_sharedMaterial;
    bool m_ownsMaterial = false;  // m_sharedMaterial is this renderer's own copy
    mutable Ref<MeshFilter> m_filter;
    int m_registryIndex = -1;  // slot in the Renderer's list of drawable renderers
    int m_layer = 0;           // the layer it is listed under there, and its slot in that list
    int m_layerIndex = -1;
};

}  // namespace platform
