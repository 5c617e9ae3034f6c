#pragma once
// The palette bar: a horizontal strip of palette buttons, one per entry in palette order, of which the
// one tapped last is the current entry that taps on the scene add. The buttons are the palette: their
// order is the palette's, and every store rebuilds the stored list from them, first button first.
// From the bar the entry editor adds and changes entries and the sorting dialog reorders them.
#include <memory>
#include <string>
#include <vector>

#include "palette/EditBlockList.h"
#include "palette/PaletteBar.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Texture.h"
#include "scene/EditBlock.h"

class SceneServices;

class ButtonSelectBlock : public platform::ComponentOf<ButtonSelectBlock, PaletteBar> {
public:
    static constexpr const char* kTypeName = "ButtonSelectBlock";
    // Buttons are named this followed by their index in two digits at least: AddBlock00, AddBlock01, ...
    static constexpr const char* STR_BUTTON = "AddBlock";
    // The palette holds entries 0 to 99.
    static constexpr int MAX_BUTTONS = static_cast<int>(EditBlockList::kMaxEntries);

    platform::Ref<platform::SceneObject> m_Manager;             // carries the scene controller
    platform::Ref<platform::SceneObject> m_EditBlockManager;    // carries the preview renderer
    platform::Ref<platform::SceneObject> m_PrefabButton;        // template of a palette button
    platform::Ref<platform::SceneObject> m_Content;             // the strip's content: the palette buttons
    platform::Ref<platform::SceneObject> m_RawImageEditBlock;   // the entry editor's panel
    platform::Ref<platform::SceneObject> m_RawImageSortBlock;   // the sorting dialog's panel
    platform::Ref<platform::SceneObject> m_RawImageButtonAddMax;  // the full-palette notice
    // The notice that the stored palette could not be read whole (entries or all of it left out).
    platform::Ref<platform::SceneObject> m_RawImagePaletteUnreadable;
    platform::Ref<platform::SceneObject> m_ButtonEdit;          // edits the current entry; greyed without one
    platform::Ref<platform::SceneObject> m_Select;              // the current entry's button
    platform::Ref<platform::SceneObject> m_LastSelect;          // the button last applied; none applies again
    // The default palette; its first entry also starts a new entry when none is current.
    std::vector<EditBlock> m_DefaultBlock{{"block_cube", {0, 0, 0}},
                                          {"block_cylinder", {0, 0, 0}},
                                          {"block_prism", {0, 0, 0}},
                                          {"block_triangle", {0, 0, 0}},
                                          {"block_shere", {0, 0, 0}}};

    void Awake() override;
    // Shown, the bar draws the thumbnails it lacks; hidden, it moves two widths to the left, and the
    // set-up's layout puts it back in place when it is shown again.
    void OnEnable() override;
    void OnDisable() override;
    // The end-of-frame selection step: hands a newly current entry to the scene controller.
    void LateUpdate() override;

    void Restart() override;
    EditBlockList ReadStored() const override { return EditBlockList::ReadStored(knownId()); }
    void OpenEditBlock(platform::SceneObject* obj, const EditBlock& editBlock) override;
    void OnClickButtonAdd();
    void OnClickButtonSort();
    // The bar's edit control: the current entry's edit control.
    void OnClickButtonEdit();
    // Whether another entry fits; shows the full-palette notice when not.
    bool CheckButton();
    void ShowButtonAddMaxError();
    void OnClickButtonAddMaxOK();
    void OnClickButtonPaletteUnreadableOK();
    void SetEditBlock(platform::SceneObject* obj, const EditBlock& editBlock,
                      std::shared_ptr<platform::Texture> texture) override;
    void SetSelect(platform::SceneObject* button) override { m_Select = button; }
    // The bar's thumbnail pass: a frame later, once new buttons are awake, asks for the picture of
    // every button that does not show its own entry yet; they are drawn one a frame in bar order.
    platform::Routine drawRawImage();
    // Scrolls the strip to its end a moment after a new button was added, once it is laid out.
    platform::Routine ScrollLast();

    // The entries in bar order, and the index of the current one (-1 with none).
    std::vector<EditBlock> Entries() const;
    int SelectedIndex() const;

private:
    platform::SceneObject* newButton(int index);
    // Marks the current entry's button and hands its entry to the controller when it changed.
    void applySelection();
    EditBlockList::KnownId knownId() const;

    SceneServices* m_services = nullptr;
};
