/*
 * Passes a web address to the opener program through ProcessLauncher and turns the launch outcome
 * into a result and a message.
 */
#include "platform/device/DesktopUrlHandler.h"

#include "platform/core/Log.h"
#include "platform/render/Display.h"

namespace platform {

bool DesktopUrlHandler::OpenUrl(const std::string& url, std::string& error) {
    if (!Display::ShowsWindow()) {
        Log::Info("No window to open " + url + " for: nothing opened");
        return true;
    }
    switch (m_launcher.Start({m_opener, url}, error)) {
        case ProcessLauncher::Outcome::Started:
            Log::Info("Opening " + url + " with " + m_opener);
            return true;
        case ProcessLauncher::Outcome::NotFound:
            // Start leaves the error untouched for NotFound, so the message is made here. Unlike
            // in DesktopShareSheet, a missing program counts as failure.
            error = "there is no " + m_opener + " to open " + url + " with (package xdg-utils)";
            return false;
        case ProcessLauncher::Outcome::Failed:
            return false;
    }
    return false;
}

}  // namespace platform
