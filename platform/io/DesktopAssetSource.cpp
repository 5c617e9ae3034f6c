/*
 * Looks an asset up by splitting its name at the first slash into a group and an inner path, then
 * trying the group's folders in turn until one yields a regular file. The error of each failed
 * attempt is gathered, so a miss ends in one log line that lists them with the group's hint.
 * FromEnvironment sets up the "fonts" group that Read then searches.
 */
#include "platform/io/DesktopAssetSource.h"

#include <cstdlib>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace platform {

void DesktopAssetSource::AddFolder(const std::string& group, std::string folder) {
    m_folders[group].push_back(std::move(folder));
}

void DesktopAssetSource::SetHint(const std::string& group, std::string hint) { m_hints[group] = std::move(hint); }

bool DesktopAssetSource::Read(const std::string& name, std::vector<unsigned char>& out) {
    // Asset names are written in the program: one that climbs out of its folder is a mistake there.
    PLATFORM_ASSERT(!name.empty() && name.front() != '/' && name.find("..") == std::string::npos,
                    "DesktopAssetSource::Read(): an asset name is a relative path inside the assets");
    const size_t slash = name.find('/');
    // "fonts/a/b.ttf" gives group "fonts" and inside "a/b.ttf"; a name without a slash falls into
    // the empty group, for which FromEnvironment adds no folder.
    const std::string group = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string inside = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string tried;
    auto folders = m_folders.find(group);
    if (folders != m_folders.end()) {
        for (const std::string& folder : folders->second) {
            const std::string path = folder + "/" + inside;
            std::string error;
            if (Files::ReadRegularBytes(path, out, &error)) return true;
            tried += (tried.empty() ? "" : ", ") + error;
        }
    }
    std::string message = "Asset not found: " + name + " (" + (tried.empty() ? "no folder for it" : tried) + ")";
    auto hint = m_hints.find(group);
    if (hint != m_hints.end()) message += "; " + hint->second;
    Log::Error(message);
    // A read that failed midway can leave bytes in `out`, so a miss empties it.
    out.clear();
    return false;
}

std::unique_ptr<DesktopAssetSource> DesktopAssetSource::FromEnvironment() {
    auto source = std::make_unique<DesktopAssetSource>();
    const char* dir = std::getenv("TESSAREL_FONT_DIR");
    // A variable set to nothing counts as unset, so the default folders still apply.
    if (dir && *dir) {
        source->AddFolder("fonts", dir);
        source->SetHint("fonts", "TESSAREL_FONT_DIR names the folder that should hold it");
    } else {
        source->AddFolder("fonts", "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF");
        source->AddFolder("fonts", "/usr/share/fonts/truetype/material-design-icons-iconfont");
        source->SetHint("fonts", "install fonts-roboto and fonts-material-design-icons-iconfont, or set "
                                 "TESSAREL_FONT_DIR to the folder holding the file");
    }
    return source;
}

}  // namespace platform
