// The renderer, drawn headless through EGL on Mesa: pixels read back from the screen and from
// render textures, plus the mesh, material and codec rules that need no display.
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <cstdlib>
#include <memory>
#include <utility>

#include <langinfo.h>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/FramePacer.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shapes.h"
#include "platform/render/Texture.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {

// Draws small scenes on a shared headless display and checks the pixels that come back, then
// checks meshes, codecs, frame timing and renderer bookkeeping through their data alone. A global
// environment opens the display before the first test; the RenderScene fixture gives each test a
// fresh scene, renderer and camera on it. A typical test adds objects, calls Frame, which runs the
// scene and reads the screen, and compares single pixels with colours worked out by hand. Size and
// sample count belong to the display and outlast a test: SetUp resets the size, while a test that
// changes the samples puts them back itself.
constexpr int kWidth = 96;
constexpr int kHeight = 64;
// Pure blue, (0, 0, 255) when read back. Most cubes here are red or green, so a blue pixel means
// that nothing was drawn there, and some tests count covered pixels that way.
const Color kClear{0.0f, 0.0f, 1.0f, 1.0f};

// Plain ints, so that a failure message prints numbers; a uint8_t would be streamed as a
// character.
struct Rgba {
    int r, g, b, a;
};
// Row 0 is the bottom of the picture, as in screen positions.
Rgba PixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}
// Each channel is compared on its own and alpha is left out; a tolerance of 0 asks for the exact
// colour.
bool Near(const Rgba& p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}
::testing::AssertionResult IsColor(const Image& image, int x, int y, int r, int g, int b, int tolerance = 2) {
    // Returns a result with a message instead of a bool, so that a failing EXPECT_TRUE names the
    // pixel and both colours.
    const Rgba p = PixelAt(image, x, y);
    if (Near(p, r, g, b, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << p.r << ", " << p.g << ", "
                                         << p.b << "), expected (" << r << ", " << g << ", " << b << ")";
}

// One headless display for the whole program: every test draws into it.
class HeadlessEnvironment : public ::testing::Environment {
public:
    // May leave the pointer empty where no headless display can be had; the fixture's SetUp then
    // decides between skipping and failing.
    void SetUp() override { s_display = Display::OpenHeadless(kWidth, kHeight); }
    void TearDown() override { s_display.reset(); }
    // Static, so that a test can close the display and open another in its place; the tests of
    // lost GL resources do so.
    static inline std::unique_ptr<Display> s_display;
};
// Initialised before main, so the environment is registered by the time the tests run. GoogleTest
// takes ownership of the object and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

// A scene with a camera at z = -3 looking along +z at the origin.
class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_OR_FAIL_UNLESS(Display::Current(), "headless OpenGL ES display");
        // The display is shared, and an earlier test may have left it at another size, such as 40
        // x 30.
        Display::Current()->SetSize(kWidth, kHeight);
        renderer = &scene.AddModule<Renderer>();
        // Light straight from the camera and no ambient: a lit face turned to the camera shows exactly
        // its material colour, so expected pixels are plain numbers.
        renderer->m_Lighting.followCamera = true;
        renderer->m_Lighting.direction = {0, 0, 1};
        renderer->m_Lighting.light = {1, 1, 1, 1};
        renderer->m_Lighting.skyAmbient = renderer->m_Lighting.groundAmbient = {0, 0, 0, 1};
        cameraObject = scene.CreateObject("Camera");
        cameraObject->SetPosition({0, 0, -3});
        camera = cameraObject->AddComponent<Camera>();
        camera->m_ClearColor = kClear;
        // The vertical angle: at the origin, 3 units away, half the view's height is 3 x tan(20°)
        // = 1.09 units. A unit cube's front face is only 2.5 away and reaches 0.5 / 0.91 x 32,
        // about 17.6 pixels, from the centre.
        camera->m_FieldOfView = 40;
        // Half the view's height, used once a test turns the camera orthographic. Two units then
        // fill 64 rows, so a unit cube is 32 pixels a side.
        camera->m_OrthographicSize = 1;
    }

    // The object belongs to the scene; the returned pointer is good until the object is destroyed
    // or the test ends.
    SceneObject* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
        SceneObject* o = scene.CreateObject(name);
        o->AddComponent<MeshFilter>(std::move(mesh));
        o->AddComponent<MeshRenderer>(std::move(material));
        return o;
    }
    SceneObject* AddCube(const Color& color, MaterialKind kind = MaterialKind::OpaqueLit) {
        return AddMesh("Cube", Shapes::Cube(), std::make_shared<Material>("Cube", kind, color));
    }
    // Runs one whole frame before reading, so changes made to objects, materials or cameras since
    // the last call are in the picture.
    Image Frame() {
        scene.RunFrame();
        return Renderer::ReadScreen();
    }

    Scene scene;
    // This pointer and the two below point into the scene, which owns what they refer to, and are
    // set anew for each test.
    Renderer* renderer = nullptr;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

// Pixel (48, 32), where the camera's axis meets the screen.
const int kCx = kWidth / 2, kCy = kHeight / 2;

// ---------------------------------------------------------------------------------------------
// Cameras and renderers.

class LitCube : public RenderScene, public ::testing::WithParamInterface<bool> {};

// Runs once for each projection. The corners must match exactly, as nothing is drawn there; the
// centre may be off by 2 from the lighting arithmetic.
TEST_P(LitCube, ShowsItsColourAtTheCentreAndTheClearColourAtTheCorners) {
    camera->m_Orthographic = GetParam();
    AddCube({1, 0, 0, 1});
    const Image image = Frame();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_TRUE(IsColor(image, kCx, kCy, 255, 0, 0));
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(IsColor(image, x, y, 0, 0, 255, 0));
}
INSTANTIATE_TEST_SUITE_P(PerspectiveAndOrthographic, LitCube, ::testing::Values(false, true),
                         [](const auto& paramInfo) { return paramInfo.param ? "Orthographic" : "Perspective"; });

TEST_F(RenderScene, LightShadesTheFacesOfATurnedCubeDifferently) {
    renderer->m_Lighting = Lighting{};  // the default look
    SceneObject* cube = AddCube({1, 1, 1, 1});
    cube->SetEulerAngles({30, 45, 0});
    const Image image = Frame();
    // Three faces are in view, each flat: three large groups of one shade, clearly apart.
    std::map<int, int> shades;
    int covered = 0;
    // The cube is white, so the red channel alone tells how bright a pixel is, and any pixel that
    // is not exactly the clear colour counts as covered.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (const Rgba p = PixelAt(image, x, y); !Near(p, 0, 0, 255, 0)) ++shades[p.r], ++covered;
    // Smoothed edge pixels form many small groups; only shades with more than a twentieth of the
    // covered pixels count as faces. The map is sorted by shade, so faces runs from dark to light
    // and the differences below are positive.
    std::vector<int> faces;
    for (auto [shade, count] : shades)
        if (count > covered / 20) faces.push_back(shade);
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_GT(faces[1] - faces[0], 12);
    EXPECT_GT(faces[2] - faces[1], 12);
}

TEST_F(RenderScene, WorldRightAndUpAreImageRightAndUp) {
    // Rows of a read-back count from the bottom, like screen positions.
    SceneObject* right = AddCube({1, 0, 0, 1});
    // Scaled to 0.3, the cube has its front face at z = -0.15, which is the point projected below
    // to find a pixel inside it.
    right->SetLocalPose({0.9f, 0, 0}, Quaternion(1, 0, 0, 0), Vector3(0.3f));
    SceneObject* up = AddCube({0, 1, 0, 1});
    up->SetLocalPose({0, 0.6f, 0}, Quaternion(1, 0, 0, 0), Vector3(0.3f));
    const Image image = Frame();
    // At 2.85 from the camera half the view is 1.04 units high, so x = 0.9 lands about 28 pixels
    // right of the centre and y = 0.6 about 18 above it, both beyond the 10 asked for.
    const Vector3 r = camera->WorldToScreenPoint({0.9f, 0, -0.15f});
    const Vector3 u = camera->WorldToScreenPoint({0, 0.6f, -0.15f});
    EXPECT_GT(r.x, kCx + 10);
    EXPECT_GT(u.y, kCy + 10);
    EXPECT_TRUE(IsColor(image, static_cast<int>(r.x), static_cast<int>(r.y), 255, 0, 0));
    EXPECT_TRUE(IsColor(image, static_cast<int>(u.x), static_cast<int>(u.y), 0, 255, 0));
}

enum class Hidden { LayerNotInMask, RendererDisabled, ObjectInactive };
class HiddenRenderer : public RenderScene, public ::testing::WithParamInterface<Hidden> {};

TEST_P(HiddenRenderer, IsNotDrawn) {
    SceneObject* cube = AddCube({1, 0, 0, 1});
    switch (GetParam()) {
        case Hidden::LayerNotInMask:
            cube->SetLayer("RenderTestHidden");
            // Every layer but the cube's, so that the mask alone can be what hides it.
            camera->m_CullingMask = Layers::Everything & ~Layers::Mask({"RenderTestHidden"});
            break;
        case Hidden::RendererDisabled:
            cube->GetComponent<MeshRenderer>()->SetEnabled(false);
            break;
        case Hidden::ObjectInactive:
            cube->SetActive(false);
            break;
    }
    // The cube would cover the centre, so the exact clear colour there means that nothing of it
    // was drawn.
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 0, 0, 255, 0));
}
INSTANTIATE_TEST_SUITE_P(Cases, HiddenRenderer,
                         ::testing::Values(Hidden::LayerNotInMask, Hidden::RendererDisabled, Hidden::ObjectInactive),
                         [](const auto& paramInfo) {
                             switch (paramInfo.param) {
                                 case Hidden::LayerNotInMask: return "LayerNotInMask";
                                 case Hidden::RendererDisabled: return "RendererDisabled";
                                 default: return "ObjectInactive";
                             }
                         });

