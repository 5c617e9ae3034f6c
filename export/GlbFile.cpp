#include "export/GlbFile.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <sstream>

using namespace platform;

namespace {
// glTF's base colour is linear; the editor's colours are what the screen shows (sRGB).
double Linear(float c) {
    return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

size_t Append(std::vector<unsigned char>& data, const void* bytes, size_t size) {
    const size_t at = data.size();
    data.resize(at + size);
    std::memcpy(data.data() + at, bytes, size);
    return at;
}

int AddView(tinygltf::Model& model, size_t offset, size_t length, int target) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = offset;
    view.byteLength = length;
    view.target = target;
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size()) - 1;
}

int AddAccessor(tinygltf::Model& model, int view, int componentType, int type, size_t count) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size()) - 1;
}
}  // namespace

std::string GlbFile::Generator() { return std::string("Tessarel ") + TESSAREL_VERSION; }

bool GlbFile::Write(const std::vector<ModelMesh>& meshes, const std::string& designName, std::vector<uint8_t>& out,
                    std::string& error) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = Generator();
    model.buffers.emplace_back();
    std::vector<unsigned char>& data = model.buffers[0].data;
    size_t bytes = 0;
    for (const ModelMesh& m : meshes) bytes += m.mesh->VertexCount() * 24 + m.mesh->IndexCount() * 4;
    data.reserve(bytes);

    tinygltf::Scene scene;
    scene.name = designName;
    std::vector<float> values;
    for (const ModelMesh& m : meshes) {
        const auto vertices = m.mesh->Vertices();
        const auto indices = m.mesh->Indices();
        // Positions, then normals, each mirrored in z.
        values.resize(vertices.size() * 3);
        std::vector<double> lo(3, INFINITY), hi(3, -INFINITY);
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vector3 p(vertices[i].position.x, vertices[i].position.y, -vertices[i].position.z);
            for (int k = 0; k < 3; ++k) {
                values[i * 3 + k] = p[k];
                lo[k] = std::min(lo[k], double(p[k]));
                hi[k] = std::max(hi[k], double(p[k]));
            }
        }
        const size_t positions = Append(data, values.data(), values.size() * sizeof(float));
        for (size_t i = 0; i < vertices.size(); ++i) {
            values[i * 3] = vertices[i].normal.x;
            values[i * 3 + 1] = vertices[i].normal.y;
            values[i * 3 + 2] = -vertices[i].normal.z;
        }
        const size_t normals = Append(data, values.data(), values.size() * sizeof(float));
        const size_t indexAt = Append(data, indices.data(), indices.size() * sizeof(uint32_t));

        const size_t vertexBytes = vertices.size() * 3 * sizeof(float);
        const int position = AddAccessor(model, AddView(model, positions, vertexBytes, TINYGLTF_TARGET_ARRAY_BUFFER),
                                         TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices.size());
        model.accessors[position].minValues = lo;
        model.accessors[position].maxValues = hi;
        const int normal = AddAccessor(model, AddView(model, normals, vertexBytes, TINYGLTF_TARGET_ARRAY_BUFFER),
                                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices.size());
        const int index = AddAccessor(model,
                                      AddView(model, indexAt, indices.size() * sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());

        tinygltf::Material material;
        material.name = m.material;
        material.pbrMetallicRoughness.baseColorFactor = {Linear(m.color.r), Linear(m.color.g), Linear(m.color.b), 1.0};
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        material.pbrMetallicRoughness.roughnessFactor = 0.8;
        model.materials.push_back(material);

        tinygltf::Primitive primitive;
        primitive.attributes["POSITION"] = position;
        primitive.attributes["NORMAL"] = normal;
        primitive.indices = index;
        primitive.material = static_cast<int>(model.materials.size()) - 1;
        primitive.mode = TINYGLTF_MODE_TRIANGLES;
        tinygltf::Mesh mesh;
        mesh.name = m.material;
        mesh.primitives.push_back(primitive);
        model.meshes.push_back(mesh);

        tinygltf::Node node;
        node.name = m.material;
        node.mesh = static_cast<int>(model.meshes.size()) - 1;
        model.nodes.push_back(node);
        scene.nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
    }
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    std::ostringstream stream(std::ios::binary);
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, stream, false, true)) {
        error = "tinygltf could not write the model";
        return false;
    }
    const std::string text = std::move(stream).str();
    out.assign(text.begin(), text.end());
    return true;
}
