/*
 * A click hands this button's block id, without its rotation, to the handler of the entry editor.
 */
#include "palette/ButtonBlockId.h"

#include "palette/PaletteEntryEditor.h"

using namespace platform;

void ButtonBlockId::OnClickButtonBlockId() {
    if (m_RawImageEditBlock)
        if (auto* editor = m_RawImageEditBlock->GetComponent<PaletteEntryEditor>())
            editor->OnClickButtonBlockId(m_EditBlock.id);
}
