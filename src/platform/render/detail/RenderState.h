#pragma once
// The SDL objects behind the Renderer.
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/detail/SpriteCache.h"
#include "platform/render/detail/TextRender.h"
#include "platform/ui/UIPanel.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine::detail {

/// The composed picture of a UI panel and everything under it (software drawing; see
/// Renderer::DrawPanel), with the signature of what it shows.
struct PanelPicture {
    Ref<UIPanel> panel;
    std::uint64_t shown = 0;                ///< the signature of what `surface` shows
    std::uint64_t last = 0;                 ///< the signature of the last frame
    int steadyFrames = 0;                   ///< drawn frames that `last` has held
    std::unique_ptr<BlendPicture> picture;  ///< straight (not premultiplied) alpha; null: none yet
    SDL_Rect at{};                          ///< where it goes in the picture
    std::uint64_t missed = 0;               ///< a signature that could not be composed
    bool drawn = false;                     ///< the panel was drawn this frame
};

// A sprite's place on the screen in this frame.
struct PlacedSprite {
    SpriteRenderer* sr;
    SpriteData* data;
    float w, h;    // its size in pixels, unrounded
    float sx, sy;  // its pivot on the screen
    float px, py;  // the pivot in picture pixels from the top-left, after flipping
    bool flipX, flipY;
    int x0, y0, iw, ih;  // the rounded picture: its top-left corner and size
};

// How long the window's frames took to draw and to show, in steps of 10 microseconds (the last
// step holds everything from 20 ms on), for the medians the loop reports as it ends.
struct FrameClock {
    static constexpr int kSteps = 2001;
    std::array<std::uint32_t, kSteps> drawn{}, shown{}, both{};
    long long frames = 0, kept = 0;
    static void Count(std::array<std::uint32_t, kSteps>& h, double seconds) {
        const int step = static_cast<int>(seconds * 1e5);
        ++h[static_cast<size_t>(std::clamp(step, 0, kSteps - 1))];
    }
    static double MedianMs(const std::array<std::uint32_t, kSteps>& h) {
        long long n = 0, seen = 0;
        for (std::uint32_t c : h) n += c;
        for (size_t i = 0; i < h.size(); ++i)
            if ((seen += h[i]) * 2 > n) return (static_cast<double>(i) + 0.5) * 0.01;
        return 0.0;
    }
};

// One of these lives per renderer: its padding costs nothing worth grouping the fields for.
struct RenderState {  // NOLINT(clang-analyzer-optin.performance.Padding)
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;     ///< headless target, or the window's surface (software present)
    bool windowSurface = false;         ///< `surface` belongs to the window (fetched each frame, never freed)
    bool windowManager = true;          ///< fullscreen requests are answered (see Renderer::SetFullscreen)
    bool borderlessFullscreen = false;  ///< the window is laid over its display by hand
    SDL_Rect windowed{};                ///< where it was before that
    SDL_Rect clip{};                    ///< the picture's rectangle while a frame is drawn
    bool videoStarted = false;
    bool inputStarted = false;  // SDL's events and game controllers, started with the window
    bool vsync = false;         // the window's renderer waits for the display when it shows a frame
    bool shownFrame = false;    // a frame was shown in the window (its time is logged once)
    bool drewFrame = false;     // a frame was drawn (the first one rasterises its pictures in parallel)
    long long framesDrawn = 0;  // frames drawn so far (hidden screens are looked over every few)
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextRenderer> text;
    std::vector<Ref<SpriteRenderer>> spriteRenderers;
    std::vector<Ref<TextLabel>> labels;  ///< enabled labels, in the order they were enabled
    Ref<Camera> camera;
    std::set<std::string> reportedFonts;  ///< font assets whose failure was logged
    bool reportedNoCamera = false;
    std::vector<std::weak_ptr<TextPicture>> pictures;  ///< label pictures made with this renderer
    bool ownBlends = true;                             ///< see Renderer::SetOwnBlends
    std::vector<PanelPicture> panels;                  ///< panels drawn last frame
    /// A panel is composed on clear pixels here (the picture's size), by the same software blends
    /// that draw on `surface`; `touched` grows over what it drew. Something only the SDL renderer
    /// can draw (a PNG, a stretched picture) sets `composeMissed`: the panel is then drawn directly.
    SDL_Surface* composeSurface = nullptr;
    bool composing = false;
    bool composeMissed = false;
    SDL_Rect touched{};
    std::vector<const GameObject*> underlay;  ///< left out of the composition (drawn live beneath it)
    std::vector<PlacedSprite> placed;         ///< the sprites of the frame being drawn, in drawing order
    /// Software drawing keeps a picture that would come out the same (see Renderer::DrawFrame):
    /// the signature of what the surface shows, and whether it was shown in the window.
    bool keepUnchanged = true;
    std::uint64_t shownSignature = 0;
    bool pictureKept = false;                     ///< the last DrawFrame kept the picture
    std::uint64_t canvasSignature = 0;            ///< what the canvases showed in the last frame
    long long stillCanvasFrames = 0;              ///< frames drawn since the canvases last changed
    FrameClock clock;                             ///< the window's frames
    std::vector<PixelWork>* pixelWork = nullptr;  ///< see Renderer::RecordPixelWork
    bool drawAgain = true;  ///< the next frame is drawn whatever it shows (a new surface, an exposed window)
};

}  // namespace engine::detail
