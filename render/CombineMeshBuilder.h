#pragma once
// The scene rebuild: every block's visible meshes merged into meshes per material and per cube of
// the design (a chunk), drawn through one merged object each in place of the blocks' own renderers.
//
// The builder keeps every material bucket's part lists up to date from what the scene's mesh
// renderers report (switched on or off, another material or mesh, moved, re-parented: see
// RendererWatcher), so a rebuild looks only at the parts that changed and merges again only the
// chunks they were or are in. A rebuild still comes one frame after it was asked for, and leaves the
// merged objects as a merge of every block's parts would, but for the faces of opaque cubes that lie
// flat against other opaque cubes: nothing can see them, so they are left out (CellOccupancy).
//
// Those opaque cubes are merged into the chunk's own triangles, and so are see-through parts (whose
// shells blend as one mesh) and parts that mirror; every other part is drawn from its own mesh by a
// placement of the chunk (Mesh::SetInstances), which holds 48 bytes where its merged vertices held
// kilobytes (a rounded shape has hundreds), and takes as little to make again.
//
// While a display is open, a changed chunk that no camera drawing the merged objects can see waits
// (it costs nothing until then, its old merged object, if any, lies outside every view as well) and
// is merged before the first frame that looks at it is drawn: what is not seen costs nothing. A full
// rebuild, a new display, and every rebuild without a display merge every changed chunk at once.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/KeyMap.h"
#include "platform/core/Math.h"
#include "platform/core/PointerSet.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "render/CellOccupancy.h"

namespace platform {
class Camera;
class Component;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Scene;
class Stopwatch;
}  // namespace platform
class Ground;

class CombineMeshBuilder : public platform::RendererWatcher {
public:
    // One mesh to merge: the block part's renderer (on the part's object, beside its mesh filter),
    // with what the builder last saw of it.
    struct MeshData {
        platform::MeshRenderer* renderer = nullptr;  // null: a free slot of the part table
        platform::SceneObject* root = nullptr;       // the block
        std::shared_ptr<platform::Mesh> sharedMesh;
        std::shared_ptr<platform::Material> material;
        platform::Matrix4 world{1.0f};  // its world matrix when last merged or looked at
        uint64_t blockOrder = 0;        // the block's place in the block query (TagOrder)
        uint64_t partSerial = 0;
        uint64_t chunk = 0;
        CellOccupancy::CellBox cells;
        uint32_t bucket = 0;
        uint32_t slot = 0;      // index in its chunk's part list
        bool shape = false;     // the block's "Shape" (merged after its faces)
        bool occluder = false;  // an opaque box on the grid: fills cells, hides faces
        bool placed = false;    // drawn by a placement of its mesh, not merged (isPlaced)
    };
    // One merged object: the parts of one bucket in one chunk, and the mesh merged from them.
    struct Chunk {
        std::vector<uint32_t> parts;  // indices into the part table
        platform::Ref<platform::SceneObject> merged;
        std::shared_ptr<platform::Mesh> mesh;
        bool dirty = true;
        bool waiting = false;  // dirty, and merged only once a camera looks at it
        // What its parts draw, at least: the merged mesh's bounds when merged, grown by every part put
        // in since.
        platform::Bounds reach;
        bool hasReach = false;
    };
    // One material bucket: the material of its first part (in the order of the scene's block query),
    // its chunks, and how many of its parts use each material.
    struct TextureData {
        std::shared_ptr<platform::Material> mat;
        std::string key;
        bool whole = false;  // drawn see-through: one merged object, so the shells blend as one mesh
        std::unordered_map<uint64_t, Chunk> chunks;
        std::unordered_map<const platform::Material*, int> materials;
        uint32_t parts = 0;
        int64_t first = -1;  // the part first in the block query's order, -1 to be looked for
        int rank = 0;        // place among the buckets by their first parts: drawing order
    };

    // What the rebuild works with, handed over by the scene controller at start-up.
    struct Links {
        platform::Component* host = nullptr;                // runs the rebuild routines: the controller
        Ground* ground = nullptr;                           // resized after every change
        platform::Stopwatch* stopWatch = nullptr;           // shared with undo and redo
        platform::Ref<platform::SceneObject> processing;    // the processing indicator, hidden at the end
        platform::Ref<platform::SceneObject> prefab;        // the merged-object template
        platform::Ref<platform::SceneObject> group;         // parent of the merged objects
    };

    // Cells along each side of a chunk. The chunks are centred on the origin in x and z (a small
    // design around the origin is one chunk) and start at the ground in y.
    static constexpr int kChunkCells = 16;

