#include "palette/RawImageEditBlock.h"

#include <cmath>

#include "thumbnails/ThumbnailQueue.h"
#include "palette/ButtonBlockId.h"
#include "palette/PaletteBar.h"
#include "palette/PaletteObjects.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "scene/SceneServices.h"

using namespace platform;

namespace {
void SetLabel(const Ref<SceneObject>& label, const std::string& text) {
    if (label)
        if (auto* t = label->GetComponent<Text>()) t->SetText(text);
}
}  // namespace

void RawImageEditBlock::OnEnable() {
    m_confirming = false;
    updateEditBlock();
    StartRoutine(drawButtonBlockId());
}

void RawImageEditBlock::SetEditBlock(SceneObject* obj, const EditBlock& editBlock) {
    m_ButtonAddBlock = obj;
    m_BlockId = editBlock.id;
    m_BlockRotation = editBlock.rotation;
}

void RawImageEditBlock::OnClickButtonBlockId(const std::string& id) {
    const SceneServices* manager = m_Manager ? m_Manager->GetComponent<SceneServices>() : nullptr;
    SceneObject* prefab = manager ? manager->GetPrefab(id) : nullptr;
    if (!prefab) {
        Log::Error("RawImageEditBlock::OnClickButtonBlockId(): no template named \"" + id + "\"");
        return;
    }
    // A template's own turn comes with it: choosing a block starts again from how the catalogue has it.
    m_BlockId = prefab->Name();
    m_BlockRotation = prefab->LocalEulerAngles();
    updateEditBlock();
}

float RawImageEditBlock::NextQuarterTurn(float angle) {
    float a = angle + 90.0f;
    if (a > 360.0f) a = std::fmod(a, 360.0f);
    return a;
}

void RawImageEditBlock::rotate(int axis) {
    m_BlockRotation[axis] = NextQuarterTurn(m_BlockRotation[axis]);
    updateEditBlock();
}

void RawImageEditBlock::OnClickButtonOK() { setButtonSelectBlock(); }

void RawImageEditBlock::OnClickButtonCancel() { hide(); }

void RawImageEditBlock::hide() {
    if (m_RawImageEditBlock) m_RawImageEditBlock->SetActive(false);
}

void RawImageEditBlock::updateEditBlock() {
    SetLabel(m_TextId, m_BlockId);
    for (int axis = 0; axis < 3; ++axis)
        SetLabel(m_TextRotation[axis], EditBlockHolder::AngleText("XYZ"[axis], m_BlockRotation[axis]));
    ThumbnailQueue* queue = ThumbnailQueue::Of(m_EditBlockManager.Get());
    RawImage* preview = m_RawImagePreview ? m_RawImagePreview->GetComponent<RawImage>() : nullptr;
    if (!queue || !preview || m_confirming || m_BlockId.empty()) return;
    // Only the newest preview is worth drawing, and it is what the person is looking at.
    queue->Cancel(*this);
    preview->SetEnabled(false);
    queue->RequestEntryNow(*this, EditBlock{m_BlockId, m_BlockRotation},
                           [image = Ref<RawImage>(preview)](std::shared_ptr<Texture> texture) {
                               if (!image) return;
                               image->SetTexture(std::move(texture));
                               image->SetEnabled(true);
                           });
}

void RawImageEditBlock::setButtonSelectBlock() {
    if (m_confirming) return;
    const EditBlock entry{m_BlockId, m_BlockRotation};
    ThumbnailQueue* queue = ThumbnailQueue::Of(m_EditBlockManager.Get());
    if (!queue) {
        confirm(entry, nullptr);
        return;
    }
    m_confirming = true;
    queue->Cancel(*this);
    // Drawn in this frame even when the bar's pass has a backlog, so the panel closes with it.
    queue->RequestEntryNow(*this, entry, [self = Ref<RawImageEditBlock>(this), entry](std::shared_ptr<Texture> texture) {
        if (self) self->confirm(entry, std::move(texture));
    });
}

void RawImageEditBlock::confirm(const EditBlock& entry, std::shared_ptr<Texture> texture) {
    if (m_ButtonSelectBlock)
        if (auto* bar = m_ButtonSelectBlock->GetComponent<PaletteBar>())
            bar->SetEditBlock(m_ButtonAddBlock.Get(), entry, std::move(texture));
    hide();
}

Routine RawImageEditBlock::drawButtonBlockId() {
    if (!m_GroupBlockId || !m_PrefabBlockId) co_return;
    while (m_GroupBlockId->ChildCount() > 0)
        PaletteObjects::RemoveAtOnce(m_GroupBlockId->Child(m_GroupBlockId->ChildCount() - 1));
    co_await NextFrame();
    const SceneServices* manager = m_Manager ? m_Manager->GetComponent<SceneServices>() : nullptr;
    if (!manager) co_return;
    for (const Ref<SceneObject>& prefab : manager->GetPrefabs()) {
        if (!prefab) continue;
        const std::string id = prefab->Name();
        SceneObject* button = GetScene().Instantiate(*m_PrefabBlockId, m_GroupBlockId.Get());
        button->SetName(m_PrefabBlockId->Name() + " (" + id + ")");
        auto* blockId = button->GetComponent<ButtonBlockId>();
        if (!blockId) continue;
        blockId->SetRawImageEditBlock(&GetSceneObject());
        blockId->SetEditBlock(EditBlock{id, Vector3(0.0f)}, nullptr);
        blockId->RequestThumbnail(m_EditBlockManager.Get());
    }
}
