/*
 * Lists a folder's designs page by page on a fixed set of reused file buttons. Enabling, paging
 * and outside callers all go through UpdatePanel, which reads the folder afresh, draws names and
 * default pictures, and then queues the thumbnail requests. Their callbacks may run when the
 * buttons already show another page. The label's text therefore serves as the button's identity,
 * both for those callbacks and for clicks.
 */
#include "dialogs/FileBrowser.h"

#include <algorithm>
#include <vector>

#include "files/DesignFile.h"
#include "thumbnails/EditBlockManager.h"
#include "thumbnails/ThumbnailQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tooltip.h"

using namespace platform;

namespace {
Text* Label(const SceneObject* object) { return object ? object->GetComponent<Text>() : nullptr; }

Text* ButtonText(const SceneObject& button) { return Label(button.FindChild("Text")); }

void SetPicture(const SceneObject& button, std::shared_ptr<Texture> texture) {
    if (const SceneObject* image = button.FindChild("RawImage"))
        if (auto* raw = image->GetComponent<RawImage>()) raw->SetTexture(std::move(texture));
}

// A design too large to preview shows the note "too large to preview" in place of its picture.
void ShowTooLarge(const SceneObject& button, bool tooLarge) {
    if (SceneObject* image = button.FindChild("RawImage")) image->SetActive(!tooLarge);
    if (SceneObject* note = button.FindChild("TooLarge")) {
        if (Text* text = Label(note); text && tooLarge) text->SetText(EditBlockManager::TEXT_TOO_LARGE);
        note->SetActive(tooLarge);
    }
}

// Whether the button still shows the design `name` (it may show another by the time its picture comes).
bool Shows(const Ref<SceneObject>& button, const std::string& name) {
    return button && ButtonText(*button) && ButtonText(*button)->GetText() == name;
}

void SetInteractable(const Ref<SceneObject>& object, bool interactable) {
    if (object)
        if (auto* button = object->GetComponent<Button>()) button->SetInteractable(interactable);
}
}  // namespace

void FileBrowser::OnEnable() {
    if (Text* path = Label(m_Path.Get())) path->SetText(m_DataFolder);
    m_PageNum = 0;
    UpdatePanel();
    scrollToTop();
}

void FileBrowser::OnDisable() {
    if (ThumbnailQueue* queue = ThumbnailQueue::Of(m_EditBlockManager.Get())) queue->Cancel(*this);
}

void FileBrowser::UpdatePanel() {
    const std::vector<std::string> names = DesignFile::List(m_DataFolder);
    const int n = static_cast<int>(names.size());
    // The last page's index, counted from 0: 10 designs give 9 / 10 = 0, 11 give 10 / 10 = 1. An
    // empty folder also gives 0, so the label reads "1 / 1".
    const int last = n > 0 ? (n - 1) / pageSize : 0;
    // Deletions or a step past an end can leave the page out of range: with 11 designs, page 2
    // becomes 1 and page -1 becomes 0.
    m_PageNum = std::max(std::min(m_PageNum, last), 0);
    if (Text* page = Label(m_Page.Get())) page->SetText(std::to_string(m_PageNum + 1) + " / " + std::to_string(last + 1));

    const int first = m_PageNum * pageSize;
    // With 23 designs, page index 2 has first = 20 and end = 23: three buttons are filled and the
    // next button is disabled.
    const int end = std::min(first + pageSize, n);
    SetInteractable(m_ButtonPagePrev, first > 0);
    SetInteractable(m_ButtonPageNext, end < n);

    if (m_ButtonFile) {
        int i = first;
        for (SceneObject* button : m_ButtonFile->Children()) {
            // The buttons are reused from page to page, so the last page's picture and note are
            // cleared before the new name goes on.
            SetPicture(*button, m_DefaultTexture);
            ShowTooLarge(*button, false);
            if (i >= end) {
                button->SetActive(false);
            } else {
                button->SetActive(true);
                if (Text* text = ButtonText(*button)) text->SetText(names[i]);
                // The label may be too narrow for the whole name.
                if (auto* tooltip = button->GetComponent<Tooltip>()) tooltip->m_Text = names[i];
            }
            ++i;
        }
    }
    // A redraw asks for its thumbnails anew; what the last one still waited for is dropped.
    if (ThumbnailQueue* queue = ThumbnailQueue::Of(m_EditBlockManager.Get())) queue->Cancel(*this);
    drawRawImage();
}

void FileBrowser::OnClickButtonFile(SceneObject* button) {
    const Text* text = button ? ButtonText(*button) : nullptr;
    if (text && m_CallbackClickButtonFile) m_CallbackClickButtonFile(text->GetText());
}

void FileBrowser::OnClickButtonPage(int value) {
    // UpdatePanel may pull the page back into range, so the comparison below needs the page shown
    // before, not the step asked for.
    const int shown = m_PageNum;
    m_PageNum += value;
    UpdatePanel();
    // A redraw of the same page (after a deletion, or a step past either end) keeps its place.
    if (m_PageNum != shown) scrollToTop();
}

void FileBrowser::scrollToTop() {
    if (!m_Scroll) return;
    // A scroll still in motion could carry the content away from the top again.
    m_Scroll->StopMovement();
    if (RectTransform* content = m_Scroll->m_Content.Get()) content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
}

void FileBrowser::drawRawImage() {
    ThumbnailQueue* queue = ThumbnailQueue::Of(m_EditBlockManager.Get());
    if (!queue || !m_ButtonFile) return;
    for (SceneObject* button : m_ButtonFile->Children()) {
        // UpdatePanel has switched off the buttons beyond the last design, and their labels may
        // still hold names from an earlier page.
        if (!button->ActiveSelf()) continue;
        const Text* text = ButtonText(*button);
        if (!text) continue;
        const std::string name = text->GetText();
        // The callbacks keep a Ref and their own copy of the name, because the button may be gone
        // or relabelled when the picture comes; Shows checks for both.
        const Ref<SceneObject> shown(button);
        queue->RequestDesign(
            *this, name,
            [shown, name](std::shared_ptr<Texture> picture) {
                if (Shows(shown, name)) SetPicture(*shown, std::move(picture));
            },
            [shown, name] {
                if (Shows(shown, name)) ShowTooLarge(*shown, true);
            });
    }
}
