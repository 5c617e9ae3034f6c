/*
 * Polls the keyboard on every Update and hands a pressed shortcut to whatever already does that
 * work: a Button's Press, SceneManager::SelectAllBlocks or a RawImageMenu entry. The topmost
 * dialog decides which shortcuts are heard. Nothing is remembered between frames, and an unset
 * reference or missing component leaves its shortcut without effect.
 */
#include "dialogs/ShortcutKeys.h"

#include "dialogs/ButtonMenu.h"
#include "dialogs/RawImageMenu.h"
#include "editor/SceneManager.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/DialogPanel.h"

using namespace platform;

void ShortcutKeys::Update() {
    const Input& input = GetScene().GetModule<Input>();
    const DialogPanel* top = DialogPanel::Topmost(GetScene());
    // Tests for the very menu object, so another dialog on top of the menu makes this false and
    // holds back the file shortcuts too.
    const bool menuOrNothing = !top || (m_RawImageMenu && &top->GetSceneObject() == m_RawImageMenu.Get());
    if (!top) {
        if (input.ShortcutPressedThisFrame('z', KeyMods::Ctrl)) press(m_ButtonHistoryPrev);
        if (input.ShortcutPressedThisFrame('y', KeyMods::Ctrl) ||
            input.ShortcutPressedThisFrame('z', KeyMods::Ctrl | KeyMods::Shift))
            press(m_ButtonHistoryNext);
        if (input.KeyPressedThisFrame(Key::Delete) || input.KeyPressedThisFrame(Key::Backspace))
            press(m_ButtonSelectDelete);
        if (input.ShortcutPressedThisFrame('d', KeyMods::Ctrl)) press(m_ButtonSelectDuplicate);
        // Goes straight to the controller, which enters point mode before it selects.
        if (input.ShortcutPressedThisFrame('a', KeyMods::Ctrl) && m_Manager)
            if (auto* manager = m_Manager->GetComponent<SceneManager>()) manager->SelectAllBlocks();
    }
    if (menuOrNothing) {
        // The else chain lets at most one file entry start in a frame, save first.
        if (input.ShortcutPressedThisFrame('s', KeyMods::Ctrl)) fromMenu(&RawImageMenu::OnClickButtonFileSave);
        else if (input.ShortcutPressedThisFrame('o', KeyMods::Ctrl)) fromMenu(&RawImageMenu::OnClickButtonFileOpen);
        else if (input.ShortcutPressedThisFrame('n', KeyMods::Ctrl)) fromMenu(&RawImageMenu::OnClickButtonFileNew);
    }
}

void ShortcutKeys::press(const Ref<SceneObject>& button) {
    if (button)
        if (auto* b = button->GetComponent<Button>()) b->Press();
}

// The entry is not called here but passed on to OpenForShortcut, along with whether the menu was
// already open.
void ShortcutKeys::fromMenu(void (RawImageMenu::*entry)()) {
    auto* buttonMenu = m_ButtonMenu ? m_ButtonMenu->GetComponent<ButtonMenu>() : nullptr;
    auto* menu = m_RawImageMenu ? m_RawImageMenu->GetComponent<RawImageMenu>() : nullptr;
    // Both are checked before anything changes, or the selection could be let go with no dialog to
    // follow.
    if (!buttonMenu || !menu) return;
    const bool fromMenu = m_RawImageMenu->ActiveSelf();
    // Pressed over the editor, the entry's dialog (or first the unsaved-changes question) stands over
    // the editor alone: the menu is not shown, only the selection let go as the menu button does.
    buttonMenu->LeaveEditing();
    menu->OpenForShortcut(entry, fromMenu);
}
