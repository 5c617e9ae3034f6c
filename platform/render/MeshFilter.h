#pragma once
// Holds the mesh that the MeshRenderer on the same object draws.
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshFilter : public ComponentOf<MeshFilter> {
public:
    static constexpr const char* kTypeName = "MeshFilter";

    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : m_SharedMesh(std::move(mesh)) {}

    // A copied filter shares the mesh.
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_SharedMesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    // The renderer on the same object hears of the filter coming, going and changing its mesh.
    void OnEnable() override { TellRenderer(); }
    void OnDisable() override { TellRenderer(); }

private:
    void TellRenderer() const;
    std::shared_ptr<Mesh> m_SharedMesh;
};

}  // namespace platform