// Cubes around the view's edges, both projections: those wholly outside are left out, one that only
// reaches in with a corner is drawn and shows there.
class Culling : public RenderScene, public ::testing::WithParamInterface<bool> {};

TEST_P(Culling, LeavesOutOnlyWhatLiesWhollyOutsideTheView) {
    camera->m_Orthographic = GetParam();
    const Color red{1, 0, 0, 1};
    // The view reaches about 1.09 across at the origin's depth (orthographic: 1 up, 1.33 across).
    const Vector3 outside[] = {{3, 0, 0}, {-3, 0, 0}, {0, 3, 0}, {0, -3, 0}, {0, 0, -5}, {0, 0, 2000}};
    // One cube beyond each side, one behind the camera, which stands at z = -3 and looks along +z,
    // and one too far away to be in view.
    for (const Vector3& p : outside) AddCube(red)->SetPosition(p);
    SceneObject* corner = AddCube(Color{0, 1, 0, 1});
    // The centre is placed past the edge of what is seen, but the cube's near side is half a unit
    // further in: 1.7 - 0.5 = 1.2 in the orthographic case. A test of the centre alone would
    // wrongly leave the cube out.
    corner->SetPosition({GetParam() ? 1.7f : 1.45f, 0, 0});
    const Image image = Frame();
    // The two counts go together: six objects left out and one draw call account for all seven
    // cubes.
    EXPECT_EQ(renderer->LastStats().culled, 6);
    EXPECT_EQ(renderer->LastStats().drawCalls, 1);
    EXPECT_TRUE(IsColor(image, kWidth - 2, kCy, 0, 255, 0)) << "the cube reaching in shows at the edge";
}
TEST_P(Culling, LeavesOutTheSubMeshesOfAMergedMeshThatLieOutsideTheView) {
    camera->m_Orthographic = GetParam();
    auto cube = Shapes::Cube();
    // Three groups: one cube at the centre, two far to the sides; each group is one sub-mesh.
    const CombineInstance entries[] = {
        {cube.get(), glm::translate(Matrix4(1.0f), Vector3(0, 0, 0))},
        {cube.get(), glm::translate(Matrix4(1.0f), Vector3(-6, 0, 0))},
        {cube.get(), glm::translate(Matrix4(1.0f), Vector3(6, 0, 0))},
    };
    // Each number is the entry index at which a group ends, not included: entry 0 makes the first
    // sub-mesh, entry 1 the second and entry 2 the third.
    const size_t groupEnds[] = {1, 2, 3};
    auto merged = std::make_shared<Mesh>("Merged");
    CombineMeshes(entries, *merged, groupEnds);
    ASSERT_EQ(merged->SubMeshes().size(), 3u);
    EXPECT_TRUE(merged->SubMeshes()[1].hasBounds);
    // The bounds belong to the sub-mesh and not to the whole mesh: a unit cube moved to x = -6
    // begins at -6.5. Culling by sub-mesh needs them this tight.
    ExpectNear(merged->SubMeshes()[1].bounds.min, {-6.5f, -0.5f, -0.5f});
    AddMesh("Merged", merged, std::make_shared<Material>("Red", MaterialKind::Unlit, Color{1, 0, 0, 1}));
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 255, 0, 0));
    // Six faces of two triangles each. The two sub-meshes left out are counted one by one,
    // although they belong to one renderer.
    EXPECT_EQ(renderer->LastStats().triangles, 12u) << "only the centre cube's sub-mesh is drawn";
    EXPECT_EQ(renderer->LastStats().culled, 2);
}
INSTANTIATE_TEST_SUITE_P(Projections, Culling, ::testing::Bool(),
                         [](const auto& paramInfo) { return paramInfo.param ? "Orthographic" : "Perspective"; });

TEST_F(RenderScene, ReEnabledRendererIsDrawnAgain) {
    SceneObject* cube = AddCube({1, 0, 0, 1});
    auto* meshRenderer = cube->GetComponent<MeshRenderer>();
    meshRenderer->SetEnabled(false);
    // A frame has to pass with the renderer off, otherwise switching it on again would not differ
    // from leaving it alone.
    Frame();
    meshRenderer->SetEnabled(true);
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 255, 0, 0));
}

TEST_F(RenderScene, TransparentMaterialBlendsOverOpaqueOne) {
    // Made first, so it is registered first: the transparent pass must still come after the opaque one.
    SceneObject* glass = AddCube({1, 0, 0, 0.5f}, MaterialKind::Transparent);
    // The glass's front face is 1.75 from the camera and reaches about 12.6 pixels from the
    // centre; the opaque cube's face reaches about 17.6. The pixel at kCx + 14 below therefore
    // lies on the opaque cube only.
    glass->SetPosition({0, 0, -1});
    glass->SetLocalScale({0.5f, 0.5f, 0.5f});
    AddCube({0, 0, 1, 1});
    camera->m_ClearColor = {0, 0, 0, 1};
    const Image image = Frame();
    // Half of the red over half of the blue: 0.5 x 255 = 127.5 in each. Were the glass drawn
    // first, the opaque cube could not show through it like this.
    EXPECT_TRUE(IsColor(image, kCx, kCy, 128, 0, 128, 3));
    // Beside the glass, the opaque cube alone.
    EXPECT_TRUE(IsColor(image, kCx + 14, kCy, 0, 0, 255));
}

TEST_F(RenderScene, TransparentSurfacesBlendFarToNear) {
    // Made first on purpose: blending in the order of creation would put green over red and give
    // (64, 128, 0).
    SceneObject* nearGlass = AddCube({1, 0, 0, 0.5f}, MaterialKind::Transparent);
    nearGlass->SetPosition({0, 0, -1.5f});
    nearGlass->SetLocalScale({0.4f, 0.4f, 0.4f});
    SceneObject* farGlass = AddCube({0, 1, 0, 0.5f}, MaterialKind::Transparent);
    farGlass->SetPosition({0, 0, 0});
    camera->m_ClearColor = {0, 0, 0, 1};
    // Green over black gives 128 green; red over that halves it: (128, 64, 0).
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 128, 64, 0, 3));
}

TEST_F(RenderScene, UnlitMaterialIgnoresTheLight) {
    // A dim light that would pull the 204 of green down to about 41 if it were applied; the
    // expected values are simply 0.2, 0.8 and 0.4 times 255.
    renderer->m_Lighting.light = {0.2f, 0.2f, 0.2f, 1};
    AddCube({0.2f, 0.8f, 0.4f, 1}, MaterialKind::Unlit);
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 51, 204, 102));
}

TEST_F(RenderScene, CameraWithTargetTextureLeavesTheScreenAloneAndItsReadBackHoldsThePicture) {
    auto target = std::make_shared<RenderTexture>(32, 32);
    // The only camera now draws into the texture, so no camera clears the screen to blue.
    camera->m_TargetTexture = target;
    AddCube({1, 0, 0, 1});
    const Image screen = Frame();
    EXPECT_TRUE(IsColor(screen, kCx, kCy, 0, 0, 0, 0));  // nothing but the renderer's black
    const Image picture = Renderer::ReadPixels(*target);
    ASSERT_EQ(picture.width, 32);
    ASSERT_EQ(picture.height, 32);
    EXPECT_TRUE(IsColor(picture, 16, 16, 255, 0, 0));
    EXPECT_TRUE(IsColor(picture, 0, 0, 0, 0, 255, 0));
}

TEST_F(RenderScene, RenderIntoAGivenTargetKeepsTheCamerasOwnTarget) {
    AddCube({1, 0, 0, 1});
    auto shot = std::make_shared<RenderTexture>(kWidth, kHeight);
    // No frame is run here: the call itself draws the camera's view. The camera had no target of
    // its own before, and must have none after it.
    renderer->RenderInto(*camera, shot);
    EXPECT_EQ(camera->m_TargetTexture, nullptr);
    const Image picture = Renderer::ReadPixels(*shot);
    EXPECT_TRUE(IsColor(picture, kCx, kCy, 255, 0, 0));
    EXPECT_TRUE(IsColor(picture, 1, 1, 0, 0, 255, 0));
}

TEST_F(RenderScene, CamerasDrawInDepthOrder) {
    // The existing camera is moved behind the new one in drawing order. Both clear the whole
    // screen, so the colour left at the end tells which of them drew last.
    camera->m_Depth = 1;
    camera->m_ClearColor = {0, 1, 0, 1};
    SceneObject* second = scene.CreateObject("Second camera");
    auto* early = second->AddComponent<Camera>();  // enabled later, but lower depth: drawn first
    early->m_Depth = 0;
    early->m_ClearColor = {1, 0, 0, 1};
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 0, 255, 0, 0));
}

TEST_F(RenderScene, ACameraClearingOnlyDepthDrawsOverTheEarlierPictureWhateverStandsInFront) {
    // The first camera sees a red cube in front; a second one at the same place, clearing only depth,
    // sees a green cube behind it, which must show through.
    const int front = Layers::FromName("Front"), behind = Layers::FromName("Behind");
    // Each cube gets a layer of its own and each camera a mask with one of the two layers, so that
    // neither camera sees the other's cube.
    AddCube({1, 0, 0, 1})->SetLayer(front);
    SceneObject* far = AddCube({0, 1, 0, 1});
    far->SetLayer(behind);
    far->SetPosition({0, 0, 2});
    camera->m_CullingMask = Layers::Bit(front);
    // A child of the first camera's object without a pose of its own, so both cameras look from
    // the same place in the same direction.
    SceneObject* overObject = scene.CreateObject("Over", cameraObject);
    auto* over = overObject->AddComponent<Camera>();
    over->m_Depth = 1;
    over->m_FieldOfView = camera->m_FieldOfView;
    // The red cube left nearer depths at the centre than the green one has. Unless the depth is
    // cleared in between, the green cube fails the depth test and stays hidden.
    over->m_ClearFlags = Camera::ClearFlags::Depth;
    over->m_ClearColor = {1, 1, 1, 1};  // not used: the colour stays
    over->m_CullingMask = Layers::Bit(behind);
    const Image picture = Frame();
    EXPECT_TRUE(IsColor(picture, kCx, kCy, 0, 255, 0));
    EXPECT_TRUE(IsColor(picture, 1, 1, 0, 0, 255, 0)) << "the first camera's clear colour remains";
}

