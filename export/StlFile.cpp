/*
 * Writes meshes as the bytes of one binary STL: header, triangle count, then fixed-size facets. As
 * each facet takes the same space, its place follows from its number, and several threads can fill
 * the buffer at once. Corners are snapped, turned to z up and scaled on the way, and the normals
 * are worked out from the result.
 */
#include "export/StlFile.h"

#include <cstring>

#include "platform/core/Parallel.h"

using namespace platform;

namespace {
constexpr size_t kHeaderBytes = 80;
constexpr size_t kFacetBytes = 50;

// The design's left-handed y-up frame as a right-handed z-up one: y and z swap, a mirror, which
// keeps counter-clockwise corners counter-clockwise seen from outside.
Vector3 ZUp(const Vector3& corner, float scale) {
    // Snapping comes before scaling because its grid is measured in cells, not millimetres.
    const Vector3 p = ModelMeshes::Snap(corner);
    return Vector3(p.x, p.z, p.y) * scale;
}

// Moves the caller's pointer on by the 12 bytes written, so calls in a row fill a facet.
void Put(uint8_t*& at, const Vector3& v) {
    std::memcpy(at, &v.x, 4);
    std::memcpy(at + 4, &v.y, 4);
    std::memcpy(at + 8, &v.z, 4);
    at += 12;
}
}  // namespace

std::string StlFile::Header(const std::string& designName) {
    std::string header = "Tessarel design " + designName;
    if (header.size() > kHeaderBytes) {
        // Looks at the first byte to be dropped. If a two-byte character fills bytes 79 and 80,
        // byte 80 continues it, so the cut moves back to 79 and the whole character goes.
        size_t cut = kHeaderBytes;
        // Not inside a UTF-8 sequence: back to the byte that starts one.
        while (cut > 0 && (static_cast<unsigned char>(header[cut]) & 0xC0) == 0x80) --cut;
        header.resize(cut);
    }
    header.resize(kHeaderBytes, '\0');
    return header;
}

std::vector<uint8_t> StlFile::Write(const std::vector<ModelMesh>& meshes, const std::string& designName,
                                    float cellMillimetres) {
    const size_t triangles = ModelMeshes::Triangles(meshes);
    // A single cube of 12 triangles takes 80 + 4 + 12 * 50 = 684 bytes.
    std::vector<uint8_t> out(kHeaderBytes + 4 + triangles * kFacetBytes);
    const std::string header = Header(designName);
    std::memcpy(out.data(), header.data(), kHeaderBytes);
    const uint32_t count = static_cast<uint32_t>(triangles);
    std::memcpy(out.data() + kHeaderBytes, &count, 4);

    // The facets in slices over a few threads, each slice at its place in the file.
    constexpr size_t kSlice = 1 << 15;
    struct Job {
        size_t mesh, first, count, facet;
    };
    std::vector<Job> jobs;
    size_t facet = 0;
    for (size_t m = 0; m < meshes.size(); ++m) {
        const size_t n = meshes[m].mesh->TriangleCount();
        // The first triangle counts within the mesh, the facet across the file. Meshes of 40000
        // and 10 triangles give jobs at facets 0, 32768 and 40000.
        for (size_t first = 0; first < n; first += kSlice) jobs.push_back({m, first, std::min(kSlice, n - first), facet + first});
        facet += n;
    }
    ParallelFor(jobs.size(), BandwidthThreads(), [&](size_t j) {
        const Job& job = jobs[j];
        const auto vertices = meshes[job.mesh].mesh->Vertices();
        const auto indices = meshes[job.mesh].mesh->Indices();
        uint8_t* at = out.data() + kHeaderBytes + 4 + job.facet * kFacetBytes;
        for (size_t t = job.first; t < job.first + job.count; ++t) {
            const Vector3 a = ZUp(vertices[indices[3 * t]].position, cellMillimetres);
            const Vector3 b = ZUp(vertices[indices[3 * t + 1]].position, cellMillimetres);
            const Vector3 c = ZUp(vertices[indices[3 * t + 2]].position, cellMillimetres);
            const Vector3 n = glm::cross(b - a, c - a);
            const float length = glm::length(n);
            // A triangle without area has no direction; it gets a zero normal instead of a
            // division by zero.
            Put(at, length > 0 ? n / length : Vector3(0.0f));
            Put(at, a);
            Put(at, b);
            Put(at, c);
            // These two bytes bring the 48 of the four vectors up to the facet's 50.
            at[0] = at[1] = 0;  // no attributes
            at += 2;
        }
    });
    return out;
}
