#pragma once
// The desktop's stand-in for a share sheet: the file opens in the program the desktop uses for its
// kind (the image viewer for a picture) through xdg-open, which is started and left to run, so the
// editor never waits for it; the log says where the file is. Without xdg-open the log says so and
// nothing else happens, and without a window (a headless run) nothing is opened.
#include <string>

#include "platform/device/ProcessLauncher.h"
#include "platform/device/ShareSheet.h"

namespace platform {

class DesktopShareSheet : public ShareSheet {
public:
    // `viewer`: the program that opens a file in the desktop's viewer for it, looked up in PATH.
    explicit DesktopShareSheet(std::string viewer = "xdg-open") : m_viewer(std::move(viewer)) {}

    bool Share(const ShareRequest& request, std::string& error) override;
    bool HasChooser() const override { return false; }
    void Poll() override { m_launcher.Reap(); }

private:
    std::string m_viewer;
    ProcessLauncher m_launcher;
};

}  // namespace platform
