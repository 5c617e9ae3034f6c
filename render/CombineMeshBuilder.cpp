#include "render/CombineMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/core/Component.h"
#include "platform/core/Parallel.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "render/MaterialKey.h"
#include "scene/Ground.h"
#include "scene/Tags.h"

using namespace platform;

namespace {
// The one chunk of a bucket merged whole.
constexpr uint64_t kWholeChunk = ~uint64_t(0);

constexpr int64_t kBias = int64_t(1) << 20;

// A floored chunk or cell coordinate as an int, kept within what PackChunk holds: a block far out (a
// hand-made design file may put one at 1E+11) lands in the edge chunk instead of overflowing the int.
int ChunkIndex(float floored) {
    constexpr float kLimit = static_cast<float>(kBias);
    return static_cast<int>(std::clamp(floored, -kLimit, kLimit));
}

uint64_t PackChunk(int x, int y, int z) {
    auto field = [](int v) { return static_cast<uint64_t>(std::clamp<int64_t>(v + kBias, 0, 2 * kBias - 1)); };
    return field(x) << 42 | field(y) << 21 | field(z);
}

// The order of the scene's block query, then a block's faces before its shape, in child order.
struct PartOrder {
    uint64_t block;
    bool shape;
    uint64_t part;
    bool operator<(const PartOrder& o) const {
        if (block != o.block) return block < o.block;
        if (shape != o.shape) return shape < o.shape;
        return part < o.part;
    }
};
PartOrder OrderOf(const CombineMeshBuilder::MeshData& part) { return {part.blockOrder, part.shape, part.partSerial}; }

// A renderer's key in the part table's index: its address, which is never 0 and a multiple of 8.
uint64_t PartKey(const MeshRenderer& renderer) { return reinterpret_cast<uintptr_t>(&renderer) >> 3; }

// The box a mesh with these bounds covers under a matrix.
Bounds DrawnBounds(const Bounds& b, const Matrix4& world) {
    const glm::mat3 linear(world);
    const Vector3 centre = linear * b.Center() + Vector3(world[3]);
    const Vector3 half = b.Size() * 0.5f;
    Vector3 extent(0.0f);
    for (int c = 0; c < 3; ++c) extent += glm::abs(linear[c]) * half[c];
    return Bounds{centre - extent, centre + extent};
}
}  // namespace

// What a renderer's part of a block looks like now.
struct CombineMeshBuilder::Placement {
    SceneObject* root = nullptr;
    bool shape = false;
    MeshFilter* filter = nullptr;
    Matrix4 world{1.0f};
};

CombineMeshBuilder::~CombineMeshBuilder() {
    if (m_renderer) m_renderer->RemoveWatcher(this);
}

void CombineMeshBuilder::Attach(const Links& links) {
    PLATFORM_ASSERT(links.host, "CombineMeshBuilder::Attach(): no host");
    if (m_renderer) m_renderer->RemoveWatcher(this);
    m_links = links;
    m_scene = &links.host->GetScene();
    m_renderer = m_scene->FindModule<Renderer>();
    // Without a renderer module no mesh renderer is ever drawn, so there are no parts to merge.
    if (!m_renderer) return;
    m_renderer->AddWatcher(this);
    for (MeshRenderer* renderer : m_renderer->Registered()) m_changed.Insert(renderer);
}

void CombineMeshBuilder::SetChunkCells(int cells) {
    PLATFORM_ASSERT(cells > 0, "CombineMeshBuilder::SetChunkCells(): a chunk needs at least one cell");
    if (cells == m_chunkCells) return;
    m_chunkCells = cells;
    for (const MeshData& part : m_parts)
        if (part.renderer) m_changed.Insert(part.renderer);
}

void CombineMeshBuilder::updateDraw() {
    PLATFORM_ASSERT(m_links.host, "CombineMeshBuilder::updateDraw(): used before Attach");
    if (m_links.ground) m_links.ground->m_UpdatePanel = true;
    m_links.host->StartRoutine(updateCylinder());
}

