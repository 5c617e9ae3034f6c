#pragma once
// The palette entry editor: a dialog panel that makes a new palette entry or changes one. The person
// chooses a block id from the template catalogue and turns it in quarter turns about X, Y and Z while a
// preview shows it; OK hands the entry to the palette bar, which stores it, and Cancel drops it.
#include <array>
#include <memory>
#include <string>

#include "palette/PaletteEntryEditor.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "scene/EditBlock.h"

namespace platform {
class Texture;
}

class RawImageEditBlock : public platform::ComponentOf<RawImageEditBlock, PaletteEntryEditor> {
public:
    static constexpr const char* kTypeName = "RawImageEditBlock";

    platform::Ref<platform::SceneObject> m_Manager;            // carries the scene controller and its catalogue
    platform::Ref<platform::SceneObject> m_EditBlockManager;   // carries the preview renderer
    platform::Ref<platform::SceneObject> m_RawImageEditBlock;  // the editor's own panel
    platform::Ref<platform::SceneObject> m_ButtonSelectBlock;  // the palette bar
    platform::Ref<platform::SceneObject> m_GroupBlockId;       // holds the catalogue buttons
    platform::Ref<platform::SceneObject> m_PrefabBlockId;      // template of a catalogue button
    platform::Ref<platform::SceneObject> m_RawImagePreview;    // the preview of the entry being edited
    platform::Ref<platform::SceneObject> m_TextId;             // label: the block id being edited
    // Labels that show the angle about X, Y and Z (optional).
    std::array<platform::Ref<platform::SceneObject>, 3> m_TextRotation;
    platform::Ref<platform::SceneObject> m_ButtonAddBlock;     // the palette button edited; none for a new entry
    std::string m_BlockId;
    platform::Vector3 m_BlockRotation{0.0f};

    void OnEnable() override;

    // Takes the palette button to edit (none for a new entry) and the entry to start from.
    void SetEditBlock(platform::SceneObject* obj, const EditBlock& editBlock);
    void OnClickButtonBlockId(const std::string& id) override;
    void OnClickButtonRotateX() { rotate(0); }
    void OnClickButtonRotateY() { rotate(1); }
    void OnClickButtonRotateZ() { rotate(2); }
    void OnClickButtonOK();
    void OnClickButtonCancel();

    // Refreshes the label, and the preview once the thumbnail queue has drawn the entry as it stands.
    void updateEditBlock();
    // Has the confirmed entry's thumbnail drawn, then hands both to the bar and closes.
    void setButtonSelectBlock();
    // Rebuilds the catalogue list, each button asking for its own thumbnail.
    platform::Routine drawButtonBlockId();

    // A quarter turn more: 90, 180, 270, 360, 90, ... (a sum of exactly 360 stays 360).
    static float NextQuarterTurn(float angle);

private:
    void rotate(int axis);
    void confirm(const EditBlock& entry, std::shared_ptr<platform::Texture> texture);
    void hide();

    bool m_confirming = false;  // OK was tapped and its thumbnail is being drawn
};
