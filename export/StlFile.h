#pragma once
// Binary STL of a model: every triangle of every mesh, in millimetres (`cellMillimetres` a cell), z up
// as 3D printers take it, each facet's normal from the winding of its corners (counter-clockwise seen
// from outside), after an 80-byte header that names the design.
#include <cstdint>
#include <string>
#include <vector>

#include "export/ModelMesh.h"

class StlFile {
public:
    static std::vector<uint8_t> Write(const std::vector<ModelMesh>& meshes, const std::string& designName,
                                      float cellMillimetres);
    // The header: "Tessarel design <name>", cut at a whole character, padded with zero bytes; never
    // beginning with "solid", which readers take for the text form.
    static std::string Header(const std::string& designName);
};
