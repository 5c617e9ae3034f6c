#pragma once
// The main menu: a new design (after a confirmation), the open, save and settings dialogs, a
// screenshot of the 3D view handed to the share sheet, the export dialog, the rating prompt, and
// quitting. With unsaved changes, open, new design and exit ask first (RawImageFileUnsaved), and
// that question stands in for the new design's confirmation.
//
// The screenshot is the main camera's picture alone, rendered once into a target of the screen's size
// (no user interface in it), stored as JPEG in the data folder's "Screenshot" folder under
// APP_NAME + "_" + local time + ".jpg", then offered for sharing with the store page in the text.
// Where the device has no share sheet of its own (the desktop), a toast says where the file is.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class RawImageMenu : public platform::ComponentOf<RawImageMenu> {
public:
    static constexpr const char* kTypeName = "RawImageMenu";

    static constexpr const char* SCREENSHOT_FOLDER = "Screenshot";
    static constexpr int SCREENSHOT_QUALITY = 75;
    static inline const std::string TEXT_SCREENSHOT_SAVED = "Screenshot saved to ";

    // Fields, in declaration order (set-up).
    platform::Ref<platform::SceneObject> m_Manager;  // the scene controller's object
    platform::Ref<platform::SceneObject> m_Camera;   // the main camera
    platform::Ref<platform::SceneObject> m_RawImageMenu;
    platform::Ref<platform::SceneObject> m_RawImageFileNew;
    platform::Ref<platform::SceneObject> m_RawImageFileOpen;
    platform::Ref<platform::SceneObject> m_RawImageFileSave;
    platform::Ref<platform::SceneObject> m_RawImageSetting;
    platform::Ref<platform::SceneObject> m_RawImageQuestionLike;
    platform::Ref<platform::SceneObject> m_RawImageFileUnsaved;  // carries the unsaved-changes question
    platform::Ref<platform::SceneObject> m_RawImageExport;       // the export dialog

    void OnClickButtonFileOpen();
    void OnClickButtonFileNew();
    void OnClickButtonFileNewOK();
    void OnClickButtonFileNewCancel();
    void OnClickButtonFileSave();
    void OnClickButtonSetting();
    void OnClickButtonScreenshot();
    void OnClickButtonExport();
    void OnClickButtonLike();
    void OnClickButtonExit();
    void OnClickButtonBack();

    // Runs one of the entries above for a keyboard shortcut. From the editing screen the dialog it
    // opens closes back to the editing screen; from the open menu, back to the menu, as after a click.
    void OpenForShortcut(void (RawImageMenu::*entry)(), bool fromMenu);
    // A dialog the menu opened was closed without finishing (Back, Cancel): the menu shows again,
    // unless a shortcut opened the dialog from the editing screen. `menu` is the menu's panel.
    static void ReturnFromDialog(const platform::Ref<platform::SceneObject>& menu);

    // Renders the main camera once at the screen's size and writes it as JPEG to `path` (atomically);
    // false, with a log line, when it cannot.
    bool captchaScreen(const std::string& path);
    // Where the last screenshot went (empty before the first): tests and the log read it.
    const std::string& LastScreenshotPath() const { return m_lastScreenshot; }

private:
    void show(const platform::Ref<platform::SceneObject>& panel, bool visible);
    // Runs `then` now, or after the unsaved-changes question allows it.
    void askFirst(const std::string& what, std::function<void()> then);

    std::string m_lastScreenshot;
    bool m_backToMenu = true;  // where the dialog opened last goes back to
};
