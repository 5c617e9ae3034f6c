#pragma once
// Binary glTF 2.0 (.glb) of a model, written with tinygltf: one mesh per material (positions,
// normals, 32-bit indices), each material's colour as the base colour of a metallic-roughness
// material, one node per mesh; one cell is one metre, y is up, and the asset's generator names
// Tessarel. The design's left-handed frame turns right-handed by mirroring z, which keeps every
// triangle's front face outward with the vertices in the same order.
#include <cstdint>
#include <string>
#include <vector>

#include "export/ModelMesh.h"

class GlbFile {
public:
    // False, with the reason, when tinygltf could not write it.
    static bool Write(const std::vector<ModelMesh>& meshes, const std::string& designName, std::vector<uint8_t>& out,
                      std::string& error);
    static std::string Generator();
};
