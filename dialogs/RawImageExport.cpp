/*
 * Checks the cell size as it is typed, writes the model through the scene controller and passes
 * the file to the share sheet. ParseCellMillimetres judges every size, whether from the field or
 * the preferences, and returns 0 for one it does not accept. Format writes text that parses back
 * to the same value, so a size survives being stored and shown again.
 */
#include "dialogs/RawImageExport.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "editor/SceneManager.h"
#include "export/ModelExport.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceServices.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

using namespace platform;

namespace {
std::string Format(float mm) {
    char text[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale: 1.5f gives "1.5". It adds no terminator, so the string ends at r.ptr.
    const auto r = std::to_chars(text, text + sizeof text, mm);
    return std::string(text, r.ptr);
}
}  // namespace

float RawImageExport::ParseCellMillimetres(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    // Empty or blank text leaves last at npos as well, so this returns before last is used.
    if (first == std::string::npos) return 0;
    float value = 0;
    const char* end = text.data() + last + 1;
    const auto r = std::from_chars(text.data() + first, end, value);
    // The whole trimmed text must be the number: " 2.5 " gives 2.5, but "2.5mm" and "2,5" stop
    // short of the end and give 0. from_chars also reads "nan", which would pass both range
    // comparisons, hence the isfinite test.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(value) || value <= 0 || value > 1000) return 0;
    return value;
}

float RawImageExport::StoredCellMillimetres() {
    const std::string stored = Preferences::Shared().GetString(KEY_STL_CELL, Format(ModelExport::kStlCellMillimetres));
    const float mm = ParseCellMillimetres(stored);
    return mm > 0 ? mm : ModelExport::kStlCellMillimetres;
}

void RawImageExport::OnEnable() {
    if (m_CellField) m_CellField->SetText(Format(StoredCellMillimetres()));
}

void RawImageExport::Update() {
    // Without a field the export takes the stored size, so the button stays usable.
    const bool valid = !m_CellField || ParseCellMillimetres(m_CellField->GetText()) > 0;
    if (m_InvalidCell) m_InvalidCell->SetActive(!valid);
    if (m_ButtonStl)
        if (auto* b = m_ButtonStl->GetComponent<Button>()) b->SetInteractable(valid);
}

void RawImageExport::OnClickButtonGltf() { exportAs(false); }
void RawImageExport::OnClickButtonStl() { exportAs(true); }

void RawImageExport::OnClickButtonCancel() {
    if (m_RawImageExport) m_RawImageExport->SetActive(false);
    if (m_RawImageMenu) m_RawImageMenu->SetActive(true);
}

void RawImageExport::exportAs(bool stl) {
    auto* manager = m_Manager ? m_Manager->GetComponent<SceneManager>() : nullptr;
    if (!manager) return;
    float mm = ModelExport::kStlCellMillimetres;
    if (stl) {
        mm = m_CellField ? ParseCellMillimetres(m_CellField->GetText()) : StoredCellMillimetres();
        if (mm <= 0) return;  // the notice under the field says so already
        // Stored before the export runs, so the size is kept even if the design turns out empty or
        // the export fails.
        Preferences::Shared().SetString(KEY_STL_CELL, Format(mm));
    }
    const ModelExport::Format format = stl ? ModelExport::Format::Stl : ModelExport::Format::Glb;
    m_lastExport = manager->ExportModel(format, mm);
    const ModelExport::Result& result = m_lastExport;
    if (result.outcome == ModelExport::Result::Outcome::Empty) {
        manager->ShowToast(TEXT_EMPTY);
        return;
    }
    if (result.outcome == ModelExport::Result::Outcome::Failed) {
        manager->ShowToast(TEXT_FAILED);
        return;
    }
    // Only a successful export closes the dialog; the other outcomes have returned above and leave
    // it open.
    if (m_RawImageExport) m_RawImageExport->SetActive(false);
    const size_t slash = result.path.rfind('/');
    const std::string file = slash == std::string::npos ? result.path : result.path.substr(slash + 1);
    manager->ShowToast("Exported to " + std::string(ModelExport::FOLDER) + "/" + file);

    ShareRequest request;
    request.path = result.path;
    request.mimeType = ModelExport::MimeType(format);
    request.subject = file;
    request.text = SceneManager::APP_NAME + "\n<" + SceneManager::MARKET_URL + ">\n";
    std::string why;
    // The model is already written by now, so a failed share is only logged.
    if (!GetScene().GetModule<DeviceServices>().Share().Share(request, why)) Log::Error("Intent Error :" + why);
}
