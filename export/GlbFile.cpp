/*
 * Turns a list of merged meshes into the bytes of one .glb file held in memory. A first pass over
 * the meshes fixes where each one's positions, normals and indices go and describes them in a
 * tinygltf model, with a material and a node for each mesh. tinygltf then writes that model as
 * JSON, and the container's header and chunk heads are put around the text by hand. Last, several
 * threads fill the binary chunk through the same offsets the first pass handed to the JSON, so the
 * two passes must agree on the layout.
 */
#include "export/GlbFile.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Parallel.h"

using namespace platform;

namespace {
// glTF's base colour is linear; the editor's colours are what the screen shows (sRGB).
double Linear(float c) { return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Each view points into buffer 0, the single buffer that becomes the binary chunk. The index
// returned is what an accessor refers to.
int AddView(tinygltf::Model& model, size_t offset, size_t length, int target) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = length;
    view.target = target;
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size()) - 1;
}

// The count is in elements, not bytes: one VEC3 is one element. The accessor's own byte offset
// stays at its default of 0, so it starts where its view starts.
int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
}

// Copies the machine's own byte order, which is the little-endian order glTF asks for on a
// little-endian machine.
void PutU32(uint8_t* at, uint32_t v) { std::memcpy(at, &v, 4); }

// Where one mesh's data goes in the binary chunk.
struct Layout {
    // Byte offsets from the start of the chunk's data, not of the file.
    size_t positions = 0, normals = 0, indices = 0;
};
}  // namespace

std::string GlbFile::Generator() { return std::string("Tessarel ") + TESSAREL_VERSION; }