Routine CombineMeshBuilder::updateCylinder() {
    Stopwatch& stopWatch = *m_links.stopWatch;
    if (!stopWatch.IsRunning()) stopWatch.Restart();
    co_await NextFrame();
    rebuildMergedObjects();
    // Undo and redo show the processing indicator for at least half a second. An undo may restart
    // the watch while this rebuild waits, so the wait goes on until half a second has passed since
    // the latest start; the watch is stopped only then, so it never stands below half a second.
    while (stopWatch.IsRunning() && stopWatch.ElapsedSeconds() < 0.5)
        co_await Seconds(0.5 - stopWatch.ElapsedSeconds());
    stopWatch.Stop();
    if (m_links.processing) m_links.processing->SetActive(false);
}

void CombineMeshBuilder::OnRendererChanged(MeshRenderer& renderer) { m_changed.Insert(&renderer); }

void CombineMeshBuilder::OnRendererDestroyed(MeshRenderer& renderer) {
    m_changed.Erase(&renderer);
    const uint32_t* known = m_partOf.Find(PartKey(renderer));
    if (!known) return;
    const uint32_t index = *known;
    m_partOf.Erase(PartKey(renderer));
    MeshData& part = m_parts[index];
    removePart(index);
    countMaterial(m_buckets[part.bucket], part.material.get(), -1);
    part = MeshData{};
    m_freeParts.push_back(index);
}

// A block part is a drawn renderer with a mesh filter on the block's "Shape" child, or on a child of
// its "Texture" child; a block is an object tagged "Block" (first children of those names count).
bool CombineMeshBuilder::evaluate(MeshRenderer& renderer, Placement& placement) {
    SceneObject& object = renderer.GetSceneObject();
    // Reading the pose makes its next change be reported again.
    placement.world = object.LocalToWorld();
    if (!renderer.IsActiveAndEnabled() || !renderer.SharedMaterial()) return false;
    placement.filter = renderer.GetMeshFilter();
    SceneObject* parent = object.Parent();
    if (!placement.filter || !parent) return false;
    if (object.Name() == "Shape" && parent->Tag() == Tags::STR_BLOCK && parent->FindChild("Shape") == &object) {
        placement.root = parent;
        placement.shape = true;
        return true;
    }
    SceneObject* block = parent->Parent();
    if (parent->Name() == "Texture" && block && block->Tag() == Tags::STR_BLOCK && block->FindChild("Texture") == parent) {
        placement.root = block;
        placement.shape = false;
        return true;
    }
    return false;
}

uint32_t CombineMeshBuilder::bucketFor(const Material& material) {
    auto seen = m_materialSeen.find(&material);
    if (seen != m_materialSeen.end() && seen->second.name == material.m_Name) return seen->second.bucket;
    std::string key = MaterialKey(material.m_Name);
    auto [it, added] = m_bucketOf.try_emplace(key, static_cast<uint32_t>(m_buckets.size()));
    if (added) {
        TextureData& bucket = m_buckets.emplace_back();
        bucket.key = std::move(key);
        bucket.whole = material.m_Kind == MaterialKind::Transparent;
    }
    m_materialSeen[&material] = MaterialSeen{material.m_Name, it->second};
    return it->second;
}

uint64_t CombineMeshBuilder::chunkFor(const TextureData& bucket, const Vector3& p) const {
    if (bucket.whole) return kWholeChunk;
    const float size = static_cast<float>(m_chunkCells);
    return PackChunk(ChunkIndex(std::floor(p.x / size + 0.5f)), ChunkIndex(std::floor(p.y / size)),
                     ChunkIndex(std::floor(p.z / size + 0.5f)));
}

void CombineMeshBuilder::countMaterial(TextureData& bucket, const Material* material, int delta) {
    int& count = bucket.materials[material];
    count += delta;
    if (count <= 0) bucket.materials.erase(material);
}

bool CombineMeshBuilder::isOccluder(const MeshData& part) const {
    return part.sharedMesh && part.sharedMesh->BoxFaces() && part.material->m_Kind != MaterialKind::Transparent &&
           !m_buckets[part.bucket].whole;
}

