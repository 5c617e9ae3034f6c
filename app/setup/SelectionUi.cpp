// The selection's controls: the select-mode bar at the top of the screen, the move handles (arrows)
// and rotate handles (rings) at the selection group, and the camera that draws the handles over the
// design, so that a handle inside a large selection is still seen (and, being alone on its layer,
// still hit).
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>

#include "app/setup/EditorControls.h"
#include "app/setup/EditorSetup.h"
#include "camera/CameraAngle.h"
#include "dialogs/ShortcutKeys.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Icons.h"
#include "platform/ui/OrientationPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "editor/SceneManager.h"
#include "controls/ButtonMode.h"
#include "controls/ButtonSelectMode.h"
#include "selection/SelectionMover.h"
#include "controls/UiMoveBlock.h"
#include "controls/UiRotateBlock.h"

using namespace platform;
using namespace editor_controls;

namespace {

// Handle sizes in the handles' own units. At the default zoom one unit is a twentieth of the screen
// height on the orthographic view (36 pixels at 720), whatever the zoom, as the handles scale with it.
constexpr float kArrowStart = 0.7f;    // from the pivot to the arrow's tail
constexpr float kArrowLength = 2.6f;
// The arrow's collider: a finger's width across, and thin, lying in the plane that the group's tilt
// turns toward the camera. A press thus lands on the arrow's axis, and a drag follows the pointer
// from there without a jump.
constexpr float kArrowReach = 1.45f;
constexpr float kShaftReach = 0.6f;
constexpr float kShaftPart = 0.3f;  // of the arrow's length, from its tail
constexpr float kArrowThickness = 0.1f;
constexpr float kRingRadius = 2.4f;
constexpr float kRingReach = 1.2f;     // each of the ring's colliders across
constexpr int kRingColliders = 16;
// On a phone a handle unit spans at least this many dp, so that each arrow and ring offers a finger
// 48 dp of its own, apart from the others (on a 96 dpi desktop the zoom alone sizes them).
constexpr float kLeastUnitDp = 40;

const char* const kAxisNames[3] = {"X", "Y", "Z"};
// The rotation taking +x (the way the arrow and ring meshes point) onto each axis.
const Vector3 kAlongAxis[3] = {{0, 0, 0}, {0, 0, 90}, {0, -90, 0}};

std::shared_ptr<Material> AxisMaterial(int axis) {
    static std::shared_ptr<Material> materials[3];
    if (!materials[axis])
        materials[axis] = std::make_shared<Material>(std::string("Handle") + kAxisNames[axis], MaterialKind::OpaqueLit,
                                                     kAxisColors[axis]);
    return materials[axis];
}

SceneObject* MakeShape(Scene& scene, const std::string& name, SceneObject* parent, std::shared_ptr<Mesh> mesh,
                       int axis) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLayer(SceneManager::STR_UI);
    o->AddComponent<MeshFilter>(std::move(mesh));
    o->AddComponent<MeshRenderer>(AxisMaterial(axis));
    return o;
}

// The camera that draws the handles: at the main camera, after it, clearing only depth, so the
// handles stand over the blocks; the orbit controller keeps its projection the main camera's.
void BuildHandleCamera(Scene& scene, SceneObject* mainCamera) {
    Camera* main = mainCamera->GetComponent<Camera>();
    main->m_CullingMask &= ~Layers::Mask({SceneManager::STR_UI});
    SceneObject* o = scene.CreateObject("HandleCamera", mainCamera);
    Camera* camera = o->AddComponent<Camera>();
    camera->m_Orthographic = main->m_Orthographic;
    camera->m_FieldOfView = main->m_FieldOfView;
    camera->m_NearClip = main->m_NearClip;
    camera->m_FarClip = main->m_FarClip;
    camera->m_Depth = main->m_Depth + 1;
    camera->m_ClearFlags = Camera::ClearFlags::Depth;
    camera->m_CullingMask = Layers::Mask({SceneManager::STR_UI});
    mainCamera->GetComponent<CameraAngle>()->m_SubCamera = o;
}

