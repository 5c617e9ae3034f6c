// Mirroring: with a mirror on, every add, delete and fill is made again across the planes through the
// ground's centre, each image the mirrored shape turned as a mirror turns it; a block and its images
// stand or fall together as one undo step; the planes show on the ground; the setting is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "placing/BlockMirror.h"
#include "placing/MirrorPlanes.h"
#include "platform/core/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "tests/BinaryFixture.h"
#include "tests/EditorFixture.h"

using namespace editor_test;

namespace {

using Cell = std::tuple<float, float, float>;

// Positions are compared as exact floats, which half coordinates allow. Two blocks in one cell
// collapse into one entry, so the set alone does not show duplicates.
std::set<Cell> CellsOf(const json& blocks) {
    std::set<Cell> out;
    for (const json& b : blocks) out.emplace(b["pos"][0], b["pos"][1], b["pos"][2]);
    return out;
}

// The shape's corners, scaled by its size and turned, rounded so equal points compare equal.
std::set<std::tuple<long, long, long>> Corners(const SceneObject& prefab, const glm::mat3& turn) {
    const SceneObject* shape = prefab.FindChild("Shape");
    std::set<std::tuple<long, long, long>> out;
    for (const Vertex& v : shape->GetComponent<MeshFilter>()->SharedMesh()->Vertices()) {
        // Size comes before turn, since the scale lies along the shape's own axes. Rounding to
        // thousandths makes 0.49999997 and 0.5 both 500.
        const Vector3 p = turn * (v.position * shape->LocalScale());
        out.emplace(std::lround(p.x * 1e3f), std::lround(p.y * 1e3f), std::lround(p.z * 1e3f));
    }
    return out;
}

// Works on the matrix because one turn has many Euler forms: a quarter turn has only entries 0, 1
// and -1, while 45 degrees gives 0.707, which is 0.293 from a whole number and fails.
bool IsQuarterTurn(const Quaternion& q) {
    const glm::mat3 m = glm::mat3_cast(q);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (std::fabs(m[c][r] - std::round(m[c][r])) > 1e-5f) return false;
    return true;
}

// The columns are the images of the axes, so x goes to -x. The determinant is -1, so no quaternion
// can hold this reflection, and a block's image has to be found among the turns.
const glm::mat3 kAcrossX(glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
const glm::mat3 kAcrossZ(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, -1));

class Mirror : public Editor {
protected:
    void SetMirror(int mode) {
        RunInFrame([&] { manager->SetMirror(mode); });
    }
};

}  // namespace

// The five shapes each look the same under a reflection of their own frame, so every mirror image is
// one of their turns, and a quarter turn's image is a quarter turn: the list of shapes placed with
// the nearest turn instead is empty.
TEST_F(Mirror, EveryShapesMirrorImageIsOneOfItsQuarterTurns) {
    BlockMirror mirror;
    const Vector3 turns[] = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0},
                             {0, 0, 90}, {90, 90, 0}, {270, 0, 90}, {90, 180, 270}};
    for (const Ref<SceneObject>& prefab : manager->GetPrefabs()) {
        SCOPED_TRACE(prefab->Name());
        EXPECT_TRUE(mirror.MirrorIsATurn(*prefab));
        for (const Vector3& euler : turns)
            for (const glm::mat3* across : {&kAcrossX, &kAcrossZ}) {
                const Quaternion q = EulerToQuaternion(euler);
                const Quaternion image = mirror.MirroredRotation(*prefab, q, *across);
                EXPECT_TRUE(IsQuarterTurn(image)) << euler.x << " " << euler.y << " " << euler.z;
                // Corner sets are compared instead of quaternions, since a symmetric shape looks
                // the same in several turns and each of those is a right image.
                EXPECT_EQ(Corners(*prefab, glm::mat3_cast(image)), Corners(*prefab, *across * glm::mat3_cast(q)))
                    << "the image's corners are the mirrored block's, turned " << euler.x << " " << euler.y << " "
                    << euler.z;
            }
    }
}

