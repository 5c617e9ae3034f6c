// The ground grid and its guides: the minimum size, growing to the outermost block edge and shrinking
// back, the range tests of VarnholtUtility, the guides hidden on contact and the arrow's material cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Contact.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "scene/Arrow.h"
#include "scene/Block.h"
#include "scene/CylinderColider.h"
#include "scene/Ground.h"
#include "scene/GroundGuides.h"
#include "scene/VarnholtUtility.h"
#include "services/FpsControl.h"
#include "tests/EditorFixture.h"
#include "tests/TestSupport.h"

using namespace platform;
using Varnholt::Rect;
using Varnholt::VarnholtUtility;

namespace {

// A ground panel with its "Plane", and the controller's object carrying the ground.
struct GroundScene {
    // Panel and plane are made first and the controller last, switched on only after its ground
    // has a minimum size and origin. The ground is therefore created with the test's values and
    // not its own defaults.
    explicit GroundScene(const Vector3& minSize = {20, 1, 20}, const Vector3& origin = Vector3(0.0f)) {
        scene.AddModule<Renderer>();
        panel = scene.CreateObject("Ground Panel");
        panel->SetTag("Panel");
        plane = scene.CreateObject("Plane", panel);
        plane->AddComponent<MeshRenderer>(std::make_shared<Material>("Grid"));

        SceneObject* controller = scene.CreateObject("Scene Manager");
        controller->SetActive(false);  // the set-up's values are in place before creation
        controller->SetLocalPosition(origin);
        ground = controller->AddComponent<Ground>();
        ground->m_MinSize = minSize;
        controller->SetActive(true);
    }
    // The position is the block's centre, so a cube of size 1 at x 12.5 has its outer edge at 13.
    // Adding a block does not ask the ground to resize.
    SceneObject* AddBlock(const Vector3& position, const Vector3& size = {1, 1, 1}) {
        SceneObject* block = scene.CreateObject("block_cube");
        block->SetTag("Block");
        block->SetPosition(position);
        block->AddComponent<Block>()->m_Size = size;
        return block;
    }
    Vector2 TextureScale() { return plane->GetComponent<MeshRenderer>()->GetMaterial()->m_MainTextureScale; }
    // One size has to show up in three places: the ground's own value, the panel's scale and the
    // material's texture scale. Height is the exception: the ground keeps the minimum's y while
    // the panel's y scale stays 1, so a minimum of {1, 3, 2} gives a ground height of 3 on a panel
    // scaled by 1.
    void ExpectSize(float sx, float sz) {
        EXPECT_FLOAT_EQ(ground->GetGroundSize().x, sx);
        EXPECT_FLOAT_EQ(ground->GetGroundSize().y, ground->m_MinSize.y);
        EXPECT_FLOAT_EQ(ground->GetGroundSize().z, sz);
        EXPECT_EQ(panel->LocalScale(), Vector3(sx, 1, sz));
        EXPECT_EQ(TextureScale(), Vector2(sx, sz));
        ExpectLinesOnCellBoundaries();
    }
    // The grid draws its lines where the texture coordinate is whole; the plane's coordinates run
    // from 0 at its -0.5 edge to 1 at its +0.5 edge, scaled and moved by the material.
    void ExpectLinesOnCellBoundaries() {
        const Material* material = plane->GetComponent<MeshRenderer>()->GetMaterial();
        const Vector3 size = panel->LocalScale();
        for (int axis : {0, 1}) {
            const float extent = axis == 0 ? size.x : size.z;
            // Rounding down picks the outermost whole cell that still lies on the ground: 13 for a
            // width of 26, 12 for 25 and 15 for 31.6.
            const float half = std::floor(extent / 2.0f);
            if (half > 1e6f) continue;  // beyond float precision for single cells
            for (float cell : {-half, -1.0f, 0.0f, 1.0f, half}) {
                // With a width of 25, the boundary at 0 gives 0.5 * 25 = 12.5, so the material's
                // offset has to supply a half for the line to fall there. With 26 it gives 13, and
                // a whole offset will do.
                const float uv = (cell / extent + 0.5f) * material->m_MainTextureScale[axis] +
                                 material->m_MainTextureOffset[axis];
                EXPECT_NEAR(uv, std::round(uv), 1e-4f) << "axis " << axis << ", cell boundary " << cell;
            }
        }
    }

