#pragma once
// Android's share sheet: an ACTION_SEND intent carrying the file through the app's FileProvider (the
// authority is the package name + ".fileprovider", declared in android/AndroidManifest.xml with read
// access to the shared folder), with the subject and the text as extras, handed to the system's
// chooser (Intent.createChooser) and started from the running activity. Built only into the Android
// app and into the JVM test of tests/android.
#include "platform/device/ShareSheet.h"

namespace platform {

class AndroidShareSheet : public ShareSheet {
public:
    bool Share(const ShareRequest& request, std::string& error) override;
};

}  // namespace platform
