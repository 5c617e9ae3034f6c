#include "export/ModelMesh.h"

#include <cmath>
#include <unordered_map>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "render/CellOccupancy.h"
#include "render/MaterialKey.h"

using namespace platform;

namespace {
constexpr float kSnap = 4096.0f;

struct Part {
    const Mesh* mesh;
    Matrix4 world;
    uint32_t bucket;
    bool occluder = false;
    CellOccupancy::CellBox cells;
};

struct Bucket {
    std::string key;
    std::shared_ptr<Material> material;  // of its first part
    std::vector<uint32_t> parts;
};

// A drawn part: an active, enabled renderer with a material and a mesh.
bool Drawn(const SceneObject& object, const MeshRenderer*& renderer, const Mesh*& mesh) {
    renderer = object.GetComponent<MeshRenderer>();
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (!renderer || !filter || !renderer->IsActiveAndEnabled() || !renderer->SharedMaterial()) return false;
    mesh = filter->SharedMesh().get();
    return mesh && mesh->TriangleCount() > 0;
}
}  // namespace

std::vector<ModelMesh> ModelMeshes::Merge(const std::vector<SceneObject*>& blocks, const SceneObject& frame) {
    const Matrix4 toFrame = glm::inverse(frame.LocalToWorld());
    std::vector<Part> parts;
    std::vector<Bucket> buckets;
    std::unordered_map<std::string, uint32_t> bucketOf;
    const auto add = [&](const SceneObject& object) {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        if (!Drawn(object, renderer, mesh)) return;
        const std::shared_ptr<Material>& material = renderer->SharedMaterial();
        auto [it, added] = bucketOf.try_emplace(MaterialKey(material->m_Name), static_cast<uint32_t>(buckets.size()));
        if (added) buckets.push_back(Bucket{it->first, material, {}});
        buckets[it->second].parts.push_back(static_cast<uint32_t>(parts.size()));
        parts.push_back(Part{mesh, toFrame * object.LocalToWorld(), it->second, false, {}});
    };
    // As the merged drawing takes a block: the children of its "Texture", then its "Shape".
    for (const SceneObject* block : blocks) {
        if (const SceneObject* texture = block->FindChild("Texture"); texture && texture->ActiveSelf())
            for (const SceneObject* child : texture->Children()) add(*child);
        if (const SceneObject* shape = block->FindChild("Shape")) add(*shape);
    }

    // Opaque cubes on the grid fill cells; their faces against filled cells are hidden.
    CellOccupancy occupancy;
    std::vector<uint32_t> neighbours;
    for (uint32_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        const Material& material = *buckets[part.bucket].material;
        part.occluder = part.mesh->BoxFaces() && material.m_Kind != MaterialKind::Transparent &&
                        CellOccupancy::OnGrid(part.world, part.cells);
        if (part.occluder) occupancy.Add(part.cells, i, neighbours);
        neighbours.clear();
    }

    std::vector<ModelMesh> out;
    std::vector<CombineInstance> combine;
    for (const Bucket& bucket : buckets) {
        combine.clear();
        for (uint32_t index : bucket.parts) {
            const Part& part = parts[index];
            const uint8_t hidden = part.occluder ? occupancy.HiddenFaces(part.world, part.cells) : 0;
            combine.push_back(CombineInstance{part.mesh, part.world, -1, hidden});
        }
        auto mesh = std::make_shared<Mesh>(bucket.key);
        CombineMeshes(combine, *mesh);
        if (mesh->TriangleCount() == 0) continue;
        // A quarter turn's matrix leaves corners that meet on the grid a ten-millionth of a cell
        // apart; on a grid of 1/4096 cell (exact in a float) they meet exactly, so the shell is closed.
        // Adding 0 turns -0 into 0: readers that match corners by their bits take them for two.
        for (Vertex& v : mesh->Vertices())
            for (int k = 0; k < 3; ++k) v.position[k] = std::round(v.position[k] * kSnap) / kSnap + 0.0f;
        mesh->RecalculateBounds();
        out.push_back(ModelMesh{bucket.key, bucket.material->m_Color, std::move(mesh)});
    }
    return out;
}

size_t ModelMeshes::Triangles(const std::vector<ModelMesh>& meshes) {
    size_t n = 0;
    for (const ModelMesh& m : meshes) n += m.mesh->TriangleCount();
    return n;
}
