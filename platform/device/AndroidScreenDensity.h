#pragma once
// The screen's density as the controls are sized for it (Screen::Dpi()): what the activity's
// configuration reports, Android's baseline of 160 dots per inch where it reports none. Read through
// AConfiguration_getDensity only, which host tests link in its place.
struct AConfiguration;

namespace platform {

float AndroidScreenDpi(AConfiguration* configuration);

}  // namespace platform
