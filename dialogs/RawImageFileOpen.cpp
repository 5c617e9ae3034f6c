/*
 * Opens and deletes stored designs picked in the file browser. A tap on a file button arrives
 * through the callback set in Awake. Deleting takes two steps: OnClickButtonDelete stores the name
 * and asks, and OnClickButtonDeleteOK acts on the stored name. A failure shows a panel of its own
 * and leaves this dialog open.
 */
#include "dialogs/RawImageFileOpen.h"

#include "files/DesignFile.h"
#include "dialogs/FileBrowser.h"
#include "dialogs/RawImageMenu.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/ui/Text.h"
#include "editor/SceneManager.h"

using namespace platform;

namespace {
void Show(const Ref<SceneObject>& panel, bool visible) {
    if (panel) panel->SetActive(visible);
}
}  // namespace

void RawImageFileOpen::Awake() {
    // The callback captures this, so the dialog must live as long as the browser can still call
    // it.
    if (m_FileBrowser)
        if (auto* browser = m_FileBrowser->GetComponent<FileBrowser>())
            browser->SetCallbackClickButtonFile([this](const std::string& name) { callbackClickButtonFile(name); });
}

void RawImageFileOpen::callbackClickButtonFile(const std::string& fileName) {
    auto* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    if (!manager) return;
    if (manager->OpenBlockFile(fileName)) {
        Show(m_RawImageFileOpen, false);
        manager->ShowToast(TEXT_SUCCESSFUL);
    } else {
        Show(m_RawImageFileNotSupported, true);
    }
}

void RawImageFileOpen::OnClickButtonBack() {
    Show(m_RawImageFileOpen, false);
    RawImageMenu::ReturnFromDialog(m_RawImageMenu);
}

void RawImageFileOpen::OnClickButtonDelete(SceneObject* button) {
    // The object handed in needs a child "Text" that holds the design's name, as a file button
    // has; without it no question is asked.
    const SceneObject* label = button ? button->FindChild("Text") : nullptr;
    const Text* text = label ? label->GetComponent<Text>() : nullptr;
    if (!text) return;
    // Copied now, so the name deleted is the one in the question even if the button is relabelled
    // meanwhile.
    m_DeleteFileName = text->GetText();
    if (m_DeleteInformation)
        if (auto* info = m_DeleteInformation->GetComponent<Text>())
            info->SetText("Do you want to delete '" + m_DeleteFileName + "' ?");
    Show(m_RawImageFileDelete, true);
}

void RawImageFileOpen::OnClickButtonDeleteOK() {
    if (deleteFile(m_DeleteFileName)) {
        // The browser reads the folder again and stays on its page, or moves to the last one left
        // if the deletion emptied it.
        if (m_FileBrowser)
            if (auto* browser = m_FileBrowser->GetComponent<FileBrowser>()) browser->UpdatePanel();
        Show(m_RawImageFileDelete, false);
        if (m_Manager)
            if (auto* manager = m_Manager->GetComponent<SceneManager>()) manager->ShowToast(TEXT_SUCCESSFUL);
    } else {
        Show(m_RawImageFileFaileDelete, true);
        Show(m_RawImageFileDelete, false);
    }
}

void RawImageFileOpen::OnClickButtonDeleteCancel() { Show(m_RawImageFileDelete, false); }

void RawImageFileOpen::OnClickButtonNotSupportedOK() { Show(m_RawImageFileNotSupported, false); }

void RawImageFileOpen::OnClickButtonFailedDeleteOK() { Show(m_RawImageFileFaileDelete, false); }

bool RawImageFileOpen::deleteFile(const std::string& fileName) {
    std::string why;
    // The name is checked before a path is built from it, so a rejected one never reaches
    // Files::Delete.
    if (!DesignFile::CheckName(fileName, why, DesignFile::NameUse::Read)) {
        Log::Error("File Delete Error :" + why);
        return false;
    }
    const std::string path = DesignFile::PathOf(SceneManager::FILE_PATH, fileName);
    if (Files::Delete(path, &why)) return true;
    // Gone already (another program, another window): what was asked for is done.
    if (!Files::Exists(path) && !Files::FolderExists(path)) return true;
    // Reached only while a file or folder still stands at the path; the reason logged is the one
    // Files::Delete gave.
    Log::Error("File Delete Error :" + why);
    return false;
}
