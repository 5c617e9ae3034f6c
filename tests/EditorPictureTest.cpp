// The editor as a person sees it: a small design of every shape, drawn headless with the interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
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
#include "platform/ui/UiModule.h"
#include "scene/SceneManager.h"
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
