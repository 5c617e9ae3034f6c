/*
 * Draws blocks of one template see-through, either by lending the template's shape mesh to the
 * preview object or by baking many copies into merged meshes. Attach comes first: it makes the
 * materials, the merged meshes and the second object that the rest uses, and without a preview
 * object both Show calls do nothing. Each Show takes the look, records the items and then switches
 * the objects on or off. The recorded items, id, colour and m_single tell the next call whether
 * anything has to be rebuilt.
 */
#include "placing/BlockPreview.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {
constexpr float kAlpha = 0.5f;
// Refused blocks: a see-through red, the same for every shape, a little larger than the block, so
// that one standing where a block stands wraps it rather than fighting its faces.
constexpr Color kRefused{0.93f, 0.26f, 0.21f, 0.45f};
constexpr float kRefusedGrowth = 1.04f;

// Compares in order, so the same items in another order count as a change and lead to a rebuild.
bool SameItems(std::span<const BlockPreview::Item> a, const std::vector<BlockPreview::Item>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].rotation != b[i].rotation || a[i].refused != b[i].refused) return false;
    return true;
}
}  // namespace

void BlockPreview::Attach(Ref<SceneObject> preview) {
    m_preview = preview;
    if (!preview) return;
    MeshRenderer* renderer = preview->GetComponent<MeshRenderer>();
    PLATFORM_ASSERT(renderer && preview->GetComponent<MeshFilter>(), "BlockPreview::Attach(): the preview needs a mesh and a renderer");
    // Its own material, so that taking an entry's colour changes nothing else.
    m_material = std::make_shared<Material>("BlockPreview", MaterialKind::Transparent);
    renderer->SetSharedMaterial(m_material);
    preview->SetActive(false);

    m_refusedMaterial = std::make_shared<Material>("BlockPreviewRefused", MaterialKind::Transparent, kRefused);
    // Shares the preview's parent, so item poses in the editing frame mean the same for both
    // objects.
    SceneObject* refused = preview->GetScene().CreateObject("BlockPreviewRefused", preview->Parent());
    refused->SetLayer(preview->Layer());
    refused->AddComponent<MeshFilter>();
    refused->AddComponent<MeshRenderer>(m_refusedMaterial);
    refused->SetActive(false);
    m_refused = refused;
    for (int i = 0; i < 2; ++i) m_merged[i] = std::make_shared<Mesh>(i == 0 ? "BlockPreviewMerged" : "BlockPreviewRefused");
}

void BlockPreview::takeLook(const SceneObject& prefab, BlockColor color) {
    // The look is copied only when the id or colour changes; a template altered under the same
    // name keeps its earlier look here.
    if (m_id == prefab.Name() && m_color == color) return;
    m_id = prefab.Name();
    m_color = color;
    const SceneObject* faces = prefab.FindChild("Texture");
    const MeshRenderer* face = faces ? faces->GetComponentInChildren<MeshRenderer>(true) : nullptr;
    const Material* look = face ? face->SharedMaterial().get() : nullptr;
    // The given colour wins, then the face material's, then white. The alpha is overwritten
    // afterwards, so a source alpha of 1 or 0.2 still ends as 0.5.
    m_material->m_Color = color.IsSet() ? color.ToColor() : look ? look->m_Color : Color{1, 1, 1, 1};
    m_material->m_Color.a = kAlpha;
    m_material->m_MainTexture = look ? look->m_MainTexture : nullptr;
    m_material->m_EdgeShade = look && look->m_EdgeShade;
    // The refused material follows the texture and edge shading but keeps its own red.
    m_refusedMaterial->m_MainTexture = m_material->m_MainTexture;
    m_refusedMaterial->m_EdgeShade = m_material->m_EdgeShade;
}

void BlockPreview::Show(const SceneObject& prefab, const Vector3& position, const Quaternion& rotation, BlockColor color) {
    if (!m_preview) return;
    // The shape the position rule measures, with the colour and face look of the block's faces.
    const SceneObject* shape = prefab.FindChild("Shape");
    const MeshFilter* shapeMesh = shape ? shape->GetComponent<MeshFilter>() : nullptr;
    if (!shapeMesh) return Hide();
    MeshFilter* filter = m_preview->GetComponent<MeshFilter>();
    if (filter->SharedMesh() != shapeMesh->SharedMesh()) filter->SetSharedMesh(shapeMesh->SharedMesh());
    takeLook(prefab, color);
    // The mesh is drawn without the template's hierarchy, so the shape's scale has to be set here.
    m_preview->SetLocalPose(position, rotation, shape->LocalScale());
    if (!m_preview->ActiveSelf()) m_preview->SetActive(true);
    if (m_refused && m_refused->ActiveSelf()) m_refused->SetActive(false);
    m_items.assign(1, Item{position, rotation, false});
    m_single = true;
}

void BlockPreview::Show(const SceneObject& prefab, std::span<const Item> items, BlockColor color) {
    if (!m_preview) return;
    if (items.empty()) return Hide();
    const SceneObject* shape = prefab.FindChild("Shape");
    if (!shape || !shape->GetComponent<MeshFilter>()) return Hide();
    // Must run before takeLook, which overwrites the id and colour compared here. After a single
    // block m_single forces a rebuild, because the preview then holds the shape mesh and not a
    // merged one.
    if (!m_single && IsShown() && m_id == prefab.Name() && m_color == color && SameItems(items, m_items)) return;
    takeLook(prefab, color);
    // showMerged reads m_items, so the list is stored before either call.
    m_items.assign(items.begin(), items.end());
    m_single = false;
    showMerged(*m_preview, *shape, false);
    if (m_refused) showMerged(*m_refused, *shape, true);
}

void BlockPreview::showMerged(SceneObject& object, const SceneObject& shape, bool refused) {
    const Mesh* mesh = shape.GetComponent<MeshFilter>()->SharedMesh().get();
    std::vector<CombineInstance> instances;
    for (const Item& item : m_items)
        if (item.refused == refused)
            instances.push_back({mesh, ComposeTRS(item.position, item.rotation,
                                                  shape.LocalScale() * (refused ? kRefusedGrowth : 1.0f))});
    // With five items that all fit, the refused pass ends here: its object goes off and its old
    // mesh stays unused until a later refill.
    if (instances.empty()) {
        if (object.ActiveSelf()) object.SetActive(false);
        return;
    }
    const std::shared_ptr<Mesh>& merged = m_merged[refused ? 1 : 0];
    CombineMeshes(instances, *merged);
    MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (filter->SharedMesh() != merged) filter->SetSharedMesh(merged);
    // The item poses are already baked into the vertices, so the object goes back to identity; a
    // scale left by a single block would otherwise distort the merged mesh.
    object.SetLocalPose(Vector3(0.0f), Quaternion(1, 0, 0, 0), Vector3(1.0f));
    if (!object.ActiveSelf()) object.SetActive(true);
}

// The id, colour and materials survive hiding, so showing the same template again skips the look.
void BlockPreview::Hide() {
    if (m_preview && m_preview->ActiveSelf()) m_preview->SetActive(false);
    if (m_refused && m_refused->ActiveSelf()) m_refused->SetActive(false);
    m_items.clear();
}

bool BlockPreview::IsShown() const {
    // Either object counts: when every item is refused, only the refused one is active.
    return (m_preview && m_preview->ActiveSelf()) || (m_refused && m_refused->ActiveSelf());
}

Vector3 BlockPreview::Position() const { return m_items.empty() ? Vector3(0.0f) : m_items.front().position; }