bool GlbFile::Write(const std::vector<ModelMesh>& meshes, const std::string& designName, std::vector<uint8_t>& out,
                    std::string& error) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = Generator();
    tinygltf::Scene scene;
    scene.name = designName;
    std::vector<Layout> layout(meshes.size());
    // The chunk's size so far. Everything in it is made of 4-byte values, so each offset is a
    // multiple of 4, as the accessors need, and the finished chunk needs no padding.
    size_t bin = 0;
    for (size_t m = 0; m < meshes.size(); ++m) {
        const Mesh& mesh = *meshes[m].mesh;
        const size_t vertexBytes = mesh.VertexCount() * 3 * sizeof(float);
        // Positions, normals and indices follow one another. A first mesh of 24 vertices and 36
        // indices has 288 vertex bytes, so they start at 0, 288 and 576, and the next mesh starts
        // at 576 + 144 = 720.
        layout[m] = Layout{bin, bin + vertexBytes, bin + 2 * vertexBytes};
        bin += 2 * vertexBytes + mesh.IndexCount() * sizeof(uint32_t);

        const int position = AddAccessor(model, AddView(model, layout[m].positions, vertexBytes, TINYGLTF_TARGET_ARRAY_BUFFER),
                                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, mesh.VertexCount());
        // Mirrored in z, as the vertices are below.
        const Bounds b = ModelMeshes::SnappedBounds(mesh);
        // glTF requires min and max on a POSITION accessor. Negating z swaps its ends: a range of
        // 2 to 5 becomes -5 to -2, so the new minimum comes from the old maximum.
        model.accessors[position].minValues = {b.min.x, b.min.y, -b.max.z};
        model.accessors[position].maxValues = {b.max.x, b.max.y, -b.min.z};
        const int normal = AddAccessor(model, AddView(model, layout[m].normals, vertexBytes, TINYGLTF_TARGET_ARRAY_BUFFER),
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, mesh.VertexCount());
        const int index = AddAccessor(
            model, AddView(model, layout[m].indices, mesh.IndexCount() * sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
            TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, mesh.IndexCount());

        tinygltf::Material material;
        material.name = meshes[m].material;
        const Color& c = meshes[m].color;
        // A screen value of 0.5 becomes about 0.214 in linear light. Alpha is fixed at 1, so a
        // see-through material is written as opaque.
        material.pbrMetallicRoughness.baseColorFactor = {Linear(c.r), Linear(c.g), Linear(c.b), 1.0};
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        material.pbrMetallicRoughness.roughnessFactor = 0.8;
        model.materials.push_back(material);

        tinygltf::Primitive primitive;
        primitive.attributes["POSITION"] = position;
        primitive.attributes["NORMAL"] = normal;
        primitive.indices = index;
        primitive.material = static_cast<int>(model.materials.size()) - 1;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        tinygltf::Mesh gltfMesh;
        gltfMesh.name = meshes[m].material;
        gltfMesh.primitives.push_back(primitive);
        model.meshes.push_back(gltfMesh);

        tinygltf::Node node;
        node.name = meshes[m].material;
        node.mesh = static_cast<int>(model.meshes.size()) - 1;
        model.nodes.push_back(node);
        scene.nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    // Gives the views' buffer 0 something to refer to while tinygltf writes; its entry in the JSON
    // is replaced below.
    model.buffers.emplace_back();

    // tinygltf writes the document. The binary chunk, tens of megabytes, goes straight into the
    // file's bytes instead of through tinygltf, which copies it four times on the way to a stream.
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, stream, false, false)) {
        error = "tinygltf could not write the model";
        return false;
    }
    // With exceptions turned off, a parse failure gives a discarded value, which the object check
    // below catches.
    nlohmann::json document = nlohmann::json::parse(stream.str(), nullptr, false);
    if (!document.is_object()) {
        error = "tinygltf wrote no JSON document";
        return false;
    }
    // A buffer with a length and no uri is how a .glb says that its data is in the binary chunk.
    document["buffers"] = nlohmann::json::array({{{"byteLength", bin}}});
    std::string text = document.dump();
    // Chunks must end on a 4-byte boundary, and JSON may be padded with spaces: 13 bytes grow to
    // 16, while 16 stay 16. This has to come before the sizes below are taken.
    text.resize((text.size() + 3) / 4 * 4, ' ');

    // 12 bytes of file header, then an 8-byte head (length and type) before each of the two
    // chunks.
    out.resize(12 + 8 + text.size() + 8 + bin);
    uint8_t* p = out.data();
    std::memcpy(p, "glTF", 4);
    PutU32(p + 4, 2);
    // The file's length counts everything, header included, while a chunk's length leaves out its
    // own 8-byte head.
    PutU32(p + 8, static_cast<uint32_t>(out.size()));
    PutU32(p + 12, static_cast<uint32_t>(text.size()));
    PutU32(p + 16, 0x4E4F534A);  // "JSON"
    std::memcpy(p + 20, text.data(), text.size());
    uint8_t* chunk = p + 20 + text.size();
    PutU32(chunk, static_cast<uint32_t>(bin));
    PutU32(chunk + 4, 0x004E4942);  // "BIN"
    uint8_t* data = chunk + 8;

    // The vertices in slices over a few threads, mirrored in z; the indices as they are.
    constexpr size_t kSlice = 1 << 16;
    // A run of one mesh's vertices. A mesh of 150000 gives runs of 65536, 65536 and 18928.
    struct Job {
        size_t mesh, first, count;
    };
    std::vector<Job> jobs;
    for (size_t m = 0; m < meshes.size(); ++m)
        for (size_t first = 0; first < meshes[m].mesh->VertexCount(); first += kSlice)
            jobs.push_back({m, first, std::min(kSlice, meshes[m].mesh->VertexCount() - first)});
    // No two jobs write the same bytes and the buffer no longer changes size, so the threads need
    // no lock.
    ParallelFor(jobs.size(), BandwidthThreads(), [&](size_t j) {
        const Job& job = jobs[j];
        const auto vertices = meshes[job.mesh].mesh->Vertices();
        float* position = reinterpret_cast<float*>(data + layout[job.mesh].positions) + job.first * 3;
        float* normal = reinterpret_cast<float*>(data + layout[job.mesh].normals) + job.first * 3;
        for (size_t i = job.first; i < job.first + job.count; ++i) {
            const Vertex& v = vertices[i];
            const Vector3 snapped = ModelMeshes::Snap(v.position);
            // The same snapping as in SnappedBounds, so the corners match the min and max already
            // written in the JSON.
            const float pv[3] = {snapped.x, snapped.y, -snapped.z};
            const float nv[3] = {v.normal.x, v.normal.y, -v.normal.z};
            std::memcpy(position, pv, sizeof pv);
            std::memcpy(normal, nv, sizeof nv);
            position += 3;
            normal += 3;
        }
        // Only a mesh's first slice copies its indices, so they are written once however many
        // slices the mesh has.
        if (job.first == 0) {
            const auto indices = meshes[job.mesh].mesh->Indices();
            std::memcpy(data + layout[job.mesh].indices, indices.data(), indices.size_bytes());
        }
    });
    return true;
}