TEST_F(Mirror, AShapeWithNoMirrorOfItsOwnIsPlacedWithTheNearestQuarterTurn) {
    // A lopsided five-cornered lump: no reflection of its frame leaves it looking the same.
    SceneObject* lump = m_scene->CreateTemplate("lump");
    SceneObject* shape = m_scene->CreateTemplate("Shape", lump);
    auto mesh = std::make_shared<Mesh>("Lump");
    const Vertex corners[] = {{{-0.5f, -0.5f, -0.5f}, {0, 1, 0}, {0, 0}}, {{0.5f, -0.5f, -0.5f}, {0, 1, 0}, {0, 0}},
                              {{-0.5f, 0.3f, -0.5f}, {0, 1, 0}, {0, 0}},  {{-0.5f, -0.5f, 0.1f}, {0, 1, 0}, {0, 0}},
                              {{0.2f, 0.4f, 0.5f}, {0, 1, 0}, {0, 0}}};
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 4, 2};
    mesh->SetData(corners, triangles);
    shape->AddComponent<MeshFilter>(mesh);
    BlockMirror mirror;
    EXPECT_FALSE(mirror.MirrorIsATurn(*lump));
    const Quaternion image = mirror.MirroredRotation(*lump, EulerToQuaternion({0, 90, 0}), kAcrossX);
    EXPECT_TRUE(IsQuarterTurn(image));
    // Nearest: no other turn puts its corners closer to the mirrored block's.
    auto stray = [&](const glm::mat3& turn) {
        // Takes each turned corner's distance to the nearest corner of the mirrored block and
        // returns the worst of them; 0 would be a perfect image.
        float worst = 0;
        for (const Vertex& a : corners) {
            float best = 1e9f;
            for (const Vertex& b : corners)
                best = std::min(best, glm::distance(turn * a.position, kAcrossX * glm::mat3_cast(EulerToQuaternion({0, 90, 0})) * b.position));
            worst = std::max(worst, best);
        }
        return worst;
    };
    // Four steps about each axis give 64 combinations, which cover all 24 quarter-turn
    // orientations, some several times. The 1e-4 allows for rounding between equal ones.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 4; ++z)
                EXPECT_LE(stray(glm::mat3_cast(image)), stray(glm::mat3_cast(EulerToQuaternion(Vector3(x, y, z) * 90.0f))) + 1e-4f);
}

TEST_F(Mirror, ATapAddsTheBlockAndItsImagesAndOnAPlaneOnlyItself) {
    struct Case {
        int mode;
        Vector3 tap;  // on the ground
        std::set<Cell> placed;
    };
    // The planes stand at 0.5, so an image lies at 1 minus the coordinate: x = 2.5 goes to -1.5, z
    // = 3.5 to -2.5, and 0.5 stays where it is. Mode 1 mirrors across x, 2 across z and 3 across
    // both, which gives up to four blocks.
    const Case cases[] = {
        {1, {2.5f, 0, 1.5f}, {{2.5f, 0.5f, 1.5f}, {-1.5f, 0.5f, 1.5f}}},
        {1, {0.5f, 0, 3.5f}, {{0.5f, 0.5f, 3.5f}}},  // on the plane x = 0.5
        {2, {2.5f, 0, 3.5f}, {{2.5f, 0.5f, 3.5f}, {2.5f, 0.5f, -2.5f}}},
        {3, {2.5f, 0, 3.5f}, {{2.5f, 0.5f, 3.5f}, {-1.5f, 0.5f, 3.5f}, {2.5f, 0.5f, -2.5f}, {-1.5f, 0.5f, -2.5f}}},
        {3, {0.5f, 0, 3.5f}, {{0.5f, 0.5f, 3.5f}, {0.5f, 0.5f, -2.5f}}},  // on one plane of the two
        {3, {0.5f, 0, 0.5f}, {{0.5f, 0.5f, 0.5f}}},                       // on both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.tap.x) + " " + std::to_string(c.tap.z));
        // Each case needs an empty ground and a fresh history, since the count of 2 below is one
        // entry for the blank ground and one for the tap.
        RunInFrame([&] { manager->BlankBlock(); });
        SetMirror(c.mode);
        Run("frames 2\n" + Tap(c.tap) + "frames 1\n");
        const json state = State();
        EXPECT_EQ(CellsOf(state["blocks"]), c.placed);
        EXPECT_EQ(state["history"]["count"], 2) << "one undo step";
        // Half a degree is added before the remainder so that 89.9999 gives 0.4999, close to the
        // 0.5 of an exact 90; unshifted, it would leave 89.9999 and fail. Angles are expected from
        // 0 up, as -90 would give -89.5.
        for (const json& b : state["blocks"])
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(std::fmod(b["rot"][a].get<double>() + 0.5, 90.0), 0.5, 1e-3) << "a quarter turn";
    }
}

