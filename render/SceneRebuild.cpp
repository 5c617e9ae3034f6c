// The scene rebuild of SceneManager: every block's visible meshes merged into one mesh per material.
#include <map>
#include <string>
#include <unordered_map>

#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scene/Ground.h"
#include "scene/SceneManager.h"
#include "scene/Tags.h"

using namespace platform;

namespace {
// A per-object copy of a material shares the bucket of the material it was copied from.
std::string MaterialKey(const std::string& name) {
    static const std::string suffix = Material::kInstanceSuffix;
    std::string key = name;
    for (size_t at = key.find(suffix); at != std::string::npos; at = key.find(suffix, at)) key.erase(at, suffix.size());
    return key;
}

bool Drawable(SceneObject* part, MeshRenderer*& renderer, MeshFilter*& filter) {
    renderer = part->GetComponent<MeshRenderer>();
    filter = part->GetComponent<MeshFilter>();
    return renderer && filter && renderer->IsEnabled() && renderer->SharedMaterial();
}
}  // namespace

void SceneManager::updateDraw() {
    if (m_Ground) m_Ground->m_UpdatePanel = true;
    StartRoutine(updateCylinder());
}

Routine SceneManager::updateCylinder() {
    if (!m_StopWatch.IsRunning()) m_StopWatch.Restart();
    co_await NextFrame();
    rebuildMergedObjects();
    // Undo and redo show the processing indicator for at least half a second.
    m_StopWatch.Stop();
    if (m_StopWatch.ElapsedSeconds() < 0.5) co_await Seconds(0.5 - m_StopWatch.ElapsedSeconds());
    if (m_RawImageProcessing) m_RawImageProcessing->SetActive(false);
}

void SceneManager::rebuildMergedObjects() {
    Scene& scene = GetScene();
    std::vector<SceneObject*> objects;
    scene.FindAllWithTag(Tags::STR_COMBINE_MESH, objects);
    for (SceneObject* merged : objects) {
        if (auto* filter = merged->GetComponent<MeshFilter>()) filter->SetSharedMesh(nullptr);
        scene.Destroy(merged);
    }

    // Buckets in the order they were first met; the map only finds them.
    std::vector<TextureData> buckets;
    std::unordered_map<std::string, size_t> index;
    auto add = [&](SceneObject* part) {
        MeshRenderer* renderer;
        MeshFilter* filter;
        if (!Drawable(part, renderer, filter)) return;
        const std::shared_ptr<Material>& material = renderer->SharedMaterial();
        auto [it, isNew] = index.try_emplace(MaterialKey(material->m_Name), buckets.size());
        if (isNew) buckets.push_back(TextureData{material, {}});
        buckets[it->second].meshDataList.push_back(MeshData{Ref<SceneObject>(part), filter});
    };
    scene.FindAllWithTag(STR_BLOCK, objects);
    for (SceneObject* block : objects) {
        if (SceneObject* texture = block->FindChild("Texture"); texture && texture->ActiveSelf())
            for (SceneObject* face : texture->Children())
                if (face->ActiveSelf()) add(face);
        if (SceneObject* shape = block->FindChild("Shape"); shape && shape->ActiveSelf()) add(shape);
    }

    std::vector<CombineInstance> combine;
    for (const TextureData& bucket : buckets) {
        combine.clear();
        combine.reserve(bucket.meshDataList.size());
        // The part's world matrix: its world position, rotation and scale, which is exactly the
        // translation-rotation-scale product for block parts (their scales never shear).
        for (const MeshData& data : bucket.meshDataList)
            combine.push_back(CombineInstance{data.mesh->SharedMesh().get(), data.obj->LocalToWorld()});
        auto mesh = std::make_shared<Mesh>("CombineMesh");
        CombineMeshes(combine, *mesh);
        SceneObject* merged = scene.Instantiate(*m_PrefabCombineMeshRenderer, nullptr);
        merged->SetParent(m_GroupCombineMesh.Get(), KeepWorldPose::Yes);
        merged->GetComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        merged->GetComponent<MeshRenderer>()->SetSharedMaterial(bucket.mat);
    }
}
