/*
 * Converts a block's colour between its packed number, hex text and the engine's float channels.
 * Text and floats both become the packed form, so colours read from either compare equal when
 * their 24 bits match.
 */
#include "scene/BlockColor.h"

#include <algorithm>
#include <cmath>

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping first keeps the result within 0 to 255, so no channel spills into its neighbour's bits;
// 0.5 gives 127.5, rounded to 128.
uint32_t Channel(float value) {
    return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

std::string BlockColor::Hex() const {
    if (!IsSet()) return {};
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    // Highest digit first, with leading zeros kept: 0x00FF80 gives #00FF80.
    for (int shift = 20; shift >= 0; shift -= 4) out += kDigits[(rgb >> shift) & 0xF];
    return out;
}

bool BlockColor::ParseHex(std::string_view text, BlockColor& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    uint32_t value = 0;
    for (size_t i = 1; i < 7; ++i) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    out = BlockColor(value);
    return true;
}

platform::Color BlockColor::ToColor() const {
    if (!IsSet()) return platform::Color{1, 1, 1, 1};
    return platform::Color{static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                           static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

BlockColor BlockColor::FromColor(const platform::Color& color) {
    return BlockColor(Channel(color.r) << 16 | Channel(color.g) << 8 | Channel(color.b));
}
