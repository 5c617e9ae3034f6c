#pragma once
// The design file: one XML document per design in the data folder, named after the design. This is
// the format and the path rule alone; DesignStore puts what it reads into the editing scene and
// EditBlockManager into the preview.
//
//   <?xml version="1.0" encoding="utf-8"?>         (after a UTF-8 byte-order mark)
//   <root>
//     <blocks>
//       <block>
//         <id>block_cube</id>
//         <posX>0.5</posX> <posY>0.5</posY> <posZ>0.5</posZ>   (each on its own line)
//         <rotX>0</rotX> <rotY>90</rotY> <rotZ>0</rotZ>
//         <color>#E04040</color>                     (only on a block in a colour of its own)
//       </block>
//     </blocks>
//   </root>
//
// Written in exactly this layout (two spaces per level, line feeds); read through pugixml, leniently:
// other white space, no mark, CRLF, attributes, comments and unknown elements are all fine, but every
// block needs its seven children, every number must be one, every id must name a template and a
// colour, where there is one, must be "#" and six hex digits. A design without colours is written as
// it was before blocks had them, and a reader that skips unknown children reads a coloured one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "scene/BlockColor.h"

// The largest design a reader takes: 200,000 blocks, and a file of 64 MiB, whichever comes first. A
// block costs about 190 bytes as written, so the block count is the limit for files this editor
// writes; the byte limit bounds what is read of a file written otherwise, before any of it is parsed.
struct DesignLimits {
    static constexpr size_t kMaxBlocks = 200000;
    static constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;
    size_t maxBytes = kMaxFileBytes;
    size_t maxBlocks = kMaxBlocks;
};

class DesignFile {
public:
    static constexpr const char* kExtension = ".bq";

    using Limits = DesignLimits;
    static constexpr size_t kMaxBlocks = DesignLimits::kMaxBlocks;
    static constexpr size_t kMaxFileBytes = DesignLimits::kMaxFileBytes;
    // No editor places a block farther than this from the origin along any axis; a file that does is
    // not a design of this editor (and its numbers would break the grid and the view).
    static constexpr double kMaxCoordinate = 1000000;

    // What a design name is checked for.
    enum class NameUse {
        Read,  // open, delete, list: every name a file in the folder can have that is not hidden
        Save,  // a new name: no control characters either, which nobody means to type
    };

    // One block as the file holds it: its template id, its position in the editing frame, its Euler
    // angles in degrees and its colour (none: the shape's own).
    struct Block {
        std::string id;
        platform::Vector3 pos{0.0f};
        platform::Vector3 rot{0.0f};
        BlockColor color{};
    };
    // Whether a template of that id exists.
    using KnownId = std::function<bool(const std::string& id)>;

    // The path of a design name: folder + "/" + name + ".bq".
    static std::string PathOf(const std::string& folder, const std::string& name);
    // The one rule of design names, for every use: not empty, not beginning with "." (a hidden file,
    // or "." and ".."), no "/" and no NUL, so a name is always a file directly in the data folder; for
    // saving, no control character either. False with the reason otherwise.
    static bool CheckName(const std::string& name, std::string& why, NameUse use);
    // The designs in `folder`: every regular file ending in ".bq" whose name without that extension
    // is a design name to read, by name.
    static std::vector<std::string> List(const std::string& folder);

    // The whole file, byte for byte. False (with the reason) for a number that is not finite, which
    // no file could hold.
    static bool Write(const std::vector<Block>& blocks, std::string& out, std::string& error);
    // Reads a whole document, checking all of it before giving anything back: on false `out` is
    // empty and `error` says what is wrong. `bytes` is parsed in place and left changed. A document
    // with more `<block` tags than the limit is refused before it is parsed (`tooLarge` then says so),
    // and one with a block farther out than kMaxCoordinate while it is.
    static bool Parse(std::string& bytes, const KnownId& knownId, std::vector<Block>& out, std::string& error,
                      const Limits& limits = {}, bool* tooLarge = nullptr);

    // Writes the design under `name` in `folder`, atomically: a crash at any moment leaves the old
    // file or the new one. What crashed saves left in the folder goes first.
    static bool Save(const std::string& folder, const std::string& name, const std::vector<Block>& blocks,
                     std::string& error);
    // Deletes the temporaries of design saves that were killed mid-write (never one that a running
    // process is writing).
    static void RemoveStaleTemporaries(const std::string& folder);
    // Reads and checks the design under `name` in `folder`; a file over the limits is refused
    // before it is read whole (`tooLarge` then says so).
    static bool Load(const std::string& folder, const std::string& name, const KnownId& knownId,
                     std::vector<Block>& out, std::string& error, const Limits& limits = {}, bool* tooLarge = nullptr);

    // The written form of a number: the shortest digits that read back as the same 32-bit float, "."
    // whatever the locale, whole numbers without a fraction, -0 kept, and an exponent (E, a sign, at
    // least two digits) when the decimal exponent is -5 or less or 7 or more: 1E-05, 1.5E+08.
    // Empty for NaN and infinities.
    static std::string FormatNumber(float value);
    // The read form: white space around it, an optional sign, digits with an optional "." fraction,
    // an optional exponent (e or E, optional sign, digits), nothing else and never the locale's
    // separator. False for anything else, and for a value outside the 32-bit float range.
    static bool ParseNumber(std::string_view text, double& value);
};
