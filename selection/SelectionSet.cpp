#include "selection/SelectionSet.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "scene/Block.h"
#include "scene/SceneServices.h"
#include "scene/Tags.h"

using namespace platform;

namespace {
void SetShapeLayer(SceneObject* block, const char* layer) {
    if (!block) return;
    if (SceneObject* shape = block->FindChild("Shape")) shape->SetLayer(layer);
}
}  // namespace

void SelectionSet::Attach(SceneServices& services, SceneObject& frame, Ref<SceneObject> group) {
    m_services = &services;
    m_frame = &frame;
    m_group = std::move(group);
}

SceneObject* SelectionSet::copyBlock(SceneObject* srcBlock, bool tmp) {
    SceneObject* copy = scene().Instantiate(*srcBlock, srcBlock->Parent());
    copy->SetLocalScale(srcBlock->LocalScale());
    copy->SetLocalPosition(srcBlock->LocalPosition());
    copy->SetLocalRotation(srcBlock->LocalRotation());
    if (Block* b = copy->GetComponent<Block>()) {
        b->m_Temp = tmp;
        if (const Block* src = srcBlock->GetComponent<Block>()) b->m_Id = src->m_Id;
        b->updateBlock(b->m_Size, tmp);
    }
    return copy;
}

void SelectionSet::setSelectBlock(SceneObject* block) {
    PLATFORM_ASSERT(m_services, "SelectionSet::setSelectBlock(): used before Attach");
    if (!block) {
        release();
        return;
    }
    if (Contains(*block)) {
        // Letting a moved block go commits it where it stands: without this snapshot a selection
        // emptied this way would drop the pending moves from the history at its release.
        m_services->AddHistory(HistoryStep::TakeDue);
        for (auto it = m_SelectBlock.begin(); it != m_SelectBlock.end(); ++it) {
            if (it->org.Get() != block) continue;
            SetShapeLayer(block, Tags::STR_BLOCK);
            scene().Destroy(it->tmp.Get());
            // A duplicate let go while it still stands on its source goes, as at a release.
            if (it->fresh) scene().Destroy(block);
            m_SelectBlock.erase(it);
            break;
        }
        m_selected.erase(block->Serial());
        return;
    }
    SceneObject* copy = copyBlock(block, true);
    copy->SetParent(m_group.Get(), KeepWorldPose::Yes);
    SetShapeLayer(block, Tags::STR_SELECT);
    SetShapeLayer(copy, Tags::STR_SELECT);
    m_SelectBlock.push_back({Ref<SceneObject>(block), Ref<SceneObject>(copy)});
    m_selected.insert(block->Serial());
}

// Whether every selected block stands where a block may; the first refusal decides.
bool SelectionSet::releasedWherePlaced() const {
    for (const SelectBlock& entry : m_SelectBlock) {
        SceneObject* org = entry.org.Get();
        if (!org) continue;
        if (StandsOnSelectedSource(entry)) return false;
        const Block* b = org->GetComponent<Block>();
        const Vector3 pos = m_frame->InverseTransformPoint(org->Position());
        if (!m_services->enablePosition(pos, b ? b->m_Size : Vector3(1.0f))) return false;
    }
    return true;
}

// The copies go and the blocks stay. Where some block stands at a refused place, the fresh
// duplicates, which can only stand there because they were never carried off their sources, are
// removed; a block that was in the design before it was selected is never lost by a release.
void SelectionSet::release() {
    if (m_SelectBlock.empty()) {
        m_services->AddHistory(HistoryStep::DropDue);
        return;
    }
    const bool valid = releasedWherePlaced();
    for (const SelectBlock& entry : m_SelectBlock) {
        if (SceneObject* org = entry.org.Get()) {
            SetShapeLayer(org, Tags::STR_BLOCK);
            if (!valid && entry.fresh) scene().Destroy(org);
        }
        scene().Destroy(entry.tmp.Get());
    }
    m_SelectBlock.clear();
    m_selected.clear();
    m_services->updateDraw();
    m_services->AddHistory(HistoryStep::DropDue);
}

void SelectionSet::selectAll(const SceneObject& blockGroup) {
    // A copy of the list: selecting changes nothing under the group, but the walk must not depend on it.
    std::vector<SceneObject*> blocks(blockGroup.Children().begin(), blockGroup.Children().end());
    for (SceneObject* block : blocks) {
        const Block* b = block->GetComponent<Block>();
        if (b && !b->m_Temp && block->ActiveSelf() && !Contains(*block)) setSelectBlock(block);
    }
}

void SelectionSet::ReleaseSelectBlock(bool addHistory) {
    if (addHistory && !m_SelectBlock.empty()) m_services->AddHistory(HistoryStep::TakeDue);
    setSelectBlock(nullptr);
}

void SelectionSet::setSelectBlockCenter() {
    if (m_SelectBlock.empty() || !m_group) return;
    Vector3 lo(0.0f), hi(0.0f);
    bool any = false;
    for (const SelectBlock& entry : m_SelectBlock) {
        SceneObject* tmp = entry.tmp.Get();
        if (!tmp) continue;
        const Block* b = tmp->GetComponent<Block>();
        const Vector3 s = b ? b->m_Size : Vector3(1.0f);
        const Vector3 p = tmp->Position();
        lo = any ? glm::min(lo, p - s / 2.0f) : p - s / 2.0f;
        hi = any ? glm::max(hi, p + s / 2.0f) : p + s / 2.0f;
        any = true;
    }
    if (!any) return;
    const Vector3 centre = (lo + hi) / 2.0f;
    const Vector3 delta = centre - m_group->Position();
    m_group->SetPosition(centre);
    for (const SelectBlock& entry : m_SelectBlock) {
        SceneObject* tmp = entry.tmp.Get();
        if (!tmp) continue;
        if (tmp->Parent() == m_group.Get()) tmp->SetPosition(tmp->Position() - delta);
        tmp->SetParent(m_group.Get(), KeepWorldPose::Yes);
    }
}

void SelectionSet::selectDelBlock() {
    if (m_SelectBlock.empty()) return;
    for (const SelectBlock& entry : m_SelectBlock) scene().Destroy(entry.org.Get());
    ReleaseSelectBlock(false);
    m_services->updateDraw();
    m_services->AddHistory(HistoryStep::NextFrame);
}

void SelectionSet::selectDuplicateBlock() {
    if (m_SelectBlock.empty()) return;
    std::vector<SceneObject*> blocks;
    for (const SelectBlock& entry : m_SelectBlock)
        if (SceneObject* org = entry.org.Get()) blocks.push_back(org);
    ReleaseSelectBlock(false);
    for (SceneObject* block : blocks) {
        setSelectBlock(copyBlock(block, false));
        m_SelectBlock.back().fresh = true;
        m_SelectBlock.back().source = Ref<SceneObject>(block);
    }
}
