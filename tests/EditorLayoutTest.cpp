// Where the editor's controls land on every screen it must serve: phones and desktop windows, in
// portrait and landscape, at desktop and phone densities. Every control present is checked, so
// controls added later are held to the same rule.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/SceneTree.h"
#include "app/setup/EditorSetup.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/device/EngineModules.h"
#include "editor/SceneManager.h"
#include "tests/TestSupport.h"

using namespace platform;
using nlohmann::json;

namespace {

struct Control {
    std::string path;
    float x, y, width, height;  // window pixels, top-left origin: the part that shows
    float fullWidth, fullHeight;
};

// The tappable controls of the tree: everything that says whether it is interactable, where it shows
// (a control a scroll view cuts counts by its visible part, one it hides not at all).
std::vector<Control> Controls(const json& tree) {
    std::vector<Control> out;
    for (const json& o : tree["objects"]) {
        if (!o.contains("interactable") || !o.contains("rect")) continue;
        const json& full = o["rect"];
        if (o.contains("visible") && o["visible"].is_null()) continue;
        const json& r = o.contains("visible") ? o["visible"] : full;
        out.push_back({o["path"], r["x"], r["y"], r["width"], r["height"], full["width"], full["height"]});
    }
    return out;
}

// The editor in the state it starts in, and with a block picked (the select-mode bar showing).
enum class State { Adding, Selecting };

json TreeOf(int width, int height, float dpi, State state) {
    Screen::SetSize(width, height);
    Screen::SetDpi(dpi);
    Scene scene;
    AddEngineModules(scene);
    EditorScene editor = BuildEditorScene(scene);
    scene.RunFrame();
    if (state == State::Selecting) {
        SceneObject* block = editor.manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
        editor.manager->SetMode(SceneManager::MODE_POINT);
        editor.manager->setSelectBlock(block);
        scene.RunFrame();
        scene.RunFrame();
    }
    return DescribeSceneTree(scene);
}

class EditorLayout : public test_support::ClockedTest {
protected:
    test_support::TemporaryDataFolder m_data;
    ~EditorLayout() override {
        test_support::SetTestScreen();
        Screen::SetDpi(Screen::kDesktopDpi);
    }
};

}  // namespace

TEST_F(EditorLayout, EveryControlIsInsideTheWindowApartFromTheOthersAndLargeEnoughToHit) {
    const std::pair<int, int> sizes[] = {{640, 360}, {1280, 720}, {720, 1280}, {1080, 2340}, {2340, 1080}};
    const float densities[] = {96, 160, 420};
    for (State state : {State::Adding, State::Selecting}) {
        for (auto [width, height] : sizes) {
            for (float dpi : densities) {
                const std::string where = std::to_string(width) + "x" + std::to_string(height) + " at " +
                                          std::to_string(static_cast<int>(dpi)) + " dpi" +
                                          (state == State::Selecting ? ", with a selection" : "");
                SCOPED_TRACE(where);
                const json tree = TreeOf(width, height, dpi, state);
                EXPECT_EQ(tree["dpi"], dpi);
                const std::vector<Control> controls = Controls(tree);
                ASSERT_GE(controls.size(), 14u) << "the mode bar, history, camera pad and frame-rate toggle";
                // A desktop window wants 40 px for a pointer; a phone 48 dp (dpi / 160 px each) for a
                // finger. 640x360 at 420 dpi is a screen of 244 x 137 dp, 1.5 by 0.9 inches: no layout
                // of these controls fits there at 48 dp, so there they only have to fit.
                const bool phone = dpi > Screen::kDesktopDpi;
                const bool tooSmallForFingers = dpi == 420 && width == 640;
                const float least = phone ? 48 * dpi / 160 : 40;
                constexpr float slack = 0.01f;  // float layout arithmetic
                for (size_t i = 0; i < controls.size(); ++i) {
                    const Control& a = controls[i];
                    EXPECT_GE(a.x, -slack) << a.path;
                    EXPECT_GE(a.y, -slack) << a.path;
                    EXPECT_LE(a.x + a.width, width + slack) << a.path;
                    EXPECT_LE(a.y + a.height, height + slack) << a.path;
                    if (!tooSmallForFingers) {
                        EXPECT_GE(a.fullWidth, least - slack) << a.path;
                        EXPECT_GE(a.fullHeight, least - slack) << a.path;
                    }
                    for (size_t j = i + 1; j < controls.size(); ++j) {
                        const Control& b = controls[j];
                        const bool apart = a.x + a.width <= b.x + slack || b.x + b.width <= a.x + slack ||
                                           a.y + a.height <= b.y + slack || b.y + b.height <= a.y + slack;
                        EXPECT_TRUE(apart) << a.path << " overlaps " << b.path;
                    }
                }
            }
        }
    }
}