TEST_F(RenderScene, TwoReadBacksAreSeparateImagesWithTheSamePixels) {
    auto target = std::make_shared<RenderTexture>(32, 32);
    camera->m_TargetTexture = target;
    AddCube({1, 0.5f, 0, 1});
    scene.RunFrame();
    Image first = Renderer::ReadPixels(*target);
    const Image second = Renderer::ReadPixels(*target);
    ASSERT_EQ(first.rgba, second.rgba);
    EXPECT_NE(first.rgba.data(), second.rgba.data());
    // Overwrites the first image entirely; if the two shared storage, the check of the second
    // would see the 7s.
    first.rgba.assign(first.rgba.size(), 7);
    EXPECT_TRUE(IsColor(second, 16, 16, 255, 128, 0));
}

TEST_F(RenderScene, TextureScaleRepeatsTheTexture) {
    // Looking straight down at a plane that exactly fills the target; the texture is a black and a
    // white column, so scale 2 shows black, white, black, white across.
    auto target = std::make_shared<RenderTexture>(64, 64);
    camera->m_TargetTexture = target;
    camera->m_Orthographic = true;
    // Half a unit up and down: the view is one unit high and, with a square target, one unit wide,
    // just as large as the plane.
    camera->m_OrthographicSize = 0.5f;
    cameraObject->SetPosition({0, 5, 0});
    cameraObject->SetEulerAngles({90, 0, 0});
    // Two RGBA pixels, opaque black and opaque white, four bytes each.
    const uint8_t columns[8] = {0, 0, 0, 255, 255, 255, 255, 255};
    auto texture = Texture::FromPixels(2, 1, TextureFormat::Rgba8, columns);
    // Linear filtering would blend the two columns into grey, and the exact comparisons below
    // would fail.
    texture->SetFilter(TextureFilter::Nearest);
    auto material = std::make_shared<Material>("Checker", MaterialKind::Unlit);
    material->m_MainTexture = texture;
    AddMesh("Plane", Shapes::Plane(), material);

    scene.RunFrame();
    Image once = Renderer::ReadPixels(*target);
    // Once across, each column is 32 pixels wide, so 8 and 24 fall on black and 40 and 56 on
    // white. The four places are the middles of quarters, so they also serve the repeated pattern.
    EXPECT_TRUE(IsColor(once, 8, 32, 0, 0, 0, 0));
    EXPECT_TRUE(IsColor(once, 24, 32, 0, 0, 0, 0));
    EXPECT_TRUE(IsColor(once, 40, 32, 255, 255, 255, 0));
    EXPECT_TRUE(IsColor(once, 56, 32, 255, 255, 255, 0));

    // The columns shrink to 16 pixels and repeat, so the same four places now fall on black,
    // white, black, white. The material is changed in place; the next frame must notice without
    // being told.
    material->m_MainTextureScale = {2, 2};
    scene.RunFrame();
    Image twice = Renderer::ReadPixels(*target);
    EXPECT_TRUE(IsColor(twice, 8, 32, 0, 0, 0, 0));
    EXPECT_TRUE(IsColor(twice, 24, 32, 255, 255, 255, 0));
    EXPECT_TRUE(IsColor(twice, 40, 32, 0, 0, 0, 0));
    EXPECT_TRUE(IsColor(twice, 56, 32, 255, 255, 255, 0));
}

namespace {
// Says whether its picture changed, as it is told to, and notes whether the frame was drawn.
class StubOverlay : public ScreenOverlay {
public:
    // Stays as the test sets it; reading it in PrepareOverlay does not reset it.
    bool changed = false;
    // One entry for each FinishOverlay call, so the last one belongs to the latest frame.
    std::vector<bool> finished;
    bool PrepareOverlay() override { return changed; }
    void FinishOverlay(bool draw) override { finished.push_back(draw); }
};
}  // namespace

// The cases run in order on one scene and their changes stay, so each adds to the last. Those that
// may leave little or nothing of the cube to see come at the end.
TEST_F(RenderScene, AFrameIsDrawnOnlyWhenItsPictureCanHaveChanged) {
    auto texture = Texture::FromPixels(1, 1, TextureFormat::Rgba8, std::array<uint8_t, 4>{255, 255, 255, 255}.data());
    auto material = std::make_shared<Material>("Cube", MaterialKind::OpaqueLit, Color{1, 0, 0, 1});
    material->m_MainTexture = texture;
    SceneObject* cube = AddMesh("Cube", Shapes::Cube(), material);
    auto mesh = cube->GetComponent<MeshFilter>()->SharedMesh();
    StubOverlay overlay;
    renderer->AddOverlay(&overlay);
    Batch2D batch;
    struct Case {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"nothing", [] {}},
        {"the cube moved", [&] { cube->SetPosition({0.1f, 0, 0}); }},
        {"the camera turned", [&] { cameraObject->SetEulerAngles({0, 5, 0}); }},
        {"the material's colour", [&] { material->m_Color = {0, 1, 0, 1}; }},
        {"the material's grid lines", [&] { material->m_GridLineWidth = 1; }},
        {"the material's texture offset", [&] { material->m_MainTextureOffset = {0.5f, 0}; }},
        {"the texture's pixels", [&] { texture->SetPixels(std::array<uint8_t, 4>{0, 0, 0, 255}.data()); }},
        {"the mesh's data", [&] { mesh->MarkChanged(); }},
        {"the lighting", [&] { renderer->m_Lighting.light = {1, 1, 0, 1}; }},
        {"an overlay's picture", [&] { overlay.changed = true; }},
        {"something else drew into the screen", [&] {
             batch.Begin();
             batch.DrawRect({0, 0, 10, 10}, {1, 1, 1, 1});
             batch.End();
         }},
        {"the screen's samples per pixel", [&] { Display::Current()->SetSamples(1); }},
        {"the camera's mask left the cube out", [&] { camera->m_CullingMask = 0; }},
        {"the camera's clear flags", [&] { camera->m_ClearFlags = Camera::ClearFlags::Depth; }},
    };
    // Draws the new scene once, so that the first case, which changes nothing, starts from a
    // picture already on the screen.
    Frame();
    for (const Case& c : cases) {
        // Runs a frame ahead of the count, so that anything pending from the previous case is
        // drawn here and not credited to this one.
        const Image before = Frame();
        const uint64_t drawn = renderer->DrawnFrames();
        c.apply();
        const Image after = Frame();
        const bool shouldDraw = std::string(c.change) != "nothing";
        // Exactly one more drawn frame for a change and none otherwise. The overlay must be told
        // the same, since it draws only as part of a drawn frame.
        EXPECT_EQ(renderer->DrawnFrames(), drawn + (shouldDraw ? 1 : 0)) << c.change;
        EXPECT_EQ(overlay.finished.back(), shouldDraw) << c.change;
        if (!shouldDraw) {
            EXPECT_EQ(after.rgba, before.rgba) << "the screen keeps the picture";
        }
        // Left true, it would have each later frame drawn, and the remaining cases would pass
        // whether or not their own change was noticed.
        overlay.changed = false;
    }
    // The overlay is a local that ends before the fixture's renderer does, so the renderer must
    // let go of it here.
    renderer->RemoveOverlay(&overlay);
    // One of the cases set a single sample on the shared display; later tests count on the
    // default.
    Display::Current()->SetSamples(Display::kDefaultSamples);
}

TEST_F(RenderScene, CombinedMeshDrawsLikeItsPartsDrawnApart) {
    renderer->m_Lighting = Lighting{};
    auto cube = Shapes::Cube();
    auto material = std::make_shared<Material>("Block", MaterialKind::OpaqueLit, Color{0.9f, 0.6f, 0.2f, 1});
    material->m_MainTexture = Shapes::FaceTexture();
    struct Pose {
        Vector3 position, euler, scale;
    };
    // The second part is mirrored: its triangles must still face outward.
    const Pose poses[2] = {{{-0.6f, 0.1f, 0}, {20, 30, 10}, {0.8f, 0.8f, 0.8f}},
                           {{0.6f, -0.2f, 0.5f}, {-15, 60, 0}, {-0.7f, 0.9f, 0.7f}}};
    std::vector<SceneObject*> parts;
    for (const Pose& p : poses) {
        SceneObject* o = AddMesh("Part", cube, material);
        // The merge below takes its matrices from these same objects, so both pictures come from
        // identical poses.
        o->SetLocalPose(p.position, EulerToQuaternion(p.euler), p.scale);
        parts.push_back(o);
    }
    const Image apart = Frame();

    std::vector<CombineInstance> instances;
    for (SceneObject* o : parts) instances.push_back({cube.get(), o->LocalToWorld()});
    auto merged = std::make_shared<Mesh>("Merged");
    CombineMeshes(instances, *merged);
    // The parts are hidden before the merged mesh is drawn; otherwise they would be drawn in the
    // same places and cover up any part missing from it.
    for (SceneObject* o : parts) o->SetActive(false);
    AddMesh("Merged", merged, material);
    const Image together = Frame();

    ASSERT_EQ(apart.rgba.size(), together.rgba.size());
    int differing = 0, covered = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba a = PixelAt(apart, x, y), b = PixelAt(together, x, y);
            if (!Near(a, 0, 0, 255, 0)) ++covered;
            if (!Near(a, b.r, b.g, b.b, 2)) ++differing;
        }
    }
    // At least 614 of the 6144 pixels must show something, since two empty pictures would also
    // agree.
    EXPECT_GT(covered, kWidth * kHeight / 10);
    // Rounding of the pre-transformed vertices may move a few edge pixels, never a face.
    EXPECT_LE(differing, 3) << "of " << covered << " covered pixels";
}

