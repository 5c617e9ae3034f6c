// The editor as a person sees it: a small design of every shape, drawn headless with the interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>

#include "app/setup/EditorSetup.h"
#include "camera/CameraAngle.h"
#include "platform/core/Scene.h"
#include "platform/device/EngineModules.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/io/Preferences.h"
#include "platform/render/Display.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "editor/SceneManager.h"
#include "scene/Block.h"
#include "tests/ReferencePicture.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {
struct Placed {
    const char* id;
    Vector3 pos;
    Vector3 rot;
};
// A little house: cube walls, a prism roof, a cylinder chimney, wedge steps, a sphere in the garden.
const Placed kDesign[] = {
    {"block_cube", {-1.5f, 0.5f, 0.5f}, {0, 0, 0}},    {"block_cube", {-0.5f, 0.5f, 0.5f}, {0, 0, 0}},
    {"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}},     {"block_cube", {-1.5f, 0.5f, 1.5f}, {0, 0, 0}},
    {"block_cube", {-0.5f, 0.5f, 1.5f}, {0, 0, 0}},    {"block_cube", {0.5f, 0.5f, 1.5f}, {0, 0, 0}},
    {"block_cube", {-1.5f, 1.5f, 0.5f}, {0, 0, 0}},    {"block_cube", {0.5f, 1.5f, 1.5f}, {0, 0, 0}},
    {"block_cube", {-0.5f, 1.5f, 0.5f}, {0, 0, 0}},    {"block_cube", {-0.5f, 1.5f, 1.5f}, {0, 0, 0}},
    {"block_cube", {0.5f, 1.5f, 0.5f}, {0, 0, 0}},     {"block_cube", {-1.5f, 1.5f, 1.5f}, {0, 0, 0}},
    {"block_prism", {-1.5f, 2.5f, 0.5f}, {0, 90, 0}},  {"block_prism", {-0.5f, 2.5f, 0.5f}, {0, 90, 0}},
    {"block_prism", {0.5f, 2.5f, 0.5f}, {0, 90, 0}},   {"block_prism", {-1.5f, 2.5f, 1.5f}, {0, 90, 0}},
    {"block_prism", {-0.5f, 2.5f, 1.5f}, {0, 90, 0}},  {"block_prism", {0.5f, 2.5f, 1.5f}, {0, 90, 0}},
    {"block_cylinder", {0.5f, 3.5f, 1.5f}, {0, 0, 0}}, {"block_triangle", {-2.5f, 0.5f, 0.5f}, {0, 180, 0}},
    {"block_triangle", {-2.5f, 0.5f, 1.5f}, {0, 180, 0}}, {"block_shere", {3.5f, 0.5f, 3.5f}, {0, 0, 0}},
    {"block_shere", {3.5f, 0.5f, -1.5f}, {0, 0, 0}},   {"block_cylinder", {3.5f, 0.5f, 1.0f - 0.5f}, {0, 0, 0}},
    {"block_cylinder", {3.5f, 1.5f, 0.5f}, {0, 0, 0}}, {"block_cube", {-4.5f, 0.5f, -3.5f}, {0, 0, 0}},
    {"block_triangle", {-3.5f, 0.5f, -3.5f}, {0, 0, 0}},
};

// How many pixels are close in hue to a colour (brightness may differ with the light).
int PixelsLike(const Image& image, const Color& c) {
    int n = 0;
    const Vector3 want = glm::normalize(Vector3(c.r, c.g, c.b));
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const Vector3 got(image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]);
        if (glm::length(got) < 40) continue;
        if (glm::dot(glm::normalize(got), want) > 0.995f) ++n;
    }
    return n;
}
}  // namespace

