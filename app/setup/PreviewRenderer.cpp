// The off-screen preview renderer of the editing scene: the preview group with its frame, the
// orthographic preview camera that draws only the layer "Virtual" into a 256x256 picture, and the
// thumbnail queue in front of them. It stands far above the design, where no pointer ray from the
// main camera (which never looks upward past the horizon's neighbourhood) reaches it.
#include "app/setup/EditorSetup.h"
#include "thumbnails/EditBlockManager.h"
#include "thumbnails/ThumbnailQueue.h"
#include "thumbnails/VirtualCamera.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shapes.h"
#include "editor/SceneManager.h"
#include "scene/Tags.h"

using namespace platform;

namespace {
constexpr int kThumbnailSize = 256;
const Vector3 kPreviewPlace{0.0f, 10000.0f, 0.0f};
// Light and slightly cool, so every block colour stands out on the file and palette buttons.
const Color kBackground{0.95f, 0.96f, 0.98f, 1.0f};

// Under a single palette entry: a patch of ground grid, three cells across, so which way is down and
// how the entry is turned read at a glance.
SceneObject* MakeFrame(Scene& scene, SceneObject* parent) {
    SceneObject* frame = scene.CreateObject("Frame", parent);
    frame->SetLayer(Tags::STR_VIRTUAL);
    frame->SetLocalPosition({0, -0.502f, 0});
    frame->SetLocalScale({3, 1, 3});
    auto tile = std::make_shared<Material>("PreviewFrame", MaterialKind::Unlit, Color{0.84f, 0.87f, 0.92f, 1});
    tile->m_GridLineWidth = 1.0f;
    tile->m_GridLineColor = Color{0.42f, 0.46f, 0.55f, 0.55f};
    tile->m_MainTextureScale = {3, 3};
    frame->AddComponent<MeshFilter>(Shapes::Plane());
    frame->AddComponent<MeshRenderer>(tile);
    return frame;
}
}  // namespace

void BuildPreviewRenderer(Scene& scene, EditorScene& editor) {
    SceneObject* root = scene.CreateObject("PreviewRenderer");
    root->SetActive(false);  // its components wake up wired
    root->SetPosition(kPreviewPlace);
    SceneObject* group = scene.CreateObject("GroupVirtualBlock", root);
    SceneObject* frame = MakeFrame(scene, root);

    SceneObject* cameraObj = scene.CreateObject("VirtualCamera", root);
    Camera* camera = cameraObj->AddComponent<Camera>();
    camera->m_Orthographic = true;
    camera->m_NearClip = 0.3f;
    camera->m_FarClip = 1000.0f;
    camera->m_ClearColor = kBackground;
    camera->m_CullingMask = Layers::Mask({Tags::STR_VIRTUAL});
    camera->m_TargetTexture = std::make_shared<RenderTexture>(kThumbnailSize, kThumbnailSize);
    camera->m_Depth = -1;
    cameraObj->AddComponent<VirtualCamera>();

    EditBlockManager* manager = root->AddComponent<EditBlockManager>();
    manager->m_Manager = &editor.manager->GetSceneObject();
    manager->m_DataFolder = DataFolder::Path();
    manager->m_GroupBlock = group;
    manager->m_VirtualCamera = cameraObj;
    manager->m_Frame = frame;
    root->AddComponent<ThumbnailQueue>()->m_EditBlockManager = manager;
    root->SetActive(true);
    editor.editBlockManager = root;
}
