// Exported models read by programs no one here wrote: the Khronos glTF validator, admesh and assimp.
// The validator is installed from npm by the test set-up (scripts/install-gltf-validator.sh); the
// tools are Debian's (scripts/install-deps.sh). Blender's reading is checked by
// scripts/check-export-blender.sh, too heavy for every run.
#include <cctype>
#include <cstdio>

#include "export/ModelExport.h"
#include "tests/EveryShapeDesign.h"
#include "tests/EditorFixture.h"

using namespace platform;
using namespace editor_test;
using nlohmann::json;

namespace {

// Standard output of a command, and its exit status.
std::string Capture(const std::string& command, int& status) {
    std::string out;
    // popen passes on standard output only, so standard error is merged into it to show a tool's
    // complaints in the failure message. The command goes through a shell, which is why callers
    // put quotes around paths with spaces.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // This is a wait status, not the bare exit code (an exit with 1 typically reads 256), so
    // callers compare it with 0 only.
    status = pclose(pipe);
    return out;
}

bool Have(const std::string& command) { return std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0; }

// A number after `label` in a tool's report, -1 when it is not there.
long After(const std::string& text, const std::string& label) {
    // The first occurrence counts, so a label must be specific enough not to match earlier in the
    // report.
    const size_t at = text.find(label);
    if (at == std::string::npos) return -1;
    size_t i = at + label.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == ':')) ++i;
    // A word or a negative number also gives -1. A check for 0 therefore cannot pass just because
    // the tool left the line out or worded it differently.
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    return std::stol(text.substr(i));
}

class ExportTools : public Editor {
protected:
    void EveryShapeAndTurnWithASelection() {
        CreateEveryShapeInEveryTurn(*manager);
        Run("frames 2\n");
        std::vector<SceneObject*> blocks;
        m_scene->FindAllWithTag(Tags::STR_BLOCK, blocks);
        manager->SetMode(SceneManager::MODE_POINT);
        RunInFrame([&] {
            // The indices need at least 101 blocks in the scene; the design has 320.
            for (int k : {0, 17, 100}) manager->setSelectBlock(blocks[k]);
            manager->SetSelectMode(SceneManager::SELECT_DUPLICATE);
        });
    }
    // A closed shell of cubes: a 4 x 3 floor two high with a tower on one corner.
    void CubesOnly() {
        for (int x = 0; x < 4; ++x)
            for (int z = 0; z < 3; ++z)
                for (int y = 0; y < 2; ++y) manager->createBlock("block_cube", Vector3(x + 0.5f, y + 0.5f, z + 0.5f), Vector3(0));
        // The tower covers one whole cell of the floor's top, so it joins the floor face to face
        // and the outside remains a single shell.
        for (int y = 2; y < 5; ++y) manager->createBlock("block_cube", Vector3(0.5f, y + 0.5f, 0.5f), Vector3(0, 90, 0));
        manager->AddHistory(HistoryStep::Now);
    }
    // Exports under the given name and returns the path. The triangle count goes to m_triangles,
    // so that must be read after this call and before the next one.
    std::string Written(ModelExport::Format format, const std::string& name) {
        manager->m_FileName = name;
        const ModelExport::Result r = manager->ExportModel(format);
        EXPECT_EQ(r.outcome, ModelExport::Result::Outcome::Written) << r.error;
        m_triangles = r.triangles;
        return r.path;
    }
    size_t m_triangles = 0;
};

TEST_F(ExportTools, TheKhronosValidatorFindsNoErrorAndNoWarning) {
    SKIP_OR_FAIL_UNLESS(Have("node") && std::system(("test -d " + std::string(TESSAREL_ROOT_DIR) +
                                                      "/.tools/gltf-validator/node_modules/gltf-validator").c_str()) == 0,
                        "gltf-validator (bash scripts/install-gltf-validator.sh)");
    EveryShapeAndTurnWithASelection();
    const std::string path = Written(ModelExport::Format::Glb, "every shape");
    int status = 0;
    const std::string out = Capture("node '" + std::string(TESSAREL_ROOT_DIR) + "/scripts/validate-gltf.js' '" + path + "'", status);
    ASSERT_EQ(status, 0) << out;
    // With exceptions turned off, text that is not JSON gives a discarded value, which the next
    // assertion reports together with the output. Anything the script writes to standard error
    // also lands in this text.
    const json report = json::parse(out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << out;
    EXPECT_EQ(report["errors"], 0) << out;
    EXPECT_EQ(report["warnings"], 0) << out;
    EXPECT_EQ(report["generator"].get<std::string>().rfind("Tessarel", 0), 0u);
    std::printf("gltf-validator: %s\n", out.c_str());
}

TEST_F(ExportTools, AdmeshFindsNoDegenerateFacetAndACubesOnlyDesignClosed) {
    SKIP_OR_FAIL_UNLESS(Have("admesh"), "admesh");
    EveryShapeAndTurnWithASelection();
    int status = 0;
    std::string out = Capture("admesh '" + Written(ModelExport::Format::Stl, "every shape") + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(After(out, "Degenerate facets"), 0) << out;
    // m_triangles was set while the command above was being put together.
    EXPECT_EQ(After(out, "Number of facets"), static_cast<long>(m_triangles)) << out;

    // Clears the first design, since the checks for a closed shell and a single part below hold
    // for the cubes alone.
    RunInFrame([&] { manager->BlankBlock(); });
    Run("frames 2\n");
    CubesOnly();
    out = Capture("admesh '" + Written(ModelExport::Format::Stl, "cubes") + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(After(out, "Degenerate facets"), 0) << out;
    // From here on admesh must have found nothing to repair: each facet has its neighbours, no
    // edge was moved to fit and no facet was turned round.
    EXPECT_EQ(After(out, "Total disconnected facets"), 0) << out;
    EXPECT_EQ(After(out, "Edges fixed"), 0) << out;
    EXPECT_EQ(After(out, "Facets reversed"), 0) << out;
    EXPECT_EQ(After(out, "Backwards edges"), 0) << out;
    EXPECT_EQ(After(out, "Number of parts"), 1) << out;
    EXPECT_NE(out.find("All facets connected"), std::string::npos) << out;
    std::printf("admesh, cubes only:\n%s\n", out.substr(out.find("=====")).c_str());
}

TEST_F(ExportTools, AssimpReadsBothFilesWithTheEditorsTriangleCount) {
    SKIP_OR_FAIL_UNLESS(Have("assimp"), "assimp (assimp-utils)");
    EveryShapeAndTurnWithASelection();
    for (ModelExport::Format format : {ModelExport::Format::Glb, ModelExport::Format::Stl}) {
        int status = 0;
        const std::string out = Capture("assimp info '" + Written(format, "every shape") + "'", status);
        // Names the format in any failure, as both go through the same checks.
        SCOPED_TRACE(ModelExport::Extension(format));
        ASSERT_EQ(status, 0) << out;
        EXPECT_NE(out.find("Importing file ...                   OK"), std::string::npos) << out;
        EXPECT_EQ(After(out, "Faces"), static_cast<long>(m_triangles)) << out;
        if (format == ModelExport::Format::Glb) {
            // The line break in the label ties it to the start of a line, so the word elsewhere in
            // a line is not taken. Five is one mesh per shape's material, a division checked for
            // glTF only.
            EXPECT_EQ(After(out, "\nMeshes"), 5) << out;
        }
    }
}
}  // namespace
