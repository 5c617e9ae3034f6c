#pragma once
// Files packed with the program, read whole by name. Until a backend sets a source, they come from
// the desktop folders (DesktopAssetSource).
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Read-only files packed with the program (fonts, icons): on the desktop files in folders, on Android the APK's assets.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The whole file `name` (a relative path such as "fonts/Roboto-Regular.ttf") into `out`; false when there is none.
    // A source logs one error line naming what it looked for when it finds nothing.
    virtual bool Read(const std::string& name, std::vector<unsigned char>& out) = 0;
};

class Assets {
public:
    static void SetSource(std::unique_ptr<AssetSource> source);
    static bool Read(const std::string& name, std::vector<unsigned char>& out);
};

}  // namespace platform
