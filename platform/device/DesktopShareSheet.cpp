/*
 * Shows the shared file by starting the viewer program on it, and reports success even where
 * nothing could be opened, as long as the log has told where the file is. Only a viewer that
 * exists but fails to start makes Share return false.
 */
#include "platform/device/DesktopShareSheet.h"

#include "platform/core/Log.h"
#include "platform/render/Display.h"

namespace platform {

bool DesktopShareSheet::Share(const ShareRequest& request, std::string& error) {
    if (!Display::ShowsWindow()) {
        Log::Info("Share: the file is at " + request.path + " (no window, so nothing is opened)");
        return true;
    }
    switch (m_launcher.Start({m_viewer, request.path}, error)) {
        case ProcessLauncher::Outcome::Started:
            Log::Info("Share: the desktop has no share sheet; opening " + request.path + " with " + m_viewer);
            return true;
        case ProcessLauncher::Outcome::NotFound:
            // Nothing to open it with; the file is kept, and where it is has been said.
            Log::Info("Share: there is no " + m_viewer + " to open the file with (package xdg-utils); the file is at " +
                      request.path);
            return true;
        // Start has already put the reason in the error.
        case ProcessLauncher::Outcome::Failed:
            return false;
    }
    return false;
}

}  // namespace platform
