#pragma once
// One button of the entry editor's catalogue list: a template's block id with rotation (0, 0, 0) and
// its thumbnail; a tap chooses that block id.
#include "palette/EditBlockHolder.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class ButtonBlockId : public platform::ComponentOf<ButtonBlockId, EditBlockHolder> {
public:
    static constexpr const char* kTypeName = "ButtonBlockId";

    platform::Ref<platform::SceneObject> m_RawImageEditBlock;  // the entry editor that owns this button

    void Awake() override { CopyNormalTintToHighlighted(); }

    void SetRawImageEditBlock(platform::SceneObject* rawImageEditBlock) { m_RawImageEditBlock = rawImageEditBlock; }
    void OnClickButtonBlockId();
};
