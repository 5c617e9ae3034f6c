#pragma once
// The APK's assets (android/assets: the fonts) through the activity's AAssetManager. A font the APK
// does not carry is looked for among the system's fonts (/system/fonts), which hold Roboto on most
// phones. Built only into the Android app.
#include <string>
#include <vector>

#include "platform/io/Assets.h"

struct AAssetManager;

namespace platform {

class AndroidAssetSource : public AssetSource {
public:
    explicit AndroidAssetSource(AAssetManager* manager) : m_manager(manager) {}
    bool Read(const std::string& name, std::vector<unsigned char>& out) override;

private:
    AAssetManager* m_manager;
};

}  // namespace platform
