#include "platform/device/AndroidAssetSource.h"

#include <android/asset_manager.h>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace platform {

namespace {
bool ReadAsset(AAssetManager* manager, const std::string& name, std::vector<unsigned char>& out) {
    AAsset* asset = manager ? AAssetManager_open(manager, name.c_str(), AASSET_MODE_BUFFER) : nullptr;
    if (!asset) return false;
    const off64_t length = AAsset_getLength64(asset);
    bool whole = length >= 0;
    if (whole) {
        out.resize(static_cast<size_t>(length));
        size_t done = 0;
        while (done < out.size()) {
            const int got = AAsset_read(asset, out.data() + done, out.size() - done);
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        whole = done == out.size();
    }
    AAsset_close(asset);
    if (!whole) {
        Log::Error("Assets: " + name + " could not be read whole from the APK");
        out.clear();
    }
    return whole;
}
}  // namespace

bool AndroidAssetSource::Read(const std::string& name, std::vector<unsigned char>& out) {
    if (ReadAsset(m_manager, name, out)) return true;
    const std::string fontsFolder = "fonts/";
    if (name.compare(0, fontsFolder.size(), fontsFolder) != 0) {
        Log::Error("Asset not found: " + name + " (not in the APK's assets)");
        return false;
    }
    const std::string system = "/system/fonts/" + name.substr(fontsFolder.size());
    std::vector<uint8_t> bytes;
    std::string error;
    if (!Files::ReadAllBytes(system, bytes, &error)) {
        Log::Error("Asset not found: " + name + " (not in the APK's assets; " + error + ")");
        out.clear();
        return false;
    }
    Log::Info("Assets: " + name + " is not in the APK; using " + system);
    out.assign(bytes.begin(), bytes.end());
    return true;
}

}  // namespace platform
