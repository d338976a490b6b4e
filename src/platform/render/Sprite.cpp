/*
 * Finds a picture's natural size by reading its header, with no pixels made. ReadSpriteInfo loads
 * the file as text, takes the PNG path by the file's extension and otherwise looks for an svg
 * start tag. In that tag a usable width and height win over the viewBox. A false return comes with
 * its reason in WHY.
 */
#include "platform/render/Sprite.h"

#include "platform/io/FileIO.h"

#include <cstdlib>
#include <regex>

namespace engine {

namespace {

bool EndsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::regex LengthPattern(const char* attribute) {
    // The leading whitespace keeps "stroke-width" from passing for "width". A value with another
    // unit, such as "100%" or "10mm", does not match at all and so counts as absent.
    return std::regex(std::string("\\s") + attribute + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
}

// The number of an attribute of the <svg> element ("256", "256px"); negative when absent. The
// patterns are built once: building one costs more than reading a picture's header.
float SvgLength(const std::string& tag, bool width) {
    static const std::regex widthPattern = LengthPattern("width");
    static const std::regex heightPattern = LengthPattern("height");
    std::smatch m;
    if (!std::regex_search(tag, m, width ? widthPattern : heightPattern)) return -1.0f;
    return std::strtof(m[1].str().c_str(), nullptr);
}

}  // namespace

bool ReadSpriteInfo(const std::string& file, SpriteInfo& out, std::string& why) {
    auto text = ReadFile(file);
    if (!text) {
        why = "no file " + file;
        return false;
    }
    // Set before the format is checked, so a call that fails below still changes this one field.
    out.file = file;
    if (EndsWith(file, ".png") || EndsWith(file, ".PNG")) {
        const std::string& b = *text;
        // The width and height take bytes 16 to 23, so 24 bytes are the least that be32 may read
        // from. The comparison starts at 1 because the signature's first byte is not a letter.
        if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) {
            why = file + " is not a PNG picture";
            return false;
        }
        // PNG numbers are big-endian: the bytes 0, 0, 1, 0 give 256. Each goes through unsigned
        // char first, or a byte above 127 would be sign-extended and spoil the higher bits.
        auto be32 = [&](size_t at) {
            return (static_cast<unsigned>(static_cast<unsigned char>(b[at])) << 24) |
                   (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 16) |
                   (static_cast<unsigned>(static_cast<unsigned char>(b[at + 2])) << 8) |
                   static_cast<unsigned>(static_cast<unsigned char>(b[at + 3]));
        };
        out.svg = false;
        out.size = {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
        return true;
    }
    auto start = text->find("<svg");
    auto end = start == std::string::npos ? std::string::npos : text->find('>', start);
    if (end == std::string::npos) {
        why = file + " is not an SVG picture (no <svg> element)";
        return false;
    }
    std::string tag = text->substr(start, end - start);
    float w = SvgLength(tag, true);
    float h = SvgLength(tag, false);
    // One unusable length is enough to replace both from the viewBox, whose last two numbers are
    // the size: "0 0 64 32" gives 64 by 32.
    if (w <= 0.0f || h <= 0.0f) {
        static const std::regex re(
            "viewBox\\s*=\\s*[\"']\\s*([-0-9.]+)[\\s,]+([-0-9.]+)[\\s,]+([0-9.]+)[\\s,]+([0-9.]+)");
        std::smatch m;
        if (std::regex_search(tag, m, re)) {
            w = std::strtof(m[3].str().c_str(), nullptr);
            h = std::strtof(m[4].str().c_str(), nullptr);
        }
    }
    if (w <= 0.0f || h <= 0.0f) {
        why = file + ": the <svg> element has no width and height (nor a viewBox)";
        return false;
    }
    out.svg = true;
    out.size = {w, h};
    return true;
}

}  // namespace engine
