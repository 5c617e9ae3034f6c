#pragma once
// Image files: JPEG through TurboJPEG, PNG through libpng. Images are bottom-up (see Image.h); the
// files are written top-down, as every viewer expects.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Image.h"

namespace platform {

// The encoders return the file's bytes, to be written with Files::WriteAllBytes (atomically) or sent
// on; empty (and an error logged) on failure.
// JPEG of the image's colour (alpha dropped), quality 1-100.
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality);
// PNG with alpha.
std::vector<uint8_t> EncodePng(const Image& image);
// Decoders for files the program reads (bundled icons, tests). False (and an error logged) for bad data.
bool DecodeJpeg(std::span<const uint8_t> data, Image& out);
bool DecodePng(std::span<const uint8_t> data, Image& out);

}  // namespace platform