TEST_F(Mirror, AWedgesImageFacesTheOtherWay) {
    SetMirror(1);
    manager->SetAddBlock({"block_triangle", Vector3(0.0f)});
    Run("frames 1\n" + Tap({2.5f, 0, 1.5f}) + "frames 1\n");
    std::vector<SceneObject*> blocks;
    m_scene->FindAllWithTag("Block", blocks);
    ASSERT_EQ(blocks.size(), 2u);
    // The wedge's slope looks along its local (1, 1, 0): its image's along the mirrored direction.
    const Vector3 slope = glm::normalize(blocks[0]->LocalRotation() * Vector3(1, 1, 0));
    const Vector3 imageSlope = glm::normalize(blocks[1]->LocalRotation() * Vector3(1, 1, 0));
    EXPECT_NEAR(imageSlope.x, -slope.x, 1e-5);
    EXPECT_NEAR(imageSlope.y, slope.y, 1e-5);
    EXPECT_NEAR(imageSlope.z, slope.z, 1e-5);
}

TEST_F(Mirror, WhereAnImageHasNoRoomNoneIsPlacedAndThePreviewShowsThemRefused) {
    SetMirror(1);
    // Takes the cell where the image of x = 2.5 falls, 1 - 2.5 = -1.5, while the tapped cell
    // itself stays free; both must still be refused.
    manager->createBlock("block_cube", {-1.5f, 0.5f, 1.5f}, Vector3(0.0f));
    // Records the cube as a step of its own, so the count is 2 before the tap and must still be 2
    // after it.
    manager->AddHistory(HistoryStep::Now);
    Run("move " + At({2.5f, 0, 1.5f}) + "\nframes 1\n");
    const json preview = State()["preview"];
    ASSERT_TRUE(preview.is_object());
    EXPECT_EQ(CellsOf(preview["blocks"]), (std::set<Cell>{{2.5f, 0.5f, 1.5f}, {-1.5f, 0.5f, 1.5f}}));
    for (const json& b : preview["blocks"]) EXPECT_TRUE(b["refused"]);
    Run(Tap({2.5f, 0, 1.5f}) + "frames 1\n");
    EXPECT_EQ(State()["blocks"].size(), 1u);
    EXPECT_EQ(State()["history"]["count"], 2) << "no step for nothing placed";
}

TEST_F(Mirror, ADeleteRemovesTheBlocksAtTheImagesInOneStep) {
    for (const Vector3& p : {Vector3(2.5f, 0.5f, 1.5f), Vector3(-1.5f, 0.5f, 1.5f), Vector3(2.5f, 0.5f, -0.5f),
                             Vector3(0.5f, 0.5f, 3.5f)})
        manager->createBlock("block_cube", p, Vector3(0.0f));
    manager->AddHistory(HistoryStep::Now);
    SetMirror(1);
    manager->SetMode(SceneManager::MODE_DELETE);
    Run("frames 2\n" + Tap({2.5f, 1.0f, 1.5f}) + "frames 2\n");
    EXPECT_EQ(CellsOf(State()["blocks"]), (std::set<Cell>{{2.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 3.5f}}))
        << "(2.5, -0.5) has no block at its image (-1.5, -0.5) and stays";
    // The start, the four cubes recorded together, and a single step for both removed blocks.
    EXPECT_EQ(State()["history"]["count"], 3);
    // A block on the plane is its own image.
    Run(Tap({0.5f, 1.0f, 3.5f}) + "frames 2\n");
    EXPECT_EQ(State()["blocks"].size(), 1u);
}

