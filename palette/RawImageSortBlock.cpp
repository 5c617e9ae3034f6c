/*
 * Copies the stored palette into row objects and, on OK, writes the rows back in their child
 * order. The rows are the working copy, so reordering or removing them changes nothing stored
 * until OnClickButtonOK runs. OnEnable rebuilds the rows first and has their pictures requested a
 * frame later.
 */
#include "palette/RawImageSortBlock.h"

#include "palette/EditBlockList.h"
#include "palette/ElementIndex.h"
#include "palette/PaletteBar.h"
#include "palette/PaletteObjects.h"
#include "palette/ReOrderableList.h"
#include "palette/SortElement.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

using namespace platform;

namespace {
// The content also holds reference points, and a placeholder while a row is lifted; the tag keeps
// both out.
bool IsRow(const SceneObject* child) { return child->Tag() == RawImageSortBlock::STR_ELEMENT; }
}  // namespace

void RawImageSortBlock::OnEnable() {
    Restart();
    StartRoutine(drawRawImage());
}

Routine RawImageSortBlock::drawRawImage() {
    co_await NextFrame();
    if (!m_Content) co_return;
    for (SceneObject* child : m_Content->Children())
        if (IsRow(child))
            if (auto* element = child->GetComponent<SortElement>()) element->RequestThumbnail(m_EditBlockManager.Get());
}

void RawImageSortBlock::Restart() {
    if (!m_Content || !m_PrefabElement) return;
    // Collected first, since RemoveAtOnce changes the child list that the loop walks.
    std::vector<SceneObject*> rows;
    for (SceneObject* child : m_Content->Children())
        if (IsRow(child)) rows.push_back(child);
    for (SceneObject* row : rows) PaletteObjects::RemoveAtOnce(row);

    // Read as the bar reads it, so the dialog lists what the bar would show.
    const PaletteBar* bar = m_ButtonSelectBlock ? m_ButtonSelectBlock->GetComponent<PaletteBar>() : nullptr;
    const EditBlockList list = bar ? bar->ReadStored() : EditBlockList::ReadStored();
    for (size_t i = 0; i < list.editBlocks.size(); ++i) {
        SceneObject* row = GetScene().Instantiate(*m_PrefabElement, m_Content.Get());
        row->SetName(PaletteObjects::IndexedName(STR_ELEMENT, static_cast<int>(i)));
        // The third entry becomes SortElement02 with Index 2; a reorder changes neither.
        if (auto* index = row->GetComponent<ElementIndex>()) index->Index = static_cast<int>(i);
        if (auto* element = row->GetComponent<SortElement>()) element->SetEditBlock(list.editBlocks[i], nullptr);
    }
    if (auto* rect = m_Content->GetComponent<RectTransform>()) rect->SetAnchoredPosition({rect->AnchoredPosition().x, 0});
}

void RawImageSortBlock::OnClickButtonOK() {
    // A row still held by another finger goes back to its slot first, so it is stored with the rest.
    if (auto* orderable = GetSceneObject().GetComponentInChildren<ReOrderableList>()) orderable->LetGo();
    // A lifted row is a child of the list object, not of the content, so this walk would miss it
    // without the LetGo above.
    EditBlockList list;
    if (m_Content)
        for (SceneObject* child : m_Content->Children())
            if (IsRow(child))
                if (const auto* element = child->GetComponent<SortElement>()) list.editBlocks.push_back(element->GetEditBlock());
    // Stored before the bar restarts, because Restart reads the stored palette.
    list.Store();
    if (m_ButtonSelectBlock) {
        m_ButtonSelectBlock->SetActive(false);
        m_ButtonSelectBlock->SetActive(true);
        if (auto* bar = m_ButtonSelectBlock->GetComponent<PaletteBar>()) bar->Restart();
    }
    hide();
}

// The next OnEnable removes these rows and reads the store again, which is how the changes vanish.
void RawImageSortBlock::OnClickButtonCancel() { hide(); }

void RawImageSortBlock::hide() {
    if (m_RawImageSortBlock) m_RawImageSortBlock->SetActive(false);
}
