#include "app/EditorState.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "camera/CameraAngle.h"
#include "history/BlockHistory.h"
#include "palette/ButtonSelectBlock.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "scene/Block.h"
#include "scene/Ground.h"
#include "scene/SceneManager.h"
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
}  // namespace

json DumpEditorState(Scene& scene, SceneManager& manager) {
    json state;
    state["mode"] = manager.m_Mode;
    state["selectMode"] = manager.m_SelectMode;

    std::vector<SceneObject*> blocks;
    scene.FindAllWithTag(SceneManager::STR_BLOCK, blocks);
    json list = json::array();
    for (SceneObject* o : blocks) {
        const Block* b = o->GetComponent<Block>();
        // Working copies hang under the selection group: report every block in the editing frame.
        const Vector3 pos = manager.GetSceneObject().InverseTransformPoint(o->Position());
        const Quaternion rot = glm::inverse(manager.GetSceneObject().Rotation()) * o->Rotation();
        list.push_back({{"id", b ? b->m_Id : ""}, {"pos", Vec(pos)}, {"rot", Vec(QuaternionToEuler(rot))},
                        {"temp", b && b->m_Temp}});
    }
    state["blocks"] = list;

    json selection = json::array();
    for (const SceneManager::SelectBlock& entry : manager.m_SelectionSet.m_SelectBlock) {
        auto it = std::find(blocks.begin(), blocks.end(), entry.org.Get());
        if (it != blocks.end()) selection.push_back(it - blocks.begin());
    }
    state["selection"] = selection;

    if (CameraAngle* cam = manager.GetCameraAngle()) {
        state["camera"] = {{"scale", cam->m_Scale},
                           {"angle", cam->m_Angle},
                           {"degree", cam->m_Degree},
                           {"center", Vec(cam->m_Center)},
                           {"orthographic", cam->GetCameraMode()}};
    }
    if (manager.m_Ground) state["ground"] = Vec(manager.m_Ground->GetGroundSize());
    state["addBlock"] = {{"id", manager.m_AddBlock.id}, {"rotation", Vec(manager.m_AddBlock.rotation)}};
    state["fileName"] = manager.m_FileName;
    state["debugMode"] = manager.m_DebugMode;

    std::vector<SceneObject*> merged;
    scene.FindAllWithTag(Tags::STR_COMBINE_MESH, merged);
    state["mergedObjects"] = merged.size();

    json toast = {{"visible", false}, {"text", ""}};
    if (manager.m_RawImageShowToast) toast["visible"] = manager.m_RawImageShowToast->ActiveInHierarchy();
    if (manager.m_RawImageShowToastText)
        if (auto* text = manager.m_RawImageShowToastText->GetComponent<Text>()) toast["text"] = text->GetText();
    state["toast"] = toast;

    json panels = json::array();
    for (const Ref<SceneObject>& panel : {manager.m_RawImageMenu, manager.m_RawImageProcessing})
        if (panel && panel->ActiveInHierarchy()) panels.push_back(panel->Name());
    // The palette in bar order and the index of the current entry (-1 with none), and its dialogs.
    if (const ButtonSelectBlock* bar = FindPaletteBar(scene)) {
        json entries = json::array();
        for (const EditBlock& e : bar->Entries()) entries.push_back({{"id", e.id}, {"rotation", Vec(e.rotation)}});
        state["palette"] = {{"entries", entries}, {"current", bar->SelectedIndex()}};
        for (const Ref<SceneObject>& panel :
             {bar->m_RawImageEditBlock, bar->m_RawImageSortBlock, bar->m_RawImageButtonAddMax})
            if (panel && panel->ActiveInHierarchy()) panels.push_back(panel->Name());
    }
    state["panels"] = panels;

    if (manager.m_BlockHistory)
        state["history"] = {{"index", manager.m_BlockHistory->m_BlockHistoryIndex},
                            {"count", manager.m_BlockHistory->m_BlockHistory.size()}};
    return state;
}
