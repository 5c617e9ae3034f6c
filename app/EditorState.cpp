#include "app/EditorState.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "camera/CameraAngle.h"
#include "dialogs/RawImageExport.h"
#include "history/BlockHistory.h"
#include "modes/FillTool.h"
#include "palette/ButtonSelectBlock.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/DialogPanel.h"
#include "platform/ui/Text.h"
#include "platform/ui/TooltipPresenter.h"
#include "platform/ui/UiModule.h"
#include "scene/Block.h"
#include "scene/CylinderColider.h"
#include "scene/Ground.h"
#include "editor/SceneManager.h"
#include "scene/Tags.h"

using namespace platform;
using nlohmann::json;

namespace {
json Vec(const Vector3& v) { return json::array({v.x, v.y, v.z}); }

const ButtonSelectBlock* FindPaletteBar(Scene& scene) {
    for (const SceneObject* root : scene.Roots())
        if (const auto* bar = root->GetComponentInChildren<ButtonSelectBlock>(true)) return bar;
    return nullptr;
}

void FindHandles(SceneObject& object, int layer, std::vector<SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (object.Layer() == layer && object.GetComponent<BoxCollider>()) out.push_back(&object);
    for (SceneObject* child : object.Children()) FindHandles(*child, layer, out);
}

// What a tap on the main view reaches, for the dump's pixels: the camera, the colliders and the
// controls are looked up once for a whole dump.
class TapProbe {
public:
    TapProbe(Scene& scene, const SceneManager& manager)
        : m_camera(manager.m_Camera ? manager.m_Camera->GetComponent<Camera>() : nullptr),
          m_physics(scene.FindModule<PhysicsWorld>()),
          m_ui(scene.FindModule<UiModule>()) {}

    // Whether there is a view to tap on at all.
    bool CanTap() const { return m_camera && m_physics; }

    // The window pixel (top-left origin) of the world point if a tap there reaches `target` among the
    // colliders of `mask`; null off the screen, where a control takes the tap (within a pixel, so that
    // a position rounded to whole pixels still reaches what the point does), or where the ray meets
    // something else.
    json PixelReaching(const Vector3& point, const SceneObject* target, LayerMask mask) const {
        const Vector3 s = m_camera->WorldToScreenPoint(point);
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= Screen::Width() || s.y >= Screen::Height()) return nullptr;
        if (NearAControl(Vector2(s))) return nullptr;
        const Ray ray = m_camera->ScreenPointToRay(Vector2(s));
        RaycastHit hit;
        if (!m_physics->Raycast(ray.origin, ray.direction, mask, hit) || hit.object != target) return nullptr;
        return json::array({s.x, Screen::Height() - s.y});
    }

private:
    bool NearAControl(const Vector2& at) const {
        if (!m_ui) return false;
        RaycastResult over;
        for (float dx : {-1.0f, 0.0f, 1.0f})
            for (float dy : {-1.0f, 0.0f, 1.0f})
                if (m_ui->Raycast(at + Vector2(dx, dy), over)) return true;
        return false;
    }

    const Camera* m_camera;
    PhysicsWorld* m_physics;
    const UiModule* m_ui;
};

// The window pixel of the first of `points` where a tap reaches `target`; null when none does.
json FirstPixelReaching(const TapProbe& probe, const std::vector<Vector3>& points, const SceneObject* target,
                        LayerMask mask) {
    for (const Vector3& point : points)
        if (json pixel = probe.PixelReaching(point, target, mask); !pixel.is_null()) return pixel;
    return nullptr;
}

// Every shown handle by name, at a window pixel (top-left origin) where a tap reaches it: the centre
// of the first of its colliders that lies on the screen and that neither a control nor another
// handle covers there (a tap on a control goes to the control), else a point further out in one of
// its colliders, so that a handle cut by the window's edge or half under a control is still given.
json HandlePositions(Scene& scene, const TapProbe& probe) {
    json handles = json::object();
    if (!probe.CanTap()) return handles;
    std::vector<SceneObject*> found;
    for (SceneObject* root : scene.Roots()) FindHandles(*root, Layers::FromName(SceneManager::STR_UI), found);
    const LayerMask mask = Layers::Mask({SceneManager::STR_UI});
    // Fractions of a half extent, for points through a collider beside its centre.
    const float kSpread[] = {0.0f, 0.3f, -0.3f, 0.6f, -0.6f, 0.9f, -0.9f};
    for (SceneObject* handle : found) {
        std::vector<BoxCollider*> colliders;
        handle->GetComponentsInChildren<BoxCollider>(colliders);
        std::vector<Obb> boxes;
        for (const BoxCollider* collider : colliders)
            if (&collider->GetSceneObject() == handle) boxes.push_back(collider->WorldBox());
        std::vector<Vector3> points;
        for (const Obb& b : boxes) points.push_back(b.center);
        for (const Obb& b : boxes)
            for (float fx : kSpread)
                for (float fy : kSpread)
                    for (float fz : kSpread)
                        if (fx != 0 || fy != 0 || fz != 0)
                            points.push_back(b.center + b.axes[0] * (fx * b.halfExtents.x) +
                                             b.axes[1] * (fy * b.halfExtents.y) + b.axes[2] * (fz * b.halfExtents.z));
        if (json pixel = FirstPixelReaching(probe, points, handle, mask); !pixel.is_null())
            handles[handle->Name()] = std::move(pixel);
    }
    return handles;
}

