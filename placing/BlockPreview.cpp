#include "placing/BlockPreview.h"

#include "platform/core/Assert.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {
constexpr float kAlpha = 0.5f;
}

void BlockPreview::Attach(Ref<SceneObject> preview) {
    m_preview = preview;
    if (!preview) return;
    MeshRenderer* renderer = preview->GetComponent<MeshRenderer>();
    PLATFORM_ASSERT(renderer && preview->GetComponent<MeshFilter>(), "BlockPreview::Attach(): the preview needs a mesh and a renderer");
    // Its own material, so that taking an entry's colour changes nothing else.
    m_material = std::make_shared<Material>("BlockPreview", MaterialKind::Transparent);
    renderer->SetSharedMaterial(m_material);
    preview->SetActive(false);
}

void BlockPreview::Show(const SceneObject& prefab, const Vector3& position, const Quaternion& rotation) {
    if (!m_preview) return;
    // The shape the position rule measures, with the colour and face look of the block's faces.
    const SceneObject* shape = prefab.FindChild("Shape");
    const MeshFilter* shapeMesh = shape ? shape->GetComponent<MeshFilter>() : nullptr;
    if (!shapeMesh) return Hide();
    MeshFilter* filter = m_preview->GetComponent<MeshFilter>();
    if (filter->SharedMesh() != shapeMesh->SharedMesh()) filter->SetSharedMesh(shapeMesh->SharedMesh());
    if (m_id != prefab.Name()) {
        m_id = prefab.Name();
        const SceneObject* faces = prefab.FindChild("Texture");
        const MeshRenderer* face = faces ? faces->GetComponentInChildren<MeshRenderer>(true) : nullptr;
        const Material* look = face ? face->SharedMaterial().get() : nullptr;
        m_material->m_Color = look ? look->m_Color : Color{1, 1, 1, 1};
        m_material->m_Color.a = kAlpha;
        m_material->m_MainTexture = look ? look->m_MainTexture : nullptr;
        m_material->m_EdgeShade = look && look->m_EdgeShade;
    }
    m_preview->SetLocalPose(position, rotation, shape->LocalScale());
    if (!m_preview->ActiveSelf()) m_preview->SetActive(true);
}

void BlockPreview::Hide() {
    if (m_preview && m_preview->ActiveSelf()) m_preview->SetActive(false);
}

bool BlockPreview::IsShown() const { return m_preview && m_preview->ActiveSelf(); }

Vector3 BlockPreview::Position() const { return m_preview ? m_preview->LocalPosition() : Vector3(0.0f); }
