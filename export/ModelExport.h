#pragma once
// Export of the design as a model for other programs: binary glTF (.glb) for viewers and 3D
// programs, or binary STL for 3D printing (GlbFile, StlFile), merged from the blocks' parts
// (ModelMeshes). The file goes to the data folder's "Export" folder, named after the design,
// through the atomic writer. A part of the scene controller, which keeps ExportModel as its own
// operation and forwards it here.
#include <string>
#include <vector>

#include "export/ModelMesh.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class ModelExport {
public:
    enum class Format { Glb, Stl };
    static constexpr const char* FOLDER = "Export";
    // A cell's edge in an STL file unless the setting says otherwise.
    static constexpr float kStlCellMillimetres = 10.0f;

    struct MeshFigures {
        std::string material;
        size_t triangles = 0;
        platform::Bounds bounds;  // in the file's own axes and units
    };
    struct Result {
        enum class Outcome { Written, Empty, Failed } outcome = Outcome::Failed;
        std::string path;   // where the file went
        size_t bytes = 0;
        size_t triangles = 0;
        std::vector<MeshFigures> meshes;
        std::string error;  // Failed: why
    };

    static const char* Extension(Format format) { return format == Format::Glb ? ".glb" : ".stl"; }
    static const char* MimeType(Format format) { return format == Format::Glb ? "model/gltf-binary" : "model/stl"; }

    // The editing frame the design's positions are taken in.
    void Attach(platform::SceneObject& frame) { m_frame = &frame; }
    // Writes `blocks` (the design's placed blocks) to folder/name + extension. Empty, writing nothing,
    // when they have no triangle; Failed, with a log line, when the folder or the file cannot be
    // written or the cell size is not a positive number.
    Result Export(const std::vector<platform::SceneObject*>& blocks, Format format, const std::string& folder,
                  const std::string& name, float stlCellMillimetres = kStlCellMillimetres) const;

private:
    platform::Ref<platform::SceneObject> m_frame;
};
