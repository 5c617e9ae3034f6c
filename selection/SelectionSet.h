#pragma once
// The selection set: the placed blocks picked for a group operation, each with its working copy (a
// transparent, slightly larger copy under the selection group that moves and turns). Releasing the
// selection commits it: the copies go and the blocks stay where they are; fresh duplicates that still
// stand on their sources are removed again.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class SceneServices;

class SelectionSet {
public:
    struct SelectBlock {
        platform::Ref<platform::SceneObject> org;  // the selected block, under the block group
        platform::Ref<platform::SceneObject> tmp;  // its working copy, under the selection group
        // A duplicate made by selectDuplicateBlock that its copy has not yet carried off its source.
        bool fresh = false;
        platform::Ref<platform::SceneObject> source{};  // the block a fresh duplicate stands on
    };

    // The selection, in the order the blocks were added.
    std::vector<SelectBlock> m_SelectBlock;

    // What the selection works with, handed over by the scene controller at start-up: the controller
    // (for the position rule, redraws and snapshots), its object (the editing frame) and the
    // selection group.
    void Attach(SceneServices& services, platform::SceneObject& frame, platform::Ref<platform::SceneObject> group);

    bool Empty() const { return m_SelectBlock.empty(); }
    bool Contains(const platform::SceneObject& block) const { return m_selected.contains(block.Serial()); }
    // A fresh duplicate whose source is selected as well: the two would move as one and stay in
    // one cell, so such a selection follows nowhere and its release removes the duplicate.
    bool StandsOnSelectedSource(const SelectBlock& entry) const {
        const platform::SceneObject* source = entry.source.Get();
        return entry.fresh && source && Contains(*source);
    }

    // A copy of the block beside it; `tmp` makes it a working copy.
    platform::SceneObject* copyBlock(platform::SceneObject* srcBlock, bool tmp);
    // A block: toggles it in or out of the selection. None: releases the whole selection.
    void setSelectBlock(platform::SceneObject* block);
    // Adds every placed block (the children of `blockGroup` with a Block) not yet selected.
    void selectAll(const platform::SceneObject& blockGroup);
    // Takes the due snapshot first when asked to, then releases.
    void ReleaseSelectBlock(bool addHistory);
    // Puts the selection group's origin at the centre of the selection's bounds, copies kept in place.
    void setSelectBlockCenter();
    void selectDelBlock();
    // Replaces the selection by new blocks on the same spots, and selects those.
    void selectDuplicateBlock();

private:
    platform::Scene& scene() const { return m_frame->GetScene(); }
    void release();
    bool releasedWherePlaced() const;

    SceneServices* m_services = nullptr;
    platform::Ref<platform::SceneObject> m_frame;
    platform::Ref<platform::SceneObject> m_group;
    // The serial numbers of the selected blocks, so that a toggle need not walk the selection.
    std::unordered_set<uint64_t> m_selected;
};
