#pragma once
// Puts the current design's name in the window's title ("house – Tessarel"; a design not yet saved
// is "New design"), after "* " while it has unsaved changes ("* house – Tessarel").
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class WindowTitle : public platform::ComponentOf<WindowTitle> {
public:
    static constexpr const char* kTypeName = "WindowTitle";

    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object

    // The title for a design name.
    static std::string ForDesign(const std::string& fileName, bool unsaved = false);
    void LateUpdate() override;
};
