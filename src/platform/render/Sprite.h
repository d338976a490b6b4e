#pragma once
// Pictures: SVG (rasterised at the pixel size needed, kept per size) and PNG.
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace engine {

namespace detail {
struct SpriteData;
}

/// What a picture file is, before any pixels are made.
struct SpriteInfo {
    std::string file;  ///< the full path
    Vec2 size;         ///< natural size: SVG units (its width and height) or pixels
    bool svg = false;
};

/// Reads the picture's natural size (for SVG from its width, height or viewBox). False with WHY
/// when the file is missing or not a picture.
bool ReadSpriteInfo(const std::string& file, SpriteInfo& out, std::string& why);

}  // namespace engine
