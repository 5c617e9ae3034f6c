#include "files/DesignStore.h"

#include <vector>

#include "files/DesignFile.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "scene/Block.h"
#include "scene/SceneServices.h"
#include "scene/Tags.h"

using namespace platform;

void DesignStore::Attach(SceneServices& services, Ref<SceneObject> groupBlock, const std::string& folder,
                         std::string& fileName) {
    m_services = &services;
    m_groupBlock = std::move(groupBlock);
    m_folder = &folder;
    m_fileName = &fileName;
    // What saves killed in an earlier run left behind goes at start, not only at the next save.
    DesignFile::RemoveStaleTemporaries(folder);
}

bool DesignStore::SaveBlockFile(const std::string& fileName) {
    PLATFORM_ASSERT(m_services && m_groupBlock, "DesignStore::SaveBlockFile(): used before Attach");
    std::string error;
    if (!DesignFile::CheckName(fileName, error, DesignFile::NameUse::Save)) {
        Log::Error("XML Save Error :" + error);
        return false;
    }
    m_services->ReleaseSelectBlock(true);

    std::vector<SceneObject*> found;
    m_groupBlock->GetScene().FindAllWithTag(Tags::STR_BLOCK, found);
    std::vector<DesignFile::Block> blocks;
    blocks.reserve(found.size());
    for (const SceneObject* object : found) {
        const Block* block = object->GetComponent<Block>();
        if (!block || block->m_Temp) continue;  // working copies are never saved
        blocks.push_back({block->m_Id, object->LocalPosition(), object->LocalEulerAngles(), block->m_Color});
    }
    if (!DesignFile::Save(*m_folder, fileName, blocks, error)) {
        Log::Error("XML Save Error :" + error);
        return false;
    }
    *m_fileName = fileName;
    return true;
}

bool DesignStore::OpenBlockFile(const std::string& fileName) {
    PLATFORM_ASSERT(m_services, "DesignStore::OpenBlockFile(): used before Attach");
    std::vector<DesignFile::Block> blocks;
    std::string error;
    const auto knownId = [this](const std::string& id) { return m_services->GetPrefab(id) != nullptr; };
    if (!DesignFile::Load(*m_folder, fileName, knownId, blocks, error)) {
        Log::Error("XML Load Error :" + error);
        return false;
    }
    // Everything is read and checked: only now does the design on screen go.
    ReplaceDesign(blocks, fileName);
    return true;
}

void DesignStore::ReplaceDesign(const std::vector<DesignFile::Block>& blocks, const std::string& fileName) {
    PLATFORM_ASSERT(m_services, "DesignStore::ReplaceDesign(): used before Attach");
    m_services->ReleaseSelectBlock(false);
    m_services->clearBlock();
    for (const DesignFile::Block& b : blocks) m_services->createBlock(b.id, b.pos, b.rot, b.color);
    // What a whole design's arrival asks of the engine (the colliders' query tree, the lists of the
    // merged drawing, the history's record) is done now, with the opening, rather than by the first
    // frames or the first tap after it.
    m_groupBlock->GetScene().CatchUp();
    *m_fileName = fileName;
    m_services->updateDraw();
    m_services->ClearHistory();
    m_services->AddHistory(HistoryStep::NextFrame);
}
