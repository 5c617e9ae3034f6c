#pragma once
// Image files: JPEG through TurboJPEG, PNG through libpng. Images are bottom-up (see Image.h); the
// files are written top-down, as every viewer expects.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace platform {

// JPEG of the image's colour (alpha dropped), quality 1-100. False (and an error logged) on failure.
bool EncodeJpeg(const Image& image, int quality, std::vector<uint8_t>& out);
// PNG with alpha. False (and an error logged) on failure.
bool EncodePng(const Image& image, std::vector<uint8_t>& out);
// Decoders for files the program reads (bundled icons, tests). False (and an error logged) for bad data.
bool DecodeJpeg(std::span<const uint8_t> data, Image& out);
bool DecodePng(std::span<const uint8_t> data, Image& out);

// Encode, then write the file (replacing it). False (and an error logged) on failure.
bool WriteJpeg(const std::string& path, const Image& image, int quality);
bool WritePng(const std::string& path, const Image& image);

}  // namespace platform
