#pragma once
// The desktop's keyboard shortcuts, each doing what its button does: Ctrl+Z undo, Ctrl+Y and
// Ctrl+Shift+Z redo (pressing the undo and redo buttons, so they act only when those can); Delete or
// Backspace and Ctrl+D the select-mode bar's delete and duplicate buttons (while it shows, that is
// while something is selected); Ctrl+A every block selected in point mode; and Ctrl+S, Ctrl+O and
// Ctrl+N the menu's save, open and new-design entries (opening the menu first, as a person would,
// which releases the selection). All but the file shortcuts wait while any dialog is showing; those
// work on the editing screen and from the open menu, and their dialog's Back or Cancel returns to
// where the shortcut was pressed. Enter and Escape in dialogs belong to the dialogs themselves
// (DialogPanel).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class RawImageMenu;

class ShortcutKeys : public platform::ComponentOf<ShortcutKeys> {
public:
    static constexpr const char* kTypeName = "ShortcutKeys";

    // How the tooltips and the menu's entries name the shortcuts.
    static constexpr const char* KEYS_UNDO = "Ctrl+Z";
    static constexpr const char* KEYS_REDO = "Ctrl+Y";
    static constexpr const char* KEYS_DELETE = "Delete";
    static constexpr const char* KEYS_DUPLICATE = "Ctrl+D";
    static constexpr const char* KEYS_SELECT_ALL = "Ctrl+A";
    static constexpr const char* KEYS_NEW = "Ctrl+N";
    static constexpr const char* KEYS_OPEN = "Ctrl+O";
    static constexpr const char* KEYS_SAVE = "Ctrl+S";
    static constexpr const char* KEYS_BACK = "Esc";

    // Fields (set-up).
    platform::Ref<platform::SceneObject> m_Manager;             // the scene controller's object
    platform::Ref<platform::SceneObject> m_ButtonMenu;          // carries ButtonMenu
    platform::Ref<platform::SceneObject> m_RawImageMenu;        // the menu panel, carrying RawImageMenu
    platform::Ref<platform::SceneObject> m_ButtonHistoryPrev;   // the undo button
    platform::Ref<platform::SceneObject> m_ButtonHistoryNext;   // the redo button
    platform::Ref<platform::SceneObject> m_ButtonSelectDelete;  // the select-mode bar's delete button
    platform::Ref<platform::SceneObject> m_ButtonSelectDuplicate;  // and its duplicate button

    void Update() override;

private:
    // A button hidden (the select-mode bar without a selection) or not interactable takes no press.
    void press(const platform::Ref<platform::SceneObject>& button);
    void fromMenu(void (RawImageMenu::*entry)());
};
