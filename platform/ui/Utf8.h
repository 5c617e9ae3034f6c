#pragma once
// UTF-8 decoding and encoding for labels and input fields.
#include <string>
#include <string_view>

namespace platform {

// Code points of UTF-8 text; a malformed byte sequence decodes to U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(char32_t codePoint, std::string& out);
std::string EncodeUtf8(std::u32string_view text);
// Number of code points.
size_t Utf8Length(std::string_view text);

}  // namespace platform