    Scene scene;
    SceneObject* panel = nullptr;
    SceneObject* plane = nullptr;
    Ground* ground = nullptr;
};

using GroundGrid = test_support::ClockedTest;
using Guides = test_support::ClockedTest;

}  // namespace

// Odd x and z go up to the next even number, 15 to 16 and 21 to 22, while even ones stay. The
// height is left alone, so its odd 3 survives.
TEST_F(GroundGrid, MinimumSizeIsMadeEvenAtCreation) {
    struct Case {
        Vector3 in, out;
    } cases[] = {{{15, 1, 21}, {16, 1, 22}}, {{20, 1, 20}, {20, 1, 20}}, {{1, 3, 2}, {2, 3, 2}}};
    for (const Case& c : cases) {
        GroundScene g(c.in);
        // The rounded minimum is already there before a frame has run; the resize itself is read
        // only after one.
        EXPECT_EQ(g.ground->m_MinSize, c.out);
        g.scene.RunFrame();
        g.ExpectSize(c.out.x, c.out.z);
    }
}

// Each expected side is twice the farthest block edge from the ground's origin, and at least the
// minimum. A cube at z -15.3 ends at -15.8, which gives 31.6. With the origin at x 5, a cube at
// 17.5 lies at 12.5 in the ground's frame, so the width is 26; world positions would give 36.
TEST_F(GroundGrid, ReachesTheOutermostBlockEdgeOnEachAxis) {
    struct Placed {
        Vector3 position, size;
        bool active = true;
    };
    struct Case {
        const char* name;
        std::vector<Placed> blocks;
        Vector3 origin;
        float sx, sz;
    } cases[] = {
        {"no blocks", {}, {0, 0, 0}, 20, 20},
        {"one cube at x 12.5", {{{12.5f, 0.5f, 0.5f}, {1, 1, 1}}}, {0, 0, 0}, 26, 20},
        {"one cube at x -20.5", {{{-20.5f, 0.5f, 0.5f}, {1, 1, 1}}}, {0, 0, 0}, 42, 20},
        {"a long block on z", {{{0, 0.5f, -11}, {2, 1, 4}}}, {0, 0, 0}, 20, 26},
        // An odd width reaches exactly to the block edge; the grid lines still fall on whole cells.
        {"one cube at x 12, odd width", {{{12, 0.5f, 0.5f}, {1, 1, 1}}}, {0, 0, 0}, 25, 20},
        {"one cube at z -15.3, width not whole", {{{0.5f, 0.5f, -15.3f}, {1, 1, 1}}}, {0, 0, 0}, 20, 31.6f},
        {"each axis on its own", {{{12.5f, 0.5f, 0.5f}, {1, 1, 1}}, {{0.5f, 0.5f, 15.5f}, {1, 1, 1}}}, {0, 0, 0}, 26, 32},
        {"inactive blocks are skipped", {{{30.5f, 0.5f, 30.5f}, {1, 1, 1}, false}}, {0, 0, 0}, 20, 20},
        {"positions in the ground's frame", {{{17.5f, 0.5f, 0.5f}, {1, 1, 1}}}, {5, 0, 0}, 26, 20},
        // Twice the farthest edge would overflow: the size stops at the largest float, still finite.
        {"a block near the float limit", {{{3e38f, 0.5f, -3e38f}, {1, 1, 1}}}, {0, 0, 0},
         std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroundScene g({20, 1, 20}, c.origin);
        // The blocks arrive after the ground is enabled but before its first frame, so the resize
        // that enabling asked for takes them in without a call to UpdatePanel.
        for (const Placed& p : c.blocks) g.AddBlock(p.position, p.size)->SetActive(p.active);
        g.scene.RunFrame();
        g.ExpectSize(c.sx, c.sz);
    }
}

// The same far cube is tried in three states: present with no request, present with a request, and
// destroyed with a request. Only the requests change the size, from 20 to 26 and back to the
// minimum.
TEST_F(GroundGrid, ResizesOnlyWhenAskedAndShrinksBackWhenTheFarBlockIsGone) {
    GroundScene g;
    g.scene.RunFrame();
    SceneObject* far = g.AddBlock({12.5f, 0.5f, 0.5f});
    g.scene.RunFrame();
    g.ExpectSize(20, 20);  // nobody asked

    g.ground->UpdatePanel();
    g.scene.RunFrame();
    g.ExpectSize(26, 20);

    // A destroyed block is out of the tag search at once, so the resize of this frame no longer sees it.
    g.scene.Destroy(far);
    g.ground->UpdatePanel();
    g.scene.RunFrame();
    g.ExpectSize(20, 20);
}

TEST_F(GroundGrid, EnablingAsksForAFreshResize) {
    GroundScene g;
    g.scene.RunFrame();
    g.AddBlock({-20.5f, 0.5f, 0.5f});
    g.ground->GetSceneObject().SetActive(false);
    g.ground->GetSceneObject().SetActive(true);
    // Between enabling and the next frame the size reads zero, so code that needs it must wait for
    // that frame. The cube then reaches -21, which makes the width 42.
    EXPECT_EQ(g.ground->GetGroundSize(), Vector3(0.0f));
    g.scene.RunFrame();
    g.ExpectSize(42, 20);
}

// InArea includes the lower edge and leaves out the upper one, whereas OutArea counts both edges
// as inside. A value of 1 in 0 to 1 is thus not in the area and yet 0 outside it. Beyond the edges
// OutArea returns the signed distance to the nearer one: -2 below, and 3.5 - 1 = 2.5 above.
TEST(VarnholtUtility, RangeTestsTakeUpperEdgesDifferently) {
    struct Case {
        float p, min, max;
        bool in;
        float out;
    } cases[] = {{1, 0, 1, false, 0}, {0, 0, 1, true, 0}, {0.5f, 0, 1, true, 0},
                 {-2, 0, 1, false, -2}, {3.5f, 0, 1, false, 2.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(VarnholtUtility::InArea(c.p, c.min, c.max), c.in) << c.p;
        EXPECT_FLOAT_EQ(VarnholtUtility::OutArea(c.p, c.min, c.max), c.out) << c.p;
    }
}

// The rectangle runs from 0 to 4 on x and 0 to 2 on y, and each axis follows the one-dimensional
// rule. {5, -1} is 1 past the right edge and 1 below the bottom, giving {1, -1}; {4, 1} sits on
// the upper x edge, so it is not in but has no overshoot.
TEST(VarnholtUtility, RectangleTests) {
    const Rect area{0, 0, 4, 2};
    struct Case {
        Vector2 pos;
        bool in;
        Vector2 out;
    } cases[] = {{{5, -1}, false, {1, -1}}, {{0, 0}, true, {0, 0}}, {{4, 1}, false, {0, 0}},
                 {{3.9f, 1.9f}, true, {0, 0}}, {{-1, 3}, false, {-1, 1}}, {{2, 2}, false, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y);
        EXPECT_EQ(VarnholtUtility::InArea(c.pos, area), c.in);
        // The depth of 100 lies far outside both ranges, which shows that the Vector3 form looks
        // at x and y only.
        EXPECT_EQ(VarnholtUtility::InArea(Vector3(c.pos, 100.0f), area), c.in);
        EXPECT_EQ(VarnholtUtility::OutArea(c.pos, area), c.out);
    }
}

namespace {
// The guide object carries the collider component, and the three renderers sit two levels below
// it, under the group that m_Cylinders names.
struct GuideScene {
    GuideScene() {
        scene.AddModule<Renderer>();
        SceneObject* guide = scene.CreateObject("Guide");
        cylinders = scene.CreateObject("Cylinders", guide);
        for (int i = 0; i < 3; ++i)
            renderers.push_back(scene.CreateObject("Cylinder", cylinders)->AddComponent<MeshRenderer>());
        colider = guide->AddComponent<CylinderColider>();
        colider->m_Cylinders = cylinders;
    }
    // A mixed state fails for either argument, so AllShown(false) means that every guide is hidden
    // and is not the opposite of AllShown(true).
    bool AllShown(bool shown) const {
        for (MeshRenderer* r : renderers)
            if (r->IsEnabled() != shown) return false;
        return true;
    }
    Scene scene;
    SceneObject* cylinders = nullptr;
    std::vector<MeshRenderer*> renderers;
    CylinderColider* colider = nullptr;
};
}  // namespace

// Two contacts begin and only one ends, yet the guides come back, so the last event decides.
// m_Enabled stays true throughout because contacts switch the renderers without recording it
// there.
TEST_F(Guides, ContactsHideAndShowTheGuidesWithoutCountingOrTouchingTheFlag) {
    GuideScene g;
    Contact first, second;
    g.colider->OnContactEnter(first);
    g.colider->OnContactEnter(second);
    EXPECT_TRUE(g.AllShown(false));
    g.colider->OnContactExit(first);  // the other contact remains; shown all the same
    EXPECT_TRUE(g.AllShown(true));
    EXPECT_TRUE(g.colider->m_Enabled);
}

// UpdateRenderer compares its argument with m_Enabled, not with what the renderers show. After a
// contact has changed them behind the flag, a repeated request is dropped and cannot bring the two
// back in line.
TEST_F(Guides, UpdateRendererActsOnlyOnAChange) {
    GuideScene g;
    g.colider->UpdateRenderer(false);
    EXPECT_TRUE(g.AllShown(false));
    EXPECT_FALSE(g.colider->m_Enabled);

    // Shown again by a contact ending, the flag still says off: asking for off changes nothing.
    g.colider->OnContactExit(Contact{});
    g.colider->UpdateRenderer(false);
    EXPECT_TRUE(g.AllShown(true));

    g.colider->UpdateRenderer(true);
    EXPECT_TRUE(g.colider->m_Enabled);
    EXPECT_TRUE(g.AllShown(true));
}

// This switch works on the group object's active flag and leaves m_Enabled out of it. Asking for
// the same state twice must not toggle it.
TEST_F(Guides, UpdateEnabledFollowsTheGroupsActiveFlag) {
    GuideScene g;
    g.colider->UpdateEnabled(false);
    EXPECT_FALSE(g.cylinders->ActiveSelf());
    g.colider->UpdateEnabled(false);
    EXPECT_FALSE(g.cylinders->ActiveSelf());
    g.colider->UpdateEnabled(true);
    EXPECT_TRUE(g.cylinders->ActiveSelf());
}

TEST_F(Guides, ArrowCyclesItsMaterialsAndRestartsWhenEnabledAgain) {
    Scene scene;
    scene.AddModule<Renderer>();
    SceneObject* object = scene.CreateObject("Arrow");
    object->SetActive(false);
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto* arrow = object->AddComponent<Arrow>();
    for (const char* name : {"A", "B", "C"}) arrow->m_Materials.push_back(std::make_shared<Material>(name));
    arrow->m_Interval = 0.1f;  // six frames
    object->SetActive(true);

    auto current = [&] { return renderer->SharedMaterial()->m_Name; };
    EXPECT_EQ(current(), "A");
    std::vector<std::pair<int, std::string>> changes;
    for (int frame = 1; frame <= 24; ++frame) {
        const std::string before = current();
        scene.RunFrame();
        if (current() != before) changes.emplace_back(frame, current());
    }
    const std::vector<std::pair<int, std::string>> expected{{6, "B"}, {12, "C"}, {18, "A"}, {24, "B"}};
    EXPECT_EQ(changes, expected);

    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(current(), "A");

    // Disabled, the arrow keeps its material; enabled again, one cycle runs from the first material.
    for (int frame = 0; frame < 6; ++frame) scene.RunFrame();
    ASSERT_EQ(current(), "B");
    arrow->SetEnabled(false);
    for (int frame = 0; frame < 12; ++frame) scene.RunFrame();
    EXPECT_EQ(current(), "B");
    arrow->SetEnabled(true);
    EXPECT_EQ(current(), "A");
    changes.clear();
    for (int frame = 1; frame <= 12; ++frame) {
        const std::string before = current();
        scene.RunFrame();
        if (current() != before) changes.emplace_back(frame, current());
    }
    const std::vector<std::pair<int, std::string>> once{{6, "B"}, {12, "C"}};
    EXPECT_EQ(changes, once);
}

// The guides in the editing scene, end to end.
namespace {
using editor_test::Editor;
using nlohmann::json;

json Guide(const json& state, const std::string& name) {
    for (const json& g : state["guides"])
        if (g["name"] == name) return g;
    return json();
}
}  // namespace

TEST_F(Editor, TheGuidesStandInsideTheGroundsPlusEdgesAndFollowItAsItGrows) {
    json s = State();
    ASSERT_EQ(s["guides"].size(), 2u);
    EXPECT_EQ(Guide(s, "GuideX")["pos"], json::array({8.5, 0.0, 0.0}));
    EXPECT_EQ(Guide(s, "GuideZ")["pos"], json::array({0.0, 0.0, 8.5}));
    EXPECT_TRUE(Guide(s, "GuideX")["shown"]);
    EXPECT_TRUE(Guide(s, "GuideZ")["shown"]);
    // A block at x = 12.5 makes the ground 26 cells wide; the x guide goes with the edge, the z one stays.
    manager->createBlock("block_cube", {12.5f, 0.5f, 4.5f}, Vector3(0.0f));
    manager->updateDraw();
    Run("frames 2\n");
    s = State();
    EXPECT_EQ(Guide(s, "GuideX")["pos"], json::array({11.5, 0.0, 0.0}));
    EXPECT_EQ(Guide(s, "GuideZ")["pos"], json::array({0.0, 0.0, 8.5}));

    // The moved edge sets the arrows running for a few seconds; then they rest in their full colour.
    const GroundGuides* guides = manager->GetSceneObject().GetComponent<GroundGuides>();
    ASSERT_TRUE(guides);
    const auto arrows = [&] { return guides->m_GuideX->FindChild("Arrows")->Children(); };
    auto running = [&] {
        int n = 0;
        for (SceneObject* arrow : arrows()) n += arrow->GetComponent<Arrow>()->IsEnabled();
        return n;
    };
    EXPECT_EQ(running(), 3);
    Run("seconds " + std::to_string(guides->m_RunSeconds + 0.5f) + "\n");
    EXPECT_EQ(running(), 0);
    for (SceneObject* arrow : arrows()) EXPECT_EQ(arrow->GetComponent<MeshRenderer>()->SharedMaterial(), guides->m_RestX);
}

TEST_F(Editor, AGuideHidesWhileABlockOrTheSelectionStandsOnItAndTakesNoTap) {
    // A tap on the x guide's arrows adds on the ground cell under them: the guide takes no tap.
    Run(Tap({8.6f, 0.12f, 0.1f}) + "frames 2\n");
    editor_test::ExpectPositions(BlockPositions(), {{8.5f, 0.5f, 0.5f}});
    json s = State();
    EXPECT_FALSE(Guide(s, "GuideX")["shown"]) << "a block stands on it";
    EXPECT_TRUE(Guide(s, "GuideZ")["shown"]);

    // Picked and moved off the guide the block shows it again; its working copy moved onto the z
    // guide hides that one.
    manager->SetMode(SceneManager::MODE_POINT);
    Run(Tap({8.5f, 1.0f, 0.5f}) + "frames 1\n");
    manager->SetSelectMode(SceneManager::SELECT_MOVE);
    Run("frames 1\n");
    ASSERT_TRUE(manager->HasSelection());
    manager->m_GroupSelectBlock->SetPosition(manager->m_GroupSelectBlock->Position() + Vector3(-8, 0, 8));
    manager->m_SelectionMover.moveBlockPosition();
    Run("frames 2\n");
    s = State();
    EXPECT_TRUE(Guide(s, "GuideX")["shown"]);
    EXPECT_FALSE(Guide(s, "GuideZ")["shown"]);
}

TEST_F(Editor, TheGuidesGoWhileTheFrameRateIsLowAndComeBackAfter) {
    auto* governor = manager->GetSceneObject().GetComponent<FpsControl>();
    ASSERT_TRUE(governor);
    governor->m_FpsDown = true;
    Run("frames 1\n");
    EXPECT_FALSE(Guide(State(), "GuideX")["shown"]);
    EXPECT_FALSE(Guide(State(), "GuideZ")["shown"]);
    governor->m_FpsDown = false;
    Run("frames 1\n");
    EXPECT_TRUE(Guide(State(), "GuideX")["shown"]);
    EXPECT_TRUE(Guide(State(), "GuideZ")["shown"]);
}
