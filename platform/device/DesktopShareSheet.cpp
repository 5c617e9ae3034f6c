/*
 * Sharing here means opening the request's path through SDL; the result is that of OpenWithSdl.
 */
#include "platform/device/DesktopShareSheet.h"

#include "platform/core/Log.h"
#include "platform/device/SdlUrlHandler.h"

namespace platform {

bool DesktopShareSheet::Share(const ShareRequest& request, std::string& error) {
    if (!HasWindowForUser()) {
        // Having no window counts as success: `error` stays untouched and the caller sees no
        // failure.
        Log::Info("Share: the file is at " + request.path + " (no window, so nothing is opened)");
        return true;
    }
    Log::Info("Share: the desktop has no share sheet; opening " + request.path + " in its viewer");
    return OpenWithSdl(FileUrl(request.path), error);
}

}  // namespace platform
