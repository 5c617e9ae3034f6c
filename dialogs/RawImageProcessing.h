#pragma once
// The processing indicator, shown while undo and redo rebuild the design and hidden by the rebuild;
// its control lets the user put it away.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class RawImageProcessing : public platform::ComponentOf<RawImageProcessing> {
public:
    static constexpr const char* kTypeName = "RawImageProcessing";

    platform::Ref<platform::SceneObject> m_Manager;             // the scene controller's object
    platform::Ref<platform::SceneObject> m_RawImageProcessing;  // the indicator panel

    void OnClickButtonOK() {
        if (m_RawImageProcessing) m_RawImageProcessing->SetActive(false);
    }
};
