#pragma once
// The one question before unsaved work would go: "Save", "Don't save" or "Cancel", asked by the
// menu's open, new-design and exit entries and by closing the window, only while the design has
// unsaved changes (otherwise they go on at once). Save opens the save dialog and goes on once the
// save succeeded (its Cancel drops the step); Don't save goes on; Cancel leaves everything as it was.
// It stands on an object of its own, beside its hidden panel, to watch the window's close button.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}

class RawImageFileUnsaved : public platform::ComponentOf<RawImageFileUnsaved> {
public:
    static constexpr const char* kTypeName = "RawImageFileUnsaved";

    // Fields (set-up).
    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object
    platform::Ref<platform::SceneObject> m_RawImageMenu;
    platform::Ref<platform::SceneObject> m_RawImageFileUnsaved;  // the question panel itself
    platform::Ref<platform::Text> m_Message;
    // Opens the save dialog, which runs `then` once it has saved (set-up: the save dialog's own).
    std::function<void(std::function<void()> then)> m_SaveThen;

    // Runs `then` at once when nothing is unsaved; otherwise asks, and runs it after Save (once the
    // save succeeded) or Don't save. `what` ends the question's sentence: "before opening another".
    void Ask(const std::string& what, std::function<void()> then);
    bool Asking() const { return static_cast<bool>(m_then); }

    void OnClickButtonSave();
    void OnClickButtonDontSave();
    void OnClickButtonCancel();

    // Closing the window with unsaved changes asks first: the window stays open until the answer.
    void Update() override;

private:
    bool unsaved() const;
    void hide();

    std::function<void()> m_then;
};
