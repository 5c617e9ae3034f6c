// Model export: the merged meshes of the design (hidden faces out, working copies and duplicates not
// yet carried off left out) as binary glTF and binary STL, read back here; the export dialog.
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <map>
#include <filesystem>

#include "dialogs/RawImageExport.h"
#include "export/GlbFile.h"
#include "export/ModelExport.h"
#include "export/StlFile.h"
#include "platform/device/DeviceServices.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "tests/EveryShapeDesign.h"
#include "tests/EditorFixture.h"

using namespace platform;
using namespace editor_test;
using nlohmann::json;

namespace {

// Stands in for the platform's share sheet: each request is kept in order and success is reported,
// so a test can check what the dialog handed over without anything being opened.
class RecordingShare : public ShareSheet {
public:
    explicit RecordingShare(std::vector<ShareRequest>& shares) : m_shares(shares) {}
    bool Share(const ShareRequest& request, std::string&) override {
        m_shares.push_back(request);
        return true;
    }

private:
    // Belongs to the test, not to the sheet: the sheet itself is given away when it is installed,
    // and the test reads the requests from its own list.
    std::vector<ShareRequest>& m_shares;
};

// Facets stay in file order. The four vectors of a facet have the order of a binary STL record, so
// ReadStl can copy them in one go.
struct Stl {
    std::string header;
    std::vector<std::array<Vector3, 4>> facets;  // normal, then the corners
};
// Takes a binary STL apart by its fixed layout: 80 bytes of header, a 32-bit facet count, then 50
// bytes a facet. Its expectations record a failure but do not stop, so a damaged file still
// returns whatever whole facets it holds.
Stl ReadStl(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Files::ReadAllBytes(path, bytes));
    Stl stl;
    // 84 is the header plus the count; a shorter file has no count to read.
    if (bytes.size() < 84) return stl;
    stl.header.assign(bytes.begin(), bytes.begin() + 80);
    uint32_t count;
    std::memcpy(&count, bytes.data() + 80, 4);
    // The size must match exactly, with nothing missing and nothing trailing: 20 facets make 84 +
    // 50 * 20 = 1084 bytes.
    EXPECT_EQ(bytes.size(), 84 + 50 * size_t(count));
    // The size is tested again for each facet because the expectation above does not end the
    // function: a count larger than the file must not lead the copy past the buffer.
    for (uint32_t i = 0; i < count && 84 + 50 * size_t(i + 1) <= bytes.size(); ++i) {
        std::array<Vector3, 4> f;
        // 48 bytes are twelve floats, the normal and three corners; the two attribute bytes that
        // end each record are skipped. This needs Vector3 to be exactly three packed floats.
        std::memcpy(f.data(), bytes.data() + 84 + 50 * i, 48);
        stl.facets.push_back(f);
    }
    return stl;
}

class Export : public Editor {
protected:
    // Every shape in every combination of quarter turns about x, y and z, side by side on the grid.
    void BuildEveryShapeAndTurn() {
        CreateEveryShapeInEveryTurn(*manager);
        Run("frames 2\n");
    }
    // Two blocks selected, their copies moved a cell up without the selection let go.
    void OpenASelectionWithAPendingMove() {
        std::vector<SceneObject*> blocks;
        m_scene->FindAllWithTag(Tags::STR_BLOCK, blocks);
        manager->SetMode(SceneManager::MODE_POINT);
        RunInFrame([&] {
            manager->setSelectBlock(blocks[0]);
            manager->setSelectBlock(blocks[1]);
            manager->SetSelectMode(SceneManager::SELECT_DUPLICATE);
        });
        // An ASSERT in a helper leaves only the helper: the test is marked as failed but goes on.
        ASSERT_TRUE(manager->HasSelection());
    }
    // The second argument is the edge of a cell in millimetres. The STL tests give it; the glTF
    // tests leave it alone and expect a metre a cell.
    ModelExport::Result Do(ModelExport::Format format, float mm = 10) { return manager->ExportModel(format, mm); }
};

