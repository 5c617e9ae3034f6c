#pragma once
// Told of every change of the design's blocks as it happens: a block came (it is listed under the key
// given), went (it is no longer listed under it), moved, or got another id or working-copy flag. The
// key is the block's place in the block query (its object's TagOrder), which names it for as long as
// it is listed; the watcher looks the block up when it needs it (BlockIndex::Find), so a key it heard
// of may by then name no block. Several calls may come for one key in one frame.
#include <cstdint>

class BlockWatcher {
public:
    virtual void OnBlockChanged(uint64_t key) = 0;
    // Scene::CatchUp(): what the watcher keeps for later is done now.
    virtual void OnCatchUp() {}

protected:
    ~BlockWatcher() = default;
};
