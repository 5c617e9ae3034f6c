#include "app/setup/EditorSetup.h"

#include "services/FpsControl.h"
#include "app/setup/BlockTemplates.h"
#include "app/setup/EditorControls.h"
#include "camera/CameraAngle.h"
#include "history/BlockHistory.h"
#include "dialogs/RawImageRecovery.h"
#include "recovery/DesignRecovery.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shapes.h"
#include "placing/MirrorPlanes.h"
#include "scene/Arrow.h"
#include "scene/CylinderColider.h"
#include "scene/Ground.h"
#include "scene/GroundGuides.h"
#include "editor/SceneManager.h"
#include "scene/Tags.h"

using namespace platform;

namespace {
SceneObject* MakeGroundPanel(Scene& scene) {
    SceneObject* panel = scene.CreateObject("Ground");
    panel->SetTag(SceneManager::STR_PANEL);
    panel->SetLayer(SceneManager::STR_PANEL);
    // One cell by one cell at scale 1; the top face is the ground plane y = 0.
    BoxCollider* collider = panel->AddComponent<BoxCollider>();
    collider->SetCenter({0, -0.5f, 0});
    SceneObject* plane = scene.CreateObject("Plane", panel);
    plane->SetLayer(SceneManager::STR_PANEL);
    plane->SetLocalPosition({0, -0.002f, 0});
    // Unlit, so the ground keeps its light tone from any elevation (a light that follows the camera
    // would grey it out looking straight down); one-pixel lines between the cells at any zoom.
    auto grid = std::make_shared<Material>("Ground", MaterialKind::Unlit, Color{0.92f, 0.93f, 0.96f});
    grid->m_GridLineWidth = 1.0f;
    grid->m_GridLineColor = Color{0.42f, 0.46f, 0.55f, 0.55f};
    plane->AddComponent<MeshFilter>(Shapes::Plane());
    // Drawn after the blocks, so the ground they cover is not shaded for nothing.
    plane->AddComponent<MeshRenderer>(grid)->m_SortingOrder = 1000;
    return panel;
}

// A guide group for one axis (0 x, 2 z) under the editing frame: three arrows on the ground pointing
// along the axis, brightening one after another outward, and a trigger over the three cells they lie
// on that hides them while a block or the selection stands there. GroundGuides places the group.
SceneObject* MakeGuide(Scene& scene, SceneObject* frame, int axis, std::shared_ptr<Material>& rest) {
    const Color bright = editor_controls::kAxisColors[axis];
    const Color dim{bright.r * 0.45f + 0.55f, bright.g * 0.45f + 0.55f, bright.b * 0.45f + 0.55f, 1};
    const std::string name = axis == 0 ? "GuideX" : "GuideZ";
    rest = std::make_shared<Material>(name, MaterialKind::OpaqueLit, bright);
    auto faint = std::make_shared<Material>(name + "Faint", MaterialKind::OpaqueLit, dim);

    SceneObject* root = scene.CreateObject(name, frame);
    root->SetTag(Tags::STR_CYLINDER_COLIDER);
    root->SetLayer(Tags::STR_GUIDE);
    // Along the axis, about +y: x as it is, z turned a quarter.
    const Vector3 along = axis == 0 ? Vector3(0, 0, 0) : Vector3(0, -90, 0);
    root->SetLocalEulerAngles(along);
    BoxCollider* trigger = root->AddComponent<BoxCollider>();
    trigger->SetTrigger(true);
    trigger->SetCenter({0, 0.5f, 0});
    trigger->SetSize({3, 1, 1});
    trigger->SetContactMask(Layers::Mask({SceneManager::STR_BLOCK, SceneManager::STR_SELECT}));
    SceneObject* arrows = scene.CreateObject("Arrows", root);
    arrows->SetLayer(Tags::STR_GUIDE);
    root->AddComponent<CylinderColider>()->m_Cylinders = arrows;

    const std::shared_ptr<Mesh> mesh = Shapes::Arrow(0.07f, 0.25f, 0.4f);
    for (int i = 0; i < 3; ++i) {
        SceneObject* arrow = scene.CreateObject("Arrow" + std::to_string(i), arrows);
        arrow->SetLayer(Tags::STR_GUIDE);
        arrow->SetLocalPosition({i - 1.45f, 0.12f, 0});
        arrow->SetLocalScale(Vector3(0.9f));
        arrow->AddComponent<MeshFilter>(mesh);
        arrow->AddComponent<MeshRenderer>(rest);
        Arrow* run = arrow->AddComponent<Arrow>();
        run->m_Interval = 0.25f;
        // The bright step comes to each arrow one after the other, so the light runs outward.
        for (int k = 0; k < 3; ++k) run->m_Materials.push_back((k + 3 - i) % 3 == 0 ? rest : faint);
    }
    return root;
}
}  // namespace

