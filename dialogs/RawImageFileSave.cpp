/*
 * Carries a design name from the input field to a stored file. Showing the dialog fills the field,
 * each frame checks the trimmed text to drive the notice, and OK trims and checks again before
 * handing the name to SceneManager::SaveBlockFile. A follow-up step waits in m_AfterSave: a
 * successful save runs it, hiding the dialog drops it.
 */
#include "dialogs/RawImageFileSave.h"

#include "files/DesignFile.h"
#include "dialogs/FileBrowser.h"
#include "dialogs/RawImageMenu.h"
#include "platform/io/LocalTime.h"
#include "platform/io/Preferences.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "editor/SceneManager.h"

using namespace platform;

namespace {
// Works on whole code points, so the text has to be decoded first: U+3000, for one, takes three
// bytes in UTF-8.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
}  // namespace

std::string RawImageFileSave::Trim(std::string_view text) {
    std::u32string cps = DecodeUtf8(text);
    // The kept part is the half-open range [first, last): " ab " ends with first 1 and last 3, so
    // two code points are copied. Text of white space alone moves first up to last and gives an
    // empty string.
    size_t first = 0, last = cps.size();
    while (first < last && IsWhiteSpace(cps[first])) ++first;
    while (last > first && IsWhiteSpace(cps[last - 1])) --last;
    return EncodeUtf8(std::u32string_view(cps).substr(first, last - first));
}

bool RawImageFileSave::isFileNameValid(const std::string& fileName) {
    std::string why;
    return DesignFile::CheckName(fileName, why, DesignFile::NameUse::Save);
}

void RawImageFileSave::Awake() {
    if (m_FileBrowser)
        if (auto* browser = m_FileBrowser->GetComponent<FileBrowser>())
            browser->SetCallbackClickButtonFile([this](const std::string& name) { callbackClickButtonFile(name); });
}

void RawImageFileSave::OnEnable() {
    const SceneManager* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    std::string name = manager ? manager->m_FileName : std::string();
    if (name.empty()) name = SceneManager::FILE_NAME_PRE + LocalTime::Format("yyyyMMddHHmmss");
    if (m_InputField) {
        m_InputField->SetText(name);
        // Ready for typing, the proposed name selected: what is typed replaces it, and Enter keeps it.
        if (EventSystem* events = EventSystem::Current(GetScene()))
            events->SetSelectedGameObject(&m_InputField->GetSceneObject());
        m_InputField->ActivateInputField();
        m_InputField->SelectAll();
    }
    // Clears a notice left from an earlier showing; Update decides afresh from the new text.
    if (m_InvalidName) m_InvalidName->SetActive(false);
}

// Hiding by any route ends here, so a step held for one save cannot run after a later, unrelated
// one.
void RawImageFileSave::OnDisable() { m_AfterSave = nullptr; }

// One label serves both notices, and an unusable name takes precedence over the length limit. An
// empty notice hides the label.
void RawImageFileSave::Update() {
    if (!m_InputField || !m_InvalidName) return;
    std::string notice;
    if (!isFileNameValid(Trim(m_InputField->GetText())))
        notice = TEXT_INVALID_NAME;
    else if (m_InputField->CutAtLimit())
        notice = "A name holds at most " + std::to_string(m_InputField->m_CharacterLimit) +
                 " characters; what was typed beyond them was left out.";
    m_InvalidName->SetActive(!notice.empty());
    // The text is set only when the wording differs, not on every frame the notice shows.
    if (Text* text = m_InvalidName->GetComponent<Text>(); text && !notice.empty() && text->GetText() != notice)
        text->SetText(notice);
}

void RawImageFileSave::callbackClickButtonFile(const std::string& fileName) {
    if (m_InputField) m_InputField->SetText(fileName);
}

void RawImageFileSave::OnClickButtonOK() {
    auto* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    if (!manager || !m_InputField) return;
    const std::string name = Trim(m_InputField->GetText());
    if (!isFileNameValid(name)) return;  // the notice beside the field says so already
    // A failed write leaves the panel open and m_AfterSave in place, so a second try that succeeds
    // still goes on with the held step.
    if (!manager->SaveBlockFile(name)) {
        if (m_RawImageFileFailedWrite) m_RawImageFileFailedWrite->SetActive(true);
        return;
    }
    // Must be taken out before the panel is hidden: hiding it leads to OnDisable, which clears the
    // field and would lose the step.
    std::function<void()> then = std::move(m_AfterSave);
    m_AfterSave = nullptr;
    if (m_RawImageFileSave) m_RawImageFileSave->SetActive(false);
    manager->ShowToast(TEXT_SUCCESSFUL);

    Preferences& prefs = Preferences::Shared();
    // Counted as an addition, so that saves of another editor on the same data folder count too.
    const int count = prefs.AddInt(KEY_SAVE_COUNT, 1);
    const int like = prefs.GetInt(KEY_QUESTION_LIKE, 0);
    // Saves 5, 10 and 15 bring the prompt while the stored answer is 0 or 1; at save 7 the
    // remainder is 2 and nothing shows.
    if (like >= 0 && count % 5 == 0 && m_RawImageQuestionLike) m_RawImageQuestionLike->SetActive(true);
    if (then) then();
}

void RawImageFileSave::OnClickButtonCancel() {
    if (m_RawImageFileSave) m_RawImageFileSave->SetActive(false);
    RawImageMenu::ReturnFromDialog(m_RawImageMenu);
}

void RawImageFileSave::OnClickButtonFailedWriteOK() {
    if (m_RawImageFileFailedWrite) m_RawImageFileFailedWrite->SetActive(false);
}
