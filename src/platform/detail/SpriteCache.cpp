/*
 * Loads pictures by path and hands out textures to draw them with. A PNG becomes one texture at
 * load time, whatever size is asked for later; an SVG keeps its text and is rasterised for each
 * pixel size requested, with the recent sizes kept. Get must come first, as Texture works on the
 * entry it returns. The natural size lookup stands apart, with its own store and no renderer.
 */
#include "platform/detail/SpriteCache.h"

#include "platform/FileIO.h"
#include "platform/Log.h"

#include <SDL_image.h>

#include <algorithm>

namespace engine::detail {

SpriteData::~SpriteData() {
    if (png) SDL_DestroyTexture(png);
    for (auto& s : sizes) SDL_DestroyTexture(s.texture);
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string spritesDir)
    : renderer_(renderer), dir_(std::move(spritesDir)) {}

SpriteCache::~SpriteCache() = default;

SpriteData* SpriteCache::Get(const std::string& path) {
    // Failed loads are stored too, with ok unset, so a missing picture is read and logged once,
    // not on every request.
    auto it = sprites_.find(path);
    if (it != sprites_.end()) return it->second.get();
    auto data = std::make_unique<SpriteData>();
    std::string file = JoinPath(dir_, path);
    std::string why;
    if (!ReadSpriteInfo(file, data->info, why)) {
        Log::Errorf("Sprite \"{}\": {}", path, why);
    } else if (data->info.svg) {
        data->svgText = ReadFile(file).value_or("");
        data->ok = true;
    } else {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) {
            Log::Errorf("Sprite \"{}\": cannot load {}: {}", path, file, IMG_GetError());
        } else {
            data->png = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            if (data->png) {
                SDL_SetTextureBlendMode(data->png, SDL_BLENDMODE_BLEND);
                data->ok = true;
            }
        }
    }
    // The entry lives on the heap, so this pointer stays valid when the map grows.
    SpriteData* raw = data.get();
    sprites_[path] = std::move(data);
    return raw;
}

SDL_Texture* SpriteCache::Texture(SpriteData& data, int w, int h, int& rasterised) {
    if (!data.ok) return nullptr;
    if (!data.info.svg) return data.png;
    // Keeps a size that rounds to zero drawable and bounds the memory of one texture.
    w = std::clamp(w, 1, 4096);
    h = std::clamp(h, 1, 4096);
    for (auto it = data.sizes.begin(); it != data.sizes.end(); ++it)
        if (it->w == w && it->h == h) {
            // The list runs from most to least recently used. Splicing relinks the node without
            // copying it, so the match is now at the front.
            if (it != data.sizes.begin()) data.sizes.splice(data.sizes.begin(), data.sizes, it);
            return data.sizes.front().texture;
        }
    SDL_RWops* rw = SDL_RWFromConstMem(data.svgText.data(), static_cast<int>(data.svgText.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        Log::Errorf("Sprite {}: cannot draw it at {}×{}: {}", data.info.file, w, h, IMG_GetError());
        // Stops further attempts at any size, so the error is not logged again each frame.
        data.ok = false;
        return nullptr;
    }
    ++rasterised;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    data.sizes.push_front({w, h, t});
    // The size unused for longest is freed, so a texture returned earlier must not be kept across
    // later calls for other sizes.
    if (data.sizes.size() > kSizesPerPicture) {
        SDL_DestroyTexture(data.sizes.back().texture);
        data.sizes.pop_back();
    }
    return t;
}

Vec2 SpriteNaturalSize(const std::string& contentDir, const std::string& path) {
    static std::map<std::string, Vec2> sizes;
    std::string file = JoinPath(JoinPath(contentDir, "sprites"), path);
    if (auto it = sizes.find(file); it != sizes.end()) return it->second;
    SpriteInfo info;
    std::string why;
    Vec2 size;
    if (ReadSpriteInfo(file, info, why)) size = info.size;
    else Log::Errorf("Sprite \"{}\": {}", path, why);
    // A failure is stored as well, as a default Vec2, so the file is not read again.
    sizes[file] = size;
    return size;
}

}  // namespace engine::detail
