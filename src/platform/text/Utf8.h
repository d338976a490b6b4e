#pragma once
// UTF-8 in and out. A malformed sequence decodes as one U+FFFD for each of its maximal subparts
// (the longest start of a well-formed sequence, or one byte), as Unicode recommends: a sequence
// cut short gives one replacement character, whatever number of its bytes are there.
#include <string>
#include <string_view>

namespace engine {

/// Decodes UTF8; malformed sequences become U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view utf8);

/// Appends the UTF-8 bytes of CP (a Unicode scalar value) to OUT.
void EncodeUtf8(char32_t cp, std::string& out);

/// Whether UTF8 is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view utf8);

}  // namespace engine