void CombineMeshBuilder::touchNeighbours() {
    for (uint32_t n : m_neighbours) {
        const MeshData& neighbour = m_parts[n];
        m_buckets[neighbour.bucket].chunks[neighbour.chunk].dirty = true;
    }
    m_neighbours.clear();
}

void CombineMeshBuilder::insertPart(uint32_t index) {
    MeshData& part = m_parts[index];
    part.occluder = isOccluder(part) && CellOccupancy::OnGrid(part.world, part.cells);
    part.placed = isPlaced(part);
    if (part.occluder) m_occupancy.Add(part.cells, index, m_everyChunk ? nullptr : &m_neighbours);
    touchNeighbours();
    TextureData& bucket = m_buckets[part.bucket];
    Chunk& chunk = bucket.chunks[part.chunk];
    part.slot = static_cast<uint32_t>(chunk.parts.size());
    chunk.parts.push_back(index);
    chunk.dirty = true;
    if (part.sharedMesh) {
        const Bounds drawn = DrawnBounds(part.sharedMesh->GetBounds(), part.world);
        chunk.reach = chunk.hasReach ? Bounds{glm::min(chunk.reach.min, drawn.min), glm::max(chunk.reach.max, drawn.max)} : drawn;
        chunk.hasReach = true;
    }
    ++bucket.parts;
    if (bucket.first >= 0 && OrderOf(part) < OrderOf(m_parts[bucket.first])) bucket.first = index;
    if (bucket.parts == 1) bucket.first = index;
}

void CombineMeshBuilder::removePart(uint32_t index) {
    MeshData& part = m_parts[index];
    if (part.occluder) m_occupancy.Remove(part.cells, index, m_everyChunk ? nullptr : &m_neighbours);
    part.occluder = false;
    touchNeighbours();
    TextureData& bucket = m_buckets[part.bucket];
    --bucket.parts;
    if (bucket.first == index) bucket.first = -1;
    Chunk& chunk = bucket.chunks[part.chunk];
    const uint32_t last = chunk.parts.back();
    chunk.parts[part.slot] = last;
    m_parts[last].slot = part.slot;
    chunk.parts.pop_back();
    chunk.dirty = true;
}

void CombineMeshBuilder::update(MeshRenderer& renderer) {
    Placement placement;
    const bool isPart = evaluate(renderer, placement);
    const uint32_t* known = m_partOf.Find(PartKey(renderer));
    if (!isPart) {
        if (known) OnRendererDestroyed(renderer);
        return;
    }
    const std::shared_ptr<Material>& material = renderer.SharedMaterial();
    const uint32_t bucket = bucketFor(*material);
    const Matrix4& world = placement.world;
    const uint64_t chunk = chunkFor(m_buckets[bucket], Vector3(world[3]));
    const std::shared_ptr<Mesh>& mesh = placement.filter->SharedMesh();
    if (known) {
        const uint32_t at = *known;
        MeshData& part = m_parts[at];
        const bool same = part.bucket == bucket && part.chunk == chunk && part.material == material &&
                          part.sharedMesh == mesh && part.root == placement.root && part.shape == placement.shape &&
                          part.world == world;
        // A report that changed nothing drawn (another layer, a re-tag above) merges nothing again; the
        // block's place in the query's order may have changed.
        if (same) {
            part.blockOrder = placement.root->TagOrder();
            TextureData& b = m_buckets[bucket];
            if (b.first >= 0 && OrderOf(part) < OrderOf(m_parts[b.first])) b.first = at;
            if (b.first == at) b.first = -1;
            return;
        }
        OnRendererDestroyed(renderer);
    }
    uint32_t index;
    if (m_freeParts.empty()) {
        index = static_cast<uint32_t>(m_parts.size());
        // A design's worth of parts: grown by a quarter at a time, not doubled, so that it holds
        // little more than it needs.
        if (m_parts.size() == m_parts.capacity()) m_parts.reserve(m_parts.size() + m_parts.size() / 4 + 64);
        m_parts.emplace_back();
    } else {
        index = m_freeParts.back();
        m_freeParts.pop_back();
    }
    m_partOf[PartKey(renderer)] = index;
    MeshData& part = m_parts[index];
    part.renderer = &renderer;
    part.root = placement.root;
    part.shape = placement.shape;
    part.sharedMesh = mesh;
    part.material = material;
    part.world = world;
    part.blockOrder = placement.root->TagOrder();
    part.partSerial = renderer.GetSceneObject().Serial();
    part.bucket = bucket;
    part.chunk = chunk;
    countMaterial(m_buckets[bucket], material.get(), +1);
    insertPart(index);
}

