/*
 * Routes asset reads to one process-wide source behind a mutex.
 */
#include "platform/io/Assets.h"

#include <mutex>

#include "platform/io/DesktopAssetSource.h"

namespace platform {

namespace {

struct SourceSlot {
    std::mutex mutex;
    std::unique_ptr<AssetSource> source;
};

SourceSlot& Slot() {
    static SourceSlot slot;
    return slot;
}

}  // namespace

void Assets::SetSource(std::unique_ptr<AssetSource> source) {
    SourceSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.source = std::move(source);
}

bool Assets::Read(const std::string& name, std::vector<unsigned char>& out) {
    SourceSlot& slot = Slot();
    // Held through the whole read, so SetSource cannot destroy the source while it is in use.
    std::lock_guard<std::mutex> lock(slot.mutex);
    // A null source, whether never set or set to null, is replaced here at the next read.
    if (!slot.source) slot.source = DesktopAssetSource::FromEnvironment();
    out.clear();
    return slot.source->Read(name, out);
}

}  // namespace platform
