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
    Changed();
}

Material* MeshRenderer::GetMaterial() {
    if (!m_sharedMaterial) return nullptr;
    if (!m_ownsMaterial) {
        m_sharedMaterial = Material::Instantiate(*m_sharedMaterial);
        m_ownsMaterial = true;
        Changed();
    }
    return m_sharedMaterial.get();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    m_sharedMaterial = std::move(material);
    m_ownsMaterial = m_sharedMaterial != nullptr;
    Changed();
}

MeshFilter* MeshRenderer::GetMeshFilter() const {
    MeshFilter* filter = m_filter.Get();
    if (!filter && GetSceneObjectPtr()) {
        filter = GetSceneObject().GetComponent<MeshFilter>();
        m_filter = filter;
    }
    return filter;
}

void MeshRenderer::Changed() {
    SceneObject* object = GetSceneObjectPtr();
    // Watchers hear of a renderer from its first enabling to its destruction, which is only called
    // for awoken components. One that is not drawn has nothing to tell them: its enabling tells them
    // of all that changed meanwhile (a design's hidden "Shape" renderers are half of its renderers).
    if (!object || object->IsTemplate() || !HasAwoken() || IsDestroyed() || !IsActiveAndEnabled()) return;
    if (Renderer* renderer = object->GetScene().FindModule<Renderer>()) renderer->NotifyChanged(*this);
}

void MeshRenderer::OnTransformChanged() {
    // Layer changes come this way too.
    if (Renderer* renderer = GetScene().FindModule<Renderer>()) renderer->Refile(this);
    Changed();
}

void MeshRenderer::OnEnable() {
    Renderer& renderer = GetScene().GetModule<Renderer>();
    renderer.Register(this);
    renderer.NotifyChanged(*this);
}

void MeshRenderer::OnDisable() {
    if (Renderer* renderer = GetScene().FindModule<Renderer>()) {
        renderer->Unregister(this);
        renderer->NotifyChanged(*this);
    }
}

void MeshRenderer::OnDestroy() {
    if (Renderer* renderer = GetScene().FindModule<Renderer>()) {
        renderer->Unregister(this);
        renderer->NotifyDestroyed(*this);
    }
}

}  // namespace platform