TEST_F(Mirror, AFillIsMirroredAndCellsThatAreTheirOwnImagesComeOnce) {
    SetMirror(3);
    manager->SetMode(SceneManager::MODE_FILL);
    // The stroke covers two cells, x = 2.5 and 3.5 at z = 2.5. With both planes on, each becomes
    // four blocks, itself included, so 2 * 4 = 8.
    Run("frames 2\ndown " + At({2.5f, 0, 2.5f}) + "\nframes 1\nmove " + At({3.5f, 0, 2.5f}) + "\nframes 2\nup\nframes 1\n");
    EXPECT_EQ(State()["blocks"].size(), 8u);
    EXPECT_EQ(State()["history"]["count"], 2);
    // A row across the plane x = 0.5 with the mirror across x alone: its cells are each other's images.
    RunInFrame([&] { manager->BlankBlock(); });
    SetMirror(1);
    // The pointer is still down after this script, so the stroke can be read before it is placed.
    // Its cells run from x = -1.5 to 2.5, and 1 - x pairs -1.5 with 2.5 and -0.5 with 1.5, while
    // 0.5 is its own image.
    Run("frames 2\ndown " + At({-1.5f, 0, 4.5f}) + "\nframes 1\nmove " + At({2.5f, 0, 4.5f}) + "\nframes 2\n");
    const json stroke = State()["fill"];
    EXPECT_EQ(stroke["size"], json::array({5, 1}));
    EXPECT_EQ(stroke["cells"].size(), 5u) << "every image is a cell of the stroke already";
    Run("up\nframes 1\n");
    EXPECT_EQ(CellsOf(State()["blocks"]),
              (std::set<Cell>{{-1.5f, 0.5f, 4.5f}, {-0.5f, 0.5f, 4.5f}, {0.5f, 0.5f, 4.5f}, {1.5f, 0.5f, 4.5f}, {2.5f, 0.5f, 4.5f}}));
}

TEST_F(Mirror, ThePlanesShowOnTheGroundAcrossItsWholeSizeWhileOn) {
    const MirrorPlanes* planes = manager->GetSceneObject().GetComponent<MirrorPlanes>();
    ASSERT_TRUE(planes);
    SceneObject* bandX = planes->m_PlaneX.Get();
    SceneObject* bandZ = planes->m_PlaneZ.Get();
    ASSERT_TRUE(bandX && bandZ);
    const std::pair<int, std::pair<bool, bool>> modes[] = {{0, {false, false}}, {1, {true, false}}, {2, {false, true}},
                                                            {3, {true, true}}};
    for (auto [mode, shown] : modes) {
        SetMirror(mode);
        Run("frames 1\n");
        EXPECT_EQ(bandX->ActiveSelf(), shown.first) << mode;
        EXPECT_EQ(bandZ->ActiveSelf(), shown.second) << mode;
    }
    EXPECT_EQ(bandX->LocalPosition().x, BlockMirror::kPlaneX);
    EXPECT_EQ(bandZ->LocalPosition().z, BlockMirror::kPlaneZ);
    // The band for the plane across x runs along z, so its length follows the ground's size in z.
    EXPECT_EQ(bandX->LocalScale(), Vector3(1, 1, 20));
    // The ground grows for a far block; the bands with it.
    manager->createBlock("block_cube", {0.5f, 0.5f, 14.5f}, Vector3(0.0f));
    manager->updateDraw();
    Run("frames 2\n");
    EXPECT_EQ(bandX->LocalScale(), Vector3(1, 1, 30));
    EXPECT_EQ(bandZ->LocalScale(), Vector3(20, 1, 1));
}