void CombineMeshBuilder::findFirst(TextureData& bucket) {
    if (bucket.first >= 0 || bucket.parts == 0) return;
    for (auto& [key, chunk] : bucket.chunks)
        for (uint32_t index : chunk.parts)
            if (bucket.first < 0 || OrderOf(m_parts[index]) < OrderOf(m_parts[bucket.first])) bucket.first = index;
}

void CombineMeshBuilder::refreshMaterial(TextureData& bucket) {
    findFirst(bucket);
    if (bucket.first < 0) return;
    // The material of the bucket's first part: with several materials in a bucket, which one that is
    // may change with the query's order, so it is looked for again.
    if (bucket.materials.size() > 1) {
        bucket.first = -1;
        findFirst(bucket);
    }
    const std::shared_ptr<Material>& mat = m_parts[bucket.first].material;
    if (bucket.mat != mat) {
        bucket.mat = mat;
        for (auto& [key, chunk] : bucket.chunks) chunk.dirty = true;
    }
    const bool whole = bucket.mat->m_Kind == MaterialKind::Transparent;
    if (whole == bucket.whole) return;
    // Drawn see-through now, or no longer: the parts are grouped again.
    bucket.whole = whole;
    std::vector<uint32_t> parts;
    for (auto& [key, chunk] : bucket.chunks) parts.insert(parts.end(), chunk.parts.begin(), chunk.parts.end());
    for (uint32_t index : parts) {
        removePart(index);
        m_parts[index].chunk = chunkFor(bucket, m_parts[index].renderer->GetSceneObject().Position());
        insertPart(index);
    }
}

// Merged objects draw bucket by bucket in the order the buckets' first parts come in the query, as
// one merged object per bucket, made in that order, would.
void CombineMeshBuilder::rankBuckets() {
    std::vector<uint32_t> order;
    for (uint32_t b = 0; b < m_buckets.size(); ++b)
        if (m_buckets[b].first >= 0) order.push_back(b);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return OrderOf(m_parts[m_buckets[a].first]) < OrderOf(m_parts[m_buckets[b].first]);
    });
    for (size_t rank = 0; rank < order.size(); ++rank) {
        TextureData& bucket = m_buckets[order[rank]];
        if (bucket.rank == static_cast<int>(rank)) continue;
        bucket.rank = static_cast<int>(rank);
        for (auto& [key, chunk] : bucket.chunks)
            if (SceneObject* merged = chunk.merged.Get()) merged->GetComponent<MeshRenderer>()->m_SortingOrder = bucket.rank;
    }
}

// A part drawn from its own mesh by a placement rather than merged (see the header).
bool CombineMeshBuilder::isPlaced(const MeshData& part) const {
    return part.sharedMesh && !part.occluder && !m_buckets[part.bucket].whole && part.sharedMesh->InstanceCount() == 0 &&
           part.sharedMesh->IndexCount() > 0 && glm::determinant(glm::mat3(part.world)) > 0;
}

