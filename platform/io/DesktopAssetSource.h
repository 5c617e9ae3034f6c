#pragma once
// Assets as files in folders, the desktop's way. A name's first part ("fonts" of
// "fonts/Roboto-Regular.ttf") chooses the folders it is looked for in, in the order they were added;
// the rest of the name is the file's path inside them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Assets.h"

namespace platform {

class DesktopAssetSource : public AssetSource {
public:
    // Files of the group `group` are also looked for in `folder`.
    void AddFolder(const std::string& group, std::string folder);
    // Said after the folders tried when a file of the group is missing (how to point elsewhere).
    void SetHint(const std::string& group, std::string hint);
    bool Read(const std::string& name, std::vector<unsigned char>& out) override;

    // Fonts from Debian's folders (fonts-roboto, fonts-material-design-icons-iconfont), or from the
    // folder TESSAREL_FONT_DIR names instead, as an Android build ships them.
    static std::unique_ptr<DesktopAssetSource> FromEnvironment();

private:
    std::map<std::string, std::vector<std::string>> m_folders;
    std::map<std::string, std::string> m_hints;
};

}  // namespace platform
