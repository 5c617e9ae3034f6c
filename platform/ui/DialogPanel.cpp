#include "platform/ui/DialogPanel.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiModule.h"

namespace platform {

void DialogPanel::OnEnable() {
    // The dialog shown last is the one on top: drawn over its siblings and hit before them, as it
    // answers the keys before them.
    GetSceneObject().SetAsLastSibling();
    GetScene().GetModule<UiModule>().Register(this);
}

void DialogPanel::OnDisable() {
    if (UiModule* ui = GetScene().FindModule<UiModule>()) ui->Unregister(this);
}

void DialogPanel::OnDestroy() {
    if (UiModule* ui = GetScene().FindModule<UiModule>()) ui->Unregister(this);
}

DialogPanel* DialogPanel::Topmost(Scene& scene) {
    const UiModule* ui = scene.FindModule<UiModule>();
    if (!ui || ui->ShowingDialogs().empty()) return nullptr;
    return ui->ShowingDialogs().back();
}

void DialogPanel::HandleKeys(Scene& scene, Input& input) {
    DialogPanel* top = Topmost(scene);
    if (!top) return;
    if (input.KeyPressedThisFrame(Key::Enter) && top->m_SubmitButton) {
        input.UseKey(Key::Enter);
        top->m_SubmitButton->Press();
        // The OK button may have shown another dialog or hidden this one: a back key of the same
        // frame goes to the dialog on top now.
        top = Topmost(scene);
        if (!top) return;
    }
    if (input.BackPressedThisFrame() && top->m_CancelButton) {
        input.UseKey(Key::Back);
        top->m_CancelButton->Press();
    }
}

}  // namespace platform
