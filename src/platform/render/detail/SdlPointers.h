#pragma once
// Owning pointers to SDL's pictures: each frees its object with SDL's own call when it goes, so
// that a record holding pictures is moved, never copied, and frees nothing by hand.
#include <SDL.h>

#include <memory>

namespace engine::detail {

/// Frees a surface with SDL_FreeSurface (which counts its holders: see ShareSurface).
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
/// Destroys a texture with SDL_DestroyTexture; it must go before the renderer that made it.
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

/// Another holder of S (non-null): SDL counts a surface's holders and frees it with the last.
inline SurfacePtr ShareSurface(SDL_Surface* s) {
    ++s->refcount;
    return SurfacePtr(s);
}

}  // namespace engine::detail
