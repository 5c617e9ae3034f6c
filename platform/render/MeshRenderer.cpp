#include "platform/render/MeshRenderer.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace platform {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentOf<MeshRenderer>(other), m_sharedMaterial(other.m_sharedMaterial) {}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    m_sharedMaterial = std::move(material);
    m_ownsMaterial = false;
}

Material* MeshRenderer::GetMaterial() {
    if (!m_sharedMaterial) return nullptr;
    if (!m_ownsMaterial) {
        m_sharedMaterial = Material::Instantiate(*m_sharedMaterial);
        m_ownsMaterial = true;
    }
    return m_sharedMaterial.get();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    m_sharedMaterial = std::move(material);
    m_ownsMaterial = m_sharedMaterial != nullptr;
}

MeshFilter* MeshRenderer::GetMeshFilter() const {
    MeshFilter* filter = m_filter.Get();
    if (!filter && GetSceneObjectPtr()) {
        filter = GetSceneObject().GetComponent<MeshFilter>();
        m_filter = filter;
    }
    return filter;
}

void MeshRenderer::OnEnable() { GetScene().GetModule<Renderer>().Register(this); }

void MeshRenderer::OnDisable() {
    if (Renderer* renderer = GetScene().FindModule<Renderer>()) renderer->Unregister(this);
}

void MeshRenderer::OnDestroy() {
    if (Renderer* renderer = GetScene().FindModule<Renderer>()) renderer->Unregister(this);
}

}  // namespace platform
