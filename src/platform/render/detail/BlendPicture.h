#pragma once
// A picture made for blending onto the software renderer's surface: straight-alpha ARGB8888
// pixels and, for each row, the runs of pixels that show (clear pixels cost nothing), opaque runs
// copied and see-through ones blended eight pixels at a time (AVX2, where the processor has it;
// else four with SSE2). SDL's run-length blit blends
// one pixel at a time: a see-through panel of 760 × 600 took it about 1 ms.
#include "platform/render/detail/SdlPointers.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

class BlendPicture {
public:
    /// Holds SURFACE (ARGB8888, straight alpha); null makes an empty picture.
    explicit BlendPicture(SurfacePtr surface);

    int width() const { return pixels_ ? pixels_->w : 0; }
    int height() const { return pixels_ ? pixels_->h : 0; }
    /// The memory it holds: its pixels and its runs.
    size_t bytes() const;
    /// Its pixels (which may be shared: see SDL_Surface::refcount).
    const SDL_Surface* surface() const { return pixels_.get(); }

    /// Blends the picture onto DST (ARGB8888) with its top-left corner at X, Y, inside CLIP, as
    /// SDL's blended blit computes it: colour × alpha + under × (1 − alpha), and the alpha too.
    void Draw(SDL_Surface* dst, const SDL_Rect& clip, int x, int y) const;

private:
    struct Run {
        std::uint32_t x = 0;
        std::uint32_t length = 0;
        bool opaque = false;
    };
    SurfacePtr pixels_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> rows_;  ///< row y's runs are runs_[rows_[y]] to runs_[rows_[y + 1]]
};

/// RECT (clipped to CLIP) of DST (ARGB8888) blended with C, as SDL's blended fill computes it:
/// colour × alpha + under × (1 − alpha), and the alpha too. A dim layer over the whole picture
/// takes a fraction of SDL's own fill, which works a pixel at a time.
void BlendFill(SDL_Surface* dst, const SDL_Rect& clip, SDL_Rect rect, SDL_Color c);

/// RECT (clipped to DST) of DST (32-bit pixels) set to PIXEL, row by row with ordinary stores.
/// SDL's own fill streams past the caches: a full-screen fill (the sky) then pushes the picture
/// out of them, and every blend after it reads the frame back from memory.
void FillOpaque(SDL_Surface* dst, SDL_Rect rect, Uint32 pixel);

/// A picture composed over clear pixels holds colours already multiplied by their alpha; blitted
/// as it is, its soft edges and see-through parts would come out darker. Divides each colour of
/// PIC (ARGB8888) by its alpha, rounded (eight pixels at a time with AVX2).
void Unpremultiply(SDL_Surface* pic);

/// Whether the blends may use AVX2 (only where the processor has it), so that tests can run the
/// four-wide and one-pixel paths on a processor that has it too. Returns the previous choice.
bool UseAvx2(bool on);

}  // namespace engine::detail
