/*
 * Fills a small scene with preview blocks, either one palette entry or a whole design file, and
 * hands back its picture as a texture. SetEditBlock and OpenBlockFile both clear the previous
 * blocks, place copies of templates that SceneServices finds by id, and aim the virtual camera.
 * Nothing here renders: the camera is off from Awake on, so it must be enabled and a frame drawn
 * between filling the scene and calling GetTexture.
 */
#include "thumbnails/EditBlockManager.h"

#include <algorithm>
#include <vector>

#include "files/DesignFile.h"
#include "thumbnails/VirtualCamera.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "scene/Block.h"
#include "scene/SceneServices.h"

using namespace platform;

void EditBlockManager::Awake() { SetCameraEnabled(false); }

void EditBlockManager::SetCameraEnabled(bool enabled) {
    if (m_VirtualCamera)
        if (Camera* camera = m_VirtualCamera->GetComponent<Camera>()) camera->SetEnabled(enabled);
}

VirtualCamera* EditBlockManager::virtualCamera() const {
    return m_VirtualCamera ? m_VirtualCamera->GetComponent<VirtualCamera>() : nullptr;
}

// The search goes by tag through the whole scene, not just m_GroupBlock, so any object tagged
// STR_BLOCK is destroyed. The blocks are collected first and destroyed afterwards, which keeps the
// search apart from the removal.
void EditBlockManager::clearBlock() {
    std::vector<SceneObject*> blocks;
    GetScene().FindAllWithTag(STR_BLOCK, blocks);
    for (SceneObject* block : blocks) GetScene().Destroy(block);
}

SceneObject* EditBlockManager::copyTemplate(SceneObject& prefab, const Vector3& pos, const Vector3& rot, BlockColor color) {
    SceneObject* copy = GetScene().Instantiate(prefab, m_GroupBlock.Get());
    // Without this tag clearBlock would not find the copy, and it would stay in the next picture.
    copy->SetTag(STR_BLOCK);
    copy->SetLocalScale(Vector3(1.0f));
    copy->SetLocalPosition(pos);
    copy->SetLocalEulerAngles(rot);
    if (Block* block = copy->GetComponent<Block>()) {
        block->Create(prefab.Name(), false);
        block->SetColor(color);
    }
    return copy;
}

void EditBlockManager::SetEditBlock(const EditBlock& editBlock) {
    clearBlock();
    if (m_Frame) m_Frame->SetActive(true);
    const SceneServices* manager = m_Manager ? m_Manager->GetComponent<SceneServices>() : nullptr;
    PLATFORM_ASSERT(manager, "EditBlockManager::SetEditBlock(): m_Manager carries no scene controller");
    SceneObject* prefab = manager->GetPrefab(editBlock.id);
    if (!prefab) {
        // The palette holds only catalogue ids; anything else previews as nothing.
        Log::Error("EditBlockManager::SetEditBlock(): no block template is named \"" + editBlock.id + "\"");
        // The old blocks are already gone and the frame is shown, but the camera keeps its last
        // scale and angles.
        return;
    }
    SceneObject* copy = copyTemplate(*prefab, Vector3(0.0f), editBlock.rotation, editBlock.color);
    const SceneObject* shape = copy->FindChild("Shape");
    // A template without a "Shape" child counts as 1 x 1 x 1.
    const Vector3 size = shape ? shape->LocalScale() : Vector3(1.0f);
    // The picking collider leaves the "Touch" layer, so no pointer ray ever finds a preview block.
    if (SceneObject* texture = copy->FindChild("Texture")) texture->SetLayer(Layers::Default);
    if (Block* block = copy->GetComponent<Block>()) block->SetVirtual();

    // Only the footprint picks the scale; height plays no part.
    const float f = std::max(size.x, size.z);
    if (VirtualCamera* camera = virtualCamera()) {
        // The bounds are strict: a longest side of 4 gives 1.5, 5 gives 3.8, 8 still 3.8, 9 gives
        // 7.5, 10 still 7.5 and 12 gives 15.
        camera->SetScale(f > 10 ? 15.0f : f > 8 ? 7.5f : f > 4 ? 3.8f : 1.5f);
        camera->m_Angle = 15;
        camera->m_Degree = 135;
    }
}

bool EditBlockManager::OpenBlockFile(const std::string& fileName, bool* tooLarge) {
    const SceneServices* manager = m_Manager ? m_Manager->GetComponent<SceneServices>() : nullptr;
    PLATFORM_ASSERT(manager, "EditBlockManager::OpenBlockFile(): m_Manager carries no scene controller");
    std::vector<DesignFile::Block> blocks;
    std::string error;
    // Load gets this check for the ids in the file; the unchecked dereference of GetPrefab below
    // relies on it having turned unknown ids away.
    const auto knownId = [manager](const std::string& id) { return manager->GetPrefab(id) != nullptr; };
    bool overBudget = false;
    const bool read = DesignFile::Load(m_DataFolder, fileName, knownId, blocks, error, kPreviewLimits, &overBudget);
    // Set on success as well as failure, so the caller can tell a design over the preview limits
    // from an unreadable one. Null is allowed.
    if (tooLarge) *tooLarge = overBudget;
    clearBlock();
    // A design's picture never shows the entry's ground patch, not even when the file fails: an
    // unreadable design reads as an empty picture, not as a palette entry.
    if (m_Frame) m_Frame->SetActive(false);
    if (read) {
        for (const DesignFile::Block& b : blocks) {
            SceneObject* copy = copyTemplate(*manager->GetPrefab(b.id), b.pos, b.rot, b.color);
            if (Block* block = copy->GetComponent<Block>()) block->SetVirtual();
        }
    } else if (!overBudget) {
        // A design over the limits is reported through tooLarge alone and leaves no error in the
        // log.
        Log::Error("XML Load Error :" + error);
    }
    // A design always shows the same window around the centre, whatever its extent.
    if (VirtualCamera* camera = virtualCamera()) {
        camera->SetScale(10);
        camera->m_Angle = 45;
        camera->m_Degree = 135;
    }
    return read;
}

// Reads what the camera last drew, so blocks placed since then are not in the picture.
std::shared_ptr<Texture> EditBlockManager::GetTexture() {
    Camera* camera = m_VirtualCamera ? m_VirtualCamera->GetComponent<Camera>() : nullptr;
    PLATFORM_ASSERT(camera && camera->m_TargetTexture, "EditBlockManager::GetTexture(): the preview camera has no render texture");
    return Texture::FromImage(Renderer::ReadPixels(*camera->m_TargetTexture));
}
