// The design-file reader on any bytes: it never crashes, what it accepts keeps to the limits (the
// block count, positions within the bound), and it is written back out and read again to exactly the
// same blocks, so the writer can hold everything the reader lets in.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/DesignFile.h"
#include "fuzz/FuzzSupport.h"

namespace {
bool SameBits(const platform::Vector3& a, const platform::Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietLog();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<DesignFile::Block> blocks;
    std::string error;
    if (!DesignFile::Parse(bytes, fuzz_support::KnownBlockId, blocks, error)) {
        PLATFORM_ASSERT(blocks.empty(), "a refused file gave blocks");
        PLATFORM_ASSERT(!error.empty(), "a refused file gave no reason");
        return 0;
    }
    PLATFORM_ASSERT(blocks.size() <= DesignFile::kMaxBlocks, "a design over the block limit was read");
    for (const DesignFile::Block& b : blocks)
        for (int axis = 0; axis < 3; ++axis)
            PLATFORM_ASSERT(std::fabs(b.pos[axis]) <= DesignFile::kMaxCoordinate, "a block beyond the bound was read");
    std::string written;
    PLATFORM_ASSERT(DesignFile::Write(blocks, written, error), "a design that was read cannot be written");
    std::vector<DesignFile::Block> again;
    PLATFORM_ASSERT(DesignFile::Parse(written, fuzz_support::KnownBlockId, again, error), "a written design cannot be read");
    PLATFORM_ASSERT(again.size() == blocks.size(), "the written design has another block count");
    for (size_t i = 0; i < blocks.size(); ++i) {
        PLATFORM_ASSERT(again[i].id == blocks[i].id, "a block's id changed on the way through the file");
        PLATFORM_ASSERT(SameBits(again[i].pos, blocks[i].pos), "a block's position changed on the way through the file");
        PLATFORM_ASSERT(SameBits(again[i].rot, blocks[i].rot), "a block's angles changed on the way through the file");
        PLATFORM_ASSERT(again[i].color == blocks[i].color, "a block's colour changed on the way through the file");
    }
    return 0;
}
