#include "dialogs/RawImageSetting.h"

#include "dialogs/RawImageMenu.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Dropdown.h"

using namespace platform;

void RawImageSetting::OnEnable() {
    // The camera takes every value but 0 as orthographic, so the choice shown must too: a stored -3
    // left to the drop-down would show perspective, and OK would then switch the camera.
    const int stored = Preferences::Shared().GetInt(KEY_CAMERA_MODE, 1);
    if (m_DropdowCameraMde) m_DropdowCameraMde->SetValueWithoutNotify(stored == 0 ? 0 : 1);
}

void RawImageSetting::OnClickButtonOK() {
    if (m_DropdowCameraMde) Preferences::Shared().SetInt(KEY_CAMERA_MODE, m_DropdowCameraMde->Value());
    close();
}

void RawImageSetting::OnClickButtonCancel() { close(); }

void RawImageSetting::close() {
    if (m_RawImageSetting) m_RawImageSetting->SetActive(false);
    RawImageMenu::ReturnFromDialog(m_RawImageMenu);
}
