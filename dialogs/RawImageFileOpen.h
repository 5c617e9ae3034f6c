#pragma once
// The open dialog: a tap on a design in its list opens it ("Successful." and back to the editing
// scene), or shows the not-supported notice over the dialog when the file cannot be opened (the
// design on screen stays as it was). Each file button's delete control asks first and then deletes
// the design's file; the list is redrawn. Back returns to the menu (to the editing screen when a
// shortcut opened the dialog there).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class RawImageFileOpen : public platform::ComponentOf<RawImageFileOpen> {
public:
    static constexpr const char* kTypeName = "RawImageFileOpen";

    static constexpr const char* TEXT_SUCCESSFUL = "Successful.";

    // Fields, in declaration order (set-up).
    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object
    platform::Ref<platform::SceneObject> m_RawImageMenu;
    platform::Ref<platform::SceneObject> m_RawImageFileOpen;
    platform::Ref<platform::SceneObject> m_RawImageFileDelete;
    platform::Ref<platform::SceneObject> m_RawImageFileNotSupported;
    platform::Ref<platform::SceneObject> m_RawImageFileFaileDelete;
    platform::Ref<platform::SceneObject> m_FileBrowser;
    platform::Ref<platform::SceneObject> m_DeleteInformation;  // the confirmation's text label
    std::string m_DeleteFileName;                             // the design awaiting confirmation

    void Awake() override;

    void callbackClickButtonFile(const std::string& fileName);
    void OnClickButtonBack();
    // Bound to the delete control of each file button, with the file button.
    void OnClickButtonDelete(platform::SceneObject* button);
    void OnClickButtonDeleteOK();
    void OnClickButtonDeleteCancel();
    void OnClickButtonNotSupportedOK();
    void OnClickButtonFailedDeleteOK();
    // Deletes the design's file; a file already gone counts as deleted. False, with "File Delete
    // Error :..." in the log, when it cannot be deleted or the name would reach outside the folder.
    bool deleteFile(const std::string& fileName);
};
