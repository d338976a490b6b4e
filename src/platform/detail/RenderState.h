#pragma once
// The SDL objects behind the Renderer.
#include "platform/Camera.h"
#include "platform/Ref.h"
#include "platform/SpriteRenderer.h"
#include "platform/detail/SpriteCache.h"
#include "platform/detail/TextRender.h"

#include <SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine::detail {

struct RenderState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;     ///< headless target, or the window's surface (software present)
    bool windowSurface = false;         ///< `surface` belongs to the window (fetched each frame, never freed)
    bool windowManager = true;          ///< fullscreen requests are answered (see Renderer::SetFullscreen)
    bool borderlessFullscreen = false;  ///< the window is laid over its display by hand
    SDL_Rect windowed{};                ///< where it was before that
    SDL_Rect clip{};                    ///< the picture's rectangle while a frame is drawn
    bool videoStarted = false;
    bool vsync = false;       // the window's renderer waits for the display when it shows a frame
    bool shownFrame = false;  // a frame was shown in the window (its time is logged once)
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextRenderer> text;
    std::vector<Ref<SpriteRenderer>> spriteRenderers;
    Ref<Camera> camera;
    std::set<std::string> reportedFonts;  ///< font assets whose failure was logged
    bool reportedNoCamera = false;
    std::vector<std::weak_ptr<TextPicture>> pictures;  ///< label pictures made with this renderer
};

}  // namespace engine::detail