// A handle root carrying the handles' component and their "Buttons" parent, which it shows and hides
// as a whole. Built inactive, so the component wakes up once its handles are in place.
template <typename Handles>
Handles* MakeHandleRoot(Scene& scene, const char* name, const EditorScene& editor) {
    SceneObject* root = scene.CreateObject(name);
    root->SetActive(false);
    root->SetLayer(SceneManager::STR_UI);
    auto* handles = root->AddComponent<Handles>();
    handles->m_Manager = &editor.manager->GetSceneObject();
    handles->m_Camera = editor.camera;
    handles->m_LeastUnitDp = kLeastUnitDp;
    SceneObject* buttons = scene.CreateObject("Buttons", root);
    buttons->SetActive(false);
    handles->m_Buttons = buttons;
    return handles;
}

// Two arrows per axis, from the pivot outward, each with a collider a finger's width across. Each axis
// has its own group, which the move handles tilt with the camera; the group's x axis is the arrows'.
void BuildMoveHandles(Scene& scene, const EditorScene& editor) {
    auto* move = MakeHandleRoot<UiMoveBlock>(scene, "UiMoveBlock", editor);
    const std::shared_ptr<Mesh> arrow = Shapes::Arrow(0.06f, 0.16f, 0.3f, 20);
    for (int axis = 0; axis < 3; ++axis) {
        SceneObject* group = scene.CreateObject(std::string("Group") + kAxisNames[axis], move->m_Buttons.Get());
        // Each group turns about its own x axis, so the z arrows' group faces z; the y arrows' group
        // turns about y and holds them upright.
        group->SetEulerAngles(axis == 2 ? kAlongAxis[2] : Vector3(0.0f));
        move->m_ButtonGroups[axis] = group;
        for (int sign : {1, -1}) {
            const std::string name =
                std::string("Button_Move_") + kAxisNames[axis] + (sign > 0 ? "_plus" : "_minus");
            SceneObject* o = MakeShape(scene, name, group, arrow, axis);
            const Vector3 along = axis == 1 ? Vector3(0, 0, sign > 0 ? 90 : -90) : Vector3(0, sign > 0 ? 0 : 180, 0);
            o->SetLocalEulerAngles(along);
            o->SetLocalPosition(EulerToQuaternion(along) * Vector3(kArrowStart, 0, 0));
            o->SetLocalScale(Vector3(kArrowLength));
            // The tilt turns the x and z groups' y axis toward the camera, and the y group's z axis.
            // The outer half, with the arrowhead, is a finger's width across; the half toward the
            // pivot is narrower, so that where the six arrows meet none takes the others' taps.
            const float thin = kArrowThickness / kArrowLength;
            for (auto [from, to, reach] : {std::tuple{kShaftPart, 1.0f, kArrowReach}, std::tuple{0.0f, kShaftPart, kShaftReach}}) {
                const float wide = reach / kArrowLength;
                auto* collider = o->AddComponent<BoxCollider>();
                collider->SetCenter({(from + to) / 2, 0, 0});
                collider->SetSize(axis == 1 ? Vector3(to - from, wide, thin) : Vector3(to - from, thin, wide));
            }
        }
    }
    move->GetSceneObject().SetActive(true);
}

// One ring per axis, with colliders all along it and two arrowheads that show which way it turns.
void BuildRotateHandles(Scene& scene, const EditorScene& editor) {
    auto* rotate = MakeHandleRoot<UiRotateBlock>(scene, "UiRotateBlock", editor);
    const std::shared_ptr<Mesh> ring = Shapes::Ring(0.07f, 72, 10);
    const std::shared_ptr<Mesh> cone = Shapes::Arrow(0.01f, 0.5f, 1.0f, 16);
    const float pi = 3.14159265f;
    for (int axis = 0; axis < 3; ++axis) {
        SceneObject* o = MakeShape(scene, std::string("Button_Rotate_") + kAxisNames[axis], rotate->m_Buttons.Get(),
                                   ring, axis);
        o->SetLocalEulerAngles(kAlongAxis[axis]);
        o->SetLocalScale(Vector3(kRingRadius));
        for (int k = 0; k < kRingColliders; ++k) {
            const float a = 2 * pi * k / kRingColliders;
            auto* collider = o->AddComponent<BoxCollider>();
            collider->SetCenter({0, std::cos(a), std::sin(a)});
            collider->SetSize(Vector3(kRingReach / kRingRadius));
        }
        // Where a point of the ring goes under the turn, in the ring's own frame.
        const Quaternion toRing = glm::inverse(EulerToQuaternion(kAlongAxis[axis]));
        const Quaternion nudge = EulerToQuaternion(SelectionMover::Turn(axis) * 0.01f);
        for (float a : {pi * 0.25f, pi * 1.25f}) {
            const Vector3 p(0, std::cos(a), std::sin(a));
            const Vector3 world = EulerToQuaternion(kAlongAxis[axis]) * p;
            Vector3 forward = toRing * (nudge * world - world);
            forward = glm::normalize(forward - glm::dot(forward, p) * p);
            const glm::mat3 basis(forward, p, glm::cross(forward, p));
            SceneObject* head = MakeShape(scene, "Arrowhead", o, cone, axis);
            head->SetLocalRotation(glm::quat_cast(basis));
            head->SetLocalScale(Vector3(0.36f));
            head->SetLocalPosition(p - forward * 0.18f);
        }
    }
    rotate->GetSceneObject().SetActive(true);
}