// A window pixel (top-left origin) where a tap picks the block: the middle of its picking box, else
// the middle of one of the box's faces, the first that no control and no other block covers; null
// when none is reached (a working copy has no picking box).
json BlockPixel(const TapProbe& probe, const SceneObject& block) {
    const SceneObject* texture = block.FindChild("Texture");
    const BoxCollider* collider = texture ? texture->GetComponent<BoxCollider>() : nullptr;
    if (!probe.CanTap() || !collider || !collider->IsActiveAndEnabled()) return nullptr;
    const Obb box = collider->WorldBox();
    std::vector<Vector3> points{box.center};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {0.8f, -0.8f}) points.push_back(box.center + box.axes[axis] * box.halfExtents[axis] * side);
    return FirstPixelReaching(probe, points, texture, Layers::Mask({SceneManager::STR_TOUCH}));
}

// A palette entry: its id, its rotation and, when it has a colour of its own, that colour.
json EntryJson(const EditBlock& e) {
    json entry = {{"id", e.id}, {"rotation", Vec(e.rotation)}};
    if (e.color.IsSet()) entry["color"] = e.color.Hex();
    return entry;
}
}  // namespace

json DumpEditorState(Scene& scene, SceneManager& manager) {
    json state;
    state["mode"] = manager.m_Mode;
    state["selectMode"] = manager.m_SelectMode;

    const TapProbe probe(scene, manager);
    std::vector<SceneObject*> blocks;
    scene.FindAllWithTag(SceneManager::STR_BLOCK, blocks);
    json list = json::array();
    for (SceneObject* o : blocks) {
        const Block* b = o->GetComponent<Block>();
        // Working copies hang under the selection group: report every block in the editing frame.
        const Vector3 pos = manager.GetSceneObject().InverseTransformPoint(o->Position());
        const Quaternion rot = glm::inverse(manager.GetSceneObject().Rotation()) * o->Rotation();
        json entry = {{"id", b ? b->m_Id.Str() : std::string()}, {"pos", Vec(pos)}, {"rot", Vec(QuaternionToEuler(rot))},
                      {"temp", b && b->m_Temp}, {"pixel", BlockPixel(probe, *o)}};
        // Only a block in a colour of its own says so: "#RRGGBB".
        if (b && b->m_Color.IsSet()) entry["color"] = b->m_Color.Hex();
        list.push_back(std::move(entry));
    }
    state["blocks"] = list;

    json selection = json::array();
    for (const SceneManager::SelectBlock& entry : manager.m_SelectionSet.m_SelectBlock) {
        auto it = std::find(blocks.begin(), blocks.end(), entry.org.Get());
        if (it != blocks.end()) selection.push_back(it - blocks.begin());
    }
    state["selection"] = selection;
    state["handles"] = HandlePositions(scene, probe);

    // The see-through block a resting mouse shows in add mode: the block a click would add.
    const BlockPreview& preview = manager.m_BlockPreview;
    json previewBlocks = json::array();
    for (const BlockPreview::Item& item : preview.Items())
        previewBlocks.push_back({{"pos", Vec(item.position)}, {"refused", item.refused}});
    state["preview"] = preview.IsShown()
                           ? json{{"id", preview.Id()}, {"pos", Vec(preview.Position())}, {"blocks", previewBlocks}}
                           : json(nullptr);

    // The fill stroke while it lasts: its size, its cells (each followed by its mirror images), and
    // which of them the release would leave out.
    const auto* fill = dynamic_cast<const FillTool*>(manager.GetTool(SceneManager::MODE_FILL));
    const FillTool::Stroke* stroke = fill ? fill->CurrentStroke() : nullptr;
    if (stroke) {
        json cells = json::array();
        for (const BlockPlacer::Planned& b : stroke->blocks)
            cells.push_back({{"pos", Vec(b.at.position)}, {"refused", b.refused}, {"image", b.image}});
        state["fill"] = {{"from", Vec(stroke->from)},  {"to", Vec(stroke->to)},         {"size", {stroke->columns, stroke->rows}},
                         {"capped", stroke->capped}, {"readout", FillTool::Readout(*stroke)}, {"cells", cells}};
    } else {
        state["fill"] = nullptr;
    }
    // 0 off, 1 across x, 2 across z, 3 both.
    state["mirror"] = manager.GetMirror();
    // The outlined block a resting mouse points at in delete and point modes: its index in "blocks".
    const SceneObject* outlined = manager.m_BlockOutline.Outlined();
    const auto at = std::find(blocks.begin(), blocks.end(), outlined);
    state["outline"] = outlined && at != blocks.end() ? json(at - blocks.begin()) : json(nullptr);

    if (CameraAngle* cam = manager.GetCameraAngle()) {
        state["camera"] = {{"scale", cam->m_Scale},
                           {"angle", cam->m_Angle},
                           {"degree", cam->m_Degree},
                           {"center", Vec(cam->m_Center)},
                           {"orthographic", cam->GetCameraMode()}};
    }
    if (manager.m_Ground) state["ground"] = Vec(manager.m_Ground->GetGroundSize());
    // The guides: where each group stands (editing frame) and whether its arrows show.
    json guides = json::array();
    std::vector<SceneObject*> tagged;
    scene.FindAllWithTag(Tags::STR_CYLINDER_COLIDER, tagged);
    for (SceneObject* guide : tagged) {
        const CylinderColider* colider = guide->GetComponent<CylinderColider>();
        bool shown = colider && colider->m_Cylinders && colider->m_Cylinders->ActiveInHierarchy();
        if (shown)
            for (SceneObject* arrow : colider->m_Cylinders->Children())
                if (const auto* renderer = arrow->GetComponent<MeshRenderer>()) shown = shown && renderer->IsEnabled();
        guides.push_back({{"name", guide->Name()},
                          {"pos", Vec(manager.GetSceneObject().InverseTransformPoint(guide->Position()))},
                          {"shown", shown}});
    }
    state["guides"] = guides;
    state["addBlock"] = EntryJson(manager.m_AddBlock);
    state["fileName"] = manager.m_FileName;
    // The design differs from its last save or open.
    state["unsaved"] = manager.IsUnsaved();
    // Unsaved work of an earlier run waiting for the answer to the restore question.
    state["recoveryOffer"] = manager.HasRecoveryOffer() ? json{{"name", manager.RecoveryOfferName()},
                                                               {"blocks", manager.RecoveryOfferBlocks()}}
                                                        : json(nullptr);
    state["debugMode"] = manager.m_DebugMode;

    std::vector<SceneObject*> merged;
    scene.FindAllWithTag(Tags::STR_COMBINE_MESH, merged);
    state["mergedObjects"] = merged.size();

    json toast = {{"visible", false}, {"text", ""}};
    if (manager.m_RawImageShowToast) toast["visible"] = manager.m_RawImageShowToast->ActiveInHierarchy();
    if (manager.m_RawImageShowToastText)
        if (auto* text = manager.m_RawImageShowToastText->GetComponent<Text>()) toast["text"] = text->GetText();
    state["toast"] = toast;

    // The tooltip a resting mouse shows, empty when none does.
    const SceneObject* tooltip = scene.Find("TooltipCanvas/Tooltip");
    const TooltipPresenter* presenter = tooltip ? tooltip->GetComponent<TooltipPresenter>() : nullptr;
    state["tooltip"] = presenter ? presenter->ShownText() : "";

    // The dialogs showing, the one on top last.
    json panels = json::array();
    if (const UiModule* ui = scene.FindModule<UiModule>())
        for (const DialogPanel* dialog : ui->ShowingDialogs()) panels.push_back(dialog->GetSceneObject().Name());
    // The palette in bar order and the index of the current entry (-1 with none).
    if (const ButtonSelectBlock* bar = FindPaletteBar(scene)) {
        json entries = json::array();
        for (const EditBlock& e : bar->Entries()) entries.push_back(EntryJson(e));
        state["palette"] = {{"entries", entries}, {"current", bar->SelectedIndex()}};
    }
    state["panels"] = panels;
    if (const Display* display = Display::Current()) state["title"] = display->Title();

    // The last model export: where it went and the editor's own figures of its meshes.
    for (const SceneObject* root : scene.Roots())
        if (const auto* dialog = root->GetComponentInChildren<RawImageExport>(true)) {
            const ModelExport::Result& r = dialog->LastExport();
            json meshes = json::array();
            for (const ModelExport::MeshFigures& m : r.meshes)
                meshes.push_back({{"material", m.material}, {"triangles", m.triangles}, {"min", Vec(m.bounds.min)},
                                  {"max", Vec(m.bounds.max)}});
            if (!r.path.empty()) state["export"] = {{"path", r.path}, {"triangles", r.triangles}, {"meshes", meshes}};
            break;
        }
    if (manager.m_BlockHistory)
        state["history"] = {{"index", manager.m_BlockHistory->m_BlockHistoryIndex},
                            {"count", manager.m_BlockHistory->m_BlockHistory.size()}};
    return state;
}
