/*
 * Turns menu entries into panel switches, with steps that would lose unsaved work passed through
 * askFirst. Entries whose dialogs can lead back set m_backToMenu, and those dialogs call
 * ReturnFromDialog on closing, which reads it to choose between the menu and the editing screen.
 * The screenshot entry works without a dialog: it renders the main camera to a file and offers
 * that for sharing.
 */
#include "dialogs/RawImageMenu.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/device/DeviceServices.h"
#include "platform/io/Files.h"
#include "platform/io/LocalTime.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "dialogs/RawImageFileUnsaved.h"
#include "editor/SceneManager.h"
#include "platform/core/Layers.h"
#include "scene/Tags.h"

using namespace platform;

void RawImageMenu::show(const Ref<SceneObject>& panel, bool visible) {
    if (panel) panel->SetActive(visible);
}

// With no question object set up, the step runs at once, unsaved changes or not.
void RawImageMenu::askFirst(const std::string& what, std::function<void()> then) {
    RawImageFileUnsaved* question = m_RawImageFileUnsaved ? m_RawImageFileUnsaved->GetComponent<RawImageFileUnsaved>() : nullptr;
    if (question)
        question->Ask(what, std::move(then));
    else
        then();
}

// The menu is hidden inside the step, not before it, so cancelling the question leaves the menu
// showing.
void RawImageMenu::OnClickButtonFileOpen() {
    m_backToMenu = true;
    askFirst("before opening another design", [this] {
        show(m_RawImageMenu, false);
        show(m_RawImageFileOpen, true);
    });
}

void RawImageMenu::OnClickButtonFileNew() {
    m_backToMenu = true;
    const SceneManager* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    if (manager && manager->IsUnsaved()) {
        // The one question stands in for the confirmation.
        askFirst("before starting a new design", [this] { OnClickButtonFileNewOK(); });
        return;
    }
    show(m_RawImageFileNew, true);
    show(m_RawImageMenu, false);
}

// Reached from the confirmation or straight from the unsaved-changes question. In the second case
// the confirmation panel was never shown, and hiding it changes nothing.
void RawImageMenu::OnClickButtonFileNewOK() {
    if (m_Manager)
        if (auto* manager = m_Manager->GetComponent<SceneManager>()) manager->BlankBlock();
    show(m_RawImageFileNew, false);
    show(m_RawImageMenu, false);
}

void RawImageMenu::OnClickButtonFileNewCancel() {
    show(m_RawImageFileNew, false);
    ReturnFromDialog(m_RawImageMenu);
}

void RawImageMenu::OnClickButtonFileSave() {
    m_backToMenu = true;
    show(m_RawImageMenu, false);
    show(m_RawImageFileSave, true);
}

void RawImageMenu::OnClickButtonSetting() {
    m_backToMenu = true;
    show(m_RawImageMenu, false);
    show(m_RawImageSetting, true);
}

void RawImageMenu::OnClickButtonLike() {
    show(m_RawImageQuestionLike, true);
    show(m_RawImageMenu, false);
}

void RawImageMenu::OnClickButtonBack() { show(m_RawImageMenu, false); }

void RawImageMenu::OpenForShortcut(void (RawImageMenu::*entry)(), bool fromMenu) {
    (this->*entry)();
    // Has to follow the entry, because entries such as OnClickButtonFileOpen set the flag to true
    // themselves. Written first, a false from the editing screen would be overwritten and Cancel
    // would bring up the menu.
    m_backToMenu = fromMenu;
}

// Static, so a dialog needs only its reference to the menu's panel. If that object carries no
// RawImageMenu, the menu is shown, as after a click.
void RawImageMenu::ReturnFromDialog(const Ref<SceneObject>& menu) {
    if (!menu) return;
    const RawImageMenu* self = menu->GetComponent<RawImageMenu>();
    if (!self || self->m_backToMenu) menu->SetActive(true);
}

void RawImageMenu::OnClickButtonExit() {
    askFirst("before quitting", [this] { GetScene().GetModule<DeviceServices>().Lifecycle().Quit(); });
}

