#pragma once
// One palette button of the palette bar: its entry and thumbnail; a tap makes it the current entry,
// its edit control opens the entry editor on it.
#include "palette/EditBlockHolder.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class ButtonAddBlock : public platform::ComponentOf<ButtonAddBlock, EditBlockHolder> {
public:
    static constexpr const char* kTypeName = "ButtonAddBlock";

    platform::Ref<platform::SceneObject> m_ButtonSelectBlock;  // the bar that owns this button

    void Awake() override { CopyNormalTintToHighlighted(); }

    void OnClickButtonAddBlock();
    void OnClickButtonEditBlock();
};
