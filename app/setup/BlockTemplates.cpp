// The block templates, the merged-object template and the materials they are drawn with.
#include "app/setup/BlockTemplates.h"

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shapes.h"
#include "scene/Block.h"
#include "scene/Tags.h"

using namespace platform;

namespace {
struct ShapeInfo {
    const char* id;
    const char* material;
    Color color;
};
// Each shape in its own clear colour, so a design reads at a glance.
const ShapeInfo kShapes[] = {
    {"block_cube", "Cube", {0.36f, 0.62f, 0.95f}},
    {"block_cylinder", "Cylinder", {0.98f, 0.66f, 0.26f}},
    {"block_prism", "Prism", {0.92f, 0.36f, 0.36f}},
    {"block_triangle", "Triangle", {0.40f, 0.80f, 0.45f}},
    {"block_shere", "Sphere", {0.97f, 0.86f, 0.33f}},
};

std::shared_ptr<Mesh> ShapeMesh(BlockShape shape) {
    // One mesh per shape for the whole program: every block shares it.
    static std::shared_ptr<Mesh> meshes[5];
    std::shared_ptr<Mesh>& m = meshes[static_cast<int>(shape)];
    if (!m) {
        switch (shape) {
            case BlockShape::Cube: m = Shapes::Cube(); break;
            case BlockShape::Cylinder: m = Shapes::Cylinder(24); break;
            case BlockShape::Prism: m = Shapes::Prism(); break;
            case BlockShape::Triangle: m = Shapes::Wedge(); break;
            // 320 triangles: the outline strays at most 1.8 % of the radius from the sphere (0.3 pixels
            // at the default zoom, 3 at the closest), as far as the 528 of a 12 x 24 grid of rings
            // did; the rims of the 24-sided cylinder stray less than half of that.
            case BlockShape::Sphere: m = Shapes::Sphere(4); break;
        }
    }
    return m;
}
}  // namespace

BlockMaterials& BlockMaterials::Get() {
    static BlockMaterials materials;
    if (!materials.transparent) {
        // Faces darker toward their edges, so that neighbouring blocks of one colour read apart.
        for (int i = 0; i < 5; ++i) {
            auto m = std::make_shared<Material>(kShapes[i].material, MaterialKind::OpaqueLit, kShapes[i].color);
            m->m_EdgeShade = true;
            materials.shapes[i] = m;
        }
        materials.transparent =
            std::make_shared<Material>("Transparent", MaterialKind::Transparent, Color{0.78f, 0.42f, 1.0f, 0.5f});
        materials.transparent->m_EdgeShade = true;
        materials.merged = std::make_shared<Material>("CombineMesh", MaterialKind::OpaqueLit);
    }
    return materials;
}

const char* BlockTemplateId(BlockShape shape) { return kShapes[static_cast<int>(shape)].id; }

SceneObject* MakeBlockTemplate(Scene& scene, const std::string& id, BlockShape shape, const Vector3& size) {
    BlockMaterials& materials = BlockMaterials::Get();
    SceneObject* root = scene.CreateTemplate(id);
    root->SetTag(Tags::STR_BLOCK);
    Block* block = root->AddComponent<Block>();
    block->m_MaterialTransparent = materials.transparent;
    block->m_Size = size;

    // "Shape": the block's collider for the position rule, and the shell working copies show.
    SceneObject* shapeObj = scene.CreateTemplate("Shape", root);
    shapeObj->SetLocalScale(size);
    shapeObj->SetLayer(Tags::STR_BLOCK);
    shapeObj->AddComponent<BoxCollider>();
    shapeObj->AddComponent<MeshFilter>(ShapeMesh(shape));
    shapeObj->AddComponent<MeshRenderer>(materials.transparent)->SetEnabled(false);

    // "Texture": the picking collider (a unit box in its own frame, faces at +-0.5) and the faces.
    SceneObject* texture = scene.CreateTemplate("Texture", root);
    texture->SetLocalScale(size);
    texture->SetLayer(Tags::STR_TOUCH);
    texture->AddComponent<BoxCollider>();
    SceneObject* face = scene.CreateTemplate("Face", texture);
    face->SetLayer(kBlockMeshLayer);
    face->AddComponent<MeshFilter>(ShapeMesh(shape));
    face->AddComponent<MeshRenderer>(materials.shapes[static_cast<int>(shape)]);
    return root;
}

SceneObject* MakeCombineMeshTemplate(Scene& scene) {
    SceneObject* t = scene.CreateTemplate("CombineMesh");
    t->SetTag(Tags::STR_COMBINE_MESH);
    t->SetLayer(kMergedLayer);
    t->AddComponent<MeshFilter>();
    t->AddComponent<MeshRenderer>(BlockMaterials::Get().merged);
    return t;
}