// Runs on a worker thread: reads only the part table and the cells, and writes only the chunk's part
// order and the job. The chunk's triangles are one sub-mesh, with its own bounds, per cube of a
// quarter of the chunk's side, and its placements one run per such cube and mesh, so a camera leaves
// out what of a chunk it does not see. Higher cubes come first: the camera never goes below the
// ground, so they are the nearer ones, and drawn first they hide what lies under them before it is
// shaded.
void CombineMeshBuilder::prepareMerge(MergeJob& job) {
    Chunk& chunk = *job.chunk;
    const float cull = static_cast<float>(std::max(1, m_chunkCells / 4));
    auto cellOf = [&](uint32_t index) {
        const Vector3 p(m_parts[index].world[3]);
        return PackChunk(-ChunkIndex(std::floor(p.y / cull)), ChunkIndex(std::floor(p.x / cull)),
                         ChunkIndex(std::floor(p.z / cull)));
    };
    std::vector<std::pair<uint64_t, uint32_t>> order;
    order.reserve(chunk.parts.size());
    for (uint32_t index : chunk.parts) order.emplace_back(cellOf(index), index);
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return OrderOf(m_parts[a.second]) < OrderOf(m_parts[b.second]);
    });
    std::vector<CombineInstance>& combine = job.combine;
    std::vector<size_t>& groupEnds = job.groupEnds;
    combine.reserve(order.size());
    // Placements by mesh, then cube, so that neighbouring runs of one mesh draw as one call.
    struct Placed {
        const Mesh* mesh;
        size_t rank;  // in `order`
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < order.size(); ++i) {
        const uint32_t index = order[i].second;
        chunk.parts[i] = index;
        const MeshData& part = m_parts[index];
        if (part.placed) {
            placed.push_back({part.sharedMesh.get(), i});
        } else {
            // The part's world matrix: its world position, rotation and scale, which is exactly the
            // translation-rotation-scale product for block parts (their scales never shear).
            const uint8_t hidden = part.occluder ? m_occupancy.HiddenFaces(part.world, part.cells) : 0;
            combine.push_back(CombineInstance{part.sharedMesh.get(), part.world, -1, hidden});
        }
        const bool groupEnds_ = i + 1 == order.size() || order[i + 1].first != order[i].first;
        if (groupEnds_ && (groupEnds.empty() ? combine.size() > 0 : combine.size() > groupEnds.back()))
            groupEnds.push_back(combine.size());
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.mesh < b.mesh; });
    job.instances.clear();
    job.runs.clear();
    job.instances.reserve(placed.size());
    for (size_t k = 0; k < placed.size(); ++k) {
        const MeshData& part = m_parts[order[placed[k].rank].second];
        const bool newRun = k == 0 || placed[k].mesh != placed[k - 1].mesh ||
                            order[placed[k].rank].first != order[placed[k - 1].rank].first;
        if (newRun) job.runs.push_back(InstanceRun{part.sharedMesh, static_cast<uint32_t>(job.instances.size()), 0, {}});
        InstanceRun& run = job.runs.back();
        const Bounds drawn = DrawnBounds(part.sharedMesh->GetBounds(), part.world);
        run.bounds = run.count ? Bounds{glm::min(run.bounds.min, drawn.min), glm::max(run.bounds.max, drawn.max)} : drawn;
        ++run.count;
        job.instances.push_back(MeshInstance::From(part.world));
    }
    CombinedSize(combine, job.vertices, job.indices);
}

void CombineMeshBuilder::placeMergedObject(TextureData& bucket, Chunk& chunk) {
    chunk.dirty = false;
    chunk.waiting = false;
    chunk.reach = chunk.mesh->GetBounds();
    chunk.hasReach = !chunk.mesh->DrawsNothing();
    for (uint32_t slot = 0; slot < chunk.parts.size(); ++slot) m_parts[chunk.parts[slot]].slot = slot;
    SceneObject* merged = chunk.merged.Get();
    if (!merged || merged->IsBeingDestroyed()) {
        merged = m_scene->Instantiate(*m_links.prefab, nullptr);
        merged->SetParent(m_links.group.Get(), KeepWorldPose::Yes);
        chunk.merged = merged;
    }
    auto* filter = merged->GetComponent<MeshFilter>();
    if (filter->SharedMesh() != chunk.mesh) filter->SetSharedMesh(chunk.mesh);
    auto* renderer = merged->GetComponent<MeshRenderer>();
    if (renderer->SharedMaterial() != bucket.mat) renderer->SetSharedMaterial(bucket.mat);
    renderer->m_SortingOrder = bucket.rank;
}

