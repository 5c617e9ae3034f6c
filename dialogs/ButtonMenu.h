#pragma once
// The menu button: it hides every dialog panel when the scene starts, and opens the main menu after
// releasing the selection (so a pending move is recorded as an undo step first). The scene
// controller's back key opens the menu through it as well.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "scene/MenuOpener.h"

class ButtonMenu : public platform::ComponentOf<ButtonMenu>, public MenuOpener {
public:
    static constexpr const char* kTypeName = "ButtonMenu";

    // Fields, in declaration order (set-up).
    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object
    platform::Ref<platform::SceneObject> m_RawImageMenu;
    platform::Ref<platform::SceneObject> m_RawImageFileNew;
    platform::Ref<platform::SceneObject> m_RawImageFileOpen;
    platform::Ref<platform::SceneObject> m_RawImageFileSave;
    platform::Ref<platform::SceneObject> m_RawImageFileDelete;
    platform::Ref<platform::SceneObject> m_RawImageFileNotSupported;
    platform::Ref<platform::SceneObject> m_RawImageFileFailedDelete;
    platform::Ref<platform::SceneObject> m_RawImageFileFailedWrite;
    platform::Ref<platform::SceneObject> m_RawImageQuestionLike;
    platform::Ref<platform::SceneObject> m_RawImageSetting;
    platform::Ref<platform::SceneObject> m_RawImageFileUnsaved;
    platform::Ref<platform::SceneObject> m_RawImageRecovery;
    platform::Ref<platform::SceneObject> m_RawImageExport;

    void Awake() override;
    void OnClickButtonMenu() override;
    // What the menu button does before the menu shows: the selection is let go.
    void LeaveEditing();
};
