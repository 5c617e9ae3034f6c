#pragma once
// The design's blocks by key, kept up to date by the blocks themselves, so that what needs every block
// or the changed ones (the history, the ground) finds them without a search of the scene.
//
// A block is listed while its Block component is enabled on an active object tagged "Block" (placed
// blocks and working copies alike, as the block query finds them), under its object's TagOrder.
// Watchers hear of every change (see BlockWatcher).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/KeyMap.h"
#include "platform/core/Scene.h"

class Block;
class BlockWatcher;

class BlockIndex : public platform::SceneModule {
public:
    explicit BlockIndex(platform::Scene& scene) : SceneModule(scene) {}
    // The scene's index, added to the scene the first time it is asked for.
    static BlockIndex& Of(platform::Scene& scene);

    // The block listed under `key`, or null.
    Block* Find(uint64_t key) const {
        Block* const* found = m_blocks.Find(key);
        return found ? *found : nullptr;
    }
    size_t Count() const { return m_blocks.Size(); }
    // Calls f(key, block) for every listed block, in no particular order.
    template <typename F>
    void ForEach(F f) const {
        m_blocks.ForEach([&](uint64_t key, Block* block) { f(key, *block); });
    }

    void OnCatchUp() override;

    // A watcher removes itself before it goes.
    void AddWatcher(BlockWatcher* watcher);
    void RemoveWatcher(BlockWatcher* watcher);

    // Block use: `listable` is whether the component is enabled on an active object; the tag and the
    // order of its object are read here. Lists, re-keys or drops the block as they say; `listedKey` is
    // the block's own note of the key it is listed under (0: none).
    void Refresh(Block* block, const platform::SceneObject& object, bool listable, uint64_t& listedKey);
    // Block use: the block listed under the key moved, or got another id or working-copy flag.
    void Changed(uint64_t listedKey) {
        if (listedKey) Notify(listedKey);
    }

private:
    void Notify(uint64_t key);

    platform::KeyMap<Block*> m_blocks;
    std::vector<BlockWatcher*> m_watchers;
};
