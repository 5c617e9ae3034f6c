#pragma once
// The ground grid: one flat panel centred on the editing frame's origin that grows, symmetrically and
// each axis on its own, to reach the outermost block edge, with its grid texture tiled once per cell.
//
// It keeps how far each block reaches along x and z and how many blocks reach each distance, from
// what the BlockIndex tells of the blocks, so a resize reads only the blocks that changed since the
// last one and finds the farthest reach at once; the size is what a look at every block would give.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/KeyList.h"
#include "platform/core/KeyMap.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "scene/BlockWatcher.h"

class BlockIndex;
class Block;

class Ground : public platform::ComponentOf<Ground>, public BlockWatcher {
public:
    static constexpr const char* kTypeName = "Ground";

    Ground() { WantTransformEvents(); }
    // A copy hears of the blocks once it is awake, on its own.
    Ground(const Ground& other);
    ~Ground() override;

    // Fields, in declaration order; the set-up may change them before the object is activated.
    platform::Ref<platform::SceneObject> m_PrefabPanel;  // kept for the set-up; unused
    platform::Ref<platform::SceneObject> m_GroupPanel;   // kept for the set-up; unused
    platform::Vector3 m_GroundSize{0.0f};                // current size in cells
    platform::Vector3 m_MinSize{20.0f, 1.0f, 20.0f};     // x and z made even at creation
    platform::Color m_Color{1, 1, 1, 1};                 // kept for the set-up; unused
    bool m_UpdatePanel = true;                           // resize at the end of this frame

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;
    // The ground's own frame moved: every block's place in it changed.
    void OnTransformChanged() override { m_rescan = true; }
    void OnBlockChanged(uint64_t key) override;
    void OnCatchUp() override { readChanges(); }

    // Asks for a resize at the end of the frame.
    void UpdatePanel() { m_UpdatePanel = true; }
    const platform::Vector3& GetGroundSize() const { return m_GroundSize; }

private:
    void resize();
    // Reads the blocks heard of since (or all of them when that is due) into the reach counts.
    void readChanges();
    void detach();
    // How far a block reaches from the ground's centre along x and along z; `x` or `z` false where the
    // block's place there is not a number.
    struct Reach {
        float x = 0, z = 0;
        bool hasX = false, hasZ = false;
    };
    Reach reachOf(const Block& block, const platform::Matrix4& toGround) const;
    void count(const Reach& reach, int delta);

    BlockIndex* m_index = nullptr;
    platform::KeyList m_changed;  // keys heard of since the last resize
    bool m_rescan = true;             // every block to be read again (at first, or the frame moved)
    platform::KeyMap<Reach> m_reach;  // by block key
    std::map<float, uint32_t> m_countX, m_countZ;  // blocks that reach each distance
};
