#include "render/CombineMeshBuilder.h"

#include <string>
#include <unordered_map>

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scene/Ground.h"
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

void CombineMeshBuilder::updateDraw() {
    PLATFORM_ASSERT(m_links.host, "CombineMeshBuilder::updateDraw(): used before Attach");
    if (m_links.ground) m_links.ground->m_UpdatePanel = true;
    m_links.host->StartRoutine(updateCylinder());
}

Routine CombineMeshBuilder::updateCylinder() {
    Stopwatch& stopWatch = *m_links.stopWatch;
    if (!stopWatch.IsRunning()) stopWatch.Restart();
    co_await NextFrame();
    rebuildMergedObjects();
    // Undo and redo show the processing indicator for at least half a second.
    stopWatch.Stop();
    if (stopWatch.ElapsedSeconds() < 0.5) co_await Seconds(0.5 - stopWatch.ElapsedSeconds());
    if (m_links.processing) m_links.processing->SetActive(false);
}

void CombineMeshBuilder::rebuildMergedObjects() {
    Scene& scene = m_links.host->GetScene();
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
    scene.FindAllWithTag(Tags::STR_BLOCK, objects);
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
        SceneObject* merged = scene.Instantiate(*m_links.prefab, nullptr);
        merged->SetParent(m_links.group.Get(), KeepWorldPose::Yes);
        merged->GetComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
        merged->GetComponent<MeshRenderer>()->SetSharedMaterial(bucket.mat);
    }
}
