/*
 * Maps each listed block's key to the block and passes changes on to the watchers. Refresh alters
 * the map before it notifies, so Find is already up to date inside a callback. Callbacks must not
 * add or remove watchers, as the loops run over the vector itself.
 */
#include "scene/BlockIndex.h"

#include <algorithm>

#include "scene/BlockWatcher.h"
#include "scene/Tags.h"

using namespace platform;

BlockIndex& BlockIndex::Of(Scene& scene) {
    if (BlockIndex* index = scene.FindModule<BlockIndex>()) return *index;
    return scene.AddModule<BlockIndex>();
}

void BlockIndex::AddWatcher(BlockWatcher* watcher) { m_watchers.push_back(watcher); }

void BlockIndex::RemoveWatcher(BlockWatcher* watcher) { std::erase(m_watchers, watcher); }

void BlockIndex::OnCatchUp() {
    for (BlockWatcher* watcher : m_watchers) watcher->OnCatchUp();
}

void BlockIndex::Notify(uint64_t key) {
    for (BlockWatcher* watcher : m_watchers) watcher->OnBlockChanged(key);
}

void BlockIndex::Refresh(Block* block, const SceneObject& object, bool listable, uint64_t& listedKey) {
    const uint64_t key = listable && object.Tag() == Tags::STR_BLOCK ? object.TagOrder() : 0;
    if (key == listedKey) return;
    // A re-keyed block is reported twice, under the old key and then the new.
    if (listedKey) {
        m_blocks.Erase(listedKey);
        Notify(listedKey);
    }
    listedKey = key;
    if (key) {
        m_blocks[key] = block;
        Notify(key);
    }
}