TEST(EditorPicture, ASmallDesignOfEveryShapeShowsLitAndCountableOnADesktopAndAPhone) {
    struct Shot {
        int width, height;
        float dpi;
        float zoom;  // the phone's narrow view takes a wider zoom to show the design
    };
    const Shot screens[] = {{1280, 720, 96, 6}, {1080, 2340, 420, 14}};
    for (const Shot& screen : screens) {
        const std::string name = "editor-" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
        SCOPED_TRACE(name);
        test_support::FixedClock clock;
        test_support::TemporaryDataFolder data;
        auto display = Display::OpenHeadless(screen.width, screen.height);
        SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
        display->SetDpi(screen.dpi);
        Image picture;
        {
            Scene scene;
            AddEngineModules(scene);
            EditorScene editor = BuildEditorScene(scene);
            for (const Placed& p : kDesign) ASSERT_TRUE(editor.manager->createBlock(p.id, p.pos, p.rot)) << p.id;
            editor.manager->GetCameraAngle()->m_Scale = screen.zoom;
            editor.manager->updateDraw();
            for (int i = 0; i < 3; ++i) scene.RunFrame();
            picture = Renderer::ReadScreen();
        }
        ASSERT_EQ(picture.width, screen.width);
        ASSERT_EQ(picture.height, screen.height);
        // Every shape's colour is on screen in a good number of pixels: the merged meshes are drawn.
        const Color colours[] = {{0.36f, 0.62f, 0.95f}, {0.98f, 0.66f, 0.26f}, {0.92f, 0.36f, 0.36f},
                                 {0.40f, 0.80f, 0.45f}, {0.97f, 0.86f, 0.33f}};
        for (const Color& c : colours) EXPECT_GT(PixelsLike(picture, c), 150) << c.r << "," << c.g << "," << c.b;

        // TESSAREL_PICTURES=folder writes the pictures there (the README's come from here).
        if (const char* folder = std::getenv("TESSAREL_PICTURES")) {
            EXPECT_TRUE(Files::WriteAllBytes(std::string(folder) + "/" + name + ".png", EncodePng(picture)));
        }
    }
}