TEST_F(RenderScene, MeshChangedAtRunTimeIsDrawnWithItsNewData) {
    auto mesh = Shapes::Cube();
    AddMesh("Changing", mesh, std::make_shared<Material>("Red", MaterialKind::Unlit, Color{1, 0, 0, 1}));
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 255, 0, 0));
    // Changes the data in place, which does not reach the copy on the GPU by itself; MarkChanged
    // says that it has to be uploaded again.
    for (Vertex& v : mesh->Vertices()) v.position *= 0.1f;  // shrink to a speck
    mesh->MarkChanged();
    const Image image = Frame();
    // Ten pixels from the centre lies inside the full cube, which reaches about 17 pixels, but
    // well outside the shrunken one, which reaches less than 2.
    EXPECT_TRUE(IsColor(image, kCx + 10, kCy, 0, 0, 255, 0));
}

TEST_F(RenderScene, VertexColoursTintTheMaterial) {
    auto mesh = Shapes::Cube();
    // Red and blue are taken away from each vertex, so the white material can come out green only
    // if the vertex colours are multiplied in.
    for (Vertex& v : mesh->Vertices()) v.color[0] = v.color[2] = 0;  // green only
    // The colours take effect only with this flag; without it the mesh is drawn as if it had none.
    mesh->SetHasColors(true);
    mesh->MarkChanged();
    AddMesh("Coloured", mesh, std::make_shared<Material>("White", MaterialKind::Unlit));
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 0, 255, 0));
}

// The edge shade is worked out where drawn; across a face seen straight on it darkens toward the
// border as the face texture does, and a plain material beside it keeps its colour.
TEST_F(RenderScene, AnEdgeShadedFaceLooksLikeTheFaceTextureWithoutSamplingOne) {
    camera->m_Orthographic = true;
    // The unit face nearly fills the 1.1 units of height, about 58 pixels across, which gives the
    // shading near its border enough columns to compare.
    camera->m_OrthographicSize = 0.55f;
    auto shaded = std::make_shared<Material>("Shaded", MaterialKind::Unlit);
    shaded->m_EdgeShade = true;
    auto textured = std::make_shared<Material>("Textured", MaterialKind::Unlit);
    textured->m_MainTexture = Shapes::FaceTexture();
    SceneObject* cube = AddMesh("Cube", Shapes::Cube(), shaded);
    const Image withShade = Frame();
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(textured);
    const Image withTexture = Frame();
    int darkest = 255;
    // Walks along the middle row, background included; there both pictures show the clear colour
    // and agree.
    for (int x = 0; x < kWidth; ++x) {
        const int a = withShade.At(x, kCy)[0], b = withTexture.At(x, kCy)[0];
        EXPECT_NEAR(a, b, 16) << "x = " << x;
        // The clear colour's red is 0, so this leaves out background columns, which would
        // otherwise count as the darkest of the face.
        if (a != kClear.r * 255) darkest = std::min(darkest, a);
    }
    // Guards against two pictures that agree only because neither is shaded: the middle must be
    // fully bright and some column near the border clearly darker.
    EXPECT_EQ(withShade.At(kCx, kCy)[0], 255);
    EXPECT_LT(darkest, 170);
    cube->GetComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Plain", MaterialKind::Unlit));
    EXPECT_EQ(Frame().At(kCx - 20, kCy)[0], 255);
}

TEST_F(RenderScene, TheEdgesOfATiltedCubeBlendIntoTheBackgroundAndTurnHardWithOneSample) {
    camera->m_Orthographic = true;
    SceneObject* cube = AddCube({1, 0, 0, 1}, MaterialKind::Unlit);
    // A tilt about the viewing axis keeps the cube a flat square but makes its sides cross the
    // pixel grid at a slant; upright sides could fall exactly between pixels and show no blending.
    cube->SetEulerAngles({0, 0, 17});
    // Pixels the cube's outline crosses: neither the cube's red nor the clear colour's blue.
    auto blended = [](const Image& image) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgba p = PixelAt(image, x, y);
                // A pixel covered by the share s has red 255 x s and blue 255 x (1 - s), so the
                // two sum to 255 whatever the share; the limits of 40 and 215 leave out the nearly
                // pure ones.
                if (p.r > 40 && p.r < 215 && p.b > 40 && p.b < 215 && std::abs(p.r + p.b - 255) <= 3) ++n;
            }
        return n;
    };
    ASSERT_EQ(Display::Current()->Samples(), Display::kDefaultSamples);
    // The cube is 32 pixels a side: its outline crosses about 130 pixels, most of them in part.
    EXPECT_GT(blended(Frame()), 64);
    Display::Current()->SetSamples(1);
    EXPECT_EQ(blended(Frame()), 0);
    // Goes back to the default both for the tests that follow and to show that smoothing returns
    // on the same display.
    Display::Current()->SetSamples(Display::kDefaultSamples);
    EXPECT_GT(blended(Frame()), 64);
    // A render texture asked for samples takes a picture as smooth; one without stays hard.
    for (int samples : {Display::kDefaultSamples, 1}) {
        // The target's own sample count decides here; the screen is at its default in both rounds.
        auto target = std::make_shared<RenderTexture>(kWidth, kHeight, DepthBuffer::Bits24, samples);
        renderer->RenderInto(*camera, target);
        if (samples > 1)
            EXPECT_GT(blended(Renderer::ReadPixels(*target)), 64);
        else
            EXPECT_EQ(blended(Renderer::ReadPixels(*target)), 0);
    }
}

TEST_F(RenderScene, GridLinesStayOnePixelWideAtAnyZoomAndFadeWhereCellsGetTooSmall) {
    // A white plane of 20 x 20 cells facing the camera, with black lines between the cells; two cross
    // in the middle of the screen, between pixel columns 47 and 48 and rows 31 and 32.
    camera->m_Orthographic = true;
    auto material = std::make_shared<Material>("Grid", MaterialKind::Unlit, Color{1, 1, 1, 1});
    material->m_GridLineWidth = 1;
    material->m_GridLineColor = {0, 0, 0, 1};
    material->m_MainTextureScale = {20, 20};
    SceneObject* plane = AddMesh("Plane", Shapes::Plane(), material);
    // Turned to face the camera and scaled to 20 units; with the texture scale of 20 a cell is
    // exactly one unit, so pixels per cell equal pixels per unit.
    plane->SetLocalPose({0, 0, 0}, EulerToQuaternion({-90, 0, 0}), Vector3(20, 1, 20));
    // How much of a pixel's width is line, summed along a row just above the middle.
    const int row = kCy + 3;
    // Sums the darkness of the columns: a black line one pixel wide that falls between two columns
    // darkens each by half and still gives 1.
    auto ink = [row](const Image& image, int from, int to) {
        double sum = 0;
        for (int x = from; x < to; ++x) sum += (255 - PixelAt(image, x, row).r) / 255.0;
        return sum;
    };
    for (float size : {0.1f, 1.0f, 3.0f}) {  // 320, 32 and about 11 pixels a cell
        camera->m_OrthographicSize = size;
        const Image image = Frame();
        EXPECT_NEAR(ink(image, kCx - 5, kCx + 5), 1.0, 0.2) << "orthographic size " << size;
        // Together with the sum this shows that the ink stays beside the crossing: three columns
        // away the cell is already plain white.
        EXPECT_GT(PixelAt(image, kCx - 3, row).r, 250) << "orthographic size " << size;
        EXPECT_GT(PixelAt(image, kCx + 2, row).r, 250) << "orthographic size " << size;
    }
    // At 1.6 pixels a cell the lines would crowd into a moire: the plane (32 pixels wide) shows plain.
    camera->m_OrthographicSize = 20;
    // The 24 columns looked at lie within the plane's 32. Full lines every 1.6 pixels would add up
    // to about 15 here, so a sum below 0.5 means that they have faded out.
    EXPECT_LT(ink(Frame(), kCx - 12, kCx + 12), 0.5);
}

TEST_F(RenderScene, ScreenFollowsTheDisplaySize) {
    // Resized after the fixture has built the scene and camera, so the next frame has to pick the
    // new size up; the SetUp of the following test sets it back.
    Display::Current()->SetSize(40, 30);
    AddCube({1, 0, 0, 1});
    const Image image = Frame();
    EXPECT_EQ(image.width, 40);
    EXPECT_EQ(image.height, 30);
    EXPECT_EQ(Screen::Width(), 40);
    EXPECT_TRUE(IsColor(image, 20, 15, 255, 0, 0));
}

TEST_F(RenderScene, ResourcesMadeBeforeTheDisplaySurviveANewDisplay) {
    auto cube = Shapes::Cube();
    auto material = std::make_shared<Material>("Red", MaterialKind::Unlit, Color{1, 0, 0, 1});
    material->m_MainTexture = Shapes::FaceTexture(16);
    AddMesh("Cube", cube, material);
    // Uploads the mesh and the texture to the first display, so there is something for the new one
    // to lose.
    Frame();
    // A new context knows none of the old GL names; everything is made again on first use.
    HeadlessEnvironment::s_display.reset();
    HeadlessEnvironment::s_display = Display::OpenHeadless(kWidth, kHeight);
    ASSERT_NE(Display::Current(), nullptr);
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 255, 0, 0));
}

