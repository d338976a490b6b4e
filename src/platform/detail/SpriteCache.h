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
    std::string svgText;             ///< the SVG source, rasterised on demand
    SDL_Texture* png = nullptr;      ///< a PNG's one texture
    struct Sized {
        int w, h;
        SDL_Texture* texture;
    };
    std::list<Sized> sizes;          ///< most recently used first
    ~SpriteData();
};

class SpriteCache {
public:
    static constexpr size_t kSizesPerPicture = 6;

    SpriteCache(SDL_Renderer* renderer, std::string spritesDir);
    ~SpriteCache();

    /// The picture under content/sprites/ by PATH (loaded once; a failure is logged once and
    /// the picture stays empty).
    SpriteData* Get(const std::string& path);
    /// A texture of DATA at W × H pixels (an SVG rasterised at exactly that size; a PNG as it is).
    /// Null when the picture cannot be made. RASTERISED counts new rasterisations.
    SDL_Texture* Texture(SpriteData& data, int w, int h, int& rasterised);

private:
    SDL_Renderer* renderer_;
    std::string dir_;
    std::map<std::string, std::unique_ptr<SpriteData>> sprites_;
};

/// The natural size of the picture at PATH under content/sprites/ (cached for the run); (0, 0)
/// when it cannot be read (logged once).
Vec2 SpriteNaturalSize(const std::string& contentDir, const std::string& path);

}  // namespace engine::detail