TEST(EditorPicture, TheGroundKeepsItsLightToneFromAnyElevation) {
    test_support::FixedClock clock;
    test_support::TemporaryDataFolder data;
    auto display = Display::OpenHeadless(320, 240);
    SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
    Scene scene;
    AddEngineModules(scene);
    EditorScene editor = BuildEditingCore(scene);
    StartEditor(editor);
    CameraAngle& camera = *editor.manager->GetCameraAngle();
    camera.m_Scale = 1;  // close up: the ground fills the view, crossed by a few lines
    // The camera glides a tenth of the way each frame; 80 frames leave it at rest. The ground's tone is
    // the commonest in the picture.
    auto groundAt = [&](float elevation) {
        camera.m_Angle = elevation;
        for (int i = 0; i < 80; ++i) scene.RunFrame();
        const Image image = Renderer::ReadScreen();
        std::map<int, int> count;
        for (size_t i = 0; i < image.rgba.size(); i += 4) ++count[image.rgba[i]];
        return std::max_element(count.begin(), count.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    };
    const int oblique = groundAt(45), low = groundAt(15), down = groundAt(90);
    EXPECT_GE(oblique, 225);
    EXPECT_NEAR(down, oblique, 2);
    EXPECT_NEAR(low, oblique, 2);
}

namespace {
// The mixed design of the reference pictures: a 24 x 24 floor of cubes with a hole, the little house
// on it, a leaning cube, a row of shapes far out to the side, and one picked block whose working
// copy shows as a see-through shell. `spheres` false leaves the spheres out.
struct MixedDesign {
    Scene scene;
    EditorScene editor;
    SceneObject* wallCube = nullptr;  // a cube in the middle of a wall, removed by one of the views

    explicit MixedDesign(bool spheres) {
        AddEngineModules(scene);
        editor = BuildEditingCore(scene);
        StartEditor(editor);
        SceneManager& m = *editor.manager;
        for (int z = -12; z < 12; ++z)
            for (int x = -12; x < 12; ++x)
                if (!(x == 5 && z == -3) && !(x == 6 && z == -3)) m.createBlock("block_cube", {x + 0.5f, 0.5f, z + 0.5f}, {});
        for (const Placed& p : kDesign) {
            if (!spheres && std::string(p.id) == "block_shere") continue;
            m.createBlock(p.id, p.pos + Vector3(0, 1, 0), p.rot);
        }
        // A wall three high, thick enough that a removed block shows the blocks behind it.
        for (int y = 1; y < 4; ++y)
            for (int x = 4; x < 9; ++x)
                for (int z = 4; z < 6; ++z) {
                    SceneObject* b = m.createBlock("block_cube", {x + 0.5f, y + 0.5f, z + 0.5f}, {});
                    if (x == 6 && y == 2 && z == 5) wallCube = b;
                }
        m.createBlock("block_cube", {-6.5f, 1.5f, 6.5f}, {0, 45, 0});
        for (int i = 0; i < 5; ++i) {
            if (!spheres && i == 4) continue;
            const char* ids[] = {"block_cube", "block_cylinder", "block_prism", "block_triangle", "block_shere"};
            m.createBlock(ids[i], {40.5f + 2 * i, 0.5f, -30.5f}, {0, 90.0f * i, 0});
        }
        m.SetMode(SceneManager::MODE_POINT);
        SceneObject* picked = m.createBlock("block_cylinder", {-3.5f, 1.5f, -5.5f}, {});
        m.setSelectBlock(picked);
        m.updateDraw();
        for (int i = 0; i < 3; ++i) scene.RunFrame();
    }
    Image Shot() {
        for (int i = 0; i < 2; ++i) scene.RunFrame();
        return Renderer::ReadScreen();
    }
};

struct View {
    const char* name;
    float scale;
    int cameraMode;  // 0 perspective, 1 orthographic
    float degree;
    Vector3 center{0.0f};
    bool spheres = false;  // the view is of the design with spheres too
};
const View kViews[] = {
    {"Default", 10.0f, 1, 135.0f, {}, true},
    {"Perspective", 10.0f, 0, 135.0f, {}, true},
    {"Far", 30.0f, 1, 135.0f},
    {"Behind", 14.0f, 1, -60.0f},
    // As close as the zoom goes, on the sphere in the garden: its outline at its largest.
    {"Close", 1.0f, 1, 135.0f, {3.5f, 1.5f, 3.5f}, true},
};
}  // namespace

// The design drawn from several views, with the picture a plain full merge of every block gave. The
// spheres' mesh may change its triangles, so the design with spheres is held to the reference
// tolerance and the one without them to every pixel but lone depth ties.
TEST(EditorPicture, AMixedDesignLooksAsItsReferencePictures) {
    test_support::FixedClock clock;
    test_support::TemporaryDataFolder data;
    auto display = Display::OpenHeadless(1280, 720);
    SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
    for (bool spheres : {false, true}) {
        MixedDesign design(spheres);
        CameraAngle& cam = *design.editor.manager->GetCameraAngle();
        for (const View& view : kViews) {
            if (spheres && !view.spheres) continue;
            Preferences::Shared().SetInt("CameraMode", view.cameraMode);
            cam.m_Scale = view.scale;
            cam.m_Degree = view.degree;
            cam.m_Center = view.center;
            // The orbit glides a tenth of the way per frame: let it arrive.
            for (int i = 0; i < 200; ++i) design.scene.RunFrame();
            const std::string name = std::string("EditorMixed") + (spheres ? "Spheres" : "") + view.name;
            test_support::ExpectReferencePicture(design.Shot(), name,
                                                 spheres ? test_support::Match::WithinTolerance
                                                         : test_support::Match::IdenticalButDepthTies);
        }
        if (spheres) continue;
        // A block taken out of the wall shows the faces of the blocks around and behind it.
        Preferences::Shared().SetInt("CameraMode", 1);
        cam.m_Scale = 10.0f;
        cam.m_Degree = 135.0f;
        cam.m_Center = Vector3(0.0f);
        for (int i = 0; i < 200; ++i) design.scene.RunFrame();
        design.scene.Destroy(design.wallCube);
        design.editor.manager->updateDraw();
        const Image removed = design.Shot();
        test_support::ExpectReferencePicture(removed, "EditorMixedRemoved", test_support::Match::IdenticalButDepthTies);

        // The merged meshes let their data go once drawn; a new display gets them back as they were.
        display.reset();
        display = Display::OpenHeadless(1280, 720);
        ASSERT_TRUE(display);
        EXPECT_EQ(test_support::ComparePictures(design.Shot(), removed).changedPixels, 0) << "after a new display";
    }
}

// An editor with nothing to do needs no frame: once the start-up's thumbnails are drawn and the
// camera has come to rest, nothing is due until input comes, and a frame run anyway draws nothing.
// A turn of the camera keeps the loop awake until its glide has ended; a toast wakes it when it goes;
// a mouse resting on a button wakes it when the tooltip is due.
TEST(EditorPicture, AnEditorAtRestNeedsNoFrameUntilSomethingChanges) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    test_support::FixedClock clock;
    test_support::TemporaryDataFolder data;
    auto display = Display::OpenHeadless(640, 360);
    SKIP_OR_FAIL_UNLESS(display, "headless OpenGL ES display");
    Scene scene;
    AddEngineModules(scene);
    EditorScene editor = BuildEditorScene(scene);
    const Renderer& renderer = scene.GetModule<Renderer>();
    // Frames until no frame is due at once any more (a resting loop would sleep), at most ten
    // seconds' worth.
    auto settle = [&] {
        int frames = 0;
        do {
            scene.RunFrame();
            ++frames;
        } while (scene.NextFrameDue() == -kNever && frames < 600);
        return frames;
    };
    EXPECT_LT(settle(), 600) << "the start-up comes to rest";
    EXPECT_EQ(scene.NextFrameDue(), kNever) << "with nothing waiting";
    const uint64_t drawn = renderer.DrawnFrames();
    for (int i = 0; i < 5; ++i) scene.RunFrame();
    EXPECT_EQ(renderer.DrawnFrames(), drawn) << "at rest a frame draws nothing new";
    EXPECT_EQ(scene.NextFrameDue(), kNever);

    editor.manager->GetCameraAngle()->m_Degree += 40;
    scene.RunFrame();
    EXPECT_EQ(scene.NextFrameDue(), -kNever) << "the camera glides";
    const int glide = settle();
    EXPECT_GT(glide, 20);
    EXPECT_LT(glide, 600) << "and comes to rest";
    EXPECT_EQ(scene.NextFrameDue(), kNever);

    editor.manager->ShowToast("Successful.");
    scene.RunFrame();
    const double shown = scene.GetTime().FrameStartClock();
    settle();
    EXPECT_NEAR(scene.NextFrameDue(), shown + 2, 0.05) << "the toast is due to go";

    // The mouse rests on the menu button: the tooltip's delay is the next thing due.
    SceneObject* menu = scene.Find("Canvas/ButtonMenu");
    ASSERT_NE(menu, nullptr);
    const Rect r = menu->GetComponent<RectTransform>()->WorldRect();
    InputEvent move;
    move.type = InputEvent::Type::MouseMove;
    move.position = r.Center();
    scene.GetModule<Input>().QueueEvent(move);
    scene.RunFrame();
    const double hovered = scene.GetTime().FrameStartClock();
    EXPECT_EQ(scene.NextFrameDue(), -kNever) << "input keeps the loop awake for a frame";
    settle();  // the button's highlight fades in
    EXPECT_GT(scene.NextFrameDue(), hovered + 0.1);
    EXPECT_LT(scene.NextFrameDue(), hovered + 1.0) << "the tooltip's delay, before the toast goes";
}
