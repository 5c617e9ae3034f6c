#pragma once
// Web addresses on Android (the store page of the rating prompt): an ACTION_VIEW intent for the
// address, started from the running activity through the same JNI bridge as the share sheet, so
// Android hands it to the store app or the browser. Built only into the Android app and into the
// JVM test of tests/android.
#include "platform/device/UrlHandler.h"

namespace platform {

class AndroidUrlHandler : public UrlHandler {
public:
    bool OpenUrl(const std::string& url, std::string& error) override;
};

}  // namespace platform
