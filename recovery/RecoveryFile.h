#pragma once
// The recovery file: the design on screen, its name and whether it had unsaved changes, kept in the
// data folder so that work survives the app being ended without a word (a phone killing it in the
// background, a crash). Not a design file: the browser never lists it.
//
// Binary, little-endian, checked whole before anything of it is used:
//   "TSRLRCV2"                          8 bytes
//   u32 flags                            bit 0: unsaved changes
//   u32 n, n bytes                       the design name (UTF-8; empty for a new design)
//   u32 ids, then per id: u32 n, n bytes the block ids used
//   u32 blocks, then per block: u32 id index, 6 x f32 position and Euler angles (degrees),
//                                u32 colour (0xRRGGBB, or 0xFFFFFFFF for the shape's own)
//   u32 CRC-32 of every byte before it
// A file marked "TSRLRCV1", written before blocks had colours, is the same without the colours, and
// is read too.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/DesignFile.h"
#include "scene/PlacedBlock.h"

class RecoveryFile {
public:
    struct Contents {
        std::string name;
        bool unsaved = false;
        std::vector<DesignFile::Block> blocks;
    };

    static std::vector<uint8_t> Encode(const std::string& name, bool unsaved, const std::vector<PlacedBlock>& blocks);
    // Reads and checks the whole file: its mark, every length, the checksum, the name (a design name
    // or empty), every id (one `knownId` accepts) and every number (finite; conditioned as a design
    // file's are). On false `out` is left empty and `error` says what is wrong.
    static bool Decode(const std::string& bytes, const DesignFile::KnownId& knownId, Contents& out, std::string& error);
};
