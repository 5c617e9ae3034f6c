#pragma once
// The desktop's stand-in for a share sheet: the file opens in the program the desktop uses for its
// kind (the image viewer for a picture), and the log says where the file is. Without a window (a
// headless run) nothing is opened; the log line is all.
#include "platform/device/ShareSheet.h"

namespace platform {

class DesktopShareSheet : public ShareSheet {
public:
    bool Share(const ShareRequest& request, std::string& error) override;
};

}  // namespace platform
