/*
 * Both clicks reach the owning bar through PaletteBar; the edit click selects this button first,
 * so the entry being edited is also the current one.
 */
#include "palette/ButtonAddBlock.h"

#include "palette/PaletteBar.h"

using namespace platform;

void ButtonAddBlock::OnClickButtonAddBlock() {
    if (m_ButtonSelectBlock)
        if (auto* bar = m_ButtonSelectBlock->GetComponent<PaletteBar>()) bar->SetSelect(&GetSceneObject());
}

void ButtonAddBlock::OnClickButtonEditBlock() {
    OnClickButtonAddBlock();
    if (m_ButtonSelectBlock)
        if (auto* bar = m_ButtonSelectBlock->GetComponent<PaletteBar>()) bar->OpenEditBlock(&GetSceneObject(), m_EditBlock);
}
