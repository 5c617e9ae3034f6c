#pragma once
// Block templates and the materials of blocks, working copies and merged objects.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace platform {
class Material;
class Scene;
class SceneObject;
}  // namespace platform

enum class BlockShape { Cube, Cylinder, Prism, Triangle, Sphere };

// Layers of the set-up besides the controller's own: the blocks' own faces (drawn only through the
// merged objects) and the merged objects.
inline constexpr const char* kBlockMeshLayer = "BlockMesh";
inline constexpr const char* kMergedLayer = "Default";

struct BlockMaterials {
    std::shared_ptr<platform::Material> shapes[5];
    std::shared_ptr<platform::Material> transparent;
    std::shared_ptr<platform::Material> merged;
    static BlockMaterials& Get();
};

// The catalogue id of a shape: "block_cube", "block_cylinder", "block_prism", "block_triangle",
// "block_shere".
const char* BlockTemplateId(BlockShape shape);

// A block template named `id` of `size` cells: root tagged "Block" with Block, "Shape" (collider on
// layer "Block", transparent shell switched off), "Texture" (picking collider on layer "Touch") with
// the textured face.
platform::SceneObject* MakeBlockTemplate(platform::Scene& scene, const std::string& id, BlockShape shape,
                                         const platform::Vector3& size = platform::Vector3(1.0f));

// The merged-object template, tagged "CombineMesh".
platform::SceneObject* MakeCombineMeshTemplate(platform::Scene& scene);