// A mesh that lets its data go after upload is still drawn; on a new display it is lost, left out of
// the drawing and its watcher told, until it is filled again.
TEST_F(RenderScene, AMeshWithoutItsDataAfterUploadIsDrawnUntilANewDisplayAndThenWhenFilledAgain) {
    struct DisplayWatcher : RendererWatcher {
        int newDisplays = 0;
        void OnRendererChanged(MeshRenderer&) override {}
        void OnRendererDestroyed(MeshRenderer&) override {}
        void OnNewDisplay() override { ++newDisplays; }
    } watcher;
    renderer->AddWatcher(&watcher);
    auto mesh = Shapes::Cube();
    // After the upload the GPU copy is the only one, so nothing is left to restore the mesh from
    // once the display goes.
    mesh->SetKeepDataAfterUpload(false);
    SceneObject* cube = AddMesh("Cube", mesh, std::make_shared<Material>("Red", MaterialKind::Unlit, Color{1, 0, 0, 1}));
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 255, 0, 0));
    EXPECT_FALSE(mesh->HasData());
    EXPECT_TRUE(mesh->Vertices().empty());
    // The counts outlive the data, so code that only needs sizes still works.
    EXPECT_EQ(mesh->TriangleCount(), 12u);
    // A frame with an unchanged picture is not drawn at all; the tiny move forces a real draw
    // while the cube still covers the centre.
    cube->SetPosition({0.001f, 0, 0});  // a new picture, drawn from the uploaded copy
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 255, 0, 0));
    // The first display counts as new as well, which is why the next one brings the count to 2.
    EXPECT_EQ(watcher.newDisplays, 1);

    HeadlessEnvironment::s_display.reset();
    HeadlessEnvironment::s_display = Display::OpenHeadless(kWidth, kHeight);
    ASSERT_NE(Display::Current(), nullptr);
    EXPECT_TRUE(mesh->Lost());
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 0, 0, 255, 0)) << "a lost mesh is left out";
    EXPECT_EQ(watcher.newDisplays, 2);
    auto fresh = Shapes::Cube();
    // New data ends the lost state; the same mesh object goes on being used, so the cube needs no
    // new filter or renderer.
    mesh->SetData(fresh->Vertices(), fresh->Indices());
    EXPECT_TRUE(IsColor(Frame(), kCx, kCy, 255, 0, 0));
    // The watcher is a local, while the renderer belongs to the fixture and lives longer.
    renderer->RemoveWatcher(&watcher);
}

// Meshes with and without vertex colours are drawn by two forms of the mesh program; one material
// drawn on both shows its colour on each, whichever comes first.
TEST_F(RenderScene, OneMaterialOnMeshesWithAndWithoutColoursShowsOnEach) {
    auto white = std::make_shared<Material>("White", MaterialKind::Unlit);
    auto coloured = std::make_shared<Mesh>("Coloured");
    // Copies the cube's data into a separate mesh, whose vertices can then be tinted.
    coloured->SetData(Shapes::Cube()->Vertices(), Shapes::Cube()->Indices());
    for (Vertex& v : coloured->Vertices()) v.color[0] = v.color[2] = 0;  // green only
    coloured->SetHasColors(true);
    // Pixels from the centre to a point 0.6 to the side, in the plane 3 in front of the camera.
    const int dx = static_cast<int>(0.6f / (3.0f * std::tan(glm::radians(20.0f))) * kHeight / 2);
    for (bool colouredFirst : {true, false}) {
        SceneObject* made[2];
        for (int i = 0; i < 2; ++i) {
            // True for the first cube when the coloured one goes first and for the second one
            // otherwise. The side depends on the colour and not on the order, so the expected
            // pixels are the same in both rounds.
            const bool isColoured = (i == 0) == colouredFirst;
            made[i] = AddMesh("Cube", isColoured ? coloured : Shapes::Cube(), white);
            made[i]->SetLocalPose({isColoured ? -0.6f : 0.6f, 0, 0}, Quaternion(1, 0, 0, 0), Vector3(0.5f));
        }
        const Image image = Frame();
        EXPECT_TRUE(IsColor(image, kCx - dx, kCy, 0, 255, 0)) << "coloured first " << colouredFirst;
        EXPECT_TRUE(IsColor(image, kCx + dx, kCy, 255, 255, 255)) << "coloured first " << colouredFirst;
        // Clears the scene for the second round, whose cubes stand in the same places.
        for (SceneObject* o : made) scene.Destroy(o);
    }
}

// The GPU copy is compact (no colours unless drawn, 16-bit indices while the vertices fit) and can be
// made before the first draw. Only the last of the merged cubes stands in view: an index cut short
// would draw one of the others, off to the side, and leave the centre empty.
TEST_F(RenderScene, AMeshUploadedBeforeItsFirstDrawShowsItsLastVerticesAndColoursWhateverItsSize) {
    struct Case {
        int cubes;
        bool coloured;
    };
    // A cube has 24 vertices: 2 cubes make 48, well within 16-bit indices, and 2800 go beyond the
    // 65,536 such indices can reach.
    const Case cases[] = {{2, false}, {2, true}, {2800, false}, {2800, true}};  // 2800 cubes: 67,200 vertices
    auto cube = Shapes::Cube();
    for (const Case& c : cases) {
        // All the cubes start at x = 100, out of view, and the line below moves only the last to
        // the centre. Cut to 16 bits, index 67,199 would become 1,663, a vertex of one of the
        // cubes far away.
        std::vector<CombineInstance> instances(c.cubes, CombineInstance{cube.get(), glm::translate(Matrix4(1.0f), Vector3(100, 0, 0))});
        instances.back().transform = Matrix4(1.0f);
        auto merged = std::make_shared<Mesh>("Merged");
        CombineMeshes(instances, *merged);
        // Tinted in each case, coloured or not: with the flag off the cube must come out white,
        // which shows that the stored colours are then ignored.
        for (Vertex& v : merged->Vertices()) v.color[0] = v.color[2] = 0;  // green only
        merged->SetHasColors(c.coloured);
        merged->SetKeepDataAfterUpload(false);
        // Uploads without a draw. Since the mesh does not keep its data, the data must be gone
        // right after this, before any renderer has used it.
        merged->UploadNow();
        EXPECT_FALSE(merged->HasData()) << c.cubes << " cubes: the data goes with the upload";
        SceneObject* o = AddMesh("Merged", merged, std::make_shared<Material>("White", MaterialKind::Unlit));
        const Image image = Frame();
        EXPECT_TRUE(c.coloured ? IsColor(image, kCx, kCy, 0, 255, 0) : IsColor(image, kCx, kCy, 255, 255, 255))
            << c.cubes << " cubes, coloured " << c.coloured;
        scene.Destroy(o);
    }
}

// ---------------------------------------------------------------------------------------------
// The 2D batch.

class Batch : public RenderScene {
protected:
    // Runs a scene frame first, which clears the screen to black, and then lets the caller draw
    // over it between Begin and End. The picture is read after End, once the batch has been drawn.
    Image DrawAndRead(const std::function<void(Batch2D&)>& draw) {
        camera->m_ClearColor = {0, 0, 0, 1};
        scene.RunFrame();
        batch.Begin();
        draw(batch);
        batch.End();
        return Renderer::ReadScreen();
    }
    Batch2D batch;
};

TEST_F(Batch, RectanglesLandAtTheirPixelsFromTheBottomLeft) {
    // x, y, width, height: columns 10 to 29 and rows 5 to 14. The checks take the first and last
    // pixel inside and the neighbours just outside, exact to the pixel.
    const Image image = DrawAndRead([](Batch2D& b) { b.DrawRect({10, 5, 20, 10}, {1, 1, 0, 1}); });
    EXPECT_TRUE(IsColor(image, 10, 5, 255, 255, 0, 0));
    EXPECT_TRUE(IsColor(image, 29, 14, 255, 255, 0, 0));
    EXPECT_TRUE(IsColor(image, 30, 14, 0, 0, 0, 0));
    EXPECT_TRUE(IsColor(image, 29, 15, 0, 0, 0, 0));
    EXPECT_TRUE(IsColor(image, 9, 5, 0, 0, 0, 0));
}

TEST_F(Batch, NestedClipsDrawOnlyInsideTheirIntersection) {
    const Image image = DrawAndRead([](Batch2D& b) {
        b.PushClip({0, 0, 30, 30});
        // Meets the first clip in the square from 20 to 30. The point (35, 25) lies only in this
        // clip and (15, 15) only in the outer one, so both must stay black.
        b.PushClip({20, 20, 40, 40});
        b.DrawRect({0, 0, kWidth, kHeight}, {1, 1, 1, 1});
        b.PopClip();
        // Drawn with the inner clip popped: the corner rectangle shows only if the outer clip is
        // in force again. Each push needs its pop before the batch ends.
        b.DrawRect({0, 0, 5, 5}, {1, 0, 0, 1});
        b.PopClip();
    });
    EXPECT_TRUE(IsColor(image, 25, 25, 255, 255, 255, 0));
    EXPECT_TRUE(IsColor(image, 35, 25, 0, 0, 0, 0));
    EXPECT_TRUE(IsColor(image, 15, 15, 0, 0, 0, 0));
    EXPECT_TRUE(IsColor(image, 2, 2, 255, 0, 0, 0));
}

TEST_F(Batch, GlyphsFromAnAlphaAtlasTakeTheTextColourAndBlend) {
    const uint8_t coverage[4] = {255, 0, 128, 255};  // 2x2 atlas
    auto atlas = Texture::FromPixels(2, 2, TextureFormat::Alpha8, coverage);
    atlas->SetFilter(TextureFilter::Nearest);
    // A screen rectangle and a part of the atlas for each glyph. The lower left quarter holds 255;
    // the quarter above it holds 128, which over black gives half of the green, 128.
    const Batch2D::Glyph glyphs[2] = {{{0, 0, 20, 20}, {0, 0, 0.5f, 0.5f}},     // full coverage
                                      {{20, 0, 20, 20}, {0, 0.5f, 0.5f, 0.5f}}};  // half coverage
    const Image image = DrawAndRead([&](Batch2D& b) { b.DrawGlyphs(*atlas, glyphs, {0, 1, 0, 1}); });
    EXPECT_TRUE(IsColor(image, 10, 10, 0, 255, 0, 0));
    EXPECT_TRUE(IsColor(image, 30, 10, 0, 128, 0, 2));
}

TEST_F(Batch, QuadsOfOneTextureAndClipShareOneDrawCall) {
    auto white = Texture::FromPixels(1, 1, TextureFormat::Rgba8, std::array<uint8_t, 4>{255, 255, 255, 255}.data());
    DrawAndRead([&](Batch2D& b) {
        // Fifty quads with the same texture go into one draw call; the rectangle after them, which
        // has no texture of its own, needs the second.
        for (int i = 0; i < 50; ++i) b.DrawQuad(white.get(), {float(i), 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 1});
        b.DrawRect({0, 10, 5, 5}, {1, 0, 0, 1});
    });
    EXPECT_EQ(batch.DrawCalls(), 2);
}

