#pragma once
// Hands a file to the device's share sheet, where the user picks what receives it (a messenger, mail,
// a gallery). On a phone that is the system's chooser; the desktop has none and shows the file.
#include <string>

namespace platform {

struct ShareRequest {
    std::string path;      // the file to share, an absolute path
    std::string mimeType;  // "image/jpeg"
    std::string subject;   // a title for receivers that take one (mail)
    std::string text;      // a message sent along with the file
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // False, with what went wrong in `error`, when the request could not be made. Never waits for
    // what receives the file.
    virtual bool Share(const ShareRequest& request, std::string& error) = 0;
    // Whether the device shows a chooser of its own for the file (a phone's share sheet); where it
    // does not, the program tells the user where the file is.
    virtual bool HasChooser() const { return true; }
    // Once a frame (DeviceServices calls it): a backend with work under way looks after it.
    virtual void Poll() {}
};

}  // namespace platform
