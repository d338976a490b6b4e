#pragma once
// Layer rule — render/: the window, sprites, text labels and the drawing of the UI; over ui/, text/, core/, io/.
// Drawing: the world through the camera (sprites sorted by layer and order), then the UI
// canvases, into a 16:9 picture letterboxed in the window. Windowed it draws every frame into an
// SDL window, with the graphics card's renderer where there is one and otherwise with SDL's
// software renderer straight onto the window's own surface (see ChoosePresentMode); headless it
// draws the same picture with the software renderer into a surface of the window size, when a
// picture is asked for (a screenshot) or every frame when `drawEveryFrame` is set.
#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/ui/Viewport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class Canvas;
class Engine;
class GameObject;
class SpriteRenderer;
class TextLabel;

namespace detail {
struct PlacedSprite;
struct RenderState;
struct TextKey;
}  // namespace detail

struct RendererOptions {
    bool headless = true;
    int width = 1280;  ///< window (or headless surface) size in pixels
    int height = 720;
    bool fullscreen = false;
    bool drawEveryFrame = false;   ///< headless: draw each frame even when nobody looks
    bool windowSizeGiven = false;  ///< the size was asked for; otherwise the stored one is used
    /// Where slow pictures are kept between runs (see detail::PictureCache); empty: nowhere.
    std::string pictureFolder;
    /// Whether a window manager answers fullscreen requests; unset: asked of the display (X11
    /// without a window manager answers none, and fullscreen becomes a borderless window).
    std::optional<bool> windowManager{};
};

/// How a window shows its picture.
enum class PresentMode {
    Accelerated,  ///< SDL's accelerated renderer (OpenGL on a graphics card)
    Software,     ///< SDL's software renderer on the window's own surface, with no OpenGL loaded
};

/// The rule for the window's renderer. ASKED is the REGOLITH_RENDERER environment variable:
/// "accelerated" or "software" decide; empty or "auto" take the accelerated renderer only where
/// the display can draw on a graphics card (DIRECTRENDERING: X11 offers DRI3, DRI2 or NVIDIA's
/// GLX; another display has a render node in /dev/dri). Elsewhere OpenGL would be Mesa's software
/// rasteriser, which costs some 100 MB and a quarter of a second to load and draws no faster than
/// SDL's own software renderer. Any other value is reported in NOTE and taken as "auto".
PresentMode ChoosePresentMode(const char* asked, bool directRendering, std::string& note);

/// Whether a window can be opened here: false (with WHY, naming the way out) when there is no
/// display to show it on. SDL falls back to its invisible "offscreen" or "dummy" drivers when no
/// display answers; those count only when SDL_VIDEODRIVER asks for them by name (tests).
bool UsableVideoDevice(std::string& why);
/// SDL's video, kept started while this lives (see HoldUsableVideoDevice).
class VideoDeviceHold {
public:
    VideoDeviceHold() = default;
    VideoDeviceHold(const VideoDeviceHold&) = delete;
    VideoDeviceHold& operator=(const VideoDeviceHold&) = delete;
    ~VideoDeviceHold();
};
/// UsableVideoDevice that keeps SDL's video started when it is usable, so that the window opened
/// next does not connect to the display a second time (a few hundredths of a second); null, with
/// WHY, when it is not. The hold must outlive the Renderer that opens the window.
std::unique_ptr<VideoDeviceHold> HoldUsableVideoDevice(std::string& why);

/// One thing a drawn frame did to the picture's pixels, as SDL's renderer would be asked to do
/// it (see Renderer::RecordPixelWork): a rectangle filled with a colour (opaque, or blended by
/// its alpha), or a picture of straight-alpha ARGB8888 pixels blended at a place.
struct PixelWork {
    bool fill = false;
    bool blended = false;  ///< a fill: blended by the colour's alpha, not copied
    int x = 0, y = 0, w = 0, h = 0;
    unsigned char r = 0, g = 0, b = 0, a = 255;
    std::shared_ptr<SDL_Surface> picture;  ///< a blend's pixels, held until the work is let go
};

