#pragma once
// Byte and text encodings the API uses: base64 for save data, hexadecimal for ids and secrets,
// and the checks that a name is text the server can keep and hand back as it was given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

using Bytes = std::vector<std::uint8_t>;

/// Standard base64 (RFC 4648, with padding).
std::string Base64Encode(const Bytes& data);
/// Decodes standard base64 with padding; nullopt for anything else (other characters, missing
/// padding, whitespace, bits left over).
std::optional<Bytes> Base64Decode(std::string_view text);

std::string HexEncode(const std::uint8_t* data, size_t size);
inline std::string HexEncode(const Bytes& data) { return HexEncode(data.data(), data.size()); }
/// Lower- or upper-case hex pairs; nullopt for an odd length or another character.
std::optional<Bytes> HexDecode(std::string_view text);

/// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

/// Why TEXT cannot be a name of at most MAX_BYTES bytes (empty: it can). A name is 1 to MAX_BYTES
/// bytes of well-formed UTF-8 without control characters; quotes, backslashes, slashes, SQL and
/// any other printable text are kept as given.
std::string NameProblem(std::string_view text, size_t maxBytes);

/// Decodes %XX escapes (and '+' as a space when PLUS_IS_SPACE); nullopt for a broken escape.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

}  // namespace services