TEST_F(Batch, DrawsIntoARenderTextureWithOrWithoutSamples) {
    for (int samples : {1, Display::kDefaultSamples}) {
        // The half drawn red and the half left alone are told apart by alpha: the untouched side
        // must still be 0 after reading, with several samples as well as with one.
        RenderTexture target(16, 16, DepthBuffer::Bits24, samples);
        batch.Begin(&target);
        batch.DrawRect({0, 0, 8, 16}, {1, 0, 0, 1});
        batch.End();
        const Image image = Renderer::ReadPixels(target);
        EXPECT_TRUE(IsColor(image, 4, 8, 255, 0, 0, 0)) << samples << " samples";
        EXPECT_EQ(PixelAt(image, 12, 8).a, 0) << "untouched: a new target starts transparent";
    }
}

// ---------------------------------------------------------------------------------------------
// Codecs.

Image TestPicture() {
    Image image(40, 24);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = image.At(x, y);
            // Bottom half orange, top half teal.
            const bool top = y >= image.height / 2;
            // The halves differ strongly, so a picture written or read upside down cannot pass.
            // Values short of 0 and 255 leave room for an error in either direction.
            p[0] = top ? 20 : 230;
            p[1] = top ? 160 : 120;
            p[2] = top ? 150 : 30;
            p[3] = 255;
        }
    return image;
}

TEST(ImageCodec, JpegDecodesToTheSizeAndNearlyTheColours) {
    const Image image = TestPicture();
    const std::vector<uint8_t> jpeg = EncodeJpeg(image, 75);
    ASSERT_FALSE(jpeg.empty());
    // Decodes with libjpeg-turbo directly instead of DecodeJpeg, so that the encoder's row order
    // is judged independently and two matching mistakes cannot cancel out.
    tjhandle handle = tjInitDecompress();
    int w = 0, h = 0, sub = 0, space = 0;
    ASSERT_EQ(tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &w, &h, &sub, &space), 0);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 24);
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    // Rows are packed at w x 3 bytes, and without flags the library delivers the top row first.
    ASSERT_EQ(tjDecompress2(handle, jpeg.data(), jpeg.size(), rgb.data(), w, w * 3, h, TJPF_RGB, 0), 0);
    tjDestroy(handle);
    // The file is top-down: its first row is the image's top (teal).
    auto at = [&](int x, int row) { return Rgba{rgb[(row * w + x) * 3], rgb[(row * w + x) * 3 + 1], rgb[(row * w + x) * 3 + 2], 255}; };
    // Rows 3 and 21 lie well away from the change of colour at row 12, where lossy compression
    // smears the two; 12 per channel covers what is left.
    EXPECT_TRUE(Near(at(20, 3), 20, 160, 150, 12));
    EXPECT_TRUE(Near(at(20, h - 3), 230, 120, 30, 12));
}

TEST(ImageCodec, PngKeepsEveryPixelAndIsWrittenTopDown) {
    Image image = TestPicture();
    // The bottom left pixel alone gets another alpha, so a lost alpha channel or a wrong row order
    // shows in the comparison.
    image.At(0, 0)[3] = 10;  // alpha survives
    const std::vector<uint8_t> png = EncodePng(image);
    ASSERT_FALSE(png.empty());
    png_image read{};
    // libpng's simplified reader refuses a structure whose version is not set.
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&read, png.data(), png.size()));
    // Set after the header is read and before the pixels are: it asks for four channels, whatever
    // form the file is stored in.
    read.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> topDown(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, topDown.data(), 0, nullptr));
    ASSERT_EQ(read.width, 40u);
    ASSERT_EQ(read.height, 24u);
    // The file's row 0 is the image's row 23, the top one: image row y is compared with file row
    // 23 - y.
    for (int y = 0; y < 24; ++y)
        ASSERT_EQ(0, std::memcmp(&topDown[(23 - y) * 40 * 4], image.At(0, y), 40 * 4)) << "row " << y;

    // The project's own reader has to undo the flip, giving the same bottom-up bytes back.
    Image back;
    ASSERT_TRUE(DecodePng(png, back));
    EXPECT_EQ(back.rgba, image.rgba);
}

TEST(ImageCodec, BadDataIsRefusedWithAnError) {
    const std::vector<uint8_t> junk(100, 0x42);
    Image out;
    LogCapture log;
    EXPECT_FALSE(DecodePng(junk, out));
    EXPECT_FALSE(DecodeJpeg(junk, out));
    EXPECT_TRUE(EncodeJpeg(Image{}, 75).empty());
    EXPECT_TRUE(EncodePng(Image{}).empty());
    // One error for each of the four refusals, so none is silent and none is reported twice.
    EXPECT_EQ(log.CountErrors(), 4);
}

// ---------------------------------------------------------------------------------------------
// Meshes, materials and shapes: no pixels needed.

TEST(CombineMeshes, OffsetsIndicesTransformsVerticesAndTurnsMirroredTriangles) {
    Mesh tri;
    const Vertex vertices[3] = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}},
                                {{0, 1, 0}, {0, 0, -1}, {0, 1}}};
    const uint32_t indices[3] = {0, 1, 2};
    // The single triangle keeps the expected numbers short: each entry adds three vertices and
    // three indices.
    tri.SetData(vertices, indices);
    const CombineInstance entries[3] = {
        {&tri, glm::translate(Matrix4(1.0f), Vector3(5, 0, 0))},
        {nullptr, Matrix4(1.0f)},  // skipped
        {&tri, glm::scale(Matrix4(1.0f), Vector3(-2, 1, 1))},
    };
    Mesh out("Out");
    CombineMeshes(entries, out);
    ASSERT_EQ(out.VertexCount(), 6u);
    ASSERT_EQ(out.IndexCount(), 6u);
    ASSERT_EQ(out.SubMeshes().size(), 1u);
    EXPECT_EQ(out.SubMeshes()[0].indexCount, 6u);
    EXPECT_EQ(out.Name(), "Out");
    // Vertex 1 is (1, 0, 0) moved by 5. Vertex 4 is the same corner in the mirrored copy, 1 x -2;
    // it follows directly after the first copy's three, since the null entry takes no room.
    EXPECT_EQ(out.Vertices()[1].position, Vector3(6, 0, 0));
    EXPECT_EQ(out.Vertices()[4].position, Vector3(-2, 0, 0));
    EXPECT_EQ(out.Vertices()[4].normal, Vector3(0, 0, -1));
    const std::vector<uint32_t> got(out.Indices().begin(), out.Indices().end());
    // The second triangle is 0, 1, 2 plus the base 3, with its last two swapped. Mirroring
    // reverses the winding, and without the swap the triangle would face the other way.
    EXPECT_EQ(got, (std::vector<uint32_t>{0, 1, 2, 3, 5, 4}));
    EXPECT_EQ(out.GetBounds().min, Vector3(-2, 0, 0));
    EXPECT_EQ(out.GetBounds().max, Vector3(6, 1, 0));
}

TEST(CombineMeshes, NormalsFollowNonUniformScaleAndStayUnitLength) {
    auto cube = Shapes::Cube();
    // The matrix turns first and then stretches x by 4, so the cube's side normals end up slanted
    // to the stretch. A normal along (1, 1, 0) has to go toward (0.25, 1, 0), not (4, 1, 0).
    const CombineInstance entry{cube.get(),
                                glm::rotate(glm::scale(Matrix4(1.0f), Vector3(4, 1, 1)), 0.5f, Vector3(0, 0, 1))};
    Mesh out;
    CombineMeshes(std::span(&entry, 1), out);
    // The inverse transpose keeps normals at right angles to their surfaces under unequal scaling;
    // multiplying by the matrix itself would not.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(entry.transform)));
    for (size_t i = 0; i < out.VertexCount(); ++i) {
        const Vector3 expected = glm::normalize(normalMatrix * cube->Vertices()[i].normal);
        EXPECT_NEAR(glm::length(out.Vertices()[i].normal), 1.0f, 1e-5f);
        // The dot product of two unit vectors is 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(out.Vertices()[i].normal, expected), 1.0f, 1e-5f);
    }
}

TEST(CombineMeshes, OneSubMeshOfAnEntryTakesOnlyItsIndices) {
    Mesh two;
    const Vertex v[4] = {{{0, 0, 0}, {0, 1, 0}, {0, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0}}, {{0, 0, 1}, {0, 1, 0}, {0, 0}},
                         {{1, 0, 1}, {0, 1, 0}, {0, 0}}};
    const uint32_t idx[6] = {0, 2, 1, 1, 2, 3};
    // Start and count in the index list: the first sub-mesh is 0, 2, 1 and the second 1, 2, 3.
    const SubMesh subs[2] = {{0, 3}, {3, 3}};
    two.SetData(v, idx, subs);
    const CombineInstance entries[2] = {{&two, Matrix4(1.0f), 1}, {&two, Matrix4(1.0f), 0}};
    Mesh out;
    CombineMeshes(entries, out);
    const std::vector<uint32_t> got(out.Indices().begin(), out.Indices().end());
    // The first entry takes sub-mesh 1 unchanged. The second takes sub-mesh 0 plus 4, which shows
    // that the first entry put all four of its vertices in place, though its triangle uses three.
    EXPECT_EQ(got, (std::vector<uint32_t>{1, 2, 3, 4, 6, 5}));
}

