#include "placing/BlockOutline.h"

#include "platform/core/Assert.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shapes.h"
#include "scene/Block.h"

using namespace platform;

namespace {
// World units: the bars' width, and how far the outline stands off the block's faces, so that it
// shows over them rather than in them.
constexpr float kThickness = 0.05f;
constexpr float kMargin = 0.03f;
}  // namespace

void BlockOutline::Attach(Ref<SceneObject> outline) {
    m_outline = outline;
    if (!outline) return;
    MeshRenderer* renderer = outline->GetComponent<MeshRenderer>();
    PLATFORM_ASSERT(renderer && outline->GetComponent<MeshFilter>(), "BlockOutline::Attach(): the outline needs a mesh and a renderer");
    // Unlit, so the colour reads the same on every side of the design.
    m_material = std::make_shared<Material>("BlockOutline", MaterialKind::Unlit);
    renderer->SetSharedMaterial(m_material);
    outline->SetActive(false);
}

void BlockOutline::Show(const SceneObject& block, const Color& colour) {
    if (!m_outline) return;
    const Block* b = block.GetComponent<Block>();
    const Vector3 size = b ? b->m_Size : Vector3(1.0f);
    if (!m_mesh || size != m_meshSize) {
        m_mesh = Shapes::BoxEdges(size + Vector3(2 * kMargin), kThickness);
        m_meshSize = size;
        m_outline->GetComponent<MeshFilter>()->SetSharedMesh(m_mesh);
    }
    m_material->m_Color = colour;
    m_block = &block;
    // A block's root stands at the middle of its cells.
    m_outline->SetPosition(block.Position());
    m_outline->SetRotation(block.Rotation());
    if (!m_outline->ActiveSelf()) m_outline->SetActive(true);
}

void BlockOutline::Hide() {
    if (m_outline && m_outline->ActiveSelf()) m_outline->SetActive(false);
    m_block = nullptr;
}

bool BlockOutline::IsShown() const { return m_outline && m_outline->ActiveSelf(); }