    CombineMeshBuilder() = default;
    // A copied controller attaches a builder of its own.
    CombineMeshBuilder(const CombineMeshBuilder&) : CombineMeshBuilder() {}
    CombineMeshBuilder& operator=(const CombineMeshBuilder&) = delete;
    ~CombineMeshBuilder();

    // Starts watching the scene's renderers; the renderers drawn now are looked at in the first rebuild.
    void Attach(const Links& links);

    // Flags the ground for a resize and starts a rebuild; returns at once.
    void updateDraw();
    // The rebuild: waits a frame, merges, and keeps the processing indicator up at least 0.5 s.
    platform::Routine updateCylinder();
    // The merging step alone: brings the merged objects up to date with every block's parts.
    void rebuildMergedObjects();
    // The same with every chunk merged anew from its part list (a new display, a new chunk size).
    void rebuildAll();

    // Cells along each side of a chunk; changing it regroups every part at the next rebuild.
    int ChunkCells() const { return m_chunkCells; }
    void SetChunkCells(int cells);

    void OnRendererChanged(platform::MeshRenderer& renderer) override;
    void OnRendererDestroyed(platform::MeshRenderer& renderer) override;
    // The merged meshes let their data go once uploaded; a new display gets them merged again as
    // they were.
    void OnNewDisplay() override;
    // Waiting chunks the cameras will see are merged now.
    void OnCamerasDrawing(std::span<platform::Camera* const> cameras) override;
    // The renderers heard of are read into the part lists now; the merge still waits for the rebuild.
    void OnCatchUp() override { takeChanges(); }
    // Chunks waiting for a camera to look at them.
    size_t WaitingChunks() const { return m_waiting; }

private:
    struct Placement;
    bool evaluate(platform::MeshRenderer& renderer, Placement& placement);
    void update(platform::MeshRenderer& renderer);
    void removePart(uint32_t index);
    void insertPart(uint32_t index);
    void countMaterial(TextureData& bucket, const platform::Material* material, int delta);
    uint32_t bucketFor(const platform::Material& material);
    uint64_t chunkFor(const TextureData& bucket, const platform::Vector3& position) const;
    void findFirst(TextureData& bucket);
    void refreshMaterial(TextureData& bucket);
    void rankBuckets();
    // One chunk's merge: the entries in order, the groups of its sub-meshes, and the sizes.
    struct MergeJob {
        Chunk* chunk = nullptr;
        std::vector<platform::CombineInstance> combine;
        std::vector<size_t> groupEnds;
        size_t vertices = 0, indices = 0;
        std::vector<platform::MeshInstance> instances;
        std::vector<platform::InstanceRun> runs;
    };
    bool isPlaced(const MeshData& part) const;
    void prepareMerge(MergeJob& job);
    void rebuild(bool everything);
    void takeChanges();
    // Whether a camera drawing the merged objects' layer sees any of the chunk, old or new.
    bool seen(const Chunk& chunk, std::span<platform::Camera* const> cameras) const;
    void mergeChunks(const std::vector<Chunk*>& chunks);
    void placeMergedObject(TextureData& bucket, Chunk& chunk);
    void removeStrayMergedObjects();
    void touchNeighbours();
    bool isOccluder(const MeshData& part) const;

    Links m_links;
    platform::Scene* m_scene = nullptr;
    platform::Renderer* m_renderer = nullptr;
    int m_chunkCells = kChunkCells;

    std::vector<MeshData> m_parts;
    std::vector<uint32_t> m_freeParts;
    platform::KeyMap<uint32_t, platform::KeyHash::Mixed> m_partOf;  // part index by renderer (PartKey)
    std::vector<TextureData> m_buckets;  // in the order they were first met
    std::unordered_map<std::string, uint32_t> m_bucketOf;
    // The bucket of each material met, with the name it had then (names decide the bucket).
    struct MaterialSeen {
        std::string name;
        uint32_t bucket;
    };
    std::unordered_map<const platform::Material*, MaterialSeen> m_materialSeen;
    CellOccupancy m_occupancy;
    std::vector<uint32_t> m_neighbours;  // scratch: parts beside cells that filled or emptied
    // Renderers reported since the last rebuild, and those the rebuild is working through.
    platform::PointerSet<platform::MeshRenderer> m_changed;
    platform::PointerSet<platform::MeshRenderer> m_updating;
    size_t m_waiting = 0;
    bool m_everyChunk = false;  // a change of most parts at once: every chunk is merged again
};