class Renderer : public System {
public:
    /// Opens the window (titled "Regolith", with the app icon, resizable) or the headless surface.
    /// Installs engine.screenshot. A window that cannot open is logged; ok() is then false.
    /// With the window it starts SDL's input (events, game controllers) on this thread, before
    /// anything starts another part of SDL on a thread of its own (the sound device does).
    Renderer(Engine& engine, const RendererOptions& options);
    ~Renderer() override;

    bool ok() const;
    bool headless() const { return options_.headless; }
    /// Windowed: SDL's events and game controllers were started with the window.
    bool inputStarted() const;
    /// Windowed: showing a frame waits for the display (without it the loop caps the rate).
    bool vsync() const;

    /// Windowed: draws the frame and shows it. Headless: draws only with drawEveryFrame.
    void Render() override;
    /// Draws the current scene into the target without showing it.
    void DrawFrame();
    /// Draws the current scene and writes it as a PNG; false (logged) when it cannot.
    bool SaveScreenshot(const std::string& file);

    /// The drawing surface's size in pixels (the window's output size, or the headless surface).
    int width() const;
    int height() const;
    Viewport viewport() const { return LetterboxViewport(width(), height()); }
    /// Headless: a new surface size (tests of the layout at other window sizes).
    void Resize(int width, int height);

    /// Software drawing: with our own cached pictures and blends (tints multiplied into copies,
    /// 9-slice images whole, panels composed once), the default; off, everything goes through
    /// SDL's renderer as it would in a window (tests compare the two pictures).
    void SetOwnBlends(bool on);

    /// Software drawing: a frame that would come out as the last picture (nothing moved, nothing
    /// changed) keeps that picture instead of drawing it again, and the window does not show it
    /// again (on by default; off, every frame is drawn, as tests of the drawing itself want).
    void SetKeepUnchanged(bool on);
    /// The next frame is drawn and shown whatever it shows (a window uncovered or resized is
    /// drawn again by itself: the renderer watches its events).
    void DrawAgain();

    /// The window's frames so far: how many, how many kept their picture, and the medians of
    /// those drawn and shown (milliseconds to draw, to show, and both).
    struct FrameTimes {
        long long frames = 0, kept = 0;
        double drawnMs = 0.0, shownMs = 0.0, drawnAndShownMs = 0.0;
    };
    FrameTimes frameTimes() const;
    /// Frames drawn (or kept) in a row over which the canvases and the focus showed the same.
    long long stillCanvasFrames() const;

    /// Software drawing: each frame drawn from now on appends what it does to the picture's
    /// pixels to INTO (null: nothing is recorded), for a yardstick that does the same pixel work
    /// with SDL's renderer alone (bench/). What only SDL's renderer draws (modulated pictures) is
    /// left out.
    void RecordPixelWork(std::vector<PixelWork>* into);

    /// Waits until the pictures being made ahead on worker threads are finished; they go into
    /// the cache when the next frame is drawn (tests, and a start that has time to wait).
    void FinishPreparing();

    /// The colour of a pixel of the last drawn picture (headless; windowed reads it back).
    Color PixelAt(int x, int y) const;
    /// The lines LABEL is laid out in at the current picture size (after breaks and wrapping).
    std::vector<std::string> LabelLines(const TextLabel& label);

    /// World position to picture pixels through the main camera (y down).
    Vec2 WorldToScreen(Vec2 world) const;

    SDL_Window* window() const;
    SDL_Renderer* sdlRenderer() const;
    /// Windowed: toggles fullscreen (F11); see SetFullscreen.
    void ToggleFullscreen();
    /// Windowed: desktop fullscreen on or off. Without a window manager (a bare X server) SDL's
    /// request goes unanswered, so the window itself is made borderless and laid over the
    /// display's bounds, and put back at its windowed size and place when fullscreen ends.
    void SetFullscreen(bool on);
    /// Windowed: the window covers its display (either way of SetFullscreen).
    bool fullscreen() const;
    /// Windowed: the picture goes through SDL's software renderer on the window's surface.
    bool softwarePresent() const;

