#pragma once
// The file browser: the stored designs, ten to a page, each file button with the design's name and a
// thumbnail, paging buttons, the page position and the data folder's path. Tapping a file button
// hands the design name to the dialog that owns the browser. Each open and save dialog has its own.
//
// A file button is an object with a Button, a direct child "Text" (the name) and a direct child
// "RawImage" (the thumbnail); m_ButtonFile holds pageSize of them.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class ScrollRect;
class Texture;
}

class FileBrowser : public platform::ComponentOf<FileBrowser> {
public:
    static constexpr const char* kTypeName = "FileBrowser";
    static constexpr int pageSize = 10;
    // The preview blocks' tag, the preview renderer's own.
    static constexpr const char* strBlock = "VirtualBlock";

    using CallbackClickButtonFile = std::function<void(const std::string& fileName)>;

    platform::Ref<platform::SceneObject> m_EditBlockManager;  // the preview renderer, with its ThumbnailQueue
    platform::Ref<platform::SceneObject> m_Path;              // label: the data folder's path
    std::string m_DataFolder;                                 // the folder listed, handed in by the set-up
    platform::Ref<platform::SceneObject> m_Page;              // label: "2 / 5"
    platform::Ref<platform::SceneObject> m_ButtonFile;        // its direct children are the file buttons
    platform::Ref<platform::SceneObject> m_ButtonPagePrev;
    platform::Ref<platform::SceneObject> m_ButtonPageNext;
    // The scroll view the file buttons lie in, whose content hangs from its top (none: they do not
    // scroll); each page is shown from its first row.
    platform::Ref<platform::ScrollRect> m_Scroll;
    std::shared_ptr<platform::Texture> m_DefaultTexture;      // on a file button until its thumbnail is ready
    int m_PageNum = 0;
    CallbackClickButtonFile m_CallbackClickButtonFile;

    // Shown: the first page, read afresh, from its top. Hidden: its thumbnails still waiting are dropped.
    void OnEnable() override;
    void OnDisable() override;

    // Reads the folder again and redraws the current page (brought back into range), then asks for
    // the page's thumbnails, one a frame.
    void UpdatePanel();
    void SetCallbackClickButtonFile(CallbackClickButtonFile callback) { m_CallbackClickButtonFile = std::move(callback); }
    // Bound to every file button, with the button itself.
    void OnClickButtonFile(platform::SceneObject* button);
    // Bound to the paging buttons: -1 and +1. Another page is shown from its top.
    void OnClickButtonPage(int value);
    // The thumbnail pass: asks the thumbnail queue for the design of every file button shown, in
    // button order; each picture lands on its own button.
    void drawRawImage();

private:
    void scrollToTop();
};
