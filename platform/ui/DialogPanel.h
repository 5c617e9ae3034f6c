#pragma once
// A panel shown as a dialog: the keyboard answers it as its buttons would. Enter presses its OK
// button and the back key (Escape) its Back or Cancel button, in the topmost dialog only: the one
// shown last among those showing, which also comes in front of its siblings when it is shown. A key a dialog answers is used up, so nothing behind the dialog
// (the scene's own back key) reacts to it as well. A dialog without the button leaves that key to
// the rest of the program.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Button;
class Input;

class DialogPanel : public ComponentOf<DialogPanel> {
public:
    static constexpr const char* kTypeName = "DialogPanel";

    Ref<Button> m_SubmitButton;  // Enter
    Ref<Button> m_CancelButton;  // the back key

    // The dialog on top, or null when none is showing.
    static DialogPanel* Topmost(Scene& scene);
    // Answers this frame's Enter and back key in the topmost dialog (the UI module calls it each frame).
    static void HandleKeys(Scene& scene, Input& input);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace platform
