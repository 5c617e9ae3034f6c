/*
 * Edits one palette entry in a panel, on a working copy of its id, rotation and colour. The copy
 * is loaded first and shown when the panel is enabled; each control then changes it and asks the
 * thumbnail queue for a new preview. OK draws the entry once more and passes it with its picture
 * to the palette bar, which stores it, and then the panel hides. Cancel only hides the panel, so
 * the bar is told nothing. Previews and the final picture are requested under the same owner, so a
 * newer request can cancel an older one.
 */
#include "palette/RawImageEditBlock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "thumbnails/ThumbnailQueue.h"
#include "palette/ButtonBlockId.h"
#include "palette/PaletteBar.h"
#include "palette/PaletteObjects.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "scene/Block.h"
#include "scene/SceneServices.h"

using namespace platform;

namespace {
void SetLabel(const Ref<SceneObject>& label, const std::string& text) {
    if (label)
        if (auto* t = label->GetComponent<Text>()) t->SetText(text);
}
}  // namespace

void RawImageEditBlock::OnEnable() {
    // A confirmation leaves this flag set. Without the reset, a reopened panel would draw no
    // preview and ignore OK.
    m_confirming = false;
    showColor();
    updateEditBlock();
    StartRoutine(drawButtonBlockId());
}

// Fills the working copy and refreshes nothing, so it has to run before the panel is enabled. A
// null `obj` stands for a new entry.
void RawImageEditBlock::SetEditBlock(SceneObject* obj, const EditBlock& editBlock) {
    m_ButtonAddBlock = obj;
    m_BlockId = editBlock.id;
    m_BlockRotation = editBlock.rotation;
    m_BlockColor = editBlock.color;
}

void RawImageEditBlock::OnClickButtonBlockId(const std::string& id) {
    const SceneServices* manager = m_Manager ? m_Manager->GetComponent<SceneServices>() : nullptr;
    SceneObject* prefab = manager ? manager->GetPrefab(id) : nullptr;
    // An unknown id leaves the entry and the panel as they were.
    if (!prefab) {
        Log::Error("RawImageEditBlock::OnClickButtonBlockId(): no template named \"" + id + "\"");
        return;
    }
    // A template's own turn comes with it: choosing a block starts again from how the catalogue has it.
    m_BlockId = prefab->Name();
    m_BlockRotation = prefab->LocalEulerAngles();
    // A colour chosen stays with the new shape; without one the field shows the new shape's own. Text
    // in the field that is no colour stays there, to be mended.
    if (fieldColor().has_value()) showColor();
    updateEditBlock();
}

// Gives the colour read, an unset colour for blank text, or nullopt for text that is no colour.
// Without an input field the working copy's colour stands in, so OK can still go through.
std::optional<BlockColor> RawImageEditBlock::fieldColor() const {
    const InputField* field = m_InputColor ? m_InputColor->GetComponent<InputField>() : nullptr;
    if (!field) return m_BlockColor;
    const std::string& text = field->GetText();
    BlockColor color;
    if (ReadColorText(text, color)) return color;
    // all_of is true for an empty range, so "" counts as blank just as "  " does. The cast is
    // needed because isspace is undefined for negative char values, which bytes of non-ASCII text
    // can be.
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }))
        return BlockColor();
    return std::nullopt;
}

// Looks the template up by m_BlockId, so a new id must be set before its colour is shown or
// compared.
BlockColor RawImageEditBlock::defaultColor() const {
    const SceneServices* manager = m_Manager ? m_Manager->GetComponent<SceneServices>() : nullptr;
    const SceneObject* prefab = manager ? manager->GetPrefab(m_BlockId) : nullptr;
    const Block* block = prefab ? prefab->GetComponent<Block>() : nullptr;
    return block ? block->DefaultColor() : BlockColor();
}

// A colour equal to the shape's own is kept as unset. If the shape's own is #E04040, choosing
// #E04040 gives an unset colour, and the stored entry gets no "color" key.
BlockColor RawImageEditBlock::ownOrNone(BlockColor color) const {
    return color.IsSet() && color == defaultColor() ? BlockColor() : color;
}

BlockColor RawImageEditBlock::ShownColor() const { return m_BlockColor.IsSet() ? m_BlockColor : defaultColor(); }

bool RawImageEditBlock::ReadColorText(std::string_view text, BlockColor& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // The "#" may be left out: " E04040 " is trimmed to "E04040" and parsed as "#E04040".
    if (!text.empty() && text.front() != '#') return BlockColor::ParseHex("#" + std::string(text), out);
    return BlockColor::ParseHex(text, out);
}

void RawImageEditBlock::setColorNotice(bool shown) {
    if (m_TextColorNotice) m_TextColorNotice->SetActive(shown);
}

