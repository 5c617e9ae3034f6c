#include "export/StlFile.h"

#include <cstring>

using namespace platform;

namespace {
constexpr size_t kHeaderBytes = 80;
constexpr size_t kFacetBytes = 50;

// The design's left-handed y-up frame as a right-handed z-up one: y and z swap, a mirror, which
// keeps counter-clockwise corners counter-clockwise seen from outside.
Vector3 ZUp(const Vector3& p, float scale) { return Vector3(p.x, p.z, p.y) * scale; }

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
    std::vector<uint8_t> out(kHeaderBytes + 4 + triangles * kFacetBytes);
    const std::string header = Header(designName);
    std::memcpy(out.data(), header.data(), kHeaderBytes);
    const uint32_t count = static_cast<uint32_t>(triangles);
    std::memcpy(out.data() + kHeaderBytes, &count, 4);
    uint8_t* at = out.data() + kHeaderBytes + 4;
    for (const ModelMesh& m : meshes) {
        const auto vertices = m.mesh->Vertices();
        const auto indices = m.mesh->Indices();
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const Vector3 a = ZUp(vertices[indices[t]].position, cellMillimetres);
            const Vector3 b = ZUp(vertices[indices[t + 1]].position, cellMillimetres);
            const Vector3 c = ZUp(vertices[indices[t + 2]].position, cellMillimetres);
            const Vector3 n = glm::cross(b - a, c - a);
            const float length = glm::length(n);
            Put(at, length > 0 ? n / length : Vector3(0.0f));
            Put(at, a);
            Put(at, b);
            Put(at, c);
            at[0] = at[1] = 0;  // no attributes
            at += 2;
        }
    }
    return out;
}