// The select-mode bar: one button per select mode in mode order, as the bar marks the button at the
// index of the current select mode; hidden until something is selected. On a tall screen it stands
// below undo and redo, right of the mode bar, three over two (five along one line would not fit the
// narrowest). On a wide one, which is low, the move arrows at the selection reach as high as that
// corner, so there it lies along the bottom edge between the mode bar and the camera pad, where the
// palette strip lies in add mode: in one row where that room allows, else three over two.
void BuildSelectModeBar(SceneObject* canvas, EditorScene& editor) {
    static_assert(SceneManager::SELECT_NONE == 0 && SceneManager::SELECT_DUPLICATE == 4);
    struct Entry {
        int mode;
        char32_t icon;
        std::string tooltip;
    };
    const Entry entries[] = {{SceneManager::SELECT_NONE, Icons::Check, "Done"},
                             {SceneManager::SELECT_DELETE, Icons::Delete, WithKeys("Delete the selection", ShortcutKeys::KEYS_DELETE)},
                             {SceneManager::SELECT_MOVE, Icons::OpenWith, "Move"},
                             {SceneManager::SELECT_ROTATE, Icons::Rotation3d, "Turn"},
                             {SceneManager::SELECT_DUPLICATE, Icons::ContentCopy, WithKeys("Duplicate", ShortcutKeys::KEYS_DUPLICATE)}};
    constexpr int tallColumns = 3;
    const Vector2 tall(tallColumns * kPitch - kGap, 2 * kPitch - kGap);
    SceneObject* bar = MakeRect("ButtonSelectMode", canvas, {0, 1}, {0, 1}, {0, 0}, tall);
    PlaceBesideModeBar(bar, kContextBarCorner, tall);
    auto* wide = bar->GetComponent<OrientationPlacement>();
    const float besidePad = kMargin + kCameraPadSide + kMargin;
    wide->m_Landscape = {{0, 0}, {1, 0}, {0.5f, 0}, {kBesideModeBarWide, kMargin}, {-besidePad, kMargin + kControlSize}};
    wide->Apply();
    // The rows its width takes, as tall as they are.
    auto* grid = bar->AddComponent<GridLayoutGroup>();
    grid->m_Fit = GridLayoutGroup::Fit::Width;
    grid->m_CellSize = {kControlSize, kControlSize};
    grid->m_Spacing = kGap;
    grid->m_Capacity = static_cast<int>(std::size(entries));
    bar->AddComponent<ContentSizeFitter>()->m_VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* selectMode = bar->AddComponent<ButtonSelectMode>();
    selectMode->m_Manager = &editor.manager->GetSceneObject();
    for (const Entry& e : entries) {
        Button* b = MakeIconButton("SelectMode" + std::to_string(e.mode), bar, {0, 1}, {0, 0}, e.icon, e.tooltip,
                                   Unavailable::Current);
        b->m_OnClick.AddListener(selectMode, &ButtonSelectMode::OnClickButtonSelectMode, e.mode);
        selectMode->m_Buttons.emplace_back(&b->GetSceneObject());
    }
    bar->SetActive(false);
    editor.manager->m_ButtonSelectMode = bar;
    if (SceneObject* modeBar = canvas->FindChild("ButtonMode"))
        if (auto* buttonMode = modeBar->GetComponent<ButtonMode>()) buttonMode->m_ButtonSelectMode = bar;
}

}  // namespace

void BuildSelectionUi(Scene& scene, EditorScene& editor) {
    BuildHandleCamera(scene, editor.camera);
    BuildMoveHandles(scene, editor);
    BuildRotateHandles(scene, editor);
    if (editor.canvas) BuildSelectModeBar(editor.canvas, editor);
}
