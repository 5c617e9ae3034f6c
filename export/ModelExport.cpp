/*
 * Runs one export from the blocks to a file on disk and reports how it went. The blocks are merged
 * into meshes by material, the writer for the chosen format turns those into bytes, and the bytes
 * are written to the folder. Attach must have set the frame first, since the merge takes positions
 * relative to it.
 */
#include "export/ModelExport.h"

#include <cmath>

#include "export/GlbFile.h"
#include "export/StlFile.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Files.h"

using namespace platform;

namespace {
// The figures of a mesh in the file's axes: glTF mirrors z; STL swaps y and z and scales.
ModelExport::MeshFigures Figures(const ModelMesh& m, ModelExport::Format format, float scale) {
    // Worked out from the merged mesh with the same mapping as the writers, not read back from the
    // file.
    ModelExport::MeshFigures f;
    f.material = m.material;
    f.triangles = m.mesh->TriangleCount();
    const Bounds b = ModelMeshes::SnappedBounds(*m.mesh);
    if (format == ModelExport::Format::Glb) {
        f.bounds.min = Vector3(b.min.x, b.min.y, -b.max.z);
        f.bounds.max = Vector3(b.max.x, b.max.y, -b.min.z);
    } else {
        // Swapping axes keeps minimum and maximum in place, unlike the mirror above. A box of 4 by
        // 2 by 3 cells at 10 mm measures 40 by 30 by 20.
        f.bounds.min = Vector3(b.min.x, b.min.z, b.min.y) * scale;
        f.bounds.max = Vector3(b.max.x, b.max.z, b.max.y) * scale;
    }
    return f;
}
}  // namespace

ModelExport::Result ModelExport::Export(const std::vector<SceneObject*>& blocks, Format format, const std::string& folder,
                                        const std::string& name, float stlCellMillimetres) const {
    PLATFORM_ASSERT(m_frame, "ModelExport::Export(): used before Attach");
    Result result;
    const auto fail = [&](const std::string& why) {
        result.outcome = Result::Outcome::Failed;
        result.error = why;
        Log::Error("Export Error :" + why);
        return result;
    };
    // The finite test also turns away infinity, which is greater than 0. A .glb ignores the cell
    // size, so it isn't checked there.
    if (format == Format::Stl && !(std::isfinite(stlCellMillimetres) && stlCellMillimetres > 0))
        return fail("a cell of " + std::to_string(stlCellMillimetres) + " mm is no size");
    const std::vector<ModelMesh> meshes = ModelMeshes::Merge(blocks, *m_frame);
    if (meshes.empty()) {
        result.outcome = Result::Outcome::Empty;
        return result;
    }
    std::string why;
    // Comes after the test for no meshes, so an empty design doesn't create a folder.
    if (!Files::FolderExists(folder) && !Files::CreateFolder(folder, &why)) return fail(why);

    std::vector<uint8_t> bytes;
    if (format == Format::Glb) {
        if (!GlbFile::Write(meshes, name, bytes, why)) return fail(why);
    } else {
        bytes = StlFile::Write(meshes, name, stlCellMillimetres);
    }
    result.path = Files::Join(folder, name + Extension(format));
    if (!Files::WriteAllBytes(result.path, bytes, &why)) return fail(why);
    // The outcome starts as Failed and changes only once the bytes are written.
    result.outcome = Result::Outcome::Written;
    result.bytes = bytes.size();
    result.triangles = ModelMeshes::Triangles(meshes);
    for (const ModelMesh& m : meshes) result.meshes.push_back(Figures(m, format, stlCellMillimetres));
    Log::Info("Exported " + std::to_string(result.triangles) + " triangles in " + std::to_string(meshes.size()) +
              " meshes to " + result.path);
    return result;
}
