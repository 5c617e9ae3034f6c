#pragma once
// Android's share sheet: an ACTION_SEND intent carrying the file through the app's FileProvider (the
// authority is the package name + ".fileprovider", declared in the app's manifest with read access
// to the shared folder), with the subject and the text as extras, started from the running activity.
// Built only into the Android app (AndroidShareSheet.cpp needs the JNI of SDL's Android glue).
#include "platform/device/ShareSheet.h"

namespace platform {

class AndroidShareSheet : public ShareSheet {
public:
    bool Share(const ShareRequest& request, std::string& error) override;
};

}  // namespace platform
