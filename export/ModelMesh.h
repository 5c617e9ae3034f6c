#pragma once
// The design as a model: one merged mesh per material, built from the blocks' own parts as the
// editing view's merged drawing is (the faces of opaque cubes that lie against other opaque cubes
// left out), but whole and kept in memory, for a file. The merged drawing lets its meshes' data go
// once they are on the GPU, so an export merges afresh: it costs the export, not every frame.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace platform {
class SceneObject;
}

struct ModelMesh {
    std::string material;                 // the material key (the merged drawing's bucket)
    platform::Color color{1, 1, 1, 1};     // the material's colour, as drawn
    std::shared_ptr<platform::Mesh> mesh;  // in the design's frame: cells, left-handed, y up
};

class ModelMeshes {
public:
    // The meshes of `blocks` (roots tagged "Block"), in `frame`'s coordinates (the editing frame), in
    // the order their materials are first met; materials with no triangle are left out.
    static std::vector<ModelMesh> Merge(const std::vector<platform::SceneObject*>& blocks, const platform::SceneObject& frame);
    static size_t Triangles(const std::vector<ModelMesh>& meshes);

    // A corner as the files hold it: on a grid of 1/4096 cell (exact in a float). A quarter turn's
    // matrix leaves corners that meet on the grid a ten-millionth of a cell apart; snapped, they
    // meet exactly, so a design of cubes is one closed shell. Adding 0 turns -0 into 0: readers that
    // match corners by their bits would take the two for different corners.
    static platform::Vector3 Snap(const platform::Vector3& p) {
        constexpr float grid = 4096.0f;
        return {std::round(p.x * grid) / grid + 0.0f, std::round(p.y * grid) / grid + 0.0f,
                std::round(p.z * grid) / grid + 0.0f};
    }
    // The bounds of a mesh's snapped corners.
    static platform::Bounds SnappedBounds(const platform::Mesh& mesh);
};
