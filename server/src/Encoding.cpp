/*
 * Converts bytes to base64 or hexadecimal text and back, undoes percent escapes, and checks text
 * for UTF-8 and for use as a name. The decoders are strict: the first malformed character or
 * length gives nullopt, not a partial result. HexDecode and PercentDecode share HexValue, and
 * NameProblem builds on IsValidUtf8. Nothing here keeps state between calls.
 */
#include "Encoding.h"

namespace services {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives a character's index in kBase64, or -1 for any other one, '=' included; padding is left to
// Base64Decode.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Base64Encode(const Bytes& data) {
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        // Three bytes become one 24-bit number, cut into four 6-bit indexes: "Man" is 0x4D616E,
        // giving 19, 22, 5, 46 and so "TWFu".
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One byte over fills two characters, with the low four bits of the second zero: "M" gives
    // "TQ==". Two bytes over fill three: "Ma" gives "TWE=".
    if (i + 1 == data.size()) {
        const std::uint32_t v = data[i] << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only as the third or fourth character of the last group. Elsewhere
            // '=' reaches Base64Value and is refused, as in "T===".
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt;  // a character after padding
            v[k] = Base64Value(c);
            if (v[k] < 0) return std::nullopt;
        }
        const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        // Bits past the last byte must be zero, so every byte string has one encoding.
        if (pad == 2 && (n & 0xFFFF) != 0) return std::nullopt;
        // "TWE=" makes 0x4D6100 and passes; "TWF=" makes 0x4D6140, whose low byte would be lost,
        // and is refused.
        if (pad == 1 && (n & 0xFF) != 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        // A group yields 3 - pad bytes; the casts keep the low eight bits of each shift.
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

std::string HexEncode(const std::uint8_t* data, size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = kHex[data[i] >> 4];
        out[2 * i + 1] = kHex[data[i] & 15];
    }
    return out;
}

std::optional<Bytes> HexDecode(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    Bytes out(text.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const int hi = HexValue(text[2 * i]);
        const int lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The first digit is the high half: "4f" gives 4 << 4 | 15 = 0x4F.
        out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return out;
}

// Reads one code point a round: the lead byte sets how many bytes follow, and the value is built
// up and then range-checked.
bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        std::uint32_t cp;
        // 0xC0 and 0xC1 could only start overlong forms, so they fall to the refusal below, as
        // does a continuation byte without a lead.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            // The bounds test comes first, so a sequence cut off at the end is refused without
            // reading past it.
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000)) return false;  // overlong
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;                              // surrogate
        // A lead of 0xF4 can still go too far: F4 90 80 80 makes 0x110000.
        if (cp > 0x10FFFF) return false;
        i += more + 1;
    }
    return true;
}

// Returns the first problem as a phrase to follow a subject. The limit counts bytes, not
// characters.
std::string NameProblem(std::string_view text, size_t maxBytes) {
    if (text.empty()) return "is empty";
    if (text.size() > maxBytes) return "is longer than " + std::to_string(maxBytes) + " bytes";
    if (!IsValidUtf8(text)) return "is not valid UTF-8";
    // The unsigned type matters: as signed chars, bytes from 0x80 up would be negative and taken
    // for control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return "holds a control character";
    }
    return {};
}

// The decoded bytes are not checked, so they may be invalid UTF-8 or hold a zero byte; ParseTarget
// tests UTF-8 itself.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Two characters must follow the '%': "a%2" fails with 1 + 2 >= 3, while "a%2F"
            // passes.
            if (i + 2 >= text.size()) return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi << 4 | lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace services