void RawImageEditBlock::showColor() {
    const BlockColor shown = ShownColor();
    // Written without notification, so that filling the field does not count as the person typing
    // in it.
    if (m_InputColor)
        if (auto* field = m_InputColor->GetComponent<InputField>()) field->SetTextWithoutNotify(shown.Hex());
    // Compared with the colour shown, not the one stored, so the swatch of the shape's own colour
    // is checked even while m_BlockColor is unset.
    for (const Swatch& swatch : m_Swatches)
        if (swatch.button)
            if (SceneObject* check = swatch.button->FindChild("Check")) check->SetActive(swatch.color == shown);
    setColorNotice(false);
}

void RawImageEditBlock::OnClickButtonColor(BlockColor color) {
    m_BlockColor = ownOrNone(color);
    showColor();
    updateEditBlock();
}

void RawImageEditBlock::OnValueChangedColor(const std::string& text) {
    BlockColor color;
    // Half-typed text changes nothing and raises no notice; that waits for the end of the edit.
    if (!ReadColorText(text, color)) return;
    m_BlockColor = ownOrNone(color);
    setColorNotice(false);
    // Only the checks are updated here. Calling showColor() would rewrite the field during typing,
    // turning "E04040" into "#E04040" under the cursor.
    for (const Swatch& swatch : m_Swatches)
        if (swatch.button)
            if (SceneObject* check = swatch.button->FindChild("Check")) check->SetActive(swatch.color == color);
    updateEditBlock();
}

void RawImageEditBlock::OnEndEditColor(const std::string& /*text*/) {
    // Blank text yields an unset colour, which puts the shape's own colour back in the field.
    if (const std::optional<BlockColor> color = fieldColor())
        OnClickButtonColor(*color);
    else
        // What was typed stays, to be mended; the entry keeps the colour it had.
        setColorNotice(true);
}

float RawImageEditBlock::NextQuarterTurn(float angle) {
    float a = angle + 90.0f;
    // Exactly 360 is kept, since only larger sums are reduced: 270 gives 360, 360 gives 90, and
    // 300 gives 30.
    if (a > 360.0f) a = std::fmod(a, 360.0f);
    return a;
}

void RawImageEditBlock::rotate(int axis) {
    m_BlockRotation[axis] = NextQuarterTurn(m_BlockRotation[axis]);
    updateEditBlock();
}

void RawImageEditBlock::OnClickButtonOK() {
    // What the field holds is what the person sees as the entry's colour.
    const std::optional<BlockColor> color = fieldColor();
    // Going on with unreadable text would store the last readable colour while the field shows
    // something else, so the panel stays open.
    if (!color) {
        setColorNotice(true);
        return;
    }
    m_BlockColor = ownOrNone(*color);
    setButtonSelectBlock();
}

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
    // The labels are already up to date; only the picture is skipped. During a confirmation the
    // Cancel below would drop the very request that closes the panel.
    if (!queue || !preview || m_confirming || m_BlockId.empty()) return;
    // Only the newest preview is worth drawing, and it is what the person is looking at.
    queue->Cancel(*this);
    // Hides the picture of the previous state until the callback brings the new one.
    preview->SetEnabled(false);
    queue->RequestEntryNow(*this, EditBlock{m_BlockId, m_BlockRotation, m_BlockColor},
                           [image = Ref<RawImage>(preview)](std::shared_ptr<Texture> texture) {
                               if (!image) return;
                               image->SetTexture(std::move(texture));
                               image->SetEnabled(true);
                           });
}

void RawImageEditBlock::setButtonSelectBlock() {
    // A second press of OK while the picture is being drawn is ignored.
    if (m_confirming) return;
    // A copy, so that a rotation pressed while the picture is drawn cannot separate the stored
    // entry from its picture.
    const EditBlock entry{m_BlockId, m_BlockRotation, ownOrNone(m_BlockColor)};
    ThumbnailQueue* queue = ThumbnailQueue::Of(m_EditBlockManager.Get());
    if (!queue) {
        // With no queue there is no picture to wait for: the entry is stored at once with a null
        // texture.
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
    // The panel hides even when no bar is found to take the entry.
    if (m_ButtonSelectBlock)
        if (auto* bar = m_ButtonSelectBlock->GetComponent<PaletteBar>())
            bar->SetEditBlock(m_ButtonAddBlock.Get(), entry, std::move(texture));
    hide();
}

// Rebuilds the catalogue buttons each time the panel is enabled, which is why the old ones are
// removed first.
Routine RawImageEditBlock::drawButtonBlockId() {
    if (!m_GroupBlockId || !m_PrefabBlockId) co_return;
    // RemoveAtOnce detaches the child immediately; that makes ChildCount() fall and the loop end.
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
        blockId->SetEditBlock(EditBlock{id, Vector3(0.0f), BlockColor()}, nullptr);
        // Has to follow SetEditBlock, because the request draws the entry held at that moment.
        blockId->RequestThumbnail(m_EditBlockManager.Get());
    }
}