// Compares two accounts of one export: the file as tinygltf reads it and the figures ExportModel
// returned. The duplicate is left pending on purpose, so that copies leaking into the file would
// be exported along with the design.
TEST_F(Export, GltfHoldsOneMeshAndNodePerMaterialYUpInMetresWithTheEditorsFigures) {
    BuildEveryShapeAndTurn();
    OpenASelectionWithAPendingMove();
    manager->m_FileName = "every shape";
    const ModelExport::Result r = Do(ModelExport::Format::Glb);
    ASSERT_EQ(r.outcome, ModelExport::Result::Outcome::Written) << r.error;
    EXPECT_EQ(r.path, m_data.File("Export/every shape.glb"));

    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    std::string err, warn;
    ASSERT_TRUE(reader.LoadBinaryFromFile(&model, &err, &warn, r.path)) << err;
    EXPECT_EQ(model.asset.version, "2.0");
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(model.asset.generator.rfind("Tessarel", 0), 0u);
    ASSERT_EQ(model.meshes.size(), 5u) << "one per shape's material, no see-through shells";
    EXPECT_EQ(model.nodes.size(), 5u);
    ASSERT_EQ(r.meshes.size(), 5u);
    size_t triangles = 0;
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        const tinygltf::Primitive& p = model.meshes[m].primitives.at(0);
        const tinygltf::Accessor& indices = model.accessors[p.indices];
        const tinygltf::Accessor& positions = model.accessors[p.attributes.at("POSITION")];
        // Three indices make a triangle. The comparison by m also requires the result to list its
        // meshes in the order of the file.
        EXPECT_EQ(indices.count / 3, r.meshes[m].triangles);
        triangles += indices.count / 3;
        for (int k = 0; k < 3; ++k) {
            // The accessor's own minimum and maximum are checked, which readers may rely on
            // without going through the vertices.
            EXPECT_NEAR(positions.minValues[k], r.meshes[m].bounds.min[k], 1e-4);
            EXPECT_NEAR(positions.maxValues[k], r.meshes[m].bounds.max[k], 1e-4);
        }
        const auto& colour = model.materials[p.material].pbrMetallicRoughness.baseColorFactor;
        EXPECT_EQ(colour.size(), 4u);
        EXPECT_EQ(model.materials[p.material].name, r.meshes[m].material);
    }
    EXPECT_EQ(triangles, r.triangles);
    // The 320 blocks of 16 x 16 cells: one metre a cell, the grid's z mirrored for a right hand.
    const Bounds whole = [&] {
        // Starts from a real mesh's box rather than an empty one, so that no made-up corner can
        // widen the union; the count asserted above makes index 0 valid.
        Bounds b = r.meshes[0].bounds;
        for (const auto& m : r.meshes) b.min = glm::min(b.min, m.bounds.min), b.max = glm::max(b.max, m.bounds.max);
        return b;
    }();
    // Block centres run from -7.5 to 7.5 and half a cell is added on each side, hence -8 to 8. Of
    // the 320 blocks 256 fill the ground layer and 64 start a second one, hence a top at 2.
    ExpectNear(whole.min, {-8, 0, -8}, 1e-3f, "standing on the ground, y up");
    ExpectNear(whole.max, {8, 2, 8}, 1e-3f);
    EXPECT_EQ(State()["selection"].size(), 2u) << "the export leaves the selection as it was";
}