TEST(CombineMeshes, ALargeMergeSplitAcrossThreadsMatchesEntryByEntry) {
    // Enough entries for the merge to be split; some mirrored, some skipped, spread in x.
    auto cube = Shapes::Cube();
    Mesh tri;
    const Vertex vertices[3] = {{{0, 0, 0}, {0, 0, -1}, {0, 0}}, {{1, 0, 0}, {0, 0, -1}, {1, 0}},
                                {{0, 1, 0}, {0, 0, -1}, {0, 1}}};
    const uint32_t triIndices[3] = {0, 1, 2};
    tri.SetData(vertices, triIndices);
    std::vector<CombineInstance> entries;
    for (int i = 0; i < 40000; ++i) {
        Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(float(i), 0, 0));
        // Scaled on the right of the move, so the mesh is mirrored about its own origin and stays
        // at x = i.
        if (i % 7 == 3) m = glm::scale(m, Vector3(-1, 1, 1));
        // Skipped entries and two meshes of different sizes make the vertex offsets uneven, so
        // they cannot be had by multiplying the entry number.
        entries.push_back({i % 11 == 5 ? nullptr : (i % 2 ? cube.get() : &tri), m});
    }
    Mesh out;
    CombineMeshes(entries, out);
    // Running positions in the merged vertices and indices, advanced entry by entry as a merge on
    // one thread would do.
    size_t v = 0, k = 0;
    for (const CombineInstance& e : entries) {
        if (!e.mesh) continue;
        const bool mirrored = glm::determinant(glm::mat3(e.transform)) < 0;
        for (size_t i = 0; i < e.mesh->VertexCount(); ++i, ++v) {
            const Vector3 want = Vector3(e.transform * Vector4(e.mesh->Vertices()[i].position, 1));
            // Compared exactly: how the work is split must not alter a single bit.
            ASSERT_EQ(out.Vertices()[v].position, want) << "vertex " << v;
        }
        const auto src = e.mesh->Indices();
        // The loop above has already moved v past this entry, so its first vertex is v minus the
        // entry's count.
        const uint32_t base = static_cast<uint32_t>(v - e.mesh->VertexCount());
        for (size_t t = 0; t < src.size(); t += 3, k += 3) {
            ASSERT_EQ(out.Indices()[k], src[t] + base);
            // A mirrored triangle keeps its first index and takes the source's third as its
            // second.
            ASSERT_EQ(out.Indices()[k + 1], (mirrored ? src[t + 2] : src[t + 1]) + base) << "index " << k + 1;
        }
    }
    EXPECT_EQ(v, out.VertexCount());
    EXPECT_EQ(k, out.IndexCount());
    // The last entry, 39999, is an unmirrored cube that is not skipped, and it reaches half a unit
    // beyond its centre.
    EXPECT_NEAR(out.GetBounds().max.x, 39999.5f, 1e-3f);
    EXPECT_NEAR(out.GetBounds().min.x, 0.0f, 1e-3f);  // entry 0 is the triangle from x = 0
}

TEST(CombineMeshes, ABoxLeavesOutTheFacesItIsToldTo) {
    auto cube = Shapes::Cube();
    // Leaving out faces by number relies on this property: four vertices to a face, in the fixed
    // order checked below.
    ASSERT_TRUE(cube->BoxFaces());
    // Face f of the box faces along +x, -x, +y, -y, +z, -z.
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
        for (int v = 0; v < 4; ++v) ExpectNear(cube->Vertices()[4 * f + v].normal, normals[f], 1e-6f, "face " + std::to_string(f));
    // Two boxes, the first without its +x and -y faces, the second mirrored and without its +z face.
    const CombineInstance entries[] = {
        {cube.get(), glm::translate(Matrix4(1.0f), Vector3(5, 0, 0)), -1, 0b001001},
        {cube.get(), glm::scale(Matrix4(1.0f), Vector3(-1, 1, 1)), -1, 0b010000},
    };
    Mesh out;
    CombineMeshes(entries, out);
    // Two boxes have 12 faces and 3 are left out; each of the other 9 has four vertices and six
    // indices, and the vertices of omitted faces are gone as well.
    ASSERT_EQ(out.VertexCount(), 9u * 4u);
    ASSERT_EQ(out.IndexCount(), 9u * 6u);
    int faces[2][6] = {};
    for (size_t t = 0; t < out.IndexCount(); t += 3) {
        const Vertex& a = out.Vertices()[out.Indices()[t]];
        // The first box stands around x = 5 and the second around 0, so x alone tells them apart.
        const int box = a.position.x > 2 ? 0 : 1;
        for (int f = 0; f < 6; ++f)
            if (glm::dot(a.normal, normals[f]) > 0.99f) ++faces[box][f];
        // Still front-facing: wound counter-clockwise seen from outside.
        const Vector3 b = out.Vertices()[out.Indices()[t + 1]].position, c = out.Vertices()[out.Indices()[t + 2]].position;
        EXPECT_GT(glm::dot(glm::cross(c - a.position, b - a.position), a.normal), 0) << "triangle " << t / 3;
    }
    const int want[2][6] = {{0, 2, 2, 0, 2, 2}, {2, 2, 2, 2, 0, 2}};  // mirrored in x: its +z stays +z
    for (int box = 0; box < 2; ++box)
        for (int f = 0; f < 6; ++f) EXPECT_EQ(faces[box][f], want[box][f]) << "box " << box << " face " << f;
}

TEST(CombineMeshes, NothingToCombineGivesAnEmptyMesh) {
    // A real mesh without vertices, as opposed to a null entry; the merge must accept both.
    Mesh empty;
    const CombineInstance entries[1] = {{&empty, Matrix4(1.0f)}};
    Mesh out;
    CombineMeshes(entries, out);
    EXPECT_EQ(out.VertexCount(), 0u);
    EXPECT_EQ(out.IndexCount(), 0u);
}

TEST(FramePacer, KeepsFramesOnePeriodApartAndStartsAgainAfterALateOne) {
    const double period = 1.0 / 60.0;
    FramePacer pacer(60);
    // A small trace with slots at 1, 2, 3 and so on: ending at 1.2 waits 0.8 for slot 2. Ending at
    // 4.3 misses slot 4, yet 4.9 still aims at slot 5. Ending at 8.0, two periods past slot 6,
    // starts afresh, so 8.2 waits for slot 9.
    struct Step {
        double frameEnds, wait;  // times in periods
    } steps[] = {
        {0.0, 0.0},    // the first frame starts the schedule
        {0.1, 0.9},    // a quick frame waits for its slot
        {1.2, 0.8},    // and so on, from the end of the slot, not of the frame
        {2.5, 0.5},
        {4.3, 0.0},    // a little late: no wait, and the schedule stays
        {4.9, 0.1},
        {8.0, 0.0},    // far behind: a new schedule, not a burst of short frames
        {8.2, 0.8},
    };
    // Times are counted from 100 seconds, since the pacer may rely only on differences and not on
    // a clock that starts at zero.
    for (const Step& s : steps)
        EXPECT_NEAR(pacer.WaitAfterFrame(100.0 + s.frameEnds * period), s.wait * period, 1e-9) << s.frameEnds;
}

TEST(Material, PerObjectCopyIsNamedAsAnInstanceAndLeavesTheSharedOneAlone) {
    Scene scene;
    scene.AddModule<Renderer>();
    auto shared = std::make_shared<Material>("Stone", MaterialKind::OpaqueLit, Color{0.5f, 0.5f, 0.5f, 1});
    SceneObject* a = scene.CreateObject("A");
    auto* renderer = a->AddComponent<MeshRenderer>(shared);
    // The first call makes the copy and puts it in place of the shared material; later calls
    // return the same one, which is why changing its colour leaves the original as it was.
    Material* own = renderer->GetMaterial();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(own->m_Name, "Stone (Instance)");
    EXPECT_EQ(renderer->GetMaterial(), own);  // copied once
    own->m_Color = {1, 0, 0, 1};
    EXPECT_EQ(shared->m_Color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(renderer->SharedMaterial().get(), own);

    // A copied object shares the copy; its own per-object copy is an instance of the instance.
    SceneObject* b = scene.Instantiate(*a);
    auto* copied = b->GetComponent<MeshRenderer>();
    EXPECT_EQ(copied->SharedMaterial().get(), own);
    EXPECT_EQ(copied->GetMaterial()->m_Name, "Stone (Instance) (Instance)");
}

TEST(MeshRenderer, RegistersOnlyWhileActiveAndEnabled) {
    Scene scene;
    Renderer& renderer = scene.AddModule<Renderer>();
    SceneObject* templ = scene.CreateTemplate("Template");
    templ->AddComponent<MeshRenderer>();
    EXPECT_TRUE(renderer.Registered().empty());  // templates are never drawn
    SceneObject* copy = scene.Instantiate(*templ);
    SceneObject* other = scene.CreateObject("Other");
    other->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer.Registered().size(), 2u);
    // The object still exists and its renderer is still enabled; being inactive is enough to take
    // it off the list.
    copy->SetActive(false);
    EXPECT_EQ(renderer.Registered().size(), 1u);
    // Destroyed at once and not with a later frame, so the list can be checked right away.
    scene.Destroy(other, Scene::When::Now);
    EXPECT_TRUE(renderer.Registered().empty());
    copy->SetActive(true);
    EXPECT_EQ(renderer.Registered().size(), 1u);
}

// Counts what the renderer module tells its watchers, per renderer.
struct CountingWatcher : RendererWatcher {
    std::map<const MeshRenderer*, int> changed;
    std::vector<const MeshRenderer*> destroyed;
    void OnRendererChanged(MeshRenderer& r) override { ++changed[&r]; }
    void OnRendererDestroyed(MeshRenderer& r) override { destroyed.push_back(&r); }
    // Returns the count and sets it back to 0, so each step sees only its own notices. A renderer
    // not heard of before counts as 0.
    int Take(const MeshRenderer* r) { return std::exchange(changed[r], 0); }
};

