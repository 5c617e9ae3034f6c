#include "scene/Ground.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "scene/Block.h"
#include "scene/BlockIndex.h"
#include "scene/Tags.h"

using namespace platform;

namespace {

// Twice a half size, kept finite: a block near the float limit (a hand-made file may put one there)
// would make the size infinite, and an infinite panel draws no grid and takes no taps.
float Doubled(float half) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    return half > kLargest / 2.0f ? kLargest : 2.0f * half;
}

}  // namespace

Ground::Ground(const Ground& other)
    : ComponentOf(other),
      m_PrefabPanel(other.m_PrefabPanel),
      m_GroupPanel(other.m_GroupPanel),
      m_GroundSize(other.m_GroundSize),
      m_MinSize(other.m_MinSize),
      m_Color(other.m_Color),
      m_UpdatePanel(other.m_UpdatePanel) {}

Ground::~Ground() { detach(); }

void Ground::detach() {
    if (m_index) m_index->RemoveWatcher(this);
    m_index = nullptr;
}

void Ground::Awake() {
    // An even size keeps the panel's edges, at +-size/2, on cell boundaries.
    if (std::fmod(m_MinSize.x, 2.0f) != 0.0f) m_MinSize.x += 1.0f;
    if (std::fmod(m_MinSize.z, 2.0f) != 0.0f) m_MinSize.z += 1.0f;
    m_index = &BlockIndex::Of(GetScene());
    m_index->AddWatcher(this);
    m_rescan = true;
}

void Ground::OnDestroy() { detach(); }

void Ground::OnEnable() {
    m_GroundSize = Vector3(0.0f);
    m_UpdatePanel = true;
}

void Ground::OnBlockChanged(uint64_t key) {
    if (!m_rescan) m_changed.Add(key);
}

void Ground::LateUpdate() {
    if (!m_UpdatePanel) return;
    m_UpdatePanel = false;
    resize();
}

namespace {
// The larger of two distances, leaving out one that is not a number; false when neither is.
bool Farther(float a, float b, float& out) {
    if (std::isnan(a) && std::isnan(b)) return false;
    out = std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
    return true;
}
}  // namespace

Ground::Reach Ground::reachOf(const Block& block, const Matrix4& toGround) const {
    const SceneObject& obj = block.GetSceneObject();
    // Reading the place makes its next change be heard of again.
    const Vector3 world = obj.Parent() ? obj.PositionUnder(obj.Parent()->LocalToWorld()) : obj.Position();
    const Vector3 pos(toGround * Vector4(world, 1.0f));
    const Vector3& size = block.GetSize();
    // Rotation is ignored; the size along the block's own axes is used.
    Reach r;
    r.hasX = Farther(std::fabs(pos.x - size.x / 2.0f), std::fabs(pos.x + size.x / 2.0f), r.x);
    r.hasZ = Farther(std::fabs(pos.z - size.z / 2.0f), std::fabs(pos.z + size.z / 2.0f), r.z);
    return r;
}

void Ground::count(const Reach& reach, int delta) {
    auto step = [delta](std::map<float, uint32_t>& counts, float at) {
        if (delta > 0) {
            ++counts[at];
        } else if (auto it = counts.find(at); it != counts.end() && --it->second == 0) {
            counts.erase(it);
        }
    };
    if (reach.hasX) step(m_countX, reach.x);
    if (reach.hasZ) step(m_countZ, reach.z);
}

void Ground::readChanges() {
    // Working copies count as much as placed blocks: both are listed, and the ground must reach
    // wherever the user drags a block. Into the ground's own frame (the editing frame) by one matrix.
    const Matrix4 toGround = GetSceneObject().WorldToLocal();
    if (m_rescan || !m_index) {
        m_rescan = false;
        m_changed.Clear();
        m_reach.Clear();
        m_countX.clear();
        m_countZ.clear();
        if (m_index) {
            m_reach.Reserve(m_index->Count());
            m_index->ForEach([&](uint64_t key, const Block& block) {
                const Reach r = reachOf(block, toGround);
                m_reach[key] = r;
                count(r, +1);
            });
        }
        return;
    }
    if (m_changed.Empty()) return;
    for (const uint64_t key : m_changed.Sorted()) {
        if (const Reach* old = m_reach.Find(key)) {
            count(*old, -1);
            m_reach.Erase(key);
        }
        if (const Block* block = m_index->Find(key)) {
            const Reach r = reachOf(*block, toGround);
            m_reach[key] = r;
            count(r, +1);
        }
    }
    m_changed.Clear();
}

void Ground::resize() {
    readChanges();
    // The farthest reach on each axis, as a look at every block would find it.
    float sx = m_MinSize.x;
    float sz = m_MinSize.z;
    sx = Doubled(m_countX.empty() ? sx / 2.0f : std::max(sx / 2.0f, m_countX.rbegin()->first));
    sz = Doubled(m_countZ.empty() ? sz / 2.0f : std::max(sz / 2.0f, m_countZ.rbegin()->first));

    // Scenes without a ground panel (previews, bare test scenes) still track the size.
    if (SceneObject* panel = GetScene().FindWithTag(Tags::STR_PANEL)) {
        panel->SetLocalScale(Vector3(sx, 1.0f, sz));
        SceneObject* plane = panel->FindChild("Plane");
        PLATFORM_ASSERT(plane, "Ground::resize(): the ground panel has no \"Plane\" child");
        if (auto* renderer = plane->GetComponent<MeshRenderer>()) {
            // One texture tile per cell, its edges on whole cells of the editing frame: the panel's
            // edge lies at -size/2, half a cell off them when the size is odd (or not whole).
            if (Material* material = renderer->GetMaterial()) {
                material->m_MainTextureScale = Vector2(sx, sz);
                material->m_MainTextureOffset = Vector2(-std::fmod(sx / 2.0f, 1.0f), -std::fmod(sz / 2.0f, 1.0f));
            }
        }
    }
    m_GroundSize = Vector3(sx, m_MinSize.y, sz);
}
