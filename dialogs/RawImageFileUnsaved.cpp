/*
 * Holds one step back in m_then until the user answers. Ask runs the step at once when the
 * controller reports nothing unsaved; otherwise the buttons hand it to the save dialog, run it or
 * drop it. Update sends the window's close request through the same question.
 */
#include "dialogs/RawImageFileUnsaved.h"

#include "editor/SceneManager.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceServices.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

using namespace platform;

bool RawImageFileUnsaved::unsaved() const {
    const SceneManager* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    return manager && manager->IsUnsaved();
}

void RawImageFileUnsaved::hide() {
    if (m_RawImageFileUnsaved) m_RawImageFileUnsaved->SetActive(false);
}

void RawImageFileUnsaved::Ask(const std::string& what, std::function<void()> then) {
    if (!unsaved()) {
        m_then = nullptr;
        if (then) then();
        return;
    }
    m_then = std::move(then);
    if (m_Message) {
        // No null check is needed here: unsaved() returned true, which it does only with a
        // controller present.
        const SceneManager* manager = m_Manager->GetComponent<SceneManager>();
        const std::string name = manager->m_FileName.empty() ? std::string("the new design") : "\u201C" + manager->m_FileName + "\u201D";
        m_Message->SetText("Save the changes to " + name + " " + what + "? Changes not saved are lost.");
    }
    if (m_RawImageFileUnsaved) m_RawImageFileUnsaved->SetActive(true);
}

void RawImageFileUnsaved::OnClickButtonSave() {
    std::function<void()> then = std::move(m_then);
    m_then = nullptr;
    hide();
    if (m_RawImageMenu) m_RawImageMenu->SetActive(false);
    if (m_SaveThen) m_SaveThen(std::move(then));
}

void RawImageFileUnsaved::OnClickButtonDontSave() {
    std::function<void()> then = std::move(m_then);
    // Emptied before the step runs, so a step that calls Ask again can store its own without
    // losing it.
    m_then = nullptr;
    hide();
    if (then) then();
}

void RawImageFileUnsaved::OnClickButtonCancel() {
    m_then = nullptr;
    hide();
}

void RawImageFileUnsaved::Update() {
    Input& input = GetScene().GetModule<Input>();
    if (!input.CloseRequestedThisFrame() || !unsaved()) return;
    // Comes before the early return below, so a repeated close request also leaves the window open
    // while the question stands.
    input.KeepOpen();
    // Asked already (a second click on the close button): the question stands.
    if (Asking() && m_RawImageFileUnsaved && m_RawImageFileUnsaved->ActiveSelf()) return;
    Scene* scene = &GetScene();
    Ask("before closing", [scene] { scene->GetModule<DeviceServices>().Lifecycle().Quit(); });
}
