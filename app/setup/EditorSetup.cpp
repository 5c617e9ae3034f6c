#include "app/setup/EditorSetup.h"

#include "services/FpsControl.h"
#include "app/setup/BlockTemplates.h"
#include "camera/CameraAngle.h"
#include "history/BlockHistory.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shapes.h"
#include "scene/Ground.h"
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
                              SceneManager::STR_PANEL, SceneManager::STR_UI, Tags::STR_VIRTUAL, kBlockMeshLayer})
        Layers::FromName(layer);

    // The main camera: orthographic, drawing the merged objects, the ground and the handles, but not
    // the blocks' own faces.
    SceneObject* cameraObj = scene.CreateObject("Main Camera");
    Camera* camera = cameraObj->AddComponent<Camera>();
    camera->m_Orthographic = true;
    camera->m_FieldOfView = 40.0f;
    camera->m_NearClip = 0.3f;
    camera->m_FarClip = 1000.0f;
    camera->m_ClearColor = Color{0.80f, 0.86f, 0.93f, 1.0f};
    camera->m_CullingMask = Layers::Mask({kMergedLayer, SceneManager::STR_PANEL, SceneManager::STR_UI});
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

    managerObj->AddComponent<Ground>();
    managerObj->AddComponent<FpsControl>();
    managerObj->AddComponent<BlockHistory>();
    SceneManager* manager = managerObj->AddComponent<SceneManager>();
    manager->m_PrefabCombineMeshRenderer = combineTemplate;
    manager->m_GroupBlock = groupBlock;
    manager->m_GroupCombineMesh = groupCombine;
    manager->m_GroupSelectBlock = groupSelect;
    manager->m_PreviewBlock = preview;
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
