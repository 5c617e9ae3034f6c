#include "palette/RawImageEditBlock.h"

#include <cmath>

#include "palette/ButtonBlockId.h"
#include "palette/PaletteBar.h"
#include "palette/PaletteObjects.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "scene/SceneManager.h"

using namespace platform;

namespace {
void SetLabel(const Ref<SceneObject>& label, const std::string& text) {
    if (label)
        if (auto* t = label->GetComponent<Text>()) t->SetText(text);
}
}  // namespace

void RawImageEditBlock::OnEnable() {
    StartRoutine(updateEditBlock());
    StartRoutine(drawButtonBlockId());
}

void RawImageEditBlock::SetEditBlock(SceneObject* obj, const EditBlock& editBlock) {
    m_ButtonAddBlock = obj;
    m_BlockId = editBlock.id;
    m_BlockRotation = editBlock.rotation;
}

void RawImageEditBlock::OnClickButtonBlockId(const std::string& id) {
    const SceneManager* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    SceneObject* prefab = manager ? manager->GetPrefab(id) : nullptr;
    if (!prefab) {
        Log::Error("RawImageEditBlock::OnClickButtonBlockId(): no template named \"" + id + "\"");
        return;
    }
    // A template's own turn comes with it: choosing a block starts again from how the catalogue has it.
    m_BlockId = prefab->Name();
    m_BlockRotation = prefab->LocalEulerAngles();
    StartRoutine(updateEditBlock());
}

float RawImageEditBlock::NextQuarterTurn(float angle) {
    float a = angle + 90.0f;
    if (a > 360.0f) a = std::fmod(a, 360.0f);
    return a;
}

void RawImageEditBlock::rotate(int axis) {
    m_BlockRotation[axis] = NextQuarterTurn(m_BlockRotation[axis]);
    StartRoutine(updateEditBlock());
}

void RawImageEditBlock::OnClickButtonOK() { StartRoutine(setButtonSelectBlock()); }

void RawImageEditBlock::OnClickButtonCancel() { hide(); }

void RawImageEditBlock::hide() {
    if (m_RawImageEditBlock) m_RawImageEditBlock->SetActive(false);
}

Routine RawImageEditBlock::updateEditBlock() {
    SetLabel(m_TextId, m_BlockId);
    for (int axis = 0; axis < 3; ++axis) SetLabel(m_TextRotation[axis], EditBlockHolder::AngleText("XYZ"[axis], m_BlockRotation[axis]));
    co_await EndOfFrame();
}

Routine RawImageEditBlock::setButtonSelectBlock() {
    const EditBlock entry{m_BlockId, m_BlockRotation};
    co_await EndOfFrame();
    if (m_ButtonSelectBlock)
        if (auto* bar = m_ButtonSelectBlock->GetComponent<PaletteBar>()) bar->SetEditBlock(m_ButtonAddBlock.Get(), entry, nullptr);
    hide();
}

Routine RawImageEditBlock::drawButtonBlockId() {
    if (!m_GroupBlockId || !m_PrefabBlockId) co_return;
    while (m_GroupBlockId->ChildCount() > 0)
        PaletteObjects::RemoveAtOnce(m_GroupBlockId->Child(m_GroupBlockId->ChildCount() - 1));
    co_await NextFrame();
    const SceneManager* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    if (!manager) co_return;
    for (const Ref<SceneObject>& prefab : manager->m_PrefabBlocks) {
        if (!prefab) continue;
        const std::string id = prefab->Name();
        SceneObject* button = GetScene().Instantiate(*m_PrefabBlockId, m_GroupBlockId.Get());
        button->SetName(m_PrefabBlockId->Name() + " (" + id + ")");
        auto* blockId = button->GetComponent<ButtonBlockId>();
        if (!blockId) continue;
        blockId->SetRawImageEditBlock(&GetSceneObject());
        blockId->SetEditBlock(EditBlock{id, Vector3(0.0f)}, nullptr);
    }
}
