// Where the editor's controls land on every screen it must serve: phones and desktop windows, in
// portrait and landscape, at desktop and phone densities. Every control present is checked, so
// controls added later are held to the same rule.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <algorithm>
#include <cmath>
#include <map>

#include "app/SceneTree.h"
#include "app/setup/EditorSetup.h"
#include "camera/CameraAngle.h"
#include "dialogs/RawImageMenu.h"
#include "files/DesignFile.h"
#include "editor/SceneManager.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/device/EngineModules.h"
#include "platform/input/InputInjector.h"
#include "platform/io/Files.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/TooltipPresenter.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "tests/TestSupport.h"
#include "thumbnails/EditBlockManager.h"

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

// Every control's tooltip, shown where a resting mouse brings it up, lies inside the window and over
// no other control a pointer can reach, on every screen and density the controls are laid out for:
// on the editing screen, with a selection, in the menu and in the open dialog with a page of designs.
TEST_F(EditorLayout, NoTooltipCoversAnotherControl) {
    for (int i = 0; i < 10; ++i) {
        std::string error;
        ASSERT_TRUE(DesignFile::Save(m_data.Path().string(), "a design with a long name " + std::to_string(i),
                                     {{"block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0}}}, error))
            << error;
    }
    const std::pair<int, int> sizes[] = {{640, 360}, {1280, 720}, {720, 1280}, {1080, 2340}, {2340, 1080}};
    const float densities[] = {96, 160, 420};
    enum class Showing { Editor, Selection, Menu, OpenDialog };
    for (Showing showing : {Showing::Editor, Showing::Selection, Showing::Menu, Showing::OpenDialog}) {
        for (auto [width, height] : sizes) {
            for (float dpi : densities) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at " +
                             std::to_string(static_cast<int>(dpi)) + " dpi, showing " +
                             std::to_string(static_cast<int>(showing)));
                Screen::SetSize(width, height);
                Screen::SetDpi(dpi);
                Scene scene;
                AddEngineModules(scene);
                EditorScene editor = BuildEditorScene(scene);
                scene.RunFrame();
                auto* menu = editor.canvas->FindChild("RawImageMenu")->GetComponent<RawImageMenu>();
                if (showing == Showing::Selection) {
                    SceneObject* block = editor.manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
                    editor.manager->SetMode(SceneManager::MODE_POINT);
                    editor.manager->setSelectBlock(block);
                }
                if (showing == Showing::Menu) menu->GetSceneObject().SetActive(true);
                if (showing == Showing::OpenDialog) menu->OnClickButtonFileOpen();
                for (int f = 0; f < 3; ++f) scene.RunFrame();
                std::string error;
                SceneObject* presenter = FindObjectByPath(scene, "TooltipCanvas/Tooltip", error);
                ASSERT_TRUE(presenter) << error;
                presenter->GetComponent<TooltipPresenter>()->m_Delay = 0;  // no need to wait here
                // The controls a pointer reaches: a dialog hides those behind it.
                std::vector<Control> controls;
                for (const Control& c : Controls(DescribeSceneTree(scene))) {
                    RaycastResult hit;
                    const Vector2 centre(c.x + c.width / 2, static_cast<float>(height) - (c.y + c.height / 2));
                    const SceneObject* object = FindObjectByPath(scene, c.path, error);
                    if (!scene.GetModule<UiModule>().Raycast(centre, hit) || !hit.object) continue;
                    const Selectable* reached = hit.object->GetComponentInParent<Selectable>();
                    if (reached && &reached->GetSceneObject() == object) controls.push_back(c);
                }
                InputInjector mouse(scene.GetModule<Input>());
                int shown = 0;
                for (const Control& c : controls) {
                    const SceneObject* object = FindObjectByPath(scene, c.path, error);
                    const Tooltip* tooltip = object ? object->GetComponent<Tooltip>() : nullptr;
                    if (!tooltip || tooltip->m_Text.empty()) continue;
                    mouse.PointerMove(InputInjector::FromTopLeft(c.x + c.width / 2, c.y + c.height / 2));
                    scene.RunFrame();
                    scene.RunFrame();
                    const std::optional<Rect> bubble = FindControlRect(scene, "TooltipCanvas/Tooltip/Bubble", error);
                    ASSERT_TRUE(bubble) << c.path << ": " << error;
                    ++shown;
                    // The bubble in window pixels from the top left, as the controls are.
                    const float bx = bubble->x, by = static_cast<float>(height) - bubble->YMax();
                    constexpr float slack = 0.01f;
                    EXPECT_GE(bx, -slack) << c.path;
                    EXPECT_GE(by, -slack) << c.path;
                    EXPECT_LE(bx + bubble->width, width + slack) << c.path;
                    EXPECT_LE(by + bubble->height, height + slack) << c.path;
                    for (const Control& other : controls) {
                        const bool apart = bx + bubble->width <= other.x + slack || other.x + other.width <= bx + slack ||
                                           by + bubble->height <= other.y + slack || other.y + other.height <= by + slack;
                        EXPECT_TRUE(apart) << "the tooltip of " << c.path << " covers " << other.path;
                    }
                }
                // The open dialog: Back, and at least one design with its bin (a small screen scrolls the rest).
                const int least = showing == Showing::Editor ? 14 : showing == Showing::OpenDialog ? 3 : 1;
                EXPECT_GE(shown, least) << "the controls with tooltips";
            }
        }
    }
}

namespace {

// What a finger finds of one selection handle: the widest disc of the screen in which every tap
// reaches that handle (none of the others, no control), with its centre.
struct HandleReach {
    float radius = 0;  // pixels
    Vector2 centre{0.0f};
};

void CollectHandles(SceneObject& object, int layer, std::vector<SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (object.Layer() == layer && object.GetComponent<BoxCollider>()) out.push_back(&object);
    for (SceneObject* child : object.Children()) CollectHandles(*child, layer, out);
}

// Tries discs about points along each of the handle's colliders (their length for an arrow, their
// centres for a ring), each sampled on rings of radius `step`, 2 `step`, ... up to `most` pixels.
std::map<std::string, HandleReach> MeasureHandles(Scene& scene, const Camera& camera, float step, float most) {
    PhysicsWorld& physics = scene.GetModule<PhysicsWorld>();
    const UiModule& ui = scene.GetModule<UiModule>();
    const LayerMask mask = Layers::Mask({SceneManager::STR_UI});
    std::vector<SceneObject*> handles;
    for (SceneObject* root : scene.Roots()) CollectHandles(*root, Layers::FromName(SceneManager::STR_UI), handles);
    auto reaches = [&](const Vector2& at, const SceneObject* handle) {
        if (at.x < 0 || at.y < 0 || at.x >= Screen::Width() || at.y >= Screen::Height()) return false;
        RaycastResult over;
        if (ui.Raycast(at, over)) return false;
        const Ray ray = camera.ScreenPointToRay(at);
        RaycastHit hit;
        return physics.Raycast(ray.origin, ray.direction, mask, hit) && hit.object == handle;
    };
    std::map<std::string, HandleReach> out;
    for (SceneObject* handle : handles) {
        HandleReach best;
        for (const auto& component : handle->Components()) {
            const auto* collider = dynamic_cast<const BoxCollider*>(component.get());
            if (!collider) continue;
            const Obb box = collider->WorldBox();
            const bool long_ = box.halfExtents.x > 2 * std::max(box.halfExtents.y, box.halfExtents.z);
            for (int k = long_ ? -9 : 0; k <= (long_ ? 9 : 0); ++k) {
                const Vector3 point = box.center + box.axes[0] * (box.halfExtents.x * 0.1f * static_cast<float>(k));
                const Vector3 s = camera.WorldToScreenPoint(point);
                const Vector2 centre(s.x, s.y);
                if (s.z <= 0 || !reaches(centre, handle)) continue;
                float radius = 0;
                for (float r = step; r <= most + 1e-3f; r += step) {
                    bool clean = true;
                    for (int a = 0; a < 24 && clean; ++a) {
                        const float angle = 6.2831853f * static_cast<float>(a) / 24.0f;
                        clean = reaches(centre + r * Vector2(std::cos(angle), std::sin(angle)), handle);
                    }
                    if (!clean) break;
                    radius = r;
                }
                if (radius > best.radius) best = {radius, centre};
            }
        }
        out[handle->Name()] = best;
    }
    return out;
}

}  // namespace

// On a phone every move arrow and rotate ring offers a finger a disc of 48 dp that reaches it alone,
// and those discs lie at least 48 dp apart, at every density; on a 96 dpi screen the handles keep
// the size the zoom alone gives them, and are only checked to be there to tap.
TEST_F(EditorLayout, SelectionHandlesAreFingerSizedAndApartOnEveryScreen) {
    // Phones in portrait and landscape at the densities they come in (a landscape phone of 640 x 360 dp,
    // where the arrows reach nearest to the bars, among them), a tablet, and desktop windows.
    struct Case {
        int width, height;
        float dpi;
    };
    const Case cases[] = {{720, 1280, 320}, {720, 1280, 240}, {1080, 2340, 420}, {1080, 2340, 480}, {1080, 2340, 320},
                          {1440, 3200, 560}, {2340, 1080, 420}, {2340, 1080, 320}, {1280, 800, 160},
                          {1280, 720, 320}, {1280, 720, 96}, {640, 360, 96}, {1920, 1080, 96}};
    for (const Case& c : cases) {
        const int width = c.width, height = c.height;
        const float dpi = c.dpi;
        {
            for (int selectMode : {SceneManager::SELECT_MOVE, SceneManager::SELECT_ROTATE}) {
                const std::string where = std::to_string(width) + "x" + std::to_string(height) + " at " +
                                          std::to_string(static_cast<int>(dpi)) + " dpi, " +
                                          (selectMode == SceneManager::SELECT_MOVE ? "move" : "rotate");
                SCOPED_TRACE(where);
                const bool phone = dpi > Screen::kDesktopDpi;
                Screen::SetSize(width, height);
                Screen::SetDpi(dpi);
                Scene scene;
                AddEngineModules(scene);
                EditorScene editor = BuildEditorScene(scene);
                scene.RunFrame();
                SceneObject* block = editor.manager->createBlock("block_cube", {0.5f, 0.5f, 0.5f}, {0, 0, 0});
                editor.manager->SetMode(SceneManager::MODE_POINT);
                editor.manager->setSelectBlock(block);
                scene.RunFrame();
                editor.manager->SetSelectMode(selectMode);
                // The view centred on the selection, as the pan buttons bring it.
                editor.manager->GetCameraAngle()->SetCenter(block->Position());
                for (int i = 0; i < 3; ++i) scene.RunFrame();
                const float dp = dpi / 160;
                const auto reach = MeasureHandles(scene, *editor.camera->GetComponent<Camera>(), 4 * dp, 24 * dp);
                ASSERT_EQ(reach.size(), selectMode == SceneManager::SELECT_MOVE ? 6u : 3u);
                for (const auto& [name, r] : reach) {
                    EXPECT_GT(r.radius, 0) << name << " cannot be tapped";
                    if (phone) {
                        EXPECT_GE(r.radius, 24 * dp - 0.01f) << name << ": a disc of " << 2 * r.radius / dp << " dp";
                    }
                }
                if (!phone) continue;
                for (auto a = reach.begin(); a != reach.end(); ++a)
                    for (auto b = std::next(a); b != reach.end(); ++b)
                        EXPECT_GE(glm::distance(a->second.centre, b->second.centre), 48 * dp - 0.01f)
                            << a->first << " and " << b->first;
            }
        }
    }
}

namespace {

// Shows one dialog panel of the canvas (and only it) and describes the tree.
json TreeWithDialog(Scene& scene, SceneObject* canvas, SceneObject* dialog) {
    for (SceneObject* child : canvas->Children())
        if (child->Name().rfind("RawImage", 0) == 0) child->SetActive(child == dialog);
    // Thumbnails, lists and layouts settle over a few frames.
    for (int i = 0; i < 12; ++i) scene.RunFrame();
    return DescribeSceneTree(scene);
}

template <typename T>
void CollectComponents(const SceneObject& object, std::vector<const T*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (const T* c = object.GetComponent<T>()) out.push_back(c);
    for (const SceneObject* child : object.Children()) CollectComponents(*child, out);
}

std::vector<std::string> DialogNames(SceneObject* canvas) {
    std::vector<std::string> names;
    for (SceneObject* child : canvas->Children())
        if (child->Name().rfind("RawImage", 0) == 0) names.push_back(child->Name());
    return names;
}

}  // namespace

// Every dialog (the menu, open and save with their questions and notices, the palette's entry editor
// and sorting dialog, settings, the rating prompt, and any added later) on the phones of the editor's
// own screenshots and on a desktop window: each of its controls inside the window, clear of the
// others (a control inside another takes its taps), at least 48 dp on a phone (40 px on a desktop),
// and every label's letters at least 12 dp tall.
TEST_F(EditorLayout, EveryDialogControlIsFingerSizedApartAndLegible) {
    struct Case {
        int width, height;
        float dpi;
    };
    const Case cases[] = {{1080, 2340, 420}, {720, 1280, 320}, {2340, 1080, 420}, {1280, 720, 96}};
    // Three designs, so the browsers show their buttons, and one too large to preview, whose button
    // says so.
    for (const char* name : {"house", "tower", "bloq_20240131235959"})
        ASSERT_TRUE(Files::WriteAllText(DataFolder::Path() + "/" + name + ".bq",
                                        "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><blocks /></root>"));
    ASSERT_TRUE(Files::WriteAllText(DataFolder::Path() + "/huge.bq", std::string(EditBlockManager::kPreviewLimits.maxBytes + 1, ' ')));
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetDpi(c.dpi);
        Scene scene;
        AddEngineModules(scene);
        EditorScene editor = BuildEditorScene(scene);
        scene.RunFrame();
        const bool phone = c.dpi > Screen::kDesktopDpi;
        const float dp = phone ? c.dpi / 160 : 1;
        const float least = phone ? 48 * dp : 40, leastText = 12 * dp;
        constexpr float slack = 0.01f;
        const std::vector<std::string> dialogs = DialogNames(editor.canvas);
        EXPECT_GE(dialogs.size(), 13u);
        for (const std::string& name : dialogs) {
            SceneObject* dialog = editor.canvas->FindChild(name);
            const std::string where = name + " at " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                                      ", " + std::to_string(static_cast<int>(c.dpi)) + " dpi";
            SCOPED_TRACE(where);
            // The questions about unsaved work at their longest: a name as long as the save field takes.
            const std::string longName = "\u201CSummer house with two towers and a garden wall by the lake\u201D";
            if (name == "RawImageFileUnsaved")
                dialog->FindChild("Card")->FindChild("Body")->FindChild("Message")->GetComponent<Text>()->SetText(
                    "Save the changes to " + longName + " before opening another design? Changes not saved are lost.");
            if (name == "RawImageRecovery")
                dialog->FindChild("Card")->FindChild("Body")->FindChild("Message")->GetComponent<Text>()->SetText(
                    "Tessarel was closed before the changes to " + longName +
                    " (200000 blocks) were saved. Restore them, or discard them?");
            const json tree = TreeWithDialog(scene, editor.canvas, dialog);
            // No wrapped text loses a line to its rectangle.
            std::vector<const Text*> texts;
            CollectComponents(*dialog, texts);
            for (const Text* shown : texts) {
                Text& text = const_cast<Text&>(*shown);
                if (!text.m_Wrap || text.GetText().empty()) continue;
                const Vector2 size = text.GetSceneObject().GetComponent<RectTransform>()->RectSize();
                const float lineHeight = text.m_FontSize * text.m_LineSpacing;
                EXPECT_LE(text.PreferredHeight(size.x), size.y + lineHeight / 2)
                    << text.GetSceneObject().Path() << " \"" << text.GetText() << "\" is cut";
            }
            const std::string prefix = "Canvas/" + name + "/";
            std::vector<Control> controls;
            for (const Control& control : Controls(tree))
                if (control.path.rfind(prefix, 0) == 0) controls.push_back(control);
            if (name != "RawImageProcessing") {
                EXPECT_FALSE(controls.empty()) << "a dialog with no control";
            }
            for (size_t i = 0; i < controls.size(); ++i) {
                const Control& a = controls[i];
                EXPECT_GE(a.x, -slack) << a.path;
                EXPECT_GE(a.y, -slack) << a.path;
                EXPECT_LE(a.x + a.width, c.width + slack) << a.path;
                EXPECT_LE(a.y + a.height, c.height + slack) << a.path;
                EXPECT_GE(a.fullWidth, least - slack) << a.path << " is " << a.fullWidth / dp << " wide";
                EXPECT_GE(a.fullHeight, least - slack) << a.path << " is " << a.fullHeight / dp << " high";
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const Control& b = controls[j];
                    const bool apart = a.x + a.width <= b.x + slack || b.x + b.width <= a.x + slack ||
                                       a.y + a.height <= b.y + slack || b.y + b.height <= a.y + slack;
                    EXPECT_TRUE(apart) << a.path << " overlaps " << b.path;
                }
            }
            // A list that cuts a control off, or hides it, says that it scrolls.
            std::vector<const ScrollRect*> scrolls;
            CollectComponents(*dialog, scrolls);
            for (const ScrollRect* scroll : scrolls) {
                const std::string list = scroll->GetSceneObject().Path() + "/";
                const bool cuts = std::any_of(tree["objects"].begin(), tree["objects"].end(), [&](const json& o) {
                    return o.contains("interactable") && o.contains("visible") && o["path"].get<std::string>().rfind(list, 0) == 0;
                });
                if (!cuts) continue;
                const SceneObject* bar = scroll->GetSceneObject().FindChild("ScrollIndicator");
                const UiImage* shown = bar && bar->ActiveInHierarchy() ? bar->GetComponent<UiImage>() : nullptr;
                EXPECT_TRUE(shown && shown->IsEnabled()) << list << " cuts a control and shows no scroll indicator";
            }
            for (const json& o : tree["objects"]) {
                const std::string path = o["path"];
                if (path.rfind(prefix, 0) != 0 || !o.contains("fontPixels") ||
                    o.value("text", "").empty())
                    continue;
                if (o.contains("visible") && o["visible"].is_null()) continue;
                EXPECT_GE(o["fontPixels"].get<float>(), leastText - slack)
                    << path << " \"" << o["text"].get<std::string>() << "\" is " << o["fontPixels"].get<float>() / dp
                    << " dp tall";
            }
        }
    }
}
