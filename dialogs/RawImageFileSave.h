#pragma once
// The save dialog: a name field, proposed with the current design's name or, for a design not yet
// saved, "bloq_" and the local date and time, and focused with that name selected, so typing
// replaces it; the design list, where a tap takes a stored name into
// the field; and OK, which saves under the trimmed name (replacing a design of that name). A notice
// under the field shows while the name cannot be used, or when typing went past the field's limit
// (what was typed beyond it is left out, and the notice says so). A failed write shows its own notice and
// keeps the dialog. Every successful save is counted in the preferences ("SaveCount"), and every
// fifth brings the rating prompt unless it was declined ("QuestionLike" below 0).
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class InputField;
}

class RawImageFileSave : public platform::ComponentOf<RawImageFileSave> {
public:
    static constexpr const char* kTypeName = "RawImageFileSave";

    static constexpr const char* KEY_SAVE_COUNT = "SaveCount";
    static constexpr const char* KEY_QUESTION_LIKE = "QuestionLike";
    static constexpr const char* TEXT_SUCCESSFUL = "Successful.";
    static constexpr const char* TEXT_INVALID_NAME =
        "A name cannot be empty, begin with a dot, or hold \"/\" or a control character.";

    // Fields, in declaration order (set-up).
    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object
    platform::Ref<platform::SceneObject> m_RawImageMenu;
    platform::Ref<platform::SceneObject> m_RawImageFileSave;
    platform::Ref<platform::SceneObject> m_RawImageFileFailedWrite;
    platform::Ref<platform::SceneObject> m_RawImageQuestionLike;
    platform::Ref<platform::SceneObject> m_FileBrowser;
    platform::Ref<platform::InputField> m_InputField;
    platform::Ref<platform::SceneObject> m_InvalidName;  // the notice under the field, with a Text
    // What goes on once a save succeeded (the step the unsaved-changes question held back); dropped
    // when the dialog closes without a save.
    std::function<void()> m_AfterSave;

    // A name a design can be stored under: the design-name rule for saving (DesignFile::CheckName).
    static bool isFileNameValid(const std::string& fileName);
    // The text without white space at either end (any Unicode white space, as a phone's keyboard
    // may type).
    static std::string Trim(std::string_view text);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void callbackClickButtonFile(const std::string& fileName);
    void OnClickButtonOK();
    void OnClickButtonCancel();
    void OnClickButtonFailedWriteOK();
};
