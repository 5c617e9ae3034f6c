/*
 * Merges the drawn parts of the blocks into one mesh per material key and measures the result.
 * Merge first gathers the parts into buckets, then records which grid cells are filled by opaque
 * cubes, and then combines each bucket without the cube faces those cells hide. The occupancy is
 * shared by all buckets, so a cube can hide a face of a cube in another material. SnappedBounds
 * and Triangles work on the finished meshes for the file writers.
 */
#include "export/ModelMesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/Parallel.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "render/CellOccupancy.h"
#include "render/MaterialKey.h"

using namespace platform;

namespace {
struct Part {
    // Borrowed from the object's mesh filter, so the blocks must stay as they are while Merge
    // runs.
    const Mesh* mesh;
    Matrix4 world;
    uint32_t bucket;
    bool occluder = false;
    // Filled in by the grid test, and used only when the part is an occluder.
    CellOccupancy::CellBox cells;
};

struct Bucket {
    std::string key;
    // Speaks for the whole bucket: its colour goes into the result, and its kind decides whether
    // the parts are opaque.
    std::shared_ptr<Material> material;  // of its first part
    std::vector<uint32_t> parts;
};

// A drawn part: an active, enabled renderer with a material and a mesh.
bool Drawn(const SceneObject& object, const MeshRenderer*& renderer, const Mesh*& mesh) {
    // The outputs can be used only when this returns true; on an early return the mesh isn't set.
    renderer = object.GetComponent<MeshRenderer>();
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    if (!renderer || !filter || !renderer->IsActiveAndEnabled() || !renderer->SharedMaterial()) return false;
    mesh = filter->SharedMesh().get();
    return mesh && mesh->TriangleCount() > 0;
}
}  // namespace

std::vector<ModelMesh> ModelMeshes::Merge(const std::vector<SceneObject*>& blocks, const SceneObject& frame) {
    // Takes the frame's own position and turn out of each part, so where the frame stands in the
    // world doesn't change the model.
    const Matrix4 toFrame = glm::inverse(frame.LocalToWorld());
    std::vector<Part> parts;
    std::vector<Bucket> buckets;
    std::unordered_map<std::string, uint32_t> bucketOf;
    const auto add = [&](const SceneObject& object) {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        if (!Drawn(object, renderer, mesh)) return;
        const std::shared_ptr<Material>& material = renderer->SharedMaterial();
        // The bucket count before the push is the new bucket's index. A key met before keeps its
        // old index, which keeps buckets in the order their materials are first met.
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
    // All occluders must be in before the first question about hidden faces, or a cube would keep
    // its face against a neighbour that comes later in the list.
    for (uint32_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[i];
        const Material& material = *buckets[part.bucket].material;
        part.occluder = part.mesh->BoxFaces() && material.m_Kind != MaterialKind::Transparent &&
                        CellOccupancy::OnGrid(part.world, part.cells);
        if (part.occluder) occupancy.Add(part.cells, i, nullptr);
    }

    std::vector<ModelMesh> out;
    std::vector<CombineInstance> combine;
    for (const Bucket& bucket : buckets) {
        combine.clear();
        for (uint32_t index : bucket.parts) {
            const Part& part = parts[index];
            // A mask of faces to drop, where 0 drops nothing. Two opaque cubes side by side lose
            // one face each, so 24 triangles become 20.
            const uint8_t hidden = part.occluder ? occupancy.HiddenFaces(part.world, part.cells) : 0;
            combine.push_back(CombineInstance{part.mesh, part.world, -1, hidden});
        }
        auto mesh = std::make_shared<Mesh>(bucket.key);
        CombineMeshes(combine, *mesh);
        // Cubes enclosed on all sides can leave a bucket with no triangles at all.
        if (mesh->TriangleCount() == 0) continue;
        out.push_back(ModelMesh{bucket.key, bucket.material->m_Color, std::move(mesh)});
    }
    return out;
}

Bounds ModelMeshes::SnappedBounds(const Mesh& mesh) {
    // The merge's bounds enclose the corners, but a file's must be theirs exactly: the corners
    // themselves, in slices over a few threads. Rounding keeps the order of numbers, so the snapped
    // corners' bounds are the bounds snapped.
    const auto vertices = mesh.Vertices();
    // Without this there would be no slices, and reading the first one below would go out of
    // range.
    if (vertices.empty()) return Bounds{};
    constexpr size_t kSlice = 1 << 16;
    // Rounds up, so that a short last slice counts: 65537 vertices make 2 slices, and each slice
    // has at least one corner to start from.
    const size_t slices = (vertices.size() + kSlice - 1) / kSlice;
    std::vector<Bounds> parts(slices);
    ParallelFor(slices, BandwidthThreads(), [&](size_t s) {
        // Starts from the slice's own first corner, not from zero, which would wrongly pull the
        // origin into the bounds.
        Vector3 lo(vertices[s * kSlice].position), hi(lo);
        for (size_t i = s * kSlice; i < std::min(vertices.size(), (s + 1) * kSlice); ++i) {
            lo = glm::min(lo, vertices[i].position);
            hi = glm::max(hi, vertices[i].position);
        }
        parts[s] = Bounds{lo, hi};
    });
    Bounds b = parts[0];
    for (const Bounds& p : parts) b = Bounds{glm::min(b.min, p.min), glm::max(b.max, p.max)};
    return Bounds{Snap(b.min), Snap(b.max)};
}

size_t ModelMeshes::Triangles(const std::vector<ModelMesh>& meshes) {
    size_t n = 0;
    for (const ModelMesh& m : meshes) n += m.mesh->TriangleCount();
    return n;
}
