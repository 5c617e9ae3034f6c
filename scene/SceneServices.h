#pragma once
// The scene controller's operations that the parts call back. A part receives this interface (handed
// over at start-up, or found as a component on the controller's object) instead of the controller
// itself, so no part includes the hub, which includes the parts, and none reaches into another's
// folder: every call between parts goes through the controller under the controller's own name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "scene/EditBlock.h"
#include "scene/HistoryStep.h"
#include "scene/PlacedBlock.h"

namespace platform {
class SceneObject;
}

class SceneServices {
public:
    // Whether a block of `blockSize` cells may stand at `disPos` (editing frame).
    virtual bool enablePosition(const platform::Vector3& disPos, const platform::Vector3& blockSize) = 0;
    // Flags the ground for a resize and starts a scene rebuild.
    virtual void updateDraw() = 0;
    // The one way to ask for an undo step (or to say that a due one is taken or gone).
    virtual void AddHistory(HistoryStep step) = 0;
    virtual bool HasSelection() const = 0;
    // The select mode (SceneManager::SELECT_*).
    virtual int GetSelectMode() const = 0;
    // The name of the nearest on-screen handle under the screen point `screen` (pixels), with the hit
    // point (world); none when no handle is there.
    virtual std::optional<std::string> rayUiButton(const platform::Vector2& screen, platform::Vector3& point) = 0;
    virtual void ReleaseSelectBlock(bool addHistory) = 0;
    // Destroys every block, placed and working copies alike.
    virtual void clearBlock() = 0;
    // A placed block made from the template `id` under the block group, in `color`; none when no
    // template has that name.
    virtual platform::SceneObject* createBlock(const std::string& id, const platform::Vector3& pos,
                                               const platform::Vector3& rot, BlockColor color = {}) = 0;
    // The template of a block id, or none.
    virtual platform::SceneObject* GetPrefab(const std::string& id) const = 0;
    // The template catalogue in its order; the first is the default block.
    virtual const std::vector<platform::Ref<platform::SceneObject>>& GetPrefabs() const = 0;
    // The current entry, what a tap in add mode places, and making another one current.
    virtual const EditBlock& GetAddBlock() const = 0;
    virtual void SetAddBlock(const EditBlock& editBlock) = 0;
    // Empties the undo history; the next snapshot becomes its first state.
    virtual void ClearHistory() = 0;

    // The design as a whole. Its revision changes with every change of the design (and comes back
    // with undo or redo to the state it names); unsaved: it differs from its file, or is a new design
    // that was changed. The current design's name, empty for a new design.
    virtual uint64_t DesignRevision() const = 0;
    virtual bool IsUnsaved() const = 0;
    virtual const std::string& GetFileName() const = 0;
    // Every placed block of the design as a save would write it now: working copies and duplicates
    // not yet carried off their sources left out, the selected blocks where they stand.
    virtual void CaptureDesign(std::vector<PlacedBlock>& out) = 0;

protected:
    ~SceneServices() = default;
};
