#pragma once
// Triangle meshes: interleaved vertices (position, normal, texture coordinates, colour), 32-bit
// indices, and sub-meshes that are ranges of the index list. A mesh may also draw other meshes again,
// each as often as it has placements (instances) for it: a merged mesh holds a design's rounded
// shapes so, 48 bytes a block instead of their vertices.
//
// Vertices and indices live in one block of memory, so making a mesh of known size (the combiner's
// output) costs one allocation. The GPU copy follows the data: after changing it through the spans
// call MarkChanged(), and the next draw uploads it again.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ContentVersion.h"

namespace platform {

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    uint8_t color[4];  // RGBA, white unless the mesh is coloured

    // Leaves the members uninitialised, so that sizing a large mesh does not write it twice.
    Vertex() noexcept {}
    Vertex(const Vector3& p, const Vector3& n, const Vector2& t) noexcept
        : position(p), normal(n), uv(t), color{255, 255, 255, 255} {}
};
static_assert(sizeof(Vertex) == 36, "Vertex must stay tightly packed: it is uploaded as is");

struct Bounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
};

struct SubMesh {
    SubMesh() = default;
    SubMesh(uint32_t start, uint32_t count) : indexStart(start), indexCount(count) {}
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    // Where its triangles lie, when known: a camera leaves out a sub-mesh wholly outside its view.
    bool hasBounds = false;
    Bounds bounds;
};

class Mesh;

// One placement of a mesh drawn again: the top three rows of its 4x4 matrix (the last is 0, 0, 0, 1).
struct MeshInstance {
    float rows[3][4];
    static MeshInstance From(const Matrix4& m) {
        MeshInstance i;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) i.rows[r][c] = m[c][r];
        return i;
    }
    Matrix4 ToMatrix() const {
        Matrix4 m(1.0f);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) m[c][r] = rows[r][c];
        return m;
    }
};
static_assert(sizeof(MeshInstance) == 48, "MeshInstance must stay tightly packed: it is uploaded as is");

