#pragma once
// Web addresses on the desktop: handed to xdg-open, which is started and left to run, so the editor
// never waits for the browser it starts (SDL_OpenURL would wait until xdg-open ends, which for a
// browser started fresh is when the browser is closed). Without a window (a headless run) nothing is opened
// and the log says which address would have been; without xdg-open the log says so.
#include <string>

#include "platform/device/ProcessLauncher.h"
#include "platform/device/UrlHandler.h"

namespace platform {

class DesktopUrlHandler : public UrlHandler {
public:
    // `opener`: the program that hands an address to the desktop's handler for it, looked up in PATH.
    explicit DesktopUrlHandler(std::string opener = "xdg-open") : m_opener(std::move(opener)) {}

    bool OpenUrl(const std::string& url, std::string& error) override;
    void Poll() override { m_launcher.Reap(); }

private:
    std::string m_opener;
    ProcessLauncher m_launcher;
};

}  // namespace platform
