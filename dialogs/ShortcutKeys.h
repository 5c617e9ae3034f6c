#pragma once
// The desktop's keyboard shortcuts, each doing what its button does: Ctrl+Z undo, Ctrl+Y and
// Ctrl+Shift+Z redo (pressing the undo and redo buttons, so they act only when those can), and Ctrl+S,
// Ctrl+O and Ctrl+N the menu's save, open and new-design entries (opening the menu first, as a person
// would, which releases the selection). Undo and redo wait while any dialog is showing; the file
// shortcuts work on the editing screen and from the open menu. Enter and Escape in dialogs belong to
// the dialogs themselves (DialogPanel).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class RawImageMenu;

class ShortcutKeys : public platform::ComponentOf<ShortcutKeys> {
public:
    static constexpr const char* kTypeName = "ShortcutKeys";

    // Fields (set-up).
    platform::Ref<platform::SceneObject> m_ButtonMenu;         // carries ButtonMenu
    platform::Ref<platform::SceneObject> m_RawImageMenu;       // the menu panel, carrying RawImageMenu
    platform::Ref<platform::SceneObject> m_ButtonHistoryPrev;  // the undo button
    platform::Ref<platform::SceneObject> m_ButtonHistoryNext;  // the redo button

    void Update() override;

private:
    void press(const platform::Ref<platform::SceneObject>& button);
    void fromMenu(void (RawImageMenu::*entry)());
};
