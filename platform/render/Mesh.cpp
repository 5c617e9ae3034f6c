/*
 * Keeps triangle meshes in main memory, mirrors them into OpenGL buffers when they are drawn, and
 * merges many placed meshes into one. Writers size the block with Allocate, fill it and bump the
 * version; BindForDrawing compares that version with the one last uploaded and calls Upload when
 * they differ. GL names count only for the context generation that made them, so a new display
 * gets fresh ones. CombineMeshes measures its entries first, lets several threads write separate
 * ranges of the output, then joins their bounds and colour flags.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Parallel.h"
#include "platform/render/GlInternal.h"

namespace platform {


Mesh::~Mesh() { Release(); }

void Mesh::Release() {
    // GL names mean something only in the context that made them. Under another generation the
    // same numbers may belong to other objects, so they are forgotten without a delete call.
    if (m_context && m_context == gl::CurrentGeneration()) {
        if (m_vao) glDeleteVertexArrays(1, &m_vao);
        if (m_vbo) glDeleteBuffers(1, &m_vbo);
        if (m_ibo) glDeleteBuffers(1, &m_ibo);
    }
    m_vao = m_vbo = m_ibo = 0;
    m_context = 0;
}

// Spans and pointers taken earlier are invalid after this call, even when the block is kept,
// because the indices move with the vertex count. A box of 24 vertices and 36 indices takes 24 *
// 36 + 36 * 4 = 1008 bytes, and that block is then reused for requests of 504 to 1008 bytes.
// Bounds and the colour flag keep their old values.
void Mesh::Allocate(size_t vertexCount, size_t indexCount) {
    PLATFORM_ASSERT(vertexCount <= std::numeric_limits<uint32_t>::max(),
                    "Mesh::Allocate(): more vertices than 32-bit indices reach");
    // The indices start right behind the last vertex, so the vertex size must be a multiple of
    // their alignment.
    static_assert(sizeof(Vertex) % alignof(uint32_t) == 0);
    const size_t bytes = vertexCount * sizeof(Vertex) + indexCount * sizeof(uint32_t);
    // Reused only while it is not much larger than needed, so a mesh that shrinks gives memory back.
    if (bytes > m_storageBytes || bytes < m_storageBytes / 2 || bytes == 0) {
        // The old block goes before the new one is requested, so a large mesh never needs both at
        // once.
        m_storage.reset();
        m_storageBytes = 0;
        // new std::byte[] leaves the block uninitialised: the caller writes every byte.
        if (bytes) m_storage.reset(new std::byte[bytes]);
        m_storageBytes = bytes;
    }
    m_vertices = reinterpret_cast<Vertex*>(m_storage.get());
    m_indices = reinterpret_cast<uint32_t*>(m_storage.get() + vertexCount * sizeof(Vertex));
    m_vertexCount = vertexCount;
    m_indexCount = indexCount;
    m_subMeshes.clear();
    m_whole = SubMesh{};
    m_whole.indexCount = static_cast<uint32_t>(indexCount);
    m_boxFaces = false;
    // This bump comes before the contents are written, so a caller filling the spans has to bump
    // again afterwards.
    MarkChanged();
}

// The input spans must not point into this mesh: Allocate may free or rearrange its block before
// the copies are made. The version bump inside Allocate suffices here, as nothing draws between it
// and the copies.
void Mesh::SetData(std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                   std::span<const SubMesh> subMeshes) {
    PLATFORM_ASSERT(indices.size() % 3 == 0, "Mesh::SetData(): index count is not a multiple of 3");
    for (uint32_t i : indices) PLATFORM_ASSERT(i < vertices.size(), "Mesh::SetData(): index beyond the vertices");
    Allocate(vertices.size(), indices.size());
    // An empty span may carry a null pointer, which memcpy does not accept even for zero bytes.
    if (!vertices.empty()) std::memcpy(m_vertices, vertices.data(), vertices.size_bytes());
    if (!indices.empty()) std::memcpy(m_indices, indices.data(), indices.size_bytes());
    if (!subMeshes.empty()) SetSubMeshes(subMeshes);
    RecalculateBounds();
}

// The GL names survive; the next bind sees the new version and uploads buffers of size zero, which
// gives the GPU memory back.
void Mesh::Clear() {
    m_storage.reset();
    m_storageBytes = 0;
    m_vertices = nullptr;
    m_indices = nullptr;
    m_vertexCount = m_indexCount = 0;
    m_subMeshes.clear();
    m_whole = SubMesh{};
    m_bounds = Bounds{};
    m_boxFaces = false;
    MarkChanged();
}

void Mesh::SetBoxFaces(bool boxFaces) {
    // Only the counts are checked. The order of the faces is the caller's promise, and EntryRuns
    // computes vertex and index positions from it.
    PLATFORM_ASSERT(!boxFaces || (m_vertexCount == 24 && m_indexCount == 36),
                    "Mesh::SetBoxFaces(): a box is six faces of four vertices and two triangles");
    m_boxFaces = boxFaces;
}

void Mesh::SetSubMeshes(std::span<const SubMesh> subMeshes) {
    // The sum is taken in size_t, so two large 32-bit values cannot wrap around and pass the test.
    for (const SubMesh& s : subMeshes)
        PLATFORM_ASSERT(static_cast<size_t>(s.indexStart) + s.indexCount <= m_indexCount,
                        "Mesh::SetSubMeshes(): sub-mesh beyond the indices");
    // A lone range over all indices goes into m_whole and needs no list. One that carries bounds
    // is listed instead. An empty span clears the list, and SubMeshes() falls back to m_whole.
    if (subMeshes.size() == 1 && subMeshes[0].indexStart == 0 && subMeshes[0].indexCount == m_indexCount &&
        !subMeshes[0].hasBounds) {
        m_subMeshes.clear();
        m_whole = subMeshes[0];
    } else {
        m_subMeshes.assign(subMeshes.begin(), subMeshes.end());
    }
}

// Needs the vertex data in memory: the count stays above zero after an upload has dropped the
// block, and the reads below would go through a null pointer.
void Mesh::RecalculateBounds() {
    if (m_vertexCount == 0) {
        m_bounds = Bounds{};
        return;
    }
    Vector3 lo = m_vertices[0].position, hi = lo;
    for (size_t i = 1; i < m_vertexCount; ++i) {
        lo = glm::min(lo, m_vertices[i].position);
        hi = glm::max(hi, m_vertices[i].position);
    }
    m_bounds = {lo, hi};
}

void Mesh::RecalculateNormals() {
    for (size_t i = 0; i < m_vertexCount; ++i) m_vertices[i].normal = Vector3(0.0f);
    for (size_t t = 0; t + 2 < m_indexCount; t += 3) {
        Vertex& a = m_vertices[m_indices[t]];
        Vertex& b = m_vertices[m_indices[t + 1]];
        Vertex& c = m_vertices[m_indices[t + 2]];
        // World space is left-handed and front faces wind counter-clockwise as seen from outside,
        // so the outward normal is (c - a) x (b - a).
        const Vector3 n = glm::cross(c.position - a.position, b.position - a.position);
        // The cross product is as long as twice the triangle's area, so adding it unnormalised
        // gives the weighting: edges (2, 0, 0) and (0, 2, 0) contribute length 4 for an area of 2.
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (size_t i = 0; i < m_vertexCount; ++i) {
        // A vertex that no triangle uses, or whose contributions cancel out, has length zero and
        // gets the up vector instead of a division by zero.
        const float len = glm::length(m_vertices[i].normal);
        m_vertices[i].normal = len > 0 ? m_vertices[i].normal / len : Vector3(0, 1, 0);
    }
    MarkChanged();
}

bool Mesh::Lost() const { return !HasData() && m_context != gl::CurrentGeneration(); }

// Leaves the vertex array bound for the draw call that follows.
void Mesh::BindForDrawing() {
    const uint32_t generation = gl::CurrentGeneration();
    PLATFORM_ASSERT(generation != 0, "Mesh::BindForDrawing(): no display is open");
    PLATFORM_ASSERT(!Lost(), "Mesh::BindForDrawing(): the mesh's data went with an upload to another display");
    if (m_context != generation) {
        // First draw, or a new display whose context does not know the old names.
        m_vao = m_vbo = m_ibo = 0;
        glGenVertexArrays(1, &m_vao);
        glGenBuffers(1, &m_vbo);
        glGenBuffers(1, &m_ibo);
        m_context = generation;
        m_gpuVersion = 0;
    }
    // Must come before Upload: the attribute layout and the index buffer binding are recorded in
    // whichever vertex array is bound.
    glBindVertexArray(m_vao);
    // A mesh whose colours do not take part leaves them out of its GPU copy: the shader then reads the
    // attribute's constant value, which the white it would be mixed away from ignores as well.
    const bool layoutChanged = HasData() && m_gpuColors != m_hasColors;
    if (m_gpuVersion != m_version.Value() || layoutChanged) Upload();
}

void Mesh::UploadNow() {
    if (gl::CurrentGeneration() == 0 || Lost() || (m_context == gl::CurrentGeneration() && m_gpuVersion == m_version.Value()))
        return;
    BindForDrawing();
    // Unbinding keeps a later index buffer binding elsewhere from being recorded in this mesh's
    // vertex array.
    glBindVertexArray(0);
}

// The GPU copy in its compact form: without colours unless they are drawn, with 16-bit indices while
// the vertices fit them. Both are written straight into the buffers, so no second copy is made here.
void Mesh::Upload() {
    // The colour is the last member, at offset 32, so a shorter stride simply cuts it off: 1000
    // vertices take 32000 bytes instead of 36000.
    const size_t stride = m_hasColors ? sizeof(Vertex) : offsetof(Vertex, color);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertexCount * stride), m_hasColors ? m_vertices : nullptr,
                 GL_STATIC_DRAW);
    // With a null source the call above only reserved storage, which is filled here through a
    // mapping. GL rejects a mapping of length zero, hence the test of the count.
    if (!m_hasColors && m_vertexCount) {
        auto* to = static_cast<std::byte*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_vertexCount * stride),
                                                            GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        for (size_t i = 0; i < m_vertexCount; ++i) std::memcpy(to + i * stride, &m_vertices[i], stride);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    glEnableVertexAttribArray(0);
    // The pointers are set at each upload because the stride changes when colours are switched on
    // or off.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    if (m_hasColors) {
        glEnableVertexAttribArray(3);
        // GL_TRUE scales the bytes to 0 to 1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
    } else {
        glDisableVertexAttribArray(3);
    }
    m_gpuColors = m_hasColors;

    // 65535 vertices have 65534 as their highest index, so the short form never contains 0xFFFF;
    // one vertex more switches to four bytes.
    m_gpuIndexBytes = m_vertexCount <= 0xFFFF ? sizeof(uint16_t) : sizeof(uint32_t);
    const auto indexBytes = static_cast<GLsizeiptr>(m_indexCount * m_gpuIndexBytes);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m_gpuIndexBytes == sizeof(uint32_t) ? m_indices : nullptr,
                 GL_STATIC_DRAW);
    if (m_gpuIndexBytes == sizeof(uint16_t) && m_indexCount) {
        auto* to = static_cast<uint16_t*>(
            glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        for (size_t i = 0; i < m_indexCount; ++i) to[i] = static_cast<uint16_t>(m_indices[i]);
        glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    }
    m_gpuVersion = m_version.Value();
    // The counts stay, as draws still need them. The version recorded just above keeps later binds
    // from uploading again out of the null pointers.
    if (!m_keepData) {
        m_storage.reset();
        m_storageBytes = 0;
        m_vertices = nullptr;
        m_indices = nullptr;
    }
}

namespace {
struct CombineRange {
    size_t begin = 0, end = 0;          // instances
    size_t vertexStart = 0, indexStart = 0;
    // The box starts inside out, so the first point replaces both corners, and a range without
    // entries changes nothing when the boxes are joined.
    Vector3 lo{std::numeric_limits<float>::max()}, hi{-std::numeric_limits<float>::max()};
    bool hasColors = false;
};

std::span<const uint32_t> EntryIndices(const CombineInstance& ci) {
    std::span<const uint32_t> indices = ci.mesh->Indices();
    if (ci.subMesh >= 0) {
        const SubMesh& s = ci.mesh->SubMeshes()[ci.subMesh];
        indices = indices.subspan(s.indexStart, s.indexCount);
    }
    return indices;
}

// A piece of an entry that is merged: vertices [vertexFirst, +vertexCount) and indices [indexFirst,
// +indexCount) of its index list, which name only those vertices.
struct Run {
    uint32_t vertexFirst, vertexCount, indexFirst, indexCount;
};
// All of an entry, or of a box the faces it does not leave out; returns the number of runs.
int EntryRuns(const CombineInstance& ci, Run (&runs)[6]) {
    // The mask counts only for a whole box mesh and is ignored otherwise. With hiddenFaces = 5
    // (bits 0 and 2), faces 1, 3, 4 and 5 remain: 16 vertices and 24 indices, the first run being
    // vertices 4 to 7 and indices 6 to 11. With all six bits set there are no runs.
    if (ci.hiddenFaces && ci.mesh->BoxFaces() && ci.subMesh < 0) {
        int n = 0;
        for (uint32_t f = 0; f < 6; ++f)
            if (!(ci.hiddenFaces & (1u << f))) runs[n++] = Run{4 * f, 4, 6 * f, 6};
        return n;
    }
    // An entry for one sub-mesh still brings all vertices of its mesh, since its indices may name
    // any of them.
    runs[0] = Run{0, static_cast<uint32_t>(ci.mesh->VertexCount()), 0, static_cast<uint32_t>(EntryIndices(ci).size())};
    return 1;
}
// Entries with no mesh, or one whose data is gone, add nothing.
bool Merged(const CombineInstance& ci) { return ci.mesh && ci.mesh->VertexCount() > 0 && ci.mesh->HasData(); }

// Must count exactly what CombineRangeInto writes, because the output size and each range's start
// come from here. Both go through Merged and EntryRuns, so a change to either rule reaches both.
void EntrySize(const CombineInstance& ci, size_t& vertices, size_t& indices) {
    if (!Merged(ci)) return;
    Run runs[6];
    for (int r = 0, n = EntryRuns(ci, runs); r < n; ++r) {
        vertices += runs[r].vertexCount;
        indices += runs[r].indexCount;
    }
}

// Writes the entries of one range into their place in the output.
void CombineRangeInto(std::span<const CombineInstance> instances, CombineRange& range, Vertex* vertices,
                      uint32_t* indices) {
    Vertex* dst = vertices + range.vertexStart;
    uint32_t* dstIndex = indices + range.indexStart;
    // The output index of the current run's first vertex, counted from the start of the whole
    // output and not of this range.
    uint32_t base = static_cast<uint32_t>(range.vertexStart);
    for (size_t e = range.begin; e < range.end; ++e) {
        const CombineInstance& ci = instances[e];
        const Mesh* mesh = ci.mesh;
        if (!Merged(ci)) continue;
        const Matrix4& m = ci.transform;
        const glm::mat3 linear(m);
        const Vector3 translation(m[3]);
        // A pure rotation keeps unit normals unit: most block parts need no square root per vertex.
        const glm::mat3 gram = glm::transpose(linear) * linear;
        bool rotationOnly = true;
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                if (std::fabs(gram[c][r] - (c == r ? 1.0f : 0.0f)) > 1e-5f) rotationOnly = false;
        // For a rotation the inverse transpose is the matrix itself. For a scale of (2, 1, 1) it
        // is (0.5, 1, 1), which keeps normals perpendicular to the stretched faces.
        const glm::mat3 normalMatrix = rotationOnly ? linear : glm::transpose(glm::inverse(linear));
        // A mirroring with unit axes passes the rotation test too, so the winding is decided
        // separately by the sign of the determinant.
        const bool mirrored = glm::determinant(linear) < 0;
        const std::span<const uint32_t> entryIndices = EntryIndices(ci);

        Run runs[6];
        for (int r = 0, runCount = EntryRuns(ci, runs); r < runCount; ++r) {
            const Run& run = runs[r];
            const Vertex* src = mesh->Vertices().data() + run.vertexFirst;
            const size_t n = run.vertexCount;
            if (rotationOnly) {
                for (size_t i = 0; i < n; ++i) {
                    Vertex& v = dst[i];
                    v.position = linear * src[i].position + translation;
                    v.normal = linear * src[i].normal;
                    v.uv = src[i].uv;
                    std::memcpy(v.color, src[i].color, 4);
                }
            } else {
                for (size_t i = 0; i < n; ++i) {
                    Vertex& v = dst[i];
                    v.position = linear * src[i].position + translation;
                    const Vector3 normal = normalMatrix * src[i].normal;
                    const float len2 = glm::dot(normal, normal);
                    v.normal = len2 > 0 ? normal * (1.0f / std::sqrt(len2)) : normal;
                    v.uv = src[i].uv;
                    std::memcpy(v.color, src[i].color, 4);
                }
            }
            const uint32_t* srcIndices = entryIndices.data() + run.indexFirst;
            const size_t count = run.indexCount;
            // May wrap below zero, which unsigned arithmetic undoes in the addition: for face 2 of
            // a box written at base 0 the shift is -8, and source index 9 becomes 1.
            const uint32_t shift = base - run.vertexFirst;
            if (!mirrored) {
                for (size_t i = 0; i < count; ++i) dstIndex[i] = srcIndices[i] + shift;
            } else {
                // A mirroring matrix turns the winding inside out; swap two corners of every triangle.
                for (size_t i = 0; i + 2 < count; i += 3) {
                    dstIndex[i] = srcIndices[i] + shift;
                    dstIndex[i + 1] = srcIndices[i + 2] + shift;
                    dstIndex[i + 2] = srcIndices[i + 1] + shift;
                }
            }
            dst += n;
            dstIndex += count;
            base += static_cast<uint32_t>(n);
        }
        range.hasColors |= mesh->HasColors();

        // Bounds from the entry's transformed box corners: eight points instead of every vertex.
        const Bounds& b = mesh->GetBounds();
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the corner number picks one axis: corner 5 is max x, min y, max z.
            const Vector3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                            (corner & 4) ? b.max.z : b.min.z);
            const Vector3 w = linear * p + translation;
            range.lo = glm::min(range.lo, w);
            range.hi = glm::max(range.hi, w);
        }
    }
}
}  // namespace

void CombinedSize(std::span<const CombineInstance> instances, size_t& vertices, size_t& indices) {
    for (const CombineInstance& ci : instances) EntrySize(ci, vertices, indices);
}

size_t CombineThreads(size_t vertexCount) {
    constexpr size_t kVerticesPerThread = 250000;
    // Up to 499999 vertices stay on one thread; 1000000 ask for four, capped by
    // BandwidthThreads().
    return std::min<size_t>(BandwidthThreads(), std::max<size_t>(1, vertexCount / kVerticesPerThread));
}

// `out` must not be the mesh of one of the entries, because its data is replaced before the
// entries are read.
void CombineMeshes(std::span<const CombineInstance> instances, Mesh& out, std::span<const size_t> groupEnds) {
    size_t vertexCount = 0;
    size_t indexCount = 0;
    for (const CombineInstance& ci : instances) {
        if (!ci.mesh || ci.mesh->VertexCount() == 0) continue;
        PLATFORM_ASSERT(ci.subMesh < 0 || static_cast<size_t>(ci.subMesh) < ci.mesh->SubMeshes().size(),
                        "CombineMeshes(): sub-mesh index out of range");
        EntrySize(ci, vertexCount, indexCount);
    }
    out.Allocate(vertexCount, indexCount);

    // A large merge is bound by memory bandwidth, which one core does not saturate: split the entries
    // into ranges of about equal size, each written to its own part of the output by its own thread.
    const size_t threads = CombineThreads(vertexCount);
    std::vector<CombineRange> ranges(threads);
    {
        size_t r = 0, verticesSoFar = 0, indicesSoFar = 0;
        ranges[0].begin = 0;
        for (size_t e = 0; e < instances.size(); ++e) {
            // Entries are never split, so a range closes at the first entry boundary at or past
            // its share: with four threads and 1000000 vertices, the first one once 250000 are
            // reached. The running totals at that point are the next range's offsets, so the
            // ranges neither overlap nor leave gaps.
            if (r + 1 < threads && verticesSoFar >= vertexCount * (r + 1) / threads) {
                ranges[r].end = e;
                ++r;
                ranges[r].begin = e;
                ranges[r].vertexStart = verticesSoFar;
                ranges[r].indexStart = indicesSoFar;
            }
            EntrySize(instances[e], verticesSoFar, indicesSoFar);
        }
        ranges[r].end = instances.size();
        // A few large entries can use up the list before each thread has a share; the remaining
        // ranges are empty.
        for (size_t k = r + 1; k < threads; ++k) ranges[k].begin = ranges[k].end = instances.size();
    }
    Vertex* vertices = out.Vertices().data();
    uint32_t* indices = out.Indices().data();
    // Each thread writes only its own range record and its own stretch of the output, so no
    // locking is needed.
    ParallelFor(threads, threads, [&](size_t k) { CombineRangeInto(instances, ranges[k], vertices, indices); });

    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool hasColors = false;
    for (const CombineRange& range : ranges) {
        lo = glm::min(lo, range.lo);
        hi = glm::max(hi, range.hi);
        hasColors |= range.hasColors;
    }
    out.SetHasColors(hasColors);
    // Without vertices the joined box may still be inside out, so an empty result gets the zero
    // box.
    out.SetBounds(vertexCount ? Bounds{lo, hi} : Bounds{});
    if (!groupEnds.empty()) {
        PLATFORM_ASSERT(groupEnds.back() == instances.size(), "CombineMeshes(): the groups do not end with the entries");
        std::vector<SubMesh> groups;
        // These run on from group to group, repeating the order in which the entries were merged,
        // so the index positions match the output.
        size_t e = 0, groupVertices = 0, indicesSoFar = 0;
        for (size_t end : groupEnds) {
            PLATFORM_ASSERT(end >= e && end <= instances.size(), "CombineMeshes(): group ends out of order");
            SubMesh group;
            group.indexStart = static_cast<uint32_t>(indicesSoFar);
            group.hasBounds = true;
            Vector3 glo(std::numeric_limits<float>::max()), ghi(-std::numeric_limits<float>::max());
            for (; e < end; ++e) {
                const CombineInstance& ci = instances[e];
                if (!Merged(ci)) continue;
                EntrySize(ci, groupVertices, indicesSoFar);
                const Bounds& b = ci.mesh->GetBounds();
                const glm::mat3 linear(ci.transform);
                const Vector3 centre = linear * b.Center() + Vector3(ci.transform[3]);
                Vector3 extent(0.0f);
                // The half size along each world axis is the sum of the absolute matrix columns
                // times the half sizes. A unit cube turned 45 degrees about z gets 0.707 * 0.5 +
                // 0.707 * 0.5 = 0.707 in x and y.
                for (int c = 0; c < 3; ++c) extent += glm::abs(linear[c]) * (b.Size()[c] * 0.5f);
                glo = glm::min(glo, centre - extent);
                ghi = glm::max(ghi, centre + extent);
            }
            group.indexCount = static_cast<uint32_t>(indicesSoFar - group.indexStart);
            group.bounds = Bounds{glo, ghi};
            // Groups without indices are left out, so sub-mesh numbers can fall behind group
            // numbers: if the second of three groups is empty, the third becomes sub-mesh 1.
            if (group.indexCount) groups.push_back(group);
        }
        out.SetSubMeshes(groups);
    }
    // The vertices were written after the bump in Allocate, so the finished contents need one of
    // their own.
    out.MarkChanged();
}

}  // namespace platform