    // ---- used by SpriteRenderer and TextLabel ----
    void Add(SpriteRenderer& sprite);
    void Remove(SpriteRenderer& sprite);
    /// Enabled labels: those outside any canvas are drawn in the world (see DrawWorldLabels).
    void Add(TextLabel& label);
    void Remove(TextLabel& label);

    /// Counters of the last drawn frame (benchmarks and tests).
    struct Stats {
        int sprites = 0;            ///< sprites drawn (after culling)
        int labels = 0;             ///< labels drawn
        int textRebuilds = 0;       ///< label pictures made
        int rasterised = 0;         ///< SVG pictures rasterised in the frame (or waited for)
        int adopted = 0;            ///< SVG pictures made ahead on worker threads, taken into the cache
        int modulated = 0;          ///< pictures drawn with SDL's colour modulation (slow in software)
        int panelsComposed = 0;     ///< UI panels whose picture was composed again
        int panelsFromPicture = 0;  ///< UI panels drawn from their composed picture
        int spritesDropped = 0;     ///< sprite pictures let go after the frame (see SpriteCache::Trim)
        size_t spriteBytes = 0;     ///< memory the sprite pictures hold after the frame
        bool kept = false;          ///< nothing changed: the last picture was kept, not drawn again
    };
    const Stats& stats() const { return stats_; }

private:
    /// Opens the window at its stored placement and the renderer that suits the display.
    void OpenWindow();
    /// Where each sprite of the frame goes (RenderState::placed), in drawing order.
    void PlaceWorld();
    void DrawWorld();
    /// Everything the frame would draw, as one number (see SetKeepUnchanged).
    std::uint64_t FrameSignature();
    /// The active sprites with a picture and some opacity, in drawing order: by sorting layer,
    /// by order in it, then in the order they were added.
    std::vector<SpriteRenderer*> SpritesInDrawingOrder() const;
    /// A sprite placed on the screen (see DrawWorld): blended by hand where it can be, else
    /// drawn through SDL's renderer.
    void DrawSprite(const detail::PlacedSprite& at);
    /// Labels outside any canvas (a marker post's letter): centred on their object's world
    /// position, on top of the world; their size is in reference pixels (1080 tall) as on a canvas.
    void DrawWorldLabels();
    void DrawCanvases();
    /// The images of the canvases' prepared screens that are hidden now: asked of the workers
    /// when not made, kept when made (see Canvas::preparedScreens).
    void PrepareHiddenScreens();
    /// PrepareHiddenScreens every few frames.
    void PrepareHiddenScreensNow();
    /// OBJECT of CANVAS and everything under it, in drawing order; a panel from its composed
    /// picture unless COMPOSING (it is being composed).
    void DrawUITree(Canvas& canvas, GameObject& object, bool composing);
    /// OBJECT's own image and label.
    void DrawUIObject(Canvas& canvas, GameObject& object);
    /// Software drawing: the panel on OBJECT from its composed picture; true when drawn so.
    /// The picture is composed again once what the panel shows (its signature) has held for a
    /// few frames; a panel that changes every frame (a tally counting up) is drawn directly.
    bool DrawPanel(Canvas& canvas, GameObject& object);
    /// The frame around the button that has the keyboard and gamepad focus.
    void DrawFocus();
    // The picture key of LABEL in a canvas of REFERENCE size; false when its font is missing.
    bool LabelKey(const TextLabel& label, Vec2 reference, void* key);
    /// Makes LABEL's picture for KEY unless it has it; true when made.
    bool MakeLabelPicture(TextLabel& label, const detail::TextKey& key);

    Engine& engine_;
    RendererOptions options_;
    std::unique_ptr<detail::RenderState> state_;
    Stats stats_;
    long long sequence_ = 0;
};

}  // namespace engine