// Blocks in colours of their own are a mesh of their own, per material and colour, whose material has
// that colour as its base colour; the shape's own colour stays the shape's mesh.
TEST_F(Export, GltfHoldsOneMeshPerMaterialAndColourInThatColour) {
    const BlockColor red(0xE53935);
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {});
    manager->createBlock("block_cube", {2.5f, 0.5f, 0.5f}, {}, red);
    manager->createBlock("block_prism", {4.5f, 0.5f, 0.5f}, {}, red);
    manager->AddHistory(HistoryStep::Now);
    Run("frames 2\n");
    const ModelExport::Result r = Do(ModelExport::Format::Glb);
    ASSERT_EQ(r.outcome, ModelExport::Result::Outcome::Written) << r.error;
    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    std::string err, warn;
    ASSERT_TRUE(reader.LoadBinaryFromFile(&model, &err, &warn, r.path)) << err;
    // Keyed by material name. The three entries expected are the plain cube, the red cube and the
    // red prism; there is no plain prism, as no block uses it.
    std::map<std::string, std::vector<double>> colours;
    for (const tinygltf::Mesh& mesh : model.meshes) {
        const tinygltf::Material& m = model.materials[mesh.primitives.at(0).material];
        colours[m.name] = m.pbrMetallicRoughness.baseColorFactor;
    }
    ASSERT_EQ(colours.size(), 3u);
    // glTF's base colour is linear: back to the screen's values, each as the colour has it.
    const auto screen = [](double linear) { return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055; };
    // Compares as BlockColor, so that exact equality can be used after the conversion. The red
    // channel E5 is 229 / 255 = 0.898 on screen and about 0.784 in the file; screen() takes it
    // back to 0.898.
    const auto asColour = [&](const std::vector<double>& f) {
        return BlockColor::FromColor(Color(float(screen(f.at(0))), float(screen(f.at(1))), float(screen(f.at(2)))));
    };
    for (const char* name : {"Cube #E53935", "Prism #E53935"}) {
        ASSERT_EQ(colours.count(name), 1u) << name;
        EXPECT_EQ(asColour(colours.at(name)), red) << name;
    }
    ASSERT_EQ(colours.count("Cube"), 1u);
    // Relies on the cube being the first prefab.
    EXPECT_EQ(asColour(colours.at("Cube")), manager->m_PrefabBlocks[0]->GetComponent<Block>()->DefaultColor());
}

TEST_F(Export, StlHoldsEveryTriangleInMillimetresZUpWithNormalsFromTheWindingAndLeavesHiddenFacesOut) {
    // Two cubes side by side: the two faces between them are hidden.
    manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
    // Turned by a quarter, so the hiding of touching faces has to work between blocks of different
    // rotation.
    manager->createBlock("block_cube", {1.5f, 0.5f, 0.5f}, {0, 90, 0});
    // Longer than the 80-byte header has room for, so the header has to cut the name.
    manager->m_FileName = std::string(100, 'x');
    const ModelExport::Result r = Do(ModelExport::Format::Stl, 2.5f);
    ASSERT_EQ(r.outcome, ModelExport::Result::Outcome::Written) << r.error;
    // Two cubes have 12 faces, the 2 touching ones go, and 10 faces of two triangles remain.
    EXPECT_EQ(r.triangles, 20u);
    const Stl stl = ReadStl(r.path);
    EXPECT_EQ(stl.header.rfind("Tessarel design xxx", 0), 0u);
    ASSERT_EQ(stl.facets.size(), 20u);
    // An inside-out box: the first corner replaces both ends.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const auto& f : stl.facets) {
        // Index 0 is the stored normal, so the corners are 1 to 3; their order alone decides which
        // way this normal points.
        const Vector3 n = glm::normalize(glm::cross(f[2] - f[1], f[3] - f[1]));
        ExpectNear(f[0], n, 1e-5f, "the normal of the winding");
        // Outward: away from the middle of the block it belongs to.
        const Vector3 centre = (f[1] + f[2] + f[3]) / 3.0f;
        // At 2.5 mm a cell the cubes' middles are at x = 1.25 and 3.75 and they meet at 2.5. No
        // facet's centre lies on that plane once the touching faces are gone, so the choice is
        // clear.
        const Vector3 block(centre.x < 2.5f ? 1.25f : 3.75f, 1.25f, 1.25f);
        EXPECT_GT(glm::dot(n, centre - block), 0);
        for (int k = 1; k < 4; ++k) lo = glm::min(lo, f[k]), hi = glm::max(hi, f[k]);
    }
    ExpectNear(lo, {0, 0, 0}, 1e-4f);
    ExpectNear(hi, {5, 2.5f, 2.5f}, 1e-4f, "2.5 mm a cell; the y of the grid is the z of the file");
    EXPECT_EQ(StlFile::Header("\u5bb6").substr(0, 19), "Tessarel design \u5bb6");
    // The prefix takes 16 bytes and the letters 63, which leaves one byte for a character of
    // three: it is dropped whole and the byte stays zero.
    EXPECT_EQ(StlFile::Header(std::string(63, 'a') + "\u5bb6").size(), 80u);
    EXPECT_EQ(StlFile::Header(std::string(63, 'a') + "\u5bb6")[79], '\0') << "not cut inside a character";
    EXPECT_EQ(Do(ModelExport::Format::Stl, 0).outcome, ModelExport::Result::Outcome::Failed);
}

