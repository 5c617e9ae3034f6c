#pragma once
// The question at start when the last run ended with unsaved work: Restore brings the design and its
// name back (still unsaved, so saving it is one step away), Discard drops it and its recovery file.
// Enter and the back key both restore: no key throws work away.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Text;
}

class RawImageRecovery : public platform::ComponentOf<RawImageRecovery> {
public:
    static constexpr const char* kTypeName = "RawImageRecovery";
    static constexpr const char* TEXT_RESTORED = "Restored.";

    // Fields (set-up).
    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object
    platform::Ref<platform::SceneObject> m_RawImageRecovery;  // the question panel itself
    platform::Ref<platform::Text> m_Message;

    // Shows the question when the controller holds an offer; false when there is none.
    bool Ask();
    void OnClickButtonRestore();
    void OnClickButtonDiscard();
};
