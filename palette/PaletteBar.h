#pragma once
// What the palette's buttons and its entry editor ask of the palette bar. They reach the bar through
// this face of it, so the bar, which makes the buttons and opens the editor, and they, which report
// back to it, do not include each other.
#include <memory>

#include "palette/EditBlockList.h"
#include "platform/core/Component.h"
#include "scene/EditBlock.h"

namespace platform {
class SceneObject;
class Texture;
}  // namespace platform

class PaletteBar : public platform::Component {
public:
    // Makes a palette button the current entry's; it takes effect in the bar's end-of-frame step.
    virtual void SetSelect(platform::SceneObject* button) = 0;
    // Opens the entry editor on a palette button (none for a new entry) starting from `editBlock`.
    virtual void OpenEditBlock(platform::SceneObject* obj, const EditBlock& editBlock) = 0;
    // The entry editor's result: stores the entry in `obj` (none appends a new button) and the palette.
    virtual void SetEditBlock(platform::SceneObject* obj, const EditBlock& editBlock,
                              std::shared_ptr<platform::Texture> texture) = 0;
    // Rebuilds the bar from the stored palette.
    virtual void Restart() = 0;
    // The stored palette as the bar reads it: empty unless every entry names a catalogue template.
    virtual EditBlockList ReadStored() const = 0;
};