void CombineMeshBuilder::removeStrayMergedObjects() {
    std::unordered_set<const SceneObject*> ours;
    for (const TextureData& bucket : m_buckets)
        for (const auto& [key, chunk] : bucket.chunks)
            if (const SceneObject* merged = chunk.merged.Get()) ours.insert(merged);
    std::vector<SceneObject*> tagged;
    m_scene->FindAllWithTag(Tags::STR_COMBINE_MESH, tagged);
    for (SceneObject* object : tagged) {
        if (ours.count(object)) continue;
        if (auto* filter = object->GetComponent<MeshFilter>()) filter->SetSharedMesh(nullptr);
        m_scene->Destroy(object);
    }
}

void CombineMeshBuilder::rebuildMergedObjects() { rebuild(false); }

void CombineMeshBuilder::takeChanges() {
    // What changes while merging (the merged objects' own renderers) waits for the next rebuild.
    m_updating.Swap(m_changed);
    // When most parts change at once (a design opened), every chunk of cubes is merged again anyway:
    // the neighbours of each cube put in or taken out are not looked for.
    m_everyChunk = m_updating.Size() >= 4096 && m_updating.Size() * 2 >= m_partOf.Size();
    for (MeshRenderer* renderer : m_updating) update(*renderer);
    m_updating.Clear();
    if (m_everyChunk)
        for (TextureData& bucket : m_buckets)
            for (auto& [key, chunk] : bucket.chunks) chunk.dirty = true;
    m_everyChunk = false;
}

bool CombineMeshBuilder::seen(const Chunk& chunk, std::span<Camera* const> cameras) const {
    Bounds bounds = chunk.reach;
    bool any = chunk.hasReach;
    if (chunk.merged && chunk.mesh && !chunk.mesh->DrawsNothing()) {
        const Bounds& old = chunk.mesh->GetBounds();
        bounds = any ? Bounds{glm::min(bounds.min, old.min), glm::max(bounds.max, old.max)} : old;
        any = true;
    }
    if (!any) return false;
    const LayerMask layer = Layers::Bit(m_links.prefab ? m_links.prefab->Layer() : 0);
    for (const Camera* camera : cameras)
        if ((camera->m_CullingMask & layer) && Frustum(camera->ProjectionMatrix() * camera->ViewMatrix()).Sees(bounds, Matrix4(1.0f)))
            return true;
    return false;
}

void CombineMeshBuilder::rebuild(bool everything) {
    PLATFORM_ASSERT(m_scene, "CombineMeshBuilder::rebuildMergedObjects(): used before Attach");
    removeStrayMergedObjects();
    takeChanges();
    for (TextureData& bucket : m_buckets) refreshMaterial(bucket);
    rankBuckets();
    // With a display, what no camera sees waits until one does.
    const bool wait = !everything && m_renderer && Display::Current();
    std::vector<Camera*> cameras;
    if (wait) Camera::GetAllCameras(*m_scene, cameras);
    // Emptied chunks go; the others that changed are merged, several at a time when there is much to do.
    std::vector<std::pair<TextureData*, Chunk*>> dirty;
    m_waiting = 0;
    for (TextureData& bucket : m_buckets) {
        for (auto it = bucket.chunks.begin(); it != bucket.chunks.end();) {
            Chunk& chunk = it->second;
            if (chunk.parts.empty()) {
                if (SceneObject* merged = chunk.merged.Get()) {
                    merged->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
                    m_scene->Destroy(merged);
                }
                it = bucket.chunks.erase(it);
                continue;
            }
            if (!chunk.merged || chunk.merged->IsBeingDestroyed()) chunk.dirty = true;
            chunk.waiting = chunk.dirty && wait && !seen(chunk, cameras);
            if (chunk.waiting) {
                ++m_waiting;
            } else if (chunk.dirty) {
                if (!chunk.mesh) {
                    chunk.mesh = std::make_shared<Mesh>("CombineMesh");
                    // Nothing reads a merged mesh but the drawing: its data goes once uploaded.
                    chunk.mesh->SetKeepDataAfterUpload(false);
                }
                dirty.emplace_back(&bucket, &chunk);
            }
            ++it;
        }
    }
    std::vector<Chunk*> chunks;
    for (auto& [bucket, chunk] : dirty) chunks.push_back(chunk);
    mergeChunks(chunks);
    for (auto& [bucket, chunk] : dirty) placeMergedObject(*bucket, *chunk);
}

