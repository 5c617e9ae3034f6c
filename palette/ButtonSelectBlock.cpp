/*
 * Keeps the strip of buttons, the stored entry list and the controller's current entry in step.
 * Restart rebuilds the buttons from the stored list and makes the first one current; SetEditBlock
 * goes the other way, changing or adding a button and then storing the list read back from the
 * strip. Both clear m_LastSelect, the shared mark by which applySelection, run from LateUpdate,
 * tells that an entry must be handed over again. Thumbnails follow from a routine that waits a
 * frame.
 */
#include "palette/ButtonSelectBlock.h"

#include <algorithm>

#include "palette/ButtonAddBlock.h"
#include "palette/PaletteObjects.h"
#include "palette/RawImageEditBlock.h"
#include "platform/core/Scene.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneServices.h"

using namespace platform;

namespace {
ButtonAddBlock* PaletteButton(const Ref<SceneObject>& button) {
    return button ? button->GetComponent<ButtonAddBlock>() : nullptr;
}

void SetAnchoredX(SceneObject* object, float x) {
    if (auto* rect = object ? object->GetComponent<RectTransform>() : nullptr)
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

void Show(const Ref<SceneObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}
}  // namespace

void ButtonSelectBlock::Awake() {
    // Looked up before Restart, whose read of the stored list uses a block id check built on it.
    m_services = m_Manager ? m_Manager->GetComponent<SceneServices>() : nullptr;
    // The defaults are stored only when the key is missing, so a palette already stored is not
    // overwritten here.
    if (!Preferences::Shared().HasKey(EditBlockList::STR_KEY)) EditBlockList{m_DefaultBlock}.Store();
    // Hidden before Restart, which may show this notice; hiding it afterwards would lose the
    // message.
    Show(m_RawImagePaletteUnreadable, false);
    Restart();
    Show(m_RawImageEditBlock, false);
    Show(m_RawImageSortBlock, false);
    Show(m_RawImageButtonAddMax, false);
}

void ButtonSelectBlock::OnEnable() { StartRoutine(drawRawImage()); }

void ButtonSelectBlock::OnDisable() {
    if (auto* rect = GetSceneObject().GetComponent<RectTransform>()) SetAnchoredX(&GetSceneObject(), -2 * rect->RectSize().x);
}

void ButtonSelectBlock::LateUpdate() { applySelection(); }

void ButtonSelectBlock::applySelection() {
    // Runs ahead of the early return below, so the edit control is right in every frame, even when
    // the selection has not changed.
    if (m_ButtonEdit)
        if (auto* edit = m_ButtonEdit->GetComponent<Button>()) edit->SetInteractable(PaletteButton(m_Select) != nullptr);
    if (m_Select == m_LastSelect) return;
    m_LastSelect = m_Select;
    if (!m_Content) return;
    // Every button is made tappable again before the current one is disabled, so the previously
    // current button needs no tracking.
    for (SceneObject* child : m_Content->Children())
        if (auto* button = child->GetComponent<ButtonAddBlock>()) button->SetInteractable(true);
    if (ButtonAddBlock* current = PaletteButton(m_Select)) {
        current->SetInteractable(false);
        if (m_services) m_services->SetAddBlock(current->GetEditBlock());
    }
}

EditBlockList::KnownId ButtonSelectBlock::knownId() const {
    const SceneServices* manager = m_services;
    if (!manager) return {};
    return [manager](const std::string& id) { return manager->GetPrefab(id) != nullptr; };
}

SceneObject* ButtonSelectBlock::newButton(int index) {
    PLATFORM_ASSERT(m_PrefabButton && m_Content, "ButtonSelectBlock::newButton(): no button template or content");
    SceneObject* button = GetScene().Instantiate(*m_PrefabButton, m_Content.Get());
    button->SetName(PaletteObjects::IndexedName(STR_BUTTON, index));
    if (auto* add = button->GetComponent<ButtonAddBlock>()) add->m_ButtonSelectBlock = &GetSceneObject();
    return button;
}

void ButtonSelectBlock::Restart() {
    if (!m_Content) return;
    while (m_Content->ChildCount() > 0) PaletteObjects::RemoveAtOnce(m_Content->Child(m_Content->ChildCount() - 1));
    // A removed button counts as none: with an empty palette nothing is current.
    m_Select = nullptr;
    bool incomplete = false;
    const EditBlockList list = EditBlockList::ReadStored(knownId(), &incomplete);
    // What was left out is no longer in the palette: the person is told, not only the log.
    if (incomplete) Show(m_RawImagePaletteUnreadable, true);
    for (size_t i = 0; i < list.editBlocks.size(); ++i) {
        SceneObject* button = newButton(static_cast<int>(i));
        // No picture is passed here; the routine started at the end requests the missing ones.
        button->GetComponent<ButtonAddBlock>()->SetEditBlock(list.editBlocks[i], nullptr);
        if (i == 0) m_Select = button;
    }
    // Makes the next applySelection hand over the first entry. With an empty palette both
    // references are null, so it returns early and the controller is handed nothing.
    m_LastSelect = nullptr;
    SetAnchoredX(m_Content.Get(), 0);
    StartRoutine(drawRawImage());
}

Routine ButtonSelectBlock::drawRawImage() {
    co_await NextFrame();
    if (!m_Content) co_return;
    for (SceneObject* child : m_Content->Children())
        if (auto* button = child->GetComponent<ButtonAddBlock>(); button && !button->HasThumbnail())
            button->RequestThumbnail(m_EditBlockManager.Get());
}

void ButtonSelectBlock::OpenEditBlock(SceneObject* obj, const EditBlock& editBlock) {
    if (!m_RawImageEditBlock) return;
    if (auto* editor = m_RawImageEditBlock->GetComponent<RawImageEditBlock>()) editor->SetEditBlock(obj, editBlock);
    m_RawImageEditBlock->SetActive(true);
}

void ButtonSelectBlock::OnClickButtonAdd() {
    if (!CheckButton()) return;
    const ButtonAddBlock* current = PaletteButton(m_Select);
    // The new entry starts as a copy of the current one, else of the first default, else as a
    // default-constructed entry.
    EditBlock start = current ? current->GetEditBlock() : EditBlock{};
    if (!current && !m_DefaultBlock.empty()) start = m_DefaultBlock.front();
    OpenEditBlock(nullptr, start);
}

void ButtonSelectBlock::OnClickButtonSort() { Show(m_RawImageSortBlock, true); }

void ButtonSelectBlock::OnClickButtonEdit() {
    if (ButtonAddBlock* current = PaletteButton(m_Select)) current->OnClickButtonEditBlock();
}

bool ButtonSelectBlock::CheckButton() {
    if (m_Content && static_cast<int>(m_Content->ChildCount()) >= MAX_BUTTONS) {
        ShowButtonAddMaxError();
        return false;
    }
    return true;
}

void ButtonSelectBlock::ShowButtonAddMaxError() { Show(m_RawImageButtonAddMax, true); }
void ButtonSelectBlock::OnClickButtonAddMaxOK() { Show(m_RawImageButtonAddMax, false); }

void ButtonSelectBlock::OnClickButtonPaletteUnreadableOK() { Show(m_RawImagePaletteUnreadable, false); }

void ButtonSelectBlock::SetEditBlock(SceneObject* obj, const EditBlock& editBlock, std::shared_ptr<Texture> texture) {
    if (!m_Content) return;
    // A null button means a new entry. It goes at the end, its index being the count before it is
    // added: with five buttons, 00 to 04, the new one is AddBlock05.
    if (!obj) {
        obj = newButton(static_cast<int>(m_Content->ChildCount()));
        m_Select = obj;
        StartRoutine(ScrollLast());
    }
    if (auto* button = obj->GetComponent<ButtonAddBlock>()) button->SetEditBlock(editBlock, std::move(texture));
    // Must follow the button's own update, because Entries reads the list back from the buttons.
    EditBlockList{Entries()}.Store();
    // An edit of the current button leaves m_Select as it was; without this reset applySelection
    // would see no change and the controller would keep the old entry.
    m_LastSelect = nullptr;
    // The changed entry reaches the controller in the frame it was stored in, whose own end-of-frame
    // step has run already.
    if (IsActiveAndEnabled()) applySelection();
}

Routine ButtonSelectBlock::ScrollLast() {
    co_await Seconds(0.1);
    // Looked up after the wait, since the content may have gone by then. A strip 1200 wide in a
    // viewport of 800 ends at x = -400; one 500 wide stays at 0.
    auto* content = m_Content ? m_Content->GetComponent<RectTransform>() : nullptr;
    auto* viewport = content ? content->ParentRectTransform() : nullptr;
    if (!viewport) co_return;
    // The strip's end meets the viewport's right edge; a strip shorter than the viewport stays put.
    SetAnchoredX(m_Content.Get(), -std::max(0.0f, content->RectSize().x - viewport->RectSize().x));
}

std::vector<EditBlock> ButtonSelectBlock::Entries() const {
    std::vector<EditBlock> entries;
    if (!m_Content) return entries;
    for (SceneObject* child : m_Content->Children())
        if (const auto* button = child->GetComponent<ButtonAddBlock>()) entries.push_back(button->GetEditBlock());
    return entries;
}

int ButtonSelectBlock::SelectedIndex() const {
    const SceneObject* current = m_Select.Get();
    // A sibling index is a palette position only under the strip's content, so a button with
    // another parent counts as none.
    if (!current || !m_Content || current->Parent() != m_Content.Get()) return -1;
    return current->SiblingIndex();
}
