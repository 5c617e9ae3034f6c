#pragma once
// The palette entry editor: a dialog panel that makes a new palette entry or changes one. The person
// chooses a block id from the template catalogue, turns it in quarter turns about X, Y and Z and gives
// it a colour (a swatch, or "#RRGGBB" typed in the colour field) while a preview shows it; OK hands
// the entry to the palette bar, which stores it, and Cancel drops it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    BlockColor m_BlockColor;                                   // none: the shape's own
    // The colour swatches, each a button with its colour; the one of the entry's colour shows its
    // child "Check". The colour field ("#RRGGBB") and the notice under it that refuses what it holds.
    struct Swatch {
        platform::Ref<platform::SceneObject> button;
        BlockColor color;
    };
    std::vector<Swatch> m_Swatches;
    platform::Ref<platform::SceneObject> m_InputColor;
    platform::Ref<platform::SceneObject> m_TextColorNotice;

    void OnEnable() override;

    // Takes the palette button to edit (none for a new entry) and the entry to start from.
    void SetEditBlock(platform::SceneObject* obj, const EditBlock& editBlock);
    void OnClickButtonBlockId(const std::string& id) override;
    void OnClickButtonRotateX() { rotate(0); }
    void OnClickButtonRotateY() { rotate(1); }
    void OnClickButtonRotateZ() { rotate(2); }
    // A swatch was tapped: the entry takes its colour (the shape's own colour is kept as none).
    void OnClickButtonColor(BlockColor color);
    // The colour field changed: a colour takes effect at once and clears the notice; anything else
    // waits for the end of the edit.
    void OnValueChangedColor(const std::string& text);
    // The colour field was left: what is not a colour shows the notice and changes nothing (the text
    // stays for mending); an empty field is the shape's own colour.
    void OnEndEditColor(const std::string& text);
    // OK: refused with the notice while the colour field holds what is not a colour.
    void OnClickButtonOK();
    void OnClickButtonCancel();

    // The colour a field's text names: "#RRGGBB" or "RRGGBB", either case, white space around it
    // ignored. False for anything else, empty text included.
    static bool ReadColorText(std::string_view text, BlockColor& out);
    // The colour the entry shows: its own, or its shape's.
    BlockColor ShownColor() const;
    // The message under the colour field for text that is no colour.
    static constexpr const char* STR_COLOR_NOTICE = "Not a colour: type #RRGGBB";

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
    // The shape's own colour (none when its template has no drawn face).
    BlockColor defaultColor() const;
    // `color`, or none when it is the shape's own.
    BlockColor ownOrNone(BlockColor color) const;
    // The colour the field's text names (none for an empty field); nothing for text that is no colour.
    std::optional<BlockColor> fieldColor() const;
    // The field shows the entry's colour, the swatch of that colour its check, and the notice goes.
    void showColor();
    void setColorNotice(bool shown);
    void confirm(const EditBlock& entry, std::shared_ptr<platform::Texture> texture);
    void hide();

    bool m_confirming = false;  // OK was tapped and its thumbnail is being drawn
};