void RawImageMenu::OnClickButtonExport() {
    show(m_RawImageMenu, false);
    show(m_RawImageExport, true);
}

// Makes the folder if it is absent, captures into it, then shares. A failure in either of the
// first two steps ends the method, so nothing is offered for sharing without a written file.
void RawImageMenu::OnClickButtonScreenshot() {
    const std::string folder = Files::Join(SceneManager::FILE_PATH, SCREENSHOT_FOLDER);
    std::string why;
    if (!Files::FolderExists(folder) && !Files::CreateFolder(folder, &why)) {
        Log::Error("Screenshot Error :" + folder + ": " + why);
        return;
    }
    const std::string base = SceneManager::APP_NAME + "_" + LocalTime::Format("yyyyMMddHHmmss");
    const std::string path = Files::Join(folder, base + ".jpg");
    if (!captchaScreen(path)) return;
    Log::Info("Screenshot written to " + path);

    ShareRequest request;
    request.path = path;
    request.mimeType = "image/jpeg";
    request.subject = base;
    request.text = SceneManager::APP_NAME + "\n<" + SceneManager::MARKET_URL + ">\n";
    ShareSheet& sheet = GetScene().GetModule<DeviceServices>().Share();
    // A failed share is only logged: the picture is already on disk, and the toast below can still
    // tell where.
    if (!sheet.Share(request, why)) Log::Error("Intent Error :" + why);
    // Without a chooser of the device's own (the desktop) nothing else says that the picture was
    // taken, or where it is.
    if (!sheet.HasChooser() && m_Manager)
        if (auto* manager = m_Manager->GetComponent<SceneManager>()) manager->ShowToast(TEXT_SCREENSHOT_SAVED + path);
}

bool RawImageMenu::captchaScreen(const std::string& path) {
    // Logs the reason and yields false, so each check below can leave with a single return.
    const auto fail = [](const std::string& why) {
        Log::Error("Screenshot Error :" + why);
        return false;
    };
    Camera* camera = m_Camera ? m_Camera->GetComponent<Camera>() : nullptr;
    if (!camera) return fail("there is no main camera");
    if (!Display::Current()) return fail("there is no display to render with");
    // The target takes the screen's current size, and a width or height of zero or less is refused
    // before anything is allocated.
    const int w = Screen::Width();
    const int h = Screen::Height();
    if (w <= 0 || h <= 0) return fail("the screen has no size");

    // The main camera alone, into a target of its own: no user interface is in the picture. It is
    // multisampled like the view on the screen, so the shared picture is as smooth as what was seen.
    // The guides help while editing and are no part of the design: they stay out of the picture.
    auto target = std::make_shared<RenderTexture>(w, h, DepthBuffer::Bits24, Display::kDefaultSamples);
    // The camera is the one used for the view on screen, so its mask is changed only around this
    // one render. Clearing works bit by bit: a mask of 1011 with the guide layer at 0010 becomes
    // 1001, leaving the other layers as they were. Without the restore, the guides would stay
    // hidden in the editor.
    const LayerMask shown = camera->m_CullingMask;
    camera->m_CullingMask &= ~Layers::Mask({Tags::STR_GUIDE});
    GetScene().GetModule<Renderer>().RenderInto(*camera, target);
    camera->m_CullingMask = shown;
    const Image image = Renderer::ReadPixels(*target);
    const std::vector<uint8_t> jpeg = EncodeJpeg(image, SCREENSHOT_QUALITY);
    // An empty buffer is how a failed encoding shows; stopping here keeps an empty file from being
    // written.
    if (jpeg.empty()) return fail("the picture could not be encoded as JPEG");
    std::string why;
    if (!Files::WriteAllBytes(path, jpeg, &why)) return fail(path + ": " + why);
    // Set only after the write succeeded, so a failed attempt keeps the path of the previous
    // picture.
    m_lastScreenshot = path;
    return true;
}
