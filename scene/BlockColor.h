#pragma once
// A block's own colour, or none: the shape's colour, as its template draws it. Held as 0xRRGGBB, and
// written as "#RRGGBB" (palette, design files, the dump).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

struct BlockColor {
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    uint32_t rgb = kNone;

    constexpr BlockColor() = default;
    constexpr explicit BlockColor(uint32_t value) : rgb(value & 0xFFFFFFu) {}

    bool IsSet() const { return rgb != kNone; }
    bool operator==(const BlockColor&) const = default;

    // "#RRGGBB" in capitals; empty for none.
    std::string Hex() const;
    // Exactly "#" and six hex digits, of either case; false (leaving `out`) for anything else.
    static bool ParseHex(std::string_view text, BlockColor& out);
    // The colour in the engine's form, opaque; white for none.
    platform::Color ToColor() const;
    // The nearest colour of eight bits a channel.
    static BlockColor FromColor(const platform::Color& color);
};