void CombineMeshBuilder::OnCamerasDrawing(std::span<Camera* const> cameras) {
    if (m_waiting == 0) return;
    std::vector<std::pair<TextureData*, Chunk*>> now;
    for (TextureData& bucket : m_buckets)
        for (auto& [key, chunk] : bucket.chunks)
            if (chunk.waiting && seen(chunk, cameras)) now.emplace_back(&bucket, &chunk);
    if (now.empty()) return;
    std::vector<Chunk*> chunks;
    for (auto& [bucket, chunk] : now) {
        chunk->waiting = false;
        --m_waiting;
        if (!chunk->mesh) {
            chunk->mesh = std::make_shared<Mesh>("CombineMesh");
            chunk->mesh->SetKeepDataAfterUpload(false);
        }
        chunks.push_back(chunk);
    }
    mergeChunks(chunks);
    for (auto& [bucket, chunk] : now) placeMergedObject(*bucket, *chunk);
}

void CombineMeshBuilder::mergeChunks(const std::vector<Chunk*>& chunks) {
    size_t work = 0;
    std::vector<MergeJob> jobs(chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        jobs[i].chunk = chunks[i];
        work += chunks[i]->parts.size();
    }
    constexpr size_t kPartsPerThread = 300;
    const size_t threads = std::min(BandwidthThreads(), 1 + work / kPartsPerThread);
    // Prepared, merged and uploaded in batches of about kBatchParts parts, each batch's lists freed
    // before the next is prepared, so a full rebuild never holds every chunk's lists, nor every
    // merged mesh's data beside its GPU copy, at once. The meshes' storage comes from this thread's
    // heap, where the display's copies are made as they free theirs: the memory serves the copies
    // instead of lying idle.
    constexpr size_t kBatchParts = 32768;
    for (size_t begin = 0; begin < jobs.size();) {
        size_t end = begin, parts = 0;
        while (end < jobs.size() && (end == begin || parts < kBatchParts)) parts += jobs[end++].chunk->parts.size();
        ParallelFor(end - begin, threads, [&](size_t i) { prepareMerge(jobs[begin + i]); });
        for (size_t i = begin; i < end; ++i) jobs[i].chunk->mesh->Allocate(jobs[i].vertices, jobs[i].indices);
        ParallelFor(end - begin, threads, [&](size_t i) {
            MergeJob& job = jobs[begin + i];
            CombineMeshes(job.combine, *job.chunk->mesh, job.groupEnds);
            job.chunk->mesh->SetInstances(std::move(job.instances), std::move(job.runs));
        });
        for (size_t i = begin; i < end; ++i) {
            jobs[i].chunk->mesh->UploadNow();
            jobs[i] = MergeJob{};
        }
        begin = end;
    }
}

void CombineMeshBuilder::OnNewDisplay() {
    std::vector<Chunk*> lost;
    for (TextureData& bucket : m_buckets)
        for (auto& [key, chunk] : bucket.chunks)
            if (chunk.mesh && chunk.mesh->Lost()) lost.push_back(&chunk);
    mergeChunks(lost);
}

void CombineMeshBuilder::rebuildAll() {
    for (TextureData& bucket : m_buckets)
        for (auto& [key, chunk] : bucket.chunks) chunk.dirty = true;
    rebuild(true);
}