TEST_F(Mirror, TheToggleStepsThroughTheSettingsAndSaysWhichIsOn) {
    const char* captions[] = {"X", "Z", "X Z", ""};
    // Four clicks go through 1, 2 and 3 and back to 0, so captions[i] belongs to setting (i + 1) %
    // 4 and the empty one to off.
    for (int i = 0; i < 4; ++i) {
        Run("click Canvas/ButtonMode/ButtonMirror\nframes 1\n");
        EXPECT_EQ(State()["mirror"], (i + 1) % 4);
        EXPECT_EQ(TreeText("Canvas/ButtonMode/ButtonMirror/Caption"), captions[i]);
        EXPECT_EQ(Preferences::Shared().GetInt(SceneManager::MIRROR_KEY, -1), (i + 1) % 4);
    }
}

TEST_F(Mirror, AStoredSettingThatIsNoneIsLoggedAndTakenAsOff) {
    for (const int stored : {2, 7, -1}) {
        SCOPED_TRACE(stored);
        Preferences::Shared().SetInt(SceneManager::MIRROR_KEY, stored);
        // Capturing has to start before the scene is built, because the stored setting is read
        // during the building.
        LogCapture log;
        Scene scene;
        AddEngineModules(scene);
        EditorScene editor = BuildEditorScene(scene);
        const bool valid = stored >= 0 && stored <= 3;
        EXPECT_EQ(editor.manager->GetMirror(), valid ? stored : 0);
        EXPECT_EQ(log.Contains("mirror setting"), !valid);
        // A refused value is also replaced by 0 in the preferences. With -1 as the default,
        // neither a missing key nor the stored -1 left in place can pass for that 0.
        EXPECT_EQ(Preferences::Shared().GetInt(SceneManager::MIRROR_KEY, -1), valid ? stored : 0);
    }
}

// ---------------------------------------------------------------------------------------------------
// From outside: the tessarel binary, headless.

class MirrorFromOutside : public Editor, protected binary_test::BinaryRunner {};

TEST_F(MirrorFromOutside, MirrorXPlacesTwoBlocksPerTapAndOnePerTapOnThePlaneAndIsThereOnTheNextStart) {
    // The first tap places two blocks; the second, at x = -3.5, gets its image at 4.5, making
    // four; the third lies on the plane and adds one, making five. The history then holds the
    // start and three taps.
    const std::string script = "frames 3\nclick Canvas/ButtonMode/ButtonMirror\nframes 1\n" + Tap({2.5f, 0, 1.5f}) +
                               "frames 1\ndump one.json\n" + Tap({-3.5f, 0, -2.5f}) + "frames 1\ndump two.json\n" +
                               Tap({0.5f, 0, 3.5f}) + "frames 1\ndump plane.json\n";
    // The call is qualified because both base classes offer a Run, and this one has to start the
    // binary.
    ASSERT_EQ(binary_test::BinaryRunner::Run(script), 0) << stderrText;
    using binary_test::ReadJson;
    EXPECT_EQ(ReadJson(File("one.json"))["mirror"], 1);
    EXPECT_EQ(CellsOf(ReadJson(File("one.json"))["blocks"]), (std::set<Cell>{{2.5f, 0.5f, 1.5f}, {-1.5f, 0.5f, 1.5f}}));
    EXPECT_EQ(ReadJson(File("two.json"))["blocks"].size(), 4u);
    const json plane = ReadJson(File("plane.json"));
    EXPECT_EQ(plane["blocks"].size(), 5u) << "a tap on the plane places one block";
    EXPECT_EQ(plane["history"]["count"], 4) << "a step per tap";

    // A second start without any click, so the 1 can only come from what the first run stored.
    ASSERT_EQ(binary_test::BinaryRunner::Run("frames 1\ndump again.json\n"), 0) << stderrText;
    EXPECT_EQ(ReadJson(File("again.json"))["mirror"], 1) << "kept in the preferences";
}