TEST_F(Export, TheDialogExportsSharesAndSaysSoAndAnEmptyDesignExportsNothing) {
    std::vector<ShareRequest> shares;
    m_scene->GetModule<DeviceServices>().Install(std::make_unique<RecordingShare>(shares));
    const std::string open = "click Canvas/ButtonMenu\nclick Canvas/RawImageMenu/Card/Body/Entries/Viewport/Content/ButtonExport\n";
    Run(open + "click Canvas/RawImageExport/Card/Buttons/ButtonGltf\nframes 1\n");
    EXPECT_EQ(State()["toast"]["text"], RawImageExport::TEXT_EMPTY);
    EXPECT_FALSE(std::filesystem::exists(m_data.File("Export")));
    EXPECT_TRUE(shares.empty());

    // The refused export leaves the dialog open, so it and the menu are closed before the tap can
    // reach the grid and place a block.
    Run("click Canvas/RawImageExport/Card/Buttons/ButtonCancel\nclick Canvas/RawImageMenu/Card/ButtonBack\n" +
        Tap({0.5f, 0, 0.5f}) + "frames 1\n");
    // Saving gives the design the name that the exported files then take.
    ASSERT_TRUE(manager->SaveBlockFile("house"));
    Run(open + "click Canvas/RawImageExport/Card/Buttons/ButtonGltf\nframes 1\n");
    EXPECT_EQ(State()["toast"]["text"], "Exported to Export/house.glb");
    EXPECT_TRUE(State()["panels"].empty());
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].path, m_data.File("Export/house.glb"));
    EXPECT_EQ(shares[0].mimeType, "model/gltf-binary");

    // STL at the cell size typed, which is kept; a size that is none refuses the STL button.
    Run(open + "click Canvas/RawImageExport/Card/Body/InputFieldCell\nkey backspace\nkey backspace\ntype 25\n"
               "click Canvas/RawImageExport/Card/Buttons/ButtonStl\nframes 1\n");
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[1].mimeType, "model/stl");
    EXPECT_EQ(Preferences::Shared().GetString(RawImageExport::KEY_STL_CELL), "25");
    // One cube with nothing beside it: 6 faces of two triangles.
    EXPECT_EQ(ReadStl(m_data.File("Export/house.stl")).facets.size(), 12u);
    // The dialog opens with the kept 25, so two backspaces empty the field.
    Run(open + "click Canvas/RawImageExport/Card/Body/InputFieldCell\nkey backspace\nkey backspace\ntype 0\nframes 1\n");
    EXPECT_FALSE(TreeEntry("Canvas/RawImageExport/Card/Body/InvalidCell").is_null());
    EXPECT_FALSE(TreeEntry("Canvas/RawImageExport/Card/Buttons/ButtonStl")["interactable"]);
    for (const char* text : {"10", " 2.5 ", "1000"}) EXPECT_GT(RawImageExport::ParseCellMillimetres(text), 0) << text;
    // 0 stands for "not a size". The range ends at 1000, and text that a number parser might
    // accept wholly or in part, such as nan, inf or 1e3x, is refused too.
    for (const char* text : {"", "0", "-1", "1001", "nan", "1e3x", "inf"}) EXPECT_EQ(RawImageExport::ParseCellMillimetres(text), 0) << text;
}
}  // namespace