// Placements [first, first + count) of a mesh's instances, all of `source`, with the bounds of what
// they draw: a camera leaves out a run wholly outside its view.
struct InstanceRun {
    std::shared_ptr<Mesh> source;
    uint32_t first = 0;
    uint32_t count = 0;
    Bounds bounds;
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : m_name(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Replaces everything. With no sub-mesh given, one sub-mesh covers all indices. Indices must be
    // below the vertex count (asserted). Bounds are recomputed.
    void SetData(std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                 std::span<const SubMesh> subMeshes = {});
    // Sizes the mesh for `vertexCount` vertices and `indexCount` indices with unspecified contents,
    // one sub-mesh covering all indices; the caller fills the spans, sets the bounds and calls
    // MarkChanged(). Keeps its memory block when that fits (a mesh rebuilt in place).
    void Allocate(size_t vertexCount, size_t indexCount);
    // Frees the data (and the GPU copy at the next draw).
    void Clear();

    // Replaces the instances (Allocate, SetData and Clear drop them). Each run's source must keep its
    // data after upload and must not itself draw instances; it is not mirrored by its placements
    // (their determinant is positive). The bounds then enclose the mesh's own triangles and the runs.
    void SetInstances(std::vector<MeshInstance> instances, std::vector<InstanceRun> runs);
    size_t InstanceCount() const { return m_instanceCount; }
    // The placements; empty once they went with their upload (like the vertices, below).
    std::span<const MeshInstance> Instances() const { return m_instances; }
    std::span<const InstanceRun> InstanceRuns() const { return m_runs; }
    // Neither triangles of its own nor instances.
    bool DrawsNothing() const { return m_indexCount == 0 && m_instanceCount == 0; }

    // The counts are those drawn; the spans are empty once the data went with its upload (below).
    size_t VertexCount() const { return m_vertexCount; }
    size_t IndexCount() const { return m_indexCount; }
    size_t TriangleCount() const { return m_indexCount / 3; }
    std::span<Vertex> Vertices() { return {m_vertices, m_storage ? m_vertexCount : 0}; }
    std::span<const Vertex> Vertices() const { return {m_vertices, m_storage ? m_vertexCount : 0}; }
    std::span<uint32_t> Indices() { return {m_indices, m_storage ? m_indexCount : 0}; }
    std::span<const uint32_t> Indices() const { return {m_indices, m_storage ? m_indexCount : 0}; }

    // A mesh that nothing reads after it is drawn (a merged mesh) frees its vertices and indices once
    // they are uploaded; counts, sub-meshes and bounds stay. HasData() tells whether the data is there
    // (an empty mesh has none to lose); Lost(): it went, and the display now open never had it (a new
    // display), so the mesh cannot be drawn until it is filled again.
    void SetKeepDataAfterUpload(bool keep) { m_keepData = keep; }
    bool HasData() const {
        return (m_storage != nullptr || m_vertexCount == 0) && (!m_instances.empty() || m_instanceCount == 0);
    }
    bool Lost() const;

    std::span<const SubMesh> SubMeshes() const {
        return m_subMeshes.empty() ? std::span<const SubMesh>(&m_whole, m_indexCount ? 1 : 0)
                                   : std::span<const SubMesh>(m_subMeshes);
    }
    void SetSubMeshes(std::span<const SubMesh> subMeshes);

    // A box: the unit cube as six faces of four vertices and two triangles each, in the order +x, -x,
    // +y, -y, +z, -z (face f: vertices 4f to 4f + 3, indices 6f to 6f + 5, naming only those), so a
    // merge can leave faces out. Changing the data clears it.
    bool BoxFaces() const { return m_boxFaces; }
    void SetBoxFaces(bool boxFaces);

    // Whether the vertex colours take part in drawing (they multiply the material colour).
    bool HasColors() const { return m_hasColors; }
    void SetHasColors(bool hasColors) { m_hasColors = hasColors; }

    const Bounds& GetBounds() const { return m_bounds; }
    void SetBounds(const Bounds& bounds) { m_bounds = bounds; }
    void RecalculateBounds();
    // Recomputes normals from the triangles (area-weighted, shared by vertices that share an index).
    void RecalculateNormals();

    // Call after writing through Vertices() or Indices(): the GPU copy is refreshed at the next draw.
    void MarkChanged() { m_version.Bump(); }
    uint64_t Version() const { return m_version.Value(); }

    // Backend use: binds the vertex array, uploading the data first when it changed (and then letting
    // it go when it is not kept). Needs a display; a lost mesh is not to be drawn.
    void BindForDrawing();
    // Makes the GPU copy now rather than at the first draw, so a mesh that lets its data go holds only
    // that copy even while nothing draws it. Does nothing without a display or with nothing new to upload.
    void UploadNow();
    // Backend use: the size of one index in the GPU copy (2 while the vertices fit 16 bits, else 4).
    size_t GpuIndexBytes() const { return m_gpuIndexBytes; }
    // Backend use, after BindForDrawing(): the GPU buffer of the instances.
    uint32_t GpuInstanceBuffer() const { return m_instanceBuffer; }

private:
    void Release();
    void Upload();
    void DropInstances();

    std::string m_name;
    std::unique_ptr<std::byte[]> m_storage;  // vertices, then indices
    size_t m_storageBytes = 0;
    Vertex* m_vertices = nullptr;
    uint32_t* m_indices = nullptr;
    size_t m_vertexCount = 0;
    size_t m_indexCount = 0;
    // Several sub-meshes are listed; the usual single one covering all indices is m_whole, so
    // sizing a mesh costs no allocation beyond its data block.
    std::vector<SubMesh> m_subMeshes;
    SubMesh m_whole;
    std::vector<MeshInstance> m_instances;
    std::vector<InstanceRun> m_runs;
    size_t m_instanceCount = 0;
    Bounds m_bounds;
    bool m_hasColors = false;
    bool m_boxFaces = false;
    bool m_keepData = true;
    ContentVersion m_version;

    // GPU copy.
    mutable uint32_t m_context = 0;
    mutable uint64_t m_gpuVersion = 0;
    mutable uint32_t m_vao = 0;
    mutable uint32_t m_vbo = 0;
    mutable uint32_t m_ibo = 0;
    mutable uint32_t m_instanceBuffer = 0;
    bool m_gpuColors = false;
    size_t m_gpuIndexBytes = sizeof(uint32_t);
};

// One mesh placed by a matrix, for CombineMeshes.
struct CombineInstance {
    const Mesh* mesh = nullptr;
    Matrix4 transform{1.0f};
    int subMesh = -1;         // one sub-mesh, or -1 for all indices
    uint8_t hiddenFaces = 0;  // a box mesh's faces left out: bit f for face f (see Mesh::BoxFaces)
};

// Merges the meshes, each transformed by its matrix (normals by the inverse transpose, renormalised),
// into `out` as one sub-mesh, or, given `groupEnds` (the entry index where each group of entries
// ends, ascending, the last the entry count), as one sub-mesh with its own bounds per group. One pass over the input after one sizing of the output; no allocation
// per entry. Entries with a mirroring matrix get their triangles turned so they stay front-facing.
// Entries with a null or empty mesh are skipped. `out` keeps its name; its bounds enclose the result.
void CombineMeshes(std::span<const CombineInstance> instances, Mesh& out, std::span<const size_t> groupEnds = {});
// The vertices and indices CombineMeshes makes of the entries (added to the counts given). Sizing the
// output with Allocate beforehand (on another thread, say) keeps that storage: the merge only fills it.
void CombinedSize(std::span<const CombineInstance> instances, size_t& vertices, size_t& indices);
// The threads CombineMeshes works on for an output of that many vertices.
size_t CombineThreads(size_t vertexCount);

}  // namespace platform
