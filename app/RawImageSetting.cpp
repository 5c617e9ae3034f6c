/*
 * Shows the stored camera mode in a drop-down when enabled; OK writes the selection to the shared
 * preferences, Cancel keeps the old one, and both then bring the menu back.
 */
#include "app/RawImageSetting.h"

#include "platform/io/Preferences.h"
#include "platform/ui/Dropdown.h"

using namespace platform;

void RawImageSetting::OnEnable() {
    // Falls back to 1 when nothing is stored.
    if (m_DropdowCameraMde) m_DropdowCameraMde->SetValueWithoutNotify(Preferences::Shared().GetInt(KEY_CAMERA_MODE, 1));
}

void RawImageSetting::OnClickButtonOK() {
    if (m_DropdowCameraMde) Preferences::Shared().SetInt(KEY_CAMERA_MODE, m_DropdowCameraMde->Value());
    close();
}

void RawImageSetting::OnClickButtonCancel() { close(); }

void RawImageSetting::close() {
    if (m_RawImageSetting) m_RawImageSetting->SetActive(false);
    if (m_RawImageMenu) m_RawImageMenu->SetActive(true);
}
