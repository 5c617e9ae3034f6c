/*
 * Keeps a block's listing in the scene's BlockIndex in step with its state, and changes how the
 * block is drawn. Enabling, disabling and place changes go through Refresh, which updates
 * m_listedKey; moves, Create and SetColor only report that key. Looks are changed on the children
 * "Shape" and "Texture", and a missing child is skipped.
 */
#include "scene/Block.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "scene/BlockIndex.h"
#include "scene/ColoredMaterials.h"
#include "scene/Tags.h"

using namespace platform;

void Block::Awake() {
    // The size in cells is the local scale of the "Shape" child, as the template was built.
    if (SceneObject* shape = GetSceneObject().FindChild("Shape")) m_Size = shape->LocalScale();
}

void Block::OnEnable() { BlockIndex::Of(GetScene()).Refresh(this, GetSceneObject(), true, m_listedKey.value); }

void Block::OnDisable() { BlockIndex::Of(GetScene()).Refresh(this, GetSceneObject(), false, m_listedKey.value); }

void Block::OnTransformChanged() { changed(); }

void Block::OnPlaceChanged() {
    // Without this test a place change on a disabled block would list it.
    if (IsActiveAndEnabled()) BlockIndex::Of(GetScene()).Refresh(this, GetSceneObject(), true, m_listedKey.value);
}

void Block::changed() {
    // An unlisted block has key 0 and tells nobody; listing it later does the notifying.
    if (m_listedKey.value) BlockIndex::Of(GetScene()).Changed(m_listedKey.value);
}

void Block::Create(const std::string& id, bool temp) {
    m_Temp = temp;
    m_Id = id;
    updateBlock(m_Size, temp);
    changed();
}

// Needs an m_Size that is nonzero on each axis. At root scale 1, a size of 2 gives 1 + 0.2 / 2 =
// 1.1, so 2.2 cells across. Each call with temp set adds to the scale again.
void Block::updateBlock(const Vector3& /*size*/, bool temp) {
    if (!temp) return;
    SceneObject& root = GetSceneObject();
    // Grow by 0.2 cells along each of the block's own axes, 0.1 on each side.
    root.SetLocalScale(root.LocalScale() + Vector3(0.2f / m_Size.x, 0.2f / m_Size.y, 0.2f / m_Size.z));
    if (SceneObject* shape = root.FindChild("Shape")) {
        if (auto* renderer = shape->GetComponent<MeshRenderer>()) {
            renderer->SetSharedMaterial(m_MaterialTransparent);
            renderer->SetEnabled(true);
        }
    }
    if (SceneObject* texture = root.FindChild("Texture")) texture->SetActive(false);
}

void Block::SetVirtual() {
    SceneObject& root = GetSceneObject();
    if (SceneObject* shape = root.FindChild("Shape")) GetScene().Destroy(shape);
    if (SceneObject* texture = root.FindChild("Texture")) {
        const int layer = Layers::FromName(Tags::STR_VIRTUAL);
        for (SceneObject* child : texture->Children()) child->SetLayer(layer);
    }
}

namespace {
// The renderers of the block's faces: the children of "Texture".
template <typename F>
void ForEachFace(const SceneObject& root, F f) {
    if (SceneObject* texture = root.FindChild("Texture"))
        for (SceneObject* child : texture->Children())
            if (auto* renderer = child->GetComponent<MeshRenderer>()) f(*renderer);
}
}  // namespace

// The first face with a material decides. BaseOf looks past a coloured copy, so the answer is the
// same after SetColor.
BlockColor Block::DefaultColor() const {
    BlockColor color;
    bool found = false;
    ForEachFace(GetSceneObject(), [&](MeshRenderer& renderer) {
        if (found || !renderer.SharedMaterial()) return;
        color = BlockColor::FromColor(ColoredMaterials::BaseOf(renderer.SharedMaterial())->m_Color);
        found = true;
    });
    return color;
}

void Block::SetColor(BlockColor color) {
    if (color.IsSet() && color == DefaultColor()) color = BlockColor();
    if (color == m_Color) return;
    m_Color = color;
    // BaseOf matters most for none: Of then returns what it is given, so a coloured copy passed in
    // would stay.
    ForEachFace(GetSceneObject(), [&](MeshRenderer& renderer) {
        if (const std::shared_ptr<Material>& material = renderer.SharedMaterial())
            renderer.SetSharedMaterial(ColoredMaterials::Of(ColoredMaterials::BaseOf(material), color));
    });
    changed();
}
