// The recovery file's reader on any bytes, sealed with their right checksum so that the search gets
// past it to the lengths, ids and numbers: it never crashes, and whatever it accepts is written back
// out and read again to exactly the same design.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "recovery/RecoveryFile.h"

namespace {
bool SameBits(const platform::Vector3& a, const platform::Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietLog();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
    const uint8_t trailer[4] = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
    bytes.append(reinterpret_cast<const char*>(trailer), 4);
    RecoveryFile::Contents read;
    std::string error;
    if (!RecoveryFile::Decode(bytes, fuzz_support::KnownBlockId, read, error)) {
        PLATFORM_ASSERT(read.blocks.empty() && read.name.empty(), "a refused file gave a design");
        PLATFORM_ASSERT(!error.empty(), "a refused file gave no reason");
        return 0;
    }
    std::vector<PlacedBlock> blocks;
    for (const DesignFile::Block& b : read.blocks) blocks.push_back({b.id, b.pos, b.rot, b.color});
    const std::vector<uint8_t> written = RecoveryFile::Encode(read.name, read.unsaved, blocks);
    RecoveryFile::Contents again;
    PLATFORM_ASSERT(RecoveryFile::Decode(std::string(written.begin(), written.end()), fuzz_support::KnownBlockId, again, error),
                    "a written recovery file cannot be read");
    PLATFORM_ASSERT(again.name == read.name && again.unsaved == read.unsaved, "the name or the flag changed");
    PLATFORM_ASSERT(again.blocks.size() == read.blocks.size(), "the block count changed");
    for (size_t i = 0; i < again.blocks.size(); ++i) {
        PLATFORM_ASSERT(again.blocks[i].id == read.blocks[i].id, "a block's id changed");
        PLATFORM_ASSERT(SameBits(again.blocks[i].pos, read.blocks[i].pos), "a block's position changed");
        PLATFORM_ASSERT(SameBits(again.blocks[i].rot, read.blocks[i].rot), "a block's angles changed");
        PLATFORM_ASSERT(again.blocks[i].color == read.blocks[i].color, "a block's colour changed");
    }
    return 0;
}
