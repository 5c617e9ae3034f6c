/*
 * Converts between Image's RGBA pixels and JPEG or PNG bytes held in memory. Both encoders go
 * through CheckImage() first, because the libraries read the pixels through a bare pointer and
 * trust the given size. Both decoders take the size from the file's header, fill a local Image and
 * move it to the caller only on success, so a failed decode leaves the caller's picture as it was.
 * The libraries flip the rows themselves, so no flipped copy is made here.
 */
#include "platform/render/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <string>

#include "platform/core/Log.h"

namespace platform {

namespace {

// A 2 by 3 image has to hold exactly 24 bytes. The cast comes first so that the product is
// computed in size_t rather than int.
bool CheckImage(const Image& image, const char* where) {
    if (image.Empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        Log::Error(std::string(where) + ": the image is empty or its pixel data does not match its size");
        return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Image& image, int quality) {
    std::vector<uint8_t> out;
    if (!CheckImage(image, "EncodeJpeg()")) return out;
    tjhandle handle = tjInitCompress();
    if (!handle) {
        Log::Error(std::string("EncodeJpeg(): ") + tjGetErrorStr());
        return out;
    }
    // Starting from null lets TurboJPEG allocate the output itself; the buffer is then ours to
    // release with tjFree().
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // Bottom-up rows go in as they are; TurboJPEG turns them into a top-down file.
    const int result = tjCompress2(handle, image.rgba.data(), image.width, image.width * 4, image.height, TJPF_RGBA,
                                   &jpeg, &size, TJSAMP_420, quality < 1 ? 1 : (quality > 100 ? 100 : quality),
                                   TJFLAG_BOTTOMUP);
    if (result != 0) {
        Log::Error(std::string("EncodeJpeg(): ") + tjGetErrorStr2(handle));
    } else {
        out.assign(jpeg, jpeg + size);
    }
    // Reached after success and failure alike; tjFree() accepts null.
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

bool DecodeJpeg(std::span<const uint8_t> data, Image& out) {
    tjhandle handle = tjInitDecompress();
    if (!handle) {
        Log::Error(std::string("DecodeJpeg(): ") + tjGetErrorStr());
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    bool ok = tjDecompressHeader3(handle, data.data(), static_cast<unsigned long>(data.size()), &width, &height,
                                  &subsampling, &colorspace) == 0 &&
              width > 0 && height > 0;
    if (ok) {
        Image image(width, height);
        // JPEG has no alpha, so TurboJPEG fills that channel with 255.
        ok = tjDecompress2(handle, data.data(), static_cast<unsigned long>(data.size()), image.rgba.data(), width,
                           width * 4, height, TJPF_RGBA, TJFLAG_BOTTOMUP) == 0;
        if (ok) out = std::move(image);
    }
    // The message is read from the handle, so this has to come before tjDestroy().
    if (!ok) Log::Error(std::string("DecodeJpeg(): ") + tjGetErrorStr2(handle));
    tjDestroy(handle);
    return ok;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> out;
    if (!CheckImage(image, "EncodePng()")) return out;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // A negative row stride hands libpng the bottom-up rows last row first, i.e. top-down.
    const png_int_32 stride = -static_cast<png_int_32>(image.width * 4);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), stride, nullptr)) {
        Log::Error(std::string("EncodePng(): ") + png.message);
        return out;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgba.data(), stride, nullptr)) {
        Log::Error(std::string("EncodePng(): ") + png.message);
        out.clear();
        return out;
    }
    // The second call sets size to the bytes really written, so the vector is trimmed to that.
    out.resize(size);
    return out;
}

bool DecodePng(std::span<const uint8_t> data, Image& out) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) {
        Log::Error(std::string("DecodePng(): ") + png.message);
        return false;
    }
    // Asking for RGBA makes libpng convert grey, palette and RGB files too; pixels without alpha
    // come out opaque.
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    // Puts the file's first row into the last row of the buffer: a picture 3 pixels wide gets a
    // stride of -12.
    const png_int_32 stride = -static_cast<png_int_32>(png.width * 4);
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), stride, nullptr)) {
        Log::Error(std::string("DecodePng(): ") + png.message);
        png_image_free(&png);
        return false;
    }
    out = std::move(image);
    return true;
}

}  // namespace platform
