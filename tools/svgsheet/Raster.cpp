/*
 * Reads an SVG from disk and draws it with SDL_image into 32-bit ARGB surfaces of an exact pixel
 * size, so that the join check can measure single pixels. A drawing first needs the picture's own
 * size, which decides whether it is cut or stretched to the requested one. Failures come back as
 * null or an empty optional, mostly with a line on stderr.
 */
#include "Raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace svgsheet {

namespace {

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream reads straight from svg's memory, and the loader leaves it open, so it is closed here
// once the surface exists. A width and height of 0 give the picture's own size.
Surface Draw(const std::string& svg, int w, int h) {
    SDL_RWops* io = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    Surface s(io ? IMG_LoadSizedSVG_RW(io, w, h) : nullptr);
    if (io) SDL_RWclose(io);
    return s;
}

}  // namespace

std::optional<SDL_Point> NaturalSize(const std::filesystem::path& file) {
    auto text = ReadText(file);
    if (!text) {
        std::fprintf(stderr, "svgsheet: cannot open %s\n", file.string().c_str());
        return std::nullopt;
    }
    Surface s = Draw(*text, 0, 0);
    if (!s) {
        std::fprintf(stderr, "svgsheet: cannot rasterise %s: %s\n", file.string().c_str(), IMG_GetError());
        return std::nullopt;
    }
    return SDL_Point{s->w, s->h};
}

Surface RasteriseLikeTheGame(const std::filesystem::path& file, int w, int h) {
    auto text = ReadText(file);
    const auto natural = NaturalSize(file);
    if (!text || !natural) return nullptr;
    // SDL_image keeps the picture's shape and scales by the smaller ratio, which leaves the last
    // column or row partly empty; the game draws it a pixel larger and cuts it to size.
    const double k = std::max(w / static_cast<double>(natural->x), h / static_cast<double>(natural->y));
    int rw = std::max(1, static_cast<int>(std::lround(natural->x * k)));
    int rh = std::max(1, static_cast<int>(std::lround(natural->y * k)));
    bool crop = false;
    // A 100 x 50 picture asked for at 60 x 30 gives k = 0.6 and matches, so it is drawn at up to
    // 61 x 31 and cut. At 60 x 60, k = 1.2 gives 120 x 60, which is squeezed instead.
    if (std::abs(rw - w) <= 1 && std::abs(rh - h) <= 1) {
        rw = w + 1;
        rh = h + 1;
        crop = true;
    }
    Surface drawn = Draw(*text, rw, rh);
    if (!drawn) {
        std::fprintf(stderr, "svgsheet: cannot rasterise %s: %s\n", file.string().c_str(), IMG_GetError());
        return nullptr;
    }
    Surface argb(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return nullptr;
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    // Blending would multiply the colours by alpha during the copy, and ColumnOf does that itself
    // later.
    SDL_SetSurfaceBlendMode(argb.get(), SDL_BLENDMODE_NONE);
    if (crop && argb->w >= w && argb->h >= h) {
        SDL_Rect from{0, 0, w, h};
        SDL_BlitSurface(argb.get(), &from, out.get(), nullptr);
    } else {
        SDL_SoftStretchLinear(argb.get(), nullptr, out.get(), nullptr);
    }
    return out;
}

Rgba PixelAt(const SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    // The pitch counts bytes and may include padding; the step of 4 requires a 32-bit surface.
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p = 0;
    std::memcpy(&p, row + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

}  // namespace svgsheet
