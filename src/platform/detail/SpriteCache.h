#pragma once
// Pictures made into textures of one SDL renderer: an SVG is rasterised at each pixel size asked
// for (the few most recent sizes of each picture are kept), a PNG is loaded once and scaled.
#include "platform/Sprite.h"

#include <SDL.h>

#include <list>
#include <map>
#include <memory>
#include <string>

namespace engine::detail {

struct SpriteData {
    SpriteInfo info;
    bool ok = false;
    std::string svgText;         ///< the SVG source, rasterised on demand
    SDL_Texture* png = nullptr;  ///< a PNG's one texture
    /// The picture at one pixel size.
    struct Sized {
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  ///< software drawing only: the ARGB8888 pixels
        SDL_Surface* fast[4] = {};      ///< software drawing only: RLE copies per flip
        /// Software drawing only: the last turned copies (see TurnedSurface).
        struct Turned {
            float angle = 0.0f;
            int flip = 0;
            float px = 0.0f, py = 0.0f;
            SDL_Surface* surface = nullptr;
            int ox = 0, oy = 0;  ///< the copy's top-left corner from the pivot
        };
        Turned turned[2];
    };
    std::list<Sized> sizes;  ///< most recently used first
    ~SpriteData();
};

class SpriteCache {
public:
    static constexpr size_t kSizesPerPicture = 6;

    /// SOFTWARE keeps each picture's pixels too, for direct blits (see FastSurface).
    SpriteCache(SDL_Renderer* renderer, std::string spritesDir, bool software);
    ~SpriteCache();

    /// The picture under content/sprites/ by PATH (loaded once; a failure is logged once and
    /// the picture stays empty).
    SpriteData* Get(const std::string& path);
    /// A texture of DATA at W × H pixels (an SVG rasterised at exactly that size; a PNG as it is).
    /// Null when the picture cannot be made. RASTERISED counts new rasterisations.
    SDL_Texture* Texture(SpriteData& data, int w, int h, int& rasterised);
    /// The same picture at W × H as its entry; null when it cannot be made.
    SpriteData::Sized* Sized(SpriteData& data, int w, int h, int& rasterised);
    /// Software drawing: an RLE-encoded surface of the entry mirrored by FLIP (bit 0 horizontal,
    /// bit 1 vertical), for SDL_BlitSurface. Blending a run-length picture skips its clear runs
    /// and copies its opaque ones (a ground piece: 0.05 ms against 0.33 ms through the renderer).
    /// Only for pictures drawn at their own size with no tint. Null when not available.
    static SDL_Surface* FastSurface(SpriteData::Sized& entry, int flip);
    /// Software drawing: the entry mirrored by FLIP and turned ANGLE degrees clockwise on screen
    /// about the pivot PX, PY (pixels from its top-left corner, after mirroring), sampled
    /// bilinearly. The last two are kept, so a picture that stops turning costs a plain blit
    /// (SDL's own turning of a 216 × 101 picture took 0.57 ms every frame). OX, OY receive the
    /// copy's top-left corner relative to the pivot.
    static SDL_Surface* TurnedSurface(SpriteData::Sized& entry, float angle, int flip, float px, float py, int& ox,
                                      int& oy);

private:
    SDL_Renderer* renderer_;
    std::string dir_;
    bool software_;
    std::map<std::string, std::unique_ptr<SpriteData>> sprites_;
};

/// A static ARGB8888 texture with alpha blending holding a copy of S. The software renderer
/// blends such a texture several times faster than one made by SDL_CreateTextureFromSurface
/// (measured: 0.3 ms against 2 ms for a 720 × 432 picture), and the format is the surface's own.
SDL_Texture* TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* s);

/// The natural size of the picture at PATH under content/sprites/ (cached for the run); (0, 0)
/// when it cannot be read (logged once).
Vec2 SpriteNaturalSize(const std::string& contentDir, const std::string& path);

}  // namespace engine::detail
