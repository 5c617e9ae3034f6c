#pragma once
// A plain 8-bit RGBA picture in main memory: what read-backs return and what the codecs take.
//
// Rows are stored bottom-up: row 0 is the bottom row, matching screen coordinates (origin bottom
// left) and GL's read-back and texture upload order. The encoders write files top-down as image
// files expect.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, bottom row first

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    bool Empty() const { return width <= 0 || height <= 0; }
    // Pixel (x, y) with y counted from the bottom row.
    uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

}  // namespace platform