EditorScene BuildEditingCore(Scene& scene) {
    EditorScene editor;
    // Soft light from the upper left of the view, so the three visible faces of a block differ.
    Lighting& light = scene.GetModule<Renderer>().m_Lighting;
    light.direction = Vector3(0.55f, -0.8f, 0.3f);
    light.followCamera = true;
    light.light = Color{0.55f, 0.54f, 0.52f, 1.0f};
    light.skyAmbient = Color{0.56f, 0.57f, 0.60f, 1.0f};
    light.groundAmbient = Color{0.40f, 0.40f, 0.42f, 1.0f};
    // Name the layers in a fixed order so their bits do not depend on what is made first.
    for (const char* layer : {SceneManager::STR_BLOCK, SceneManager::STR_SELECT, SceneManager::STR_TOUCH,
                              SceneManager::STR_PANEL, SceneManager::STR_UI, Tags::STR_VIRTUAL, kBlockMeshLayer,
                              Tags::STR_GUIDE})
        Layers::FromName(layer);

    // The main camera: orthographic, drawing the merged objects, the ground, the guides and the
    // handles, but not the blocks' own faces.
    SceneObject* cameraObj = scene.CreateObject("Main Camera");
    Camera* camera = cameraObj->AddComponent<Camera>();
    camera->m_Orthographic = true;
    camera->m_FieldOfView = 40.0f;
    camera->m_NearClip = 0.3f;
    camera->m_FarClip = 1000.0f;
    camera->m_ClearColor = Color{0.80f, 0.86f, 0.93f, 1.0f};
    camera->m_CullingMask =
        Layers::Mask({kMergedLayer, SceneManager::STR_PANEL, SceneManager::STR_UI, Tags::STR_GUIDE});
    CameraAngle* orbit = cameraObj->AddComponent<CameraAngle>();
    orbit->m_Center = Vector3(0.0f);
    // Start where the orbit wants to be, so the first frames do not glide in from nowhere.
    cameraObj->SetLocalEulerAngles({orbit->m_Angle, orbit->m_Degree, 0});
    editor.camera = cameraObj;

    MakeGroundPanel(scene);

    SceneObject* combineTemplate = MakeCombineMeshTemplate(scene);
    std::vector<Ref<SceneObject>> catalogue;
    for (BlockShape shape : {BlockShape::Cube, BlockShape::Cylinder, BlockShape::Prism, BlockShape::Triangle,
                             BlockShape::Sphere})
        catalogue.emplace_back(MakeBlockTemplate(scene, BlockTemplateId(shape), shape));

    // The controller's object stays inactive while it is wired, so its components wake up complete.
    SceneObject* managerObj = scene.CreateObject("SceneManager");
    managerObj->SetActive(false);
    SceneObject* groupBlock = scene.CreateObject("GroupBlock", managerObj);
    SceneObject* groupSelect = scene.CreateObject("GroupSelectBlock", managerObj);
    SceneObject* groupCombine = scene.CreateObject("GroupCombineMesh");
    // Where a click in add mode would put the block, drawn by the main camera; its material is its own.
    SceneObject* preview = scene.CreateObject("BlockPreview", managerObj);
    preview->SetLayer(kMergedLayer);
    preview->AddComponent<MeshFilter>();
    preview->AddComponent<MeshRenderer>(nullptr);
    // The outline of the block a click would take in delete and point modes, beside it.
    SceneObject* outline = scene.CreateObject("BlockOutline", managerObj);
    outline->SetLayer(kMergedLayer);
    outline->AddComponent<MeshFilter>();
    outline->AddComponent<MeshRenderer>(nullptr);

    // The mirror planes' bands on the ground, in a see-through accent blue.
    auto bandLook = std::make_shared<Material>("MirrorPlane", MaterialKind::Transparent, Color{0.16f, 0.45f, 0.86f, 0.22f});
    Ref<SceneObject> bands[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject* band = scene.CreateObject(i == 0 ? "MirrorPlaneX" : "MirrorPlaneZ", managerObj);
        band->SetLayer(kMergedLayer);
        band->AddComponent<MeshFilter>(Shapes::Plane());
        band->AddComponent<MeshRenderer>(bandLook);
        band->SetActive(false);
        bands[i] = band;
    }

    managerObj->AddComponent<Ground>();
    auto* planes = managerObj->AddComponent<MirrorPlanes>();
    planes->m_PlaneX = bands[0];
    planes->m_PlaneZ = bands[1];
    GroundGuides* guides = managerObj->AddComponent<GroundGuides>();
    guides->m_GuideX = MakeGuide(scene, managerObj, 0, guides->m_RestX);
    guides->m_GuideZ = MakeGuide(scene, managerObj, 2, guides->m_RestZ);
    managerObj->AddComponent<FpsControl>();
    managerObj->AddComponent<BlockHistory>();
    // Off until the program switches it on (SceneManager::StartRecovery).
    managerObj->AddComponent<DesignRecovery>();
    SceneManager* manager = managerObj->AddComponent<SceneManager>();
    manager->m_PrefabCombineMeshRenderer = combineTemplate;
    manager->m_GroupBlock = groupBlock;
    manager->m_GroupCombineMesh = groupCombine;
    manager->m_GroupSelectBlock = groupSelect;
    manager->m_PreviewBlock = preview;
    manager->m_OutlineBlock = outline;
    manager->m_Camera = cameraObj;
    manager->m_PrefabBlocks = catalogue;
    editor.manager = manager;
    BuildPreviewRenderer(scene, editor);
    return editor;
}

void StartEditor(EditorScene& editor) {
    editor.manager->GetSceneObject().SetActive(true);
    if (editor.canvas) editor.canvas->SetActive(true);
}

bool StartRecovery(EditorScene& editor) {
    if (!editor.manager->StartRecovery()) return false;
    RawImageRecovery* question = editor.recoveryQuestion ? editor.recoveryQuestion->GetComponent<RawImageRecovery>() : nullptr;
    // Without the user interface nobody could answer: the offer waits, and the file is kept.
    return question && question->Ask();
}

EditorScene BuildEditorScene(Scene& scene) {
    EditorScene editor = BuildEditingCore(scene);
    BuildEditorUi(scene, editor);
    BuildSelectionUi(scene, editor);
    BuildPaletteUi(editor);
    BuildAppServices(scene, editor);
    BuildMenuUi(scene, editor);
    BuildFileDialogs(scene, editor);
    StartEditor(editor);
    return editor;
}
