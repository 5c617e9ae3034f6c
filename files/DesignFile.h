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
//       </block>
//     </blocks>
//   </root>
//
// Written in exactly this layout (two spaces per level, line feeds); read through pugixml, leniently:
// other white space, no mark, CRLF, attributes, comments and unknown elements are all fine, but every
// block needs its seven children, every number must be one and every id must name a template.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

class DesignFile {
public:
    static constexpr const char* kExtension = ".bq";

    // One block as the file holds it: its template id, its position in the editing frame and its
    // Euler angles in degrees.
    struct Block {
        std::string id;
        platform::Vector3 pos{0.0f};
        platform::Vector3 rot{0.0f};
    };
    // Whether a template of that id exists.
    using KnownId = std::function<bool(const std::string& id)>;

    // The path of a design name: folder + "/" + name + ".bq".
    static std::string PathOf(const std::string& folder, const std::string& name);
    // A design name must stay a plain file name inside the data folder: not empty, no path separator
    // ("/" or "\"), no "..", no NUL or other control character. False with the reason otherwise.
    static bool CheckName(const std::string& name, std::string& why);
    // The designs in `folder`: every regular file ending in ".bq", without that extension, by name.
    static std::vector<std::string> List(const std::string& folder);

    // The whole file, byte for byte. False (with the reason) for a number that is not finite, which
    // no file could hold.
    static bool Write(const std::vector<Block>& blocks, std::string& out, std::string& error);
    // Reads a whole document, checking all of it before giving anything back: on false `out` is
    // empty and `error` says what is wrong. `bytes` is parsed in place and left changed.
    static bool Parse(std::string& bytes, const KnownId& knownId, std::vector<Block>& out, std::string& error);

    // Writes the design under `name` in `folder`, atomically: a crash at any moment leaves the old
    // file or the new one.
    static bool Save(const std::string& folder, const std::string& name, const std::vector<Block>& blocks,
                     std::string& error);
    // Reads and checks the design under `name` in `folder`.
    static bool Load(const std::string& folder, const std::string& name, const KnownId& knownId,
                     std::vector<Block>& out, std::string& error);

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