TEST(MeshRenderer, TellsWatchersOfEveryChangeOfWhatItDrawsAndOfItsEnd) {
    Scene scene;
    Renderer& renderer = scene.AddModule<Renderer>();
    CountingWatcher watcher;
    renderer.AddWatcher(&watcher);
    SceneObject* templ = scene.CreateTemplate("Block");
    SceneObject* templPart = scene.CreateTemplate("Part", templ);
    templPart->AddComponent<MeshFilter>(Shapes::Cube());
    templPart->AddComponent<MeshRenderer>(std::make_shared<Material>("Stone"));
    EXPECT_TRUE(watcher.changed.empty()) << "templates are never drawn";

    // The renderer sits on a child, so changes made to the root have to travel down before the
    // watcher hears of them.
    SceneObject* root = scene.Instantiate(*templ);
    SceneObject* part = root->FindChild("Part");
    auto* r = part->GetComponent<MeshRenderer>();
    EXPECT_GT(watcher.Take(r), 0) << "enabled on creation";
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    SceneObject* other = scene.CreateObject("Other");
    // The steps build on one another: the object is re-parented, disabled and enabled again, then
    // hidden and shown from above, and ends active and enabled as the next part needs it.
    const Step steps[] = {
        {"material", [&] { r->SetSharedMaterial(std::make_shared<Material>("Wood")); }},
        {"own material copy", [&] { r->GetMaterial(); }},
        {"mesh", [&] { part->GetComponent<MeshFilter>()->SetSharedMesh(Shapes::Prism()); }},
        {"parent moved", [&] { root->SetLocalPosition({1, 2, 3}); }},
        {"re-parented", [&] { root->SetParent(other); }},
        {"layer", [&] { part->SetLayer(3); }},
        {"tag above", [&] { root->SetTag("Block"); }},
        {"name", [&] { part->SetName("Face"); }},
        {"moved in the tag order above", [&] { scene.MoveToEndOfTagOrder(root); }},
        {"disabled", [&] { r->SetEnabled(false); }},
        {"enabled", [&] { r->SetEnabled(true); }},
        {"deactivated above", [&] { root->SetActive(false); }},
        {"activated above", [&] { root->SetActive(true); }},
    };
    for (const Step& step : steps) {
        // Has the world matrix worked out before each change, so that a step starts from a settled
        // pose, as after a drawn frame.
        part->LocalToWorld();
        step.change();
        // More than one notice for a change is allowed; silence is not, as a watcher that keeps
        // copies of what is drawn would go stale.
        EXPECT_GT(watcher.Take(r), 0) << step.what;
    }
    // A renderer not drawn has nothing to tell while it is hidden; showing it again tells.
    for (const bool hideObject : {false, true}) {
        if (hideObject)
            root->SetActive(false);
        else
            r->SetEnabled(false);
        // Throws away the notice caused by the hiding itself, so that the 0 expected below
        // concerns only the changes made while hidden.
        watcher.Take(r);
        part->LocalToWorld();
        r->SetSharedMaterial(std::make_shared<Material>("Hidden"));
        part->GetComponent<MeshFilter>()->SetSharedMesh(Shapes::Cube());
        root->SetLocalPosition({4, 5, 6});
        EXPECT_EQ(watcher.Take(r), 0) << (hideObject ? "object hidden" : "renderer disabled");
        if (hideObject)
            root->SetActive(true);
        else
            r->SetEnabled(true);
        EXPECT_GT(watcher.Take(r), 0) << "shown again";
    }
    // Destruction has two stages: the renderer leaves the drawing at once, which counts as a
    // change, and the end itself is reported once the next frame has run.
    scene.Destroy(root);
    EXPECT_GT(watcher.Take(r), 0) << "leaves the drawing at once";
    scene.RunFrame();
    EXPECT_EQ(watcher.destroyed, std::vector<const MeshRenderer*>{r});
    // The renderer is gone by now; r serves only as a key to look up and is not followed.
    EXPECT_EQ(watcher.Take(r), 0) << "nothing after the end";
    // The watcher is declared after the scene and so ends before it; the renderer must not keep a
    // pointer to it.
    renderer.RemoveWatcher(&watcher);
}

struct ShapeCase {
    const char* name;
    // A function rather than a finished mesh, so that the shape is made when the test runs and not
    // while the test list is being built.
    std::shared_ptr<Mesh> (*make)();
};
class Shape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shape, IsOneUnitAcrossWithOutwardUnitNormalsAndFrontFacingTriangles) {
    const std::shared_ptr<Mesh> mesh = GetParam().make();
    ASSERT_GT(mesh->TriangleCount(), 0u);
    EXPECT_NEAR(mesh->GetBounds().min.x, -0.5f, 1e-5f);
    EXPECT_NEAR(mesh->GetBounds().max.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh->GetBounds().min.y, -0.5f, 1e-5f);
    EXPECT_NEAR(mesh->GetBounds().max.y, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh->GetBounds().min.z, -0.5f, 1e-5f);
    EXPECT_NEAR(mesh->GetBounds().max.z, 0.5f, 1e-5f);
    const auto vertices = mesh->Vertices();
    const auto indices = mesh->Indices();
    // Every shape is convex, so outward means away from any inner point, such as the vertices' mean.
    Vector3 inner(0.0f);
    // The mean of the vertices lies inside a convex shape, so it serves as the point that outward
    // is measured from.
    for (const Vertex& v : vertices) inner += v.position / static_cast<float>(vertices.size());
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
        // The order of the factors fixes which winding counts as the front; it is the same as in
        // the box test above, so all shapes and merged meshes follow one rule.
        const Vector3 outward = glm::cross(c.position - a.position, b.position - a.position);
        const Vector3 centre = (a.position + b.position + c.position) / 3.0f - inner;
        EXPECT_GT(glm::dot(outward, centre), 0) << "triangle " << t / 3 << " winds inward";
        for (const Vertex* v : {&a, &b, &c}) {
            EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-5f);
            // Only the same side is asked for, not the exact direction, since the smooth normals
            // of round shapes lean away from the flat triangle's own.
            EXPECT_GT(glm::dot(v->normal, centre), 0) << "normal points inward";
            EXPECT_GE(v->uv.x, 0.0f);
            EXPECT_LE(v->uv.x, 1.0f);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Blocks, Shape,
                         ::testing::Values(ShapeCase{"Cube", [] { return Shapes::Cube(); }},
                                           ShapeCase{"Cylinder", [] { return Shapes::Cylinder(); }},
                                           ShapeCase{"Prism", [] { return Shapes::Prism(); }},
                                           ShapeCase{"Wedge", [] { return Shapes::Wedge(); }},
                                           ShapeCase{"Sphere", [] { return Shapes::Sphere(); }}),
                         [](const auto& paramInfo) { return paramInfo.param.name; });

TEST(Shapes, PrismHasItsRidgeOverTheMiddleAndWedgeItsHighEdgeAtOneSide) {
    auto topX = [](const Mesh& mesh) {
        // Both start beyond the shape's range of -0.5 to 0.5, so the first vertex found at the top
        // replaces them.
        float lo = 1, hi = -1;
        for (const Vertex& v : mesh.Vertices())
            if (v.position.y > 0.49f) lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
        return std::pair{lo, hi};
    };
    // Equal ends mean that the top is an edge and not a face: at x = 0 for the prism, and at x =
    // -0.5 for the wedge.
    EXPECT_EQ(topX(*Shapes::Prism()), (std::pair{0.0f, 0.0f}));
    EXPECT_EQ(topX(*Shapes::Wedge()), (std::pair{-0.5f, -0.5f}));
}

TEST(Shapes, FaceTextureIsDarkerAtItsBorder) {
    auto face = Shapes::FaceTexture(64);
    const auto& f = face->Pixels();
    // Four bytes to a pixel and 64 pixels to a row: row 32, column 32 is the middle and column 0
    // of the same row is the left border. The red channel stands for the brightness.
    const int middle = f[(32 * 64 + 32) * 4], edge = f[(32 * 64 + 0) * 4];
    EXPECT_EQ(middle, 255);
    EXPECT_LT(edge, 170);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Window titles.

// A title beyond ASCII needs a UTF-8 character type, whatever the environment says; the user's own
// UTF-8 locale is kept, and numbers are never touched.
TEST(WindowTitleText, CharacterTypeIsUtf8InEveryEnvironment) {
    // Copied into a string, since the text setlocale returns may be overwritten by the next call.
    const std::string savedType = std::setlocale(LC_CTYPE, nullptr);
    const char* savedAll = std::getenv("LC_ALL");
    // Copied for the same reason: setenv below may replace the text that savedAll points to.
    // Afterwards the pointer is only compared with null.
    const std::string keptAll = savedAll ? savedAll : "";
    struct Case {
        const char* lcAll;
        const char* wantType;  // null: any UTF-8 one
    };
    for (const Case& c : {Case{"C", "C.UTF-8"}, Case{"POSIX", "C.UTF-8"}, Case{"de_DE.UTF-8", "de_DE.UTF-8"},
                          Case{"xx_NOWHERE.UTF-8", "C.UTF-8"}}) {
        SCOPED_TRACE(c.lcAll);
        setenv("LC_ALL", c.lcAll, 1);
        // Goes back to plain C before each case, so that a UTF-8 type set by the previous one
        // cannot make this one pass.
        std::setlocale(LC_CTYPE, "C");
        EXPECT_TRUE(Display::UseUtf8CharacterType());
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
        const std::string type = std::setlocale(LC_CTYPE, nullptr);
        // de_DE.UTF-8 exists only where the locale was generated (the install script does it).
        bool generated = true;
        if (std::strcmp(c.wantType, "de_DE.UTF-8") == 0) {
            // Asks the system whether the locale exists without switching to it. Where it does
            // not, the fallback C.UTF-8 is the right answer.
            locale_t probe = newlocale(LC_CTYPE_MASK, c.wantType, nullptr);
            generated = probe != nullptr;
            if (probe) freelocale(probe);
        }
        EXPECT_EQ(type, generated ? c.wantType : "C.UTF-8");
        // The numeric category must stay at C, or a German setting would turn the decimal point
        // into a comma wherever numbers are printed or parsed.
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    }
    // A variable that was not set is removed again instead of being left empty, so later tests
    // find the environment as it was.
    if (savedAll)
        setenv("LC_ALL", keptAll.c_str(), 1);
    else
        unsetenv("LC_ALL");
    std::setlocale(LC_CTYPE, savedType.c_str());
}
