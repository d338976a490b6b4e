#pragma once
// Rasterising the game's SVG art the way the game does it (SDL2_image's built-in renderer, drawn
// one pixel larger and cut to size, so that a picture fills its rectangle to the edges), and
// reading its pixels.
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace svgsheet {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// Natural size of an SVG file in SVG user units (its width and height); none when it cannot be read.
std::optional<SDL_Point> NaturalSize(const std::filesystem::path& file);

/// The file drawn at exactly W × H pixels, as the game's sprite cache draws it, in ARGB8888;
/// null (with a message on the error stream) when it cannot be read or drawn.
Surface RasteriseLikeTheGame(const std::filesystem::path& file, int w, int h);

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

/// Pixel (X, Y) of an ARGB8888 surface; transparent outside it.
Rgba PixelAt(const SDL_Surface* s, int x, int y);

}  // namespace svgsheet
