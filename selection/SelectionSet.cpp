// The selection of SceneManager: working copies, toggling, release, pivot, delete and duplicate.
#include "history/BlockHistory.h"
#include "platform/core/Scene.h"
#include "scene/Block.h"
#include "scene/SceneManager.h"

using namespace platform;

namespace {
void SetShapeLayer(SceneObject* block, const char* layer) {
    if (!block) return;
    if (SceneObject* shape = block->FindChild("Shape")) shape->SetLayer(layer);
}
}  // namespace

SceneObject* SceneManager::copyBlock(SceneObject* srcBlock, bool tmp) {
    SceneObject* copy = GetScene().Instantiate(*srcBlock, srcBlock->Parent());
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

void SceneManager::setSelectBlock(SceneObject* block) {
    if (!block) {
        if (m_SelectBlock.empty()) {
            m_BlockHistoryReq = false;
            return;
        }
        bool valid = true;
        for (const SelectBlock& entry : m_SelectBlock) {
            SceneObject* org = entry.org.Get();
            if (!org) continue;
            const Block* b = org->GetComponent<Block>();
            const Vector3 pos = GetSceneObject().InverseTransformPoint(org->Position());
            if (!enablePosition(pos, b ? b->m_Size : Vector3(1.0f))) {
                valid = false;
                break;
            }
        }
        for (const SelectBlock& entry : m_SelectBlock) {
            if (SceneObject* org = entry.org.Get()) {
                SetShapeLayer(org, STR_BLOCK);
                if (!valid) GetScene().Destroy(org);
            }
            GetScene().Destroy(entry.tmp.Get());
        }
        m_SelectBlock.clear();
        updateDraw();
        m_BlockHistoryReq = false;
        return;
    }

    for (auto it = m_SelectBlock.begin(); it != m_SelectBlock.end(); ++it) {
        if (it->org.Get() != block) continue;
        SetShapeLayer(block, STR_BLOCK);
        GetScene().Destroy(it->tmp.Get());
        m_SelectBlock.erase(it);
        return;
    }
    SceneObject* copy = copyBlock(block, true);
    copy->SetParent(m_GroupSelectBlock.Get(), KeepWorldPose::Yes);
    SetShapeLayer(block, STR_SELECT);
    SetShapeLayer(copy, STR_SELECT);
    m_SelectBlock.push_back({Ref<SceneObject>(block), Ref<SceneObject>(copy)});
}

void SceneManager::ReleaseSelectBlock(bool addHistory) {
    if (addHistory && !m_SelectBlock.empty()) addBlockHistory();
    setSelectBlock(nullptr);
}

void SceneManager::setSelectBlockCenter() {
    if (m_SelectBlock.empty() || !m_GroupSelectBlock) return;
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
    const Vector3 delta = centre - m_GroupSelectBlock->Position();
    m_GroupSelectBlock->SetPosition(centre);
    for (const SelectBlock& entry : m_SelectBlock) {
        SceneObject* tmp = entry.tmp.Get();
        if (!tmp) continue;
        if (tmp->Parent() == m_GroupSelectBlock.Get()) tmp->SetPosition(tmp->Position() - delta);
        tmp->SetParent(m_GroupSelectBlock.Get(), KeepWorldPose::Yes);
    }
}

void SceneManager::selectDelBlock() {
    if (m_SelectBlock.empty()) return;
    for (const SelectBlock& entry : m_SelectBlock) GetScene().Destroy(entry.org.Get());
    ReleaseSelectBlock(false);
    updateDraw();
    m_BlockHistory->StartRoutine(m_BlockHistory->addHistoryDelay());
}

void SceneManager::selectDuplicateBlock() {
    if (m_SelectBlock.empty()) return;
    std::vector<SceneObject*> blocks;
    for (const SelectBlock& entry : m_SelectBlock)
        if (SceneObject* org = entry.org.Get()) blocks.push_back(org);
    ReleaseSelectBlock(false);
    for (SceneObject* block : blocks) setSelectBlock(copyBlock(block, false));
}

void SceneManager::SetSelectMode(int mode) {
    m_SelectMode = mode;
    switch (mode) {
        case SELECT_MOVE:
        case SELECT_ROTATE:
            if (!m_SelectBlock.empty()) setSelectBlockCenter();
            break;
        case SELECT_DUPLICATE:
            if (!m_SelectBlock.empty()) {
                addBlockHistory();
                selectDuplicateBlock();
                setSelectBlockCenter();
                m_SelectMode = SELECT_MOVE;
            }
            break;
        case SELECT_DELETE:
            if (!m_SelectBlock.empty()) {
                addBlockHistory();
                selectDelBlock();
            }
            m_SelectMode = SELECT_NONE;
            break;
        default:
            break;
    }
}
