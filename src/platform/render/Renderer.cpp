#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/detail/RenderState.h"
#include "platform/render/detail/SdlWindowPlacement.h"
#include "platform/render/detail/VideoStart.h"
#include "platform/text/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIWalk.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#ifdef REGOLITH_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

namespace engine {

namespace {

// Taken when the program is loaded, for the time to the first frame shown.
const auto kProgramStart = std::chrono::steady_clock::now();

void SetIcon(SDL_Window* window, const std::string& contentDir) {
    std::string file = JoinPath(contentDir, "sprites/ui/app_icon.svg");
    if (!FileExists(file)) return;
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, 64, 64) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        Log::Warningf("The window icon {} cannot be drawn: {}", file, IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Software drawing with our cached pictures and blends (see Renderer::SetOwnBlends), on a surface
// of 32-bit pixels laid out as theirs (a window's surface may have no alpha, which they ignore).
bool OwnBlends(const detail::RenderState& s) {
    if (!s.surface || !s.ownBlends) return false;
    const Uint32 format = s.surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

// Where software drawing goes: the picture, or the panel being composed.
SDL_Surface* Target(detail::RenderState& s) { return s.composing ? s.composeSurface : s.surface; }

// While composing: R was drawn.
void Touch(detail::RenderState& s, SDL_Rect r) {
    if (!s.composing) return;
    SDL_Rect in;
    if (!SDL_IntersectRect(&r, &s.clip, &in)) return;
    if (s.touched.w <= 0 || s.touched.h <= 0)
        s.touched = in;
    else
        SDL_UnionRect(&s.touched, &in, &s.touched);
}

// Recording the pixel work (see Renderer::RecordPixelWork): PICTURE blended at X, Y.
void Record(detail::RenderState& s, const SDL_Surface* picture, int x, int y) {
    if (!s.pixelWork || s.composing || !picture) return;
    auto* held = const_cast<SDL_Surface*>(picture);
    ++held->refcount;
    PixelWork w;
    w.x = x;
    w.y = y;
    w.w = picture->w;
    w.h = picture->h;
    w.picture = std::shared_ptr<SDL_Surface>(held, SDL_FreeSurface);
    s.pixelWork->push_back(std::move(w));
}

// The same for R filled with C, BLENDED by its alpha or copied.
void Record(detail::RenderState& s, SDL_Rect r, SDL_Color c, bool blended) {
    if (!s.pixelWork || s.composing || r.w <= 0 || r.h <= 0) return;
    PixelWork w;
    w.fill = true;
    w.blended = blended;
    w.x = r.x;
    w.y = r.y;
    w.w = r.w;
    w.h = r.h;
    w.r = c.r;
    w.g = c.g;
    w.b = c.b;
    w.a = c.a;
    s.pixelWork->push_back(std::move(w));
}

// While composing, something only the SDL renderer draws: the panel cannot be composed.
bool MissedComposing(detail::RenderState& s) {
    if (s.composing) s.composeMissed = true;
    return s.composing;
}

// Software drawing: a picture at its own size with no tint goes straight onto the surface (see
// SpriteCache::FastSurface); what the renderer queued so far is drawn first to keep the order.
// A tinted one the same way, from its copy with the tint multiplied in (see
// SpriteCache::TintedSurface), once the tint has one.
// STEADY: the tint looks as if it will stay (see DrawWorld): its copy is made at once.
bool BlitFast(detail::RenderState& s, detail::SpriteData::Sized* entry, int flip, int x, int y, SDL_Color tint,
              bool steady = false) {
    if (!OwnBlends(s) || !entry) return false;
    const detail::BlendPicture* src = s.sprites->TintedSurface(*entry, flip, tint, s.composing || steady);
    if (!src) return false;
    SDL_RenderFlush(s.renderer);
    src->Draw(Target(s), s.clip, x, y);
    Record(s, src->surface(), x, y);
    Touch(s, SDL_Rect{x, y, src->width(), src->height()});
    return true;
}

constexpr int kSteadyFramesBeforeRetinting = 3;

// Software drawing: a label's picture in its colour TINT from its tinted copy. The first copy is
// made at once (a label is small); a new colour gets its copy once it has held for a few frames,
// so that a label fading in or out is modulated instead of copied every frame. False when it
// was not drawn so.
bool BlitLabel(detail::RenderState& s, detail::TextPicture& pic, SDL_Color tint, int x, int y) {
    if (!OwnBlends(s) || !pic.pixels) return false;
    const Uint32 key = (Uint32{tint.r} << 24) | (Uint32{tint.g} << 16) | (Uint32{tint.b} << 8) | tint.a;
    if (!pic.tinted || pic.tintedColour != key) {
        if (pic.askedColour == key) {
            ++pic.askedFrames;
        } else {
            pic.askedColour = key;
            pic.askedFrames = 1;
        }
        if (pic.tinted && pic.askedFrames < kSteadyFramesBeforeRetinting && !s.composing) return false;
        pic.tinted = detail::TintedCopy(pic.pixels.get(), 0, tint);
        pic.tintedColour = key;
        if (!pic.tinted) return false;
    }
    SDL_RenderFlush(s.renderer);
    pic.tinted->Draw(Target(s), s.clip, x, y);
    Record(s, pic.tinted->surface(), x, y);
    Touch(s, SDL_Rect{x, y, pic.tinted->width(), pic.tinted->height()});
    return true;
}

// SDL's event watch (called as each event is queued): the window was uncovered or its surface
// made anew, so a picture kept while nothing changed must be drawn and shown again.
int WatchWindow(void* data, SDL_Event* e) {
    auto& s = *static_cast<detail::RenderState*>(data);
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) s.drawAgain = true;
    if (e->type != SDL_WINDOWEVENT || !s.window || e->window.windowID != SDL_GetWindowID(s.window)) return 0;
    switch (e->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            s.drawAgain = true;
            break;
        default:
            break;
    }
    return 0;
}

// What the display offers the window, asked once when it opens.
struct DisplayFacts {
    bool windowManager = true;    // fullscreen requests are answered
    bool directRendering = true;  // OpenGL can draw on a graphics card
};

bool HasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

DisplayFacts AskDisplay(SDL_Window* window) {
    DisplayFacts facts;
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name == "dummy" || name == "offscreen") {
        facts.directRendering = false;  // nothing is shown; SDL's own fullscreen works there
        return facts;
    }
#ifdef REGOLITH_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (name == "x11" && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        // A window manager names its check window on the root window (as SDL itself looks).
        facts.windowManager = false;
        Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        if (check != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                   &items, &after, &data) == Success &&
                type == XA_WINDOW && items == 1)
                facts.windowManager = true;
            if (data) XFree(data);
        }
        int opcode = 0, event = 0, error = 0;
        facts.directRendering = XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
                                XQueryExtension(display, "DRI2", &opcode, &event, &error) ||
                                XQueryExtension(display, "NV-GLX", &opcode, &event, &error);
        return facts;
    }
#else
    (void)window;
#endif
    facts.directRendering = HasRenderNode();
    return facts;
}

// The name of the OpenGL implementation behind an "opengl" renderer (its context is current).
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = get ? get(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool Untinted(Color c) { return c.r >= 1.0f && c.g >= 1.0f && c.b >= 1.0f && c.a >= 1.0f; }

SDL_Color ToSdl(Color c) { return SDL_Color{Color::To8(c.r), Color::To8(c.g), Color::To8(c.b), Color::To8(c.a)}; }

constexpr SDL_Color kWhite{255, 255, 255, 255};

// Sets T's colour and alpha modulation to C; counts in MODULATED a picture drawn so (SDL's slow
// path in software) when C is not plain white.
void Tint(SDL_Texture* t, Color c, int& modulated) {
    SDL_Color s = ToSdl(c);
    SDL_SetTextureColorMod(t, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t, s.a);
    if (s.r != 255 || s.g != 255 || s.b != 255 || s.a != 255) ++modulated;
}

// The mapping from a canvas's units to picture pixels.
struct CanvasMap {
    Viewport vp;
    float sx = 1.0f, sy = 1.0f;
    CanvasMap(const Viewport& v, Vec2 reference) : vp(v) {
        sx = reference.x > 0 ? static_cast<float>(v.width) / reference.x : 1.0f;
        sy = reference.y > 0 ? static_cast<float>(v.height) / reference.y : 1.0f;
    }
    SDL_FRect Screen(const UIRect& r) const {
        return SDL_FRect{vp.x + r.x * sx, vp.y + vp.height - (r.y + r.height) * sy, r.width * sx, r.height * sy};
    }
};

// What a UI panel shows, as one number: every field the drawing reads, of every object drawn.
struct Signature {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    void Add(std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
    void Add(float f) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f))); }
    void Add(const std::string& text) { Add(static_cast<std::uint64_t>(std::hash<std::string>{}(text))); }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
};

// Signs OBJECT and everything under it, readying the looks of its buttons and sliders first as
// drawing does.
void SignTree(Signature& sig, GameObject& object, std::vector<const GameObject*>& underlay, bool& beneath) {
    if (!object.activeInHierarchy()) return;
    if (auto* button = object.GetComponent<UIButton>()) button->ApplyLook();
    if (auto* slider = object.GetComponent<UISlider>()) slider->UpdateVisuals();
    sig.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&object)));
    UIImage* image = object.GetComponent<UIImage>();
    TextLabel* label = object.GetComponent<TextLabel>();
    if (image && image->enabled()) {
        sig.Add(std::uint64_t{1});
        sig.Add(image->sprite.path);
        sig.Add(image->color);
        sig.Add(image->sliceBorder);
        sig.Add(static_cast<std::uint64_t>(image->preserveAspect));
    }
    if (label && label->enabled()) {
        sig.Add(std::uint64_t{2});
        sig.Add(label->DrawnText());
        for (bool fromEnd : detail::LinesFromEnd(*label)) sig.Add(static_cast<std::uint64_t>(fromEnd));
        sig.Add(label->font.path);
        sig.Add(label->fontSize);
        sig.Add(label->color);
        sig.Add(label->alpha);
        sig.Add(static_cast<std::uint64_t>(label->rtl) | static_cast<std::uint64_t>(label->wordWrap) << 1 |
                static_cast<std::uint64_t>(label->alignment) << 2);
    }
    const bool drawsImage = image && image->enabled() && image->color.a > 0.0f;
    const bool drawsLabel = label && label->enabled() && !label->DrawnText().empty();
    if (drawsImage || drawsLabel) {
        // The plain fills under everything else (a dim layer) stay out of the composed picture.
        if (beneath && drawsImage && image->sprite.empty() && !drawsLabel)
            underlay.push_back(&object);
        else
            beneath = false;
    }
    if ((image && image->enabled()) || (label && label->enabled())) {
        UIRect r = RectTransform::RectOf(object);
        sig.Add(r.x);
        sig.Add(r.y);
        sig.Add(r.width);
        sig.Add(r.height);
    }
    for (int i = 0; i < object.childCount(); ++i) SignTree(sig, *object.GetChild(i), underlay, beneath);
}

void DropPanelPictures(detail::RenderState& s) {
    s.panels.clear();
    if (s.composeSurface) SDL_FreeSurface(s.composeSurface);
    s.composeSurface = nullptr;
}

// Whether drawing the picture again would make it as it is, once nothing it shows changes: the
// last frame drew every tint from its copy (a tint's copy is made once it has held for a few
// frames, and differs from SDL's modulation by a rounding step) and no panel is waiting to be
// composed (its composed picture differs from drawing it directly by as much).
bool Settled(const detail::RenderState& s, const Renderer::Stats& last) {
    if (last.modulated > 0 || last.panelsComposed > 0) return false;
    return std::none_of(s.panels.begin(), s.panels.end(), [](const detail::PanelPicture& p) {
        return (!p.picture || p.shown != p.last) && p.missed != p.last;
    });
}

// Frames a panel must show the same thing before its picture is composed: a tally counting up
// or text typed letter by letter (with short pauses) is drawn directly, not composed again and
// again.
constexpr int kSteadyFramesBeforeComposing = 30;

}  // namespace

PresentMode ChoosePresentMode(const char* asked, bool directRendering, std::string& note) {
    const std::string a = asked ? asked : "";
    if (a == "accelerated") return PresentMode::Accelerated;
    if (a == "software") return PresentMode::Software;
    if (!a.empty() && a != "auto")
        note = "REGOLITH_RENDERER=\"" + a + "\" is not one of auto, accelerated, software: taken as auto";
    return directRendering ? PresentMode::Accelerated : PresentMode::Software;
}

bool UsableVideoDevice(std::string& why) { return HoldUsableVideoDevice(why) != nullptr; }

VideoDeviceHold::~VideoDeviceHold() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

std::unique_ptr<VideoDeviceHold> HoldUsableVideoDevice(std::string& why) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    detail::PrepareVideoStart();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("no display to open a window on (") + SDL_GetError() +
              "); run with --headless to play without a window";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const bool invisible = name == "offscreen" || name == "dummy";
    const bool askedFor = asked && SDL_strcasecmp(asked, name.c_str()) == 0;
    const bool ok = (!invisible || askedFor) && SDL_GetNumVideoDisplays() > 0;
    if (!ok)
        why = "no display to open a window on (SDL found only its invisible \"" + name +
              "\" driver: is DISPLAY set?); run with --headless to play without a window";
    if (ok) return std::make_unique<VideoDeviceHold>();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

Renderer::Renderer(Engine& engine, const RendererOptions& options)
    : engine_(engine), options_(options), state_(std::make_unique<detail::RenderState>()) {
    auto& s = *state_;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options_.headless) {
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, options_.width), std::max(1, options_.height), 32,
                                                   SDL_PIXELFORMAT_ARGB8888);
        if (s.surface) s.renderer = SDL_CreateSoftwareRenderer(s.surface);
        if (!s.renderer) Log::Errorf("The headless picture cannot be made: {}", SDL_GetError());
    } else {
        detail::PrepareVideoStart();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Errorf("Cannot open a window: {} (try --headless)", SDL_GetError());
        } else {
            s.videoStarted = true;
            OpenWindow();
            if (s.window) SDL_AddEventWatch(WatchWindow, &s);
            // SDL counts how often each of its parts was started without a lock: input starts
            // here, on the main thread, before the sound device's thread starts the audio part.
            if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0)
                s.inputStarted = true;
            else
                Log::Errorf("Cannot read input: {} (try --headless)", SDL_GetError());
        }
    }
    if (s.renderer) {
        SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
        s.sprites = std::make_unique<detail::SpriteCache>(s.renderer, JoinPath(engine_.config().contentDir, "sprites"),
                                                          s.surface != nullptr || s.windowSurface);
        s.sprites->SetPictureFolder(options_.pictureFolder);
        s.text = std::make_unique<detail::TextRenderer>(s.renderer);
        engine_.screenshot = [this](const std::string& file) { return SaveScreenshot(file); };
    }
}

void Renderer::OpenWindow() {
    auto& s = *state_;
    bool wantsFullscreen = false;
    // Hidden until it is fullscreen, if it is to be, so that it is never seen at the wrong size.
    s.window = detail::OpenPlacedWindow(
        engine_.settings(), options_.width, options_.height, options_.windowSizeGiven, options_.fullscreen,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN, wantsFullscreen);
    if (!s.window) {
        Log::Errorf("Cannot open a window: {} (try --headless)", SDL_GetError());
        return;
    }
    SetIcon(s.window, engine_.config().contentDir);
    const DisplayFacts facts = AskDisplay(s.window);
    s.windowManager = options_.windowManager.value_or(facts.windowManager);
    if (!s.windowManager) Log::Info("No window manager answers: fullscreen is a borderless window over the display");
    if (wantsFullscreen) SetFullscreen(true);
    SDL_ShowWindow(s.window);

    // The accelerated renderer where the display draws on a graphics card; elsewhere SDL's
    // software renderer on the window's surface, with the hint that keeps SDL from showing that
    // surface through OpenGL (which would load the software rasteriser all the same).
    std::string note;
    PresentMode mode = ChoosePresentMode(SDL_getenv("REGOLITH_RENDERER"), facts.directRendering, note);
    if (!note.empty()) Log::Warning(note);
    if (mode == PresentMode::Accelerated) {
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!s.renderer) Log::Warningf("No accelerated renderer ({}): drawing in software", SDL_GetError());
    }
    if (!s.renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        s.windowSurface = s.renderer != nullptr;
    }
    if (!s.renderer) {
        Log::Errorf("Cannot draw in the window: {}", SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(s.renderer, &info) == 0) {
        s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        std::string name = std::string("SDL's ") + (info.name ? info.name : "?") + " renderer";
        if (std::string(info.name ? info.name : "") == "opengl")
            if (std::string gl = GlRendererName(); !gl.empty()) name += " (" + gl + ")";
        if (s.windowSurface) name += " on the window's surface (no OpenGL)";
        Log::Infof("Drawing with {} on the {} video driver, {}", name, SDL_GetCurrentVideoDriver(),
                   s.vsync ? "in step with the display" : "frame rate capped");
    }
}

Renderer::~Renderer() {
    auto& s = *state_;
    if (engine_.screenshot) engine_.screenshot = nullptr;
    if (s.window) SDL_DelEventWatch(WatchWindow, &s);
    // Label pictures still held by components must not outlive the renderer's textures.
    for (auto& w : s.pictures)
        if (auto p = w.lock()) p->texture.reset();
    DropPanelPictures(s);
    s.sprites.reset();
    s.text.reset();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.surface && !s.windowSurface) SDL_FreeSurface(s.surface);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.inputStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    if (s.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Renderer::ok() const { return state_->renderer != nullptr; }
bool Renderer::vsync() const { return state_->vsync; }
bool Renderer::inputStarted() const { return state_->inputStarted; }
SDL_Window* Renderer::window() const { return state_->window; }
SDL_Renderer* Renderer::sdlRenderer() const { return state_->renderer; }

bool Renderer::softwarePresent() const { return state_->windowSurface; }

int Renderer::width() const {
    if (state_->surface && !state_->windowSurface) return state_->surface->w;
    int w = 0, h = 0;
    if (state_->renderer) SDL_GetRendererOutputSize(state_->renderer, &w, &h);
    return w;
}

int Renderer::height() const {
    if (state_->surface && !state_->windowSurface) return state_->surface->h;
    int w = 0, h = 0;
    if (state_->renderer) SDL_GetRendererOutputSize(state_->renderer, &w, &h);
    return h;
}

void Renderer::Resize(int width, int height) {
    auto& s = *state_;
    if (!options_.headless || width <= 0 || height <= 0) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    // Textures belong to a renderer: start the caches again on the new one.
    for (auto& w : s.pictures)
        if (auto p = w.lock()) {
            p->texture.reset();
            p->key.text.clear();  // forces a rebuild
            p->key.pixelSize = -1;
        }
    s.pictures.clear();
    DropPanelPictures(s);
    s.sprites.reset();
    s.text.reset();
    SDL_DestroyRenderer(s.renderer);
    SDL_FreeSurface(s.surface);
    s.surface = surface;
    s.renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    s.sprites = std::make_unique<detail::SpriteCache>(s.renderer, JoinPath(engine_.config().contentDir, "sprites"),
                                                      s.surface != nullptr);
    s.sprites->SetPictureFolder(options_.pictureFolder);
    s.text = std::make_unique<detail::TextRenderer>(s.renderer);
    options_.width = width;
    options_.height = height;
    s.drawAgain = true;
}

void Renderer::SetKeepUnchanged(bool on) {
    state_->keepUnchanged = on;
    state_->drawAgain = true;
}

void Renderer::DrawAgain() { state_->drawAgain = true; }

void Renderer::RecordPixelWork(std::vector<PixelWork>* into) { state_->pixelWork = into; }

long long Renderer::stillCanvasFrames() const { return state_->stillCanvasFrames; }

Renderer::FrameTimes Renderer::frameTimes() const {
    const auto& c = state_->clock;
    return FrameTimes{c.frames, c.kept, detail::FrameClock::MedianMs(c.drawn), detail::FrameClock::MedianMs(c.shown),
                      detail::FrameClock::MedianMs(c.both)};
}

void Renderer::ToggleFullscreen() { SetFullscreen(!fullscreen()); }

bool Renderer::fullscreen() const {
    auto& s = *state_;
    return s.window && (s.borderlessFullscreen || (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0);
}

void Renderer::SetFullscreen(bool on) {
    auto& s = *state_;
    if (!s.window || on == fullscreen()) return;
    if (s.windowManager) {
        if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Warningf("Fullscreen cannot be {}: {}", on ? "entered" : "left", SDL_GetError());
        return;
    }
    if (on) {
        SDL_GetWindowPosition(s.window, &s.windowed.x, &s.windowed.y);
        SDL_GetWindowSize(s.window, &s.windowed.w, &s.windowed.h);
        int display = std::max(0, SDL_GetWindowDisplayIndex(s.window));
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) {
            Log::Warningf("Fullscreen cannot be entered: {}", SDL_GetError());
            return;
        }
        SDL_SetWindowBordered(s.window, SDL_FALSE);
        SDL_SetWindowPosition(s.window, bounds.x, bounds.y);
        SDL_SetWindowSize(s.window, bounds.w, bounds.h);
        s.borderlessFullscreen = true;
    } else {
        SDL_SetWindowBordered(s.window, SDL_TRUE);
        SDL_SetWindowSize(s.window, s.windowed.w, s.windowed.h);
        SDL_SetWindowPosition(s.window, s.windowed.x, s.windowed.y);
        s.borderlessFullscreen = false;
    }
}

void Renderer::Add(SpriteRenderer& sprite) {
    sprite.sequence_ = ++sequence_;
    state_->spriteRenderers.push_back(&sprite);
}

void Renderer::Remove(SpriteRenderer& sprite) {
    auto& list = state_->spriteRenderers;
    std::erase_if(list, [&](const Ref<SpriteRenderer>& r) { return r.get() == &sprite || !r; });
}

void Renderer::SetOwnBlends(bool on) {
    state_->ownBlends = on;
    state_->drawAgain = true;
    DropPanelPictures(*state_);
}

void Renderer::FinishPreparing() {
    if (state_->sprites) state_->sprites->FinishPreparing();
}

void Renderer::Add(TextLabel& label) { state_->labels.push_back(&label); }

void Renderer::Remove(TextLabel& label) {
    std::erase_if(state_->labels, [&](const Ref<TextLabel>& r) { return r.get() == &label || !r; });
}

Vec2 Renderer::WorldToScreen(Vec2 world) const {
    Viewport vp = viewport();
    Camera* cam = state_->camera.get();
    if (!cam) cam = Camera::main(engine_);  // before the first drawn frame
    float size = cam ? cam->orthographicSize : 5.0f;
    Vec2 eye = cam ? cam->transform().position().xy() : Vec2{};
    float ppu = vp.height / (2.0f * size);
    return {vp.x + vp.width * 0.5f + (world.x - eye.x) * ppu, vp.y + vp.height * 0.5f - (world.y - eye.y) * ppu};
}

void Renderer::Render() {
    if (!state_->renderer) return;
    if (options_.headless && !options_.drawEveryFrame) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    DrawFrame();
    if (!state_->window) return;
    auto& clock = state_->clock;
    const auto drawn = Clock::now();
    ++clock.frames;
    if (state_->pictureKept) {
        ++clock.kept;  // the window shows it already
        return;
    }
    SDL_RenderPresent(state_->renderer);
    const auto shown = Clock::now();
    detail::FrameClock::Count(clock.drawn, std::chrono::duration<double>(drawn - start).count());
    detail::FrameClock::Count(clock.shown, std::chrono::duration<double>(shown - drawn).count());
    detail::FrameClock::Count(clock.both, std::chrono::duration<double>(shown - start).count());
    if (!state_->shownFrame) {
        state_->shownFrame = true;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProgramStart);
        Log::Infof("First frame shown {} ms after the start", ms.count());
    }
}

void Renderer::DrawFrame() {
    auto& s = *state_;
    if (!s.renderer) return;
    const Stats previous = stats_;
    s.pictureKept = false;
    if (!s.drewFrame) {
        // The first frame needs most of the scene's pictures at once: drawn once only to list
        // them, they are then rasterised side by side before the frame is drawn for good.
        s.drewFrame = true;
        s.sprites->SetCollecting(true);
        DrawFrame();
        const Stats listing = stats_;
        const int made = s.sprites->RasteriseCollected();
        stats_ = Stats{};
        // What the listing pass made counts for this frame.
        stats_.rasterised = made;
        stats_.textRebuilds = listing.textRebuilds;
        s.drawAgain = true;  // the listing pass left pictures out
    } else {
        stats_ = Stats{};
    }
    stats_.adopted = s.sprites->Adopt();
    // The window's surface is made anew after every change of size.
    if (s.windowSurface) s.surface = SDL_GetWindowSurface(s.window);
    Viewport vp = viewport();
    Camera* cam = s.camera.get();
    if (!cam || !cam->isActiveAndEnabled()) {
        s.camera = Camera::main(engine_);
        cam = s.camera.get();
    }
    PlaceWorld();
    // Software drawing: a frame that would come out as the picture shows it already (a still
    // pause panel, a menu waiting) keeps that picture, drawn and shown once.
    const bool canKeep = s.keepUnchanged && s.surface && OwnBlends(s);
    const std::uint64_t signature = FrameSignature();
    if (canKeep && !s.drawAgain && signature == s.shownSignature && Settled(s, previous)) {
        stats_.sprites = previous.sprites;
        stats_.labels = previous.labels;
        stats_.spriteBytes = s.sprites->Bytes();
        stats_.kept = true;
        s.pictureKept = true;
        PrepareHiddenScreensNow();
        return;
    }
    s.drawAgain = !canKeep;
    s.shownSignature = signature;
    SDL_RenderSetClipRect(s.renderer, nullptr);
    if (vp.width != width() || vp.height != height()) {
        if (OwnBlends(s)) {
            // The bars only: the picture between them is filled next.
            SDL_RenderFlush(s.renderer);
            const Uint32 black = SDL_MapRGBA(s.surface->format, 0, 0, 0, 255);
            const int w = width(), h = height();
            for (SDL_Rect bar : {SDL_Rect{0, 0, w, vp.y}, SDL_Rect{0, vp.y + vp.height, w, h - vp.y - vp.height},
                                 SDL_Rect{0, vp.y, vp.x, vp.height},
                                 SDL_Rect{vp.x + vp.width, vp.y, w - vp.x - vp.width, vp.height}}) {
                detail::FillOpaque(s.surface, bar, black);
                Record(s, bar, SDL_Color{0, 0, 0, 255}, false);
            }
        } else {
            SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
            SDL_RenderClear(s.renderer);  // the bars
        }
    }

    SDL_Rect clip{vp.x, vp.y, vp.width, vp.height};
    s.clip = clip;
    SDL_RenderSetClipRect(s.renderer, &clip);
    Color sky = cam ? cam->backgroundColor : Color::Black();
    SDL_Color c = ToSdl(sky);
    if (OwnBlends(s)) {
        // Filled with ordinary writes, so that the picture stays in the caches for the blends.
        SDL_RenderFlush(s.renderer);
        detail::FillOpaque(s.surface, clip, SDL_MapRGBA(s.surface->format, c.r, c.g, c.b, 255));
        Record(s, clip, SDL_Color{c.r, c.g, c.b, 255}, false);
    } else {
        SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, 255);
        SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);  // an opaque fill needs no blending
        SDL_RenderFillRect(s.renderer, &clip);
        SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    }

    DrawWorld();
    DrawWorldLabels();
    DrawCanvases();
    DrawFocus();
    SDL_RenderSetClipRect(s.renderer, nullptr);
    // A surface is read as it is (pixels, screenshots): what the renderer queued goes onto it now.
    if (s.surface) SDL_RenderFlush(s.renderer);
    // Nothing queued uses a picture now: those not drawn lately may go.
    stats_.spritesDropped = s.sprites->Trim();
    stats_.spriteBytes = s.sprites->Bytes();
}

void Renderer::DrawFocus() {
    auto* ui = engine_.GetSystem<UISystem>();
    UIButton* button = ui ? ui->Focused() : nullptr;
    if (!button || !button->isActiveAndEnabled()) return;
    // A panel opened during this frame (the consent panel on the first one) takes the focus at
    // the start of the next: until then no frame is drawn round a button beneath it.
    if (button->gameObject().GetComponentInParent<UIPanel>() != ui->TopPanel()) return;
    Canvas* canvas = button->gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    CanvasMap map(viewport(), canvas->referenceResolution);
    SDL_FRect box = map.Screen(RectTransform::RectOf(button->gameObject()));
    // A gold frame just outside the button with a dark rim around it, so that it shows on the
    // light buttons and on the dark panels alike.
    const float t = std::max(2.0f, std::round(7.0f * map.sy));
    const float rim = std::max(1.0f, std::round(t * 0.5f));
    auto frame = [&](float out, float width, SDL_Color c) {
        SDL_FRect r{box.x - out, box.y - out, box.w + 2 * out, box.h + 2 * out};
        SDL_FRect sides[4] = {{r.x, r.y, r.w, width},
                              {r.x, r.y + r.h - width, r.w, width},
                              {r.x, r.y + width, width, r.h - 2 * width},
                              {r.x + r.w - width, r.y + width, width, r.h - 2 * width}};
        SDL_SetRenderDrawColor(state_->renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectsF(state_->renderer, sides, 4);
        for (const SDL_FRect& side : sides)
            Record(*state_,
                   SDL_Rect{static_cast<int>(side.x), static_cast<int>(side.y), static_cast<int>(side.w),
                            static_cast<int>(side.h)},
                   c, true);
    };
    frame(t + rim, rim, SDL_Color{16, 18, 34, 230});
    frame(t, t, SDL_Color{255, 212, 90, 255});
}

namespace {

// The pixel sizes a picture W × H pixels large is drawn at as it moves (its edges are rounded: a
// fractional size is drawn one pixel narrower or wider by where it stands); none is bigger than
// the cache makes.
int DrawnSizes(float v, int out[2]) {
    const double r = std::round(v);
    if (v == r) {
        out[0] = std::max(1, static_cast<int>(r));
        return 1;
    }
    out[0] = std::max(1, static_cast<int>(std::floor(v)));
    out[1] = out[0] + 1;
    return 2;
}

constexpr size_t kMostPending = 48;  // a burst of new sizes (a picture being scaled) is not chased

// Asks the cache to make DATA ahead at every size a W × H picture may be drawn at, but the
// one drawn now (DRAWNW × DRAWNH; 0 for none).
void PrepareSizes(detail::RenderState& s, detail::SpriteData& data, float w, float h, int drawnW, int drawnH) {
    int ws[2], hs[2];
    const int nw = DrawnSizes(w, ws), nh = DrawnSizes(h, hs);
    for (int i = 0; i < nw; ++i)
        for (int j = 0; j < nh; ++j) {
            if (ws[i] == drawnW && hs[j] == drawnH) continue;
            if (detail::SpriteCache::Has(data, ws[i], hs[j])) continue;
            if (s.sprites->PreparePending() >= kMostPending) return;
            s.sprites->Prepare(data, ws[i], hs[j]);
        }
}

// Where the camera looks from: pixels per world unit, the eye and the view's centre on screen.
struct WorldView {
    Viewport vp;
    float ppu = 0.0f;
    Vec2 eye;
    float cx = 0.0f, cy = 0.0f;
};

}  // namespace

namespace {
using detail::PlacedSprite;

// Where SR goes on the screen seen through VIEW; false when it has no picture, is too small to
// see or cannot touch the view. An SVG coming into view is asked of the workers at once.
bool PlaceSprite(detail::RenderState& s, SpriteRenderer* sr, const WorldView& view, PlacedSprite& at) {
    detail::SpriteData* data = s.sprites->Get(sr->sprite.path);
    if (!data || !data->ok) return false;
    Vec2 size = sr->size;
    if (size.x == 0.0f && size.y == 0.0f) size = data->info.size * 0.01f;
    const Transform& t = sr->transform();
    Vec2 scale = t.lossyScale();
    float w = std::fabs(size.x * scale.x) * view.ppu;
    float h = std::fabs(size.y * scale.y) * view.ppu;
    if (w < 0.5f || h < 0.5f) return false;
    Vec2 p = t.position().xy();
    float sx = view.cx + (p.x - view.eye.x) * view.ppu;
    float sy = view.cy - (p.y - view.eye.y) * view.ppu;
    bool flipX = sr->flipX != (scale.x < 0.0f);
    bool flipY = sr->flipY != (scale.y < 0.0f);
    float px = (flipX ? 1.0f - sr->pivot.x : sr->pivot.x) * w;
    float py = (flipY ? sr->pivot.y : 1.0f - sr->pivot.y) * h;
    // Anything that cannot touch the picture, however it is turned, is skipped; an SVG
    // coming into view (a piece spawned ahead of the scrolling) is made ahead meanwhile.
    const Viewport& vp = view.vp;
    float reach = std::hypot(std::max(px, w - px), std::max(py, h - py));
    if (sx + reach < vp.x || sx - reach > vp.x + vp.width || sy + reach < vp.y || sy - reach > vp.y + vp.height) {
        if (data->info.svg) PrepareSizes(s, *data, w, h, 0, 0);
        return false;
    }
    // The picture's edges are rounded, not its size: two pieces that share an edge in the
    // world share it in the picture at every scale, with no seam and no overlap between.
    // The far edge is summed in double, so that a whole number of pixels is drawn as that
    // many wherever the picture stands (in float the sum's rounding made it a pixel wider
    // now and then, a picture size never seen before).
    const float left = sx - px, top = sy - py;
    int x0 = static_cast<int>(std::floor(left + 0.5f)), y0 = static_cast<int>(std::floor(top + 0.5f));
    int iw = std::max(1, static_cast<int>(std::floor(static_cast<double>(left) + w + 0.5)) - x0);
    int ih = std::max(1, static_cast<int>(std::floor(static_cast<double>(top) + h + 0.5)) - y0);
    if (data->info.svg && !detail::SpriteCache::Has(*data, std::clamp(iw, 1, 4096), std::clamp(ih, 1, 4096)))
        s.sprites->Prepare(*data, iw, ih, true);
    at = PlacedSprite{sr, data, w, h, sx, sy, px, py, flipX, flipY, x0, y0, iw, ih};
    return true;
}

// Software drawing: the sprite's picture ENTRY blended straight onto the surface, at its own
// size with its tint's copy (STEADY: see DrawSprite), or turned ANGLE degrees with no tint. False
// when it is left to SDL's renderer.
bool BlendSprite(detail::RenderState& s, const PlacedSprite& at, detail::SpriteData::Sized& entry, float angle,
                 int flip, bool steady) {
    const SpriteRenderer* sr = at.sr;
    if (angle == 0.0f)
        return BlitFast(s, &entry, flip, at.x0, at.y0, Untinted(sr->color) ? kWhite : ToSdl(sr->color), steady);
    int ox = 0, oy = 0;
    SDL_Surface* turned = detail::SpriteCache::TurnedSurface(entry, angle, flip, at.px, at.py, ox, oy);
    if (!turned) return false;
    SDL_RenderFlush(s.renderer);
    SDL_SetClipRect(s.surface, &s.clip);
    SDL_Rect d{static_cast<int>(std::floor(at.sx + 0.5f)) + ox, static_cast<int>(std::floor(at.sy + 0.5f)) + oy,
               turned->w, turned->h};
    Record(s, turned, d.x, d.y);
    return SDL_BlitSurface(turned, nullptr, s.surface, &d) == 0;
}

// The sprite through SDL's renderer: its texture modulated by its tint, turned ANGLE degrees and
// mirrored by FLIP. False when it has no texture.
bool RenderSprite(detail::RenderState& s, const PlacedSprite& at, SDL_Texture* tex, float angle, int flip,
                  int& modulated) {
    if (!tex) return false;
    Tint(tex, at.sr->color, modulated);
    if (angle == 0.0f && flip == 0) {
        SDL_Rect dst{at.x0, at.y0, at.iw, at.ih};
        SDL_RenderCopy(s.renderer, tex, nullptr, &dst);
    } else {
        SDL_FRect dst{at.sx - at.px, at.sy - at.py, static_cast<float>(at.iw), static_cast<float>(at.ih)};
        SDL_FPoint centre{at.px, at.py};
        SDL_RenderCopyExF(s.renderer, tex, nullptr, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
    }
    return true;
}

}  // namespace

std::vector<SpriteRenderer*> Renderer::SpritesInDrawingOrder() const {
    std::vector<SpriteRenderer*> visible;
    visible.reserve(state_->spriteRenderers.size());
    for (auto& r : state_->spriteRenderers) {
        SpriteRenderer* sr = r.get();
        if (sr && !sr->sprite.empty() && sr->isActiveAndEnabled() && sr->color.a > 0.0f) visible.push_back(sr);
    }
    std::stable_sort(visible.begin(), visible.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence_ < b->sequence_;
    });
    return visible;
}

void Renderer::DrawSprite(const PlacedSprite& at) {
    auto& s = *state_;
    SpriteRenderer* sr = at.sr;
    const bool drawnBefore = sr->drawn_;
    const Color drawnColor = sr->drawnColor_;
    const int heldFrames = sr->heldFrames_;
    sr->drawn_ = true;
    sr->heldFrames_ = drawnColor == sr->color ? heldFrames + 1 : 0;
    sr->drawnColor_ = sr->color;
    detail::SpriteData& data = *at.data;
    const int madeBefore = stats_.rasterised;
    detail::SpriteData::Sized* entry =
        data.info.svg ? s.sprites->Sized(data, at.iw, at.ih, stats_.rasterised) : nullptr;
    // Moving on, a picture of a fractional size is drawn a pixel narrower or wider: the other
    // size is made ahead too (not for one whose size changes every frame).
    if (entry && stats_.rasterised == madeBefore) PrepareSizes(s, data, at.w, at.h, at.iw, at.ih);
    if (!entry && !data.png) return;
    float angle = -sr->transform().rotation();
    angle -= 360.0f * std::floor(angle / 360.0f);
    int flip = (at.flipX ? SDL_FLIP_HORIZONTAL : 0) | (at.flipY ? SDL_FLIP_VERTICAL : 0);
    if (entry && OwnBlends(s) && (Untinted(sr->color) || angle == 0.0f)) {
        // A tint that held since the last frame, a sprite's first (a course piece takes its
        // stage's colours before it is drawn), or one that replaces a tint held for a while (the
        // next stage's colours) will likely stay: its copy is made at once. A fade changes it
        // every frame and is modulated, with no copies.
        const bool steady = !drawnBefore || drawnColor == sr->color || heldFrames >= kSteadyFramesBeforeRetinting;
        if (BlendSprite(s, at, *entry, angle, flip, steady)) {
            ++stats_.sprites;
            return;
        }
    }
    SDL_Texture* tex = entry ? s.sprites->TextureOf(*entry) : data.png.get();
    if (RenderSprite(s, at, tex, angle, flip, stats_.modulated)) ++stats_.sprites;
}

void Renderer::PlaceWorld() {
    auto& s = *state_;
    Camera* cam = s.camera.get();
    if (!cam && !s.spriteRenderers.empty() && !s.reportedNoCamera) {
        Log::Warning("No Camera in the scene: the world is drawn from (0, 0) with an orthographic size of 5");
        s.reportedNoCamera = true;
    }
    WorldView view;
    view.vp = viewport();
    view.ppu = cam ? cam->PixelsPerUnit(static_cast<float>(view.vp.height)) : view.vp.height / 10.0f;
    view.eye = cam ? cam->transform().position().xy() : Vec2{};
    view.cx = view.vp.x + view.vp.width * 0.5f;
    view.cy = view.vp.y + view.vp.height * 0.5f;
    // Where each sprite goes, first: the SVGs in view that are not made yet are all asked of the
    // workers at once (the last to be drawn first in line), so that while this frame makes the
    // first of them the workers make the rest (the first frame of a scene, a stage's start).
    std::vector<SpriteRenderer*> visible = SpritesInDrawingOrder();
    s.placed.clear();
    s.placed.reserve(visible.size());
    for (SpriteRenderer* sr : visible) {
        PlacedSprite at{};
        if (PlaceSprite(s, sr, view, at)) s.placed.push_back(at);
    }
}

void Renderer::DrawWorld() {
    for (const PlacedSprite& at : state_->placed) DrawSprite(at);
}

std::uint64_t Renderer::FrameSignature() {
    auto& s = *state_;
    auto ptr = [](const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); };
    auto pair = [](int a, int b) { return static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b); };
    Signature sig;
    const Viewport vp = viewport();
    sig.Add(pair(vp.x, vp.y));
    sig.Add(pair(vp.width, vp.height));
    sig.Add(pair(width(), height()));
    sig.Add(ptr(s.surface));
    Camera* cam = s.camera.get();
    sig.Add(cam ? cam->backgroundColor : Color::Black());
    if (cam) {
        const Vec2 eye = cam->transform().position().xy();
        for (float f : {eye.x, eye.y, cam->orthographicSize}) sig.Add(f);
    }
    for (const PlacedSprite& at : s.placed) {
        sig.Add(ptr(at.data));
        sig.Add(pair(at.x0, at.y0));
        sig.Add(pair(at.iw, at.ih));
        for (float f : {at.sx, at.sy, at.px, at.py, at.w, at.h}) sig.Add(f);
        sig.Add(static_cast<std::uint64_t>(at.flipX) | static_cast<std::uint64_t>(at.flipY) << 1);
        sig.Add(at.sr->color);
        sig.Add(at.sr->transform().rotation());
    }
    for (auto& ref : s.labels) {
        TextLabel* label = ref.get();
        if (!label || !label->isActiveAndEnabled() || label->gameObject().GetComponentInParent<Canvas>()) continue;
        sig.Add(label->DrawnText());
        sig.Add(label->font.path);
        sig.Add(label->fontSize);
        sig.Add(label->color);
        sig.Add(label->alpha);
        const Vec2 at = label->transform().position().xy();
        sig.Add(at.x);
        sig.Add(at.y);
    }
    // The canvases and the focus: what the player looks at over the world.
    Signature shown;
    std::vector<const GameObject*> underlay;
    for (Canvas* canvas : detail::DrawnCanvases(engine_)) {
        shown.Add(ptr(canvas));
        shown.Add(canvas->referenceResolution.x);
        shown.Add(canvas->referenceResolution.y);
        bool beneath = true;
        SignTree(shown, canvas->gameObject(), underlay, beneath);
    }
    auto* ui = engine_.GetSystem<UISystem>();
    if (UIButton* button = ui ? ui->Focused() : nullptr; button && button->isActiveAndEnabled()) {
        shown.Add(ptr(button));
        shown.Add(ptr(ui->TopPanel()));
        const UIRect r = RectTransform::RectOf(button->gameObject());
        for (float f : {r.x, r.y, r.width, r.height}) shown.Add(f);
    }
    s.stillCanvasFrames = shown.h == s.canvasSignature ? s.stillCanvasFrames + 1 : 0;
    s.canvasSignature = shown.h;
    sig.Add(shown.h);
    return sig.h;
}

namespace {

// The pixel size IMAGE's picture DATA is made at when the image covers DST (screen pixels);
// DST becomes where the picture goes (a picture that keeps its shape is centred in it).
void ImagePictureSize(const UIImage& image, const detail::SpriteData& data, const CanvasMap& map, SDL_FRect& dst,
                      int& w, int& h) {
    const Vec2 natural = data.info.size;
    if (image.sliceBorder > 0.0f && data.info.svg) {
        // Drawn at its natural size in this picture, the corners keep their size and the rest
        // stretches.
        w = std::max(1, static_cast<int>(std::lround(natural.x * map.sx)));
        h = std::max(1, static_cast<int>(std::lround(natural.y * map.sy)));
        return;
    }
    if (image.preserveAspect && natural.x > 0 && natural.y > 0) {
        float k = std::min(dst.w / natural.x, dst.h / natural.y);
        float fw = natural.x * k, fh = natural.y * k;
        dst = SDL_FRect{dst.x + (dst.w - fw) * 0.5f, dst.y + (dst.h - fh) * 0.5f, fw, fh};
    }
    w = std::max(1, static_cast<int>(std::lround(dst.w)));
    h = std::max(1, static_cast<int>(std::lround(dst.h)));
}

// Where the nine pieces of a sliced image go: its picture TW × TH, the corners IBX × IBY, the
// image covering X0..X3 × Y0..Y3 in whole pixels, so that the pieces meet without seams.
struct SliceLayout {
    int tw = 0, th = 0, ibx = 0, iby = 0, x0 = 0, x3 = 0, y0 = 0, y3 = 0;
};

SliceLayout LayOutSlices(const UIImage& image, const detail::SpriteData& data, const CanvasMap& map, SDL_FRect dst) {
    SliceLayout l;
    ImagePictureSize(image, data, map, dst, l.tw, l.th);
    float bx = std::min({image.sliceBorder * map.sx, dst.w * 0.5f, l.tw * 0.5f});
    float by = std::min({image.sliceBorder * map.sy, dst.h * 0.5f, l.th * 0.5f});
    l.ibx = static_cast<int>(std::lround(bx));
    l.iby = static_cast<int>(std::lround(by));
    auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    l.x0 = px(dst.x);
    l.x3 = px(dst.x + dst.w);
    l.y0 = px(dst.y);
    l.y3 = px(dst.y + dst.h);
    return l;
}

void DrawImage(detail::RenderState& s, UIImage& image, const CanvasMap& map, const UIRect& rect,
               Renderer::Stats& stats) {
    int& rasterised = stats.rasterised;
    SDL_FRect dst = map.Screen(rect);
    if (dst.w <= 0.0f || dst.h <= 0.0f || image.color.a <= 0.0f) return;
    if (image.sprite.empty()) {
        SDL_Color c = ToSdl(image.color);
        if (OwnBlends(s)) {
            // The renderer's own fill truncates the rectangle so.
            SDL_Rect r{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(1, static_cast<int>(dst.w)),
                       std::max(1, static_cast<int>(dst.h))};
            SDL_RenderFlush(s.renderer);
            detail::BlendFill(Target(s), s.clip, r, c);
            Record(s, r, c, c.a != 255);
            Touch(s, r);
            return;
        }
        SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(s.renderer, &dst);
        return;
    }
    detail::SpriteData* data = s.sprites->Get(image.sprite.path);
    if (!data || !data->ok) return;
    if (image.sliceBorder > 0.0f && data->info.svg) {
        const SliceLayout l = LayOutSlices(image, *data, map, dst);
        const int tw = l.tw, th = l.th, ibx = l.ibx, iby = l.iby, x0 = l.x0, x3 = l.x3, y0 = l.y0, y3 = l.y3;
        detail::SpriteData::Sized* entry = s.sprites->Sized(*data, tw, th, rasterised);
        if (!entry) return;
        const int sxs[4] = {0, ibx, tw - ibx, tw};
        const int sys[4] = {0, iby, th - iby, th};
        const int dxs[4] = {x0, x0 + ibx, x3 - ibx, x3};
        const int dys[4] = {y0, y0 + iby, y3 - iby, y3};
        if (OwnBlends(s)) {
            const detail::BlendPicture* sliced = s.sprites->SlicedSurface(
                *entry, x3 - x0, y3 - y0, ibx, iby, Untinted(image.color) ? kWhite : ToSdl(image.color));
            if (sliced) {
                SDL_RenderFlush(s.renderer);
                sliced->Draw(Target(s), s.clip, x0, y0);
                Record(s, sliced->surface(), x0, y0);
                Touch(s, SDL_Rect{x0, y0, sliced->width(), sliced->height()});
                return;
            }
        }
        if (MissedComposing(s)) return;
        SDL_Texture* tex = s.sprites->TextureOf(*entry);
        if (!tex) return;
        Tint(tex, image.color, stats.modulated);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                SDL_Rect src{sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row]};
                SDL_Rect d{dxs[col], dys[row], dxs[col + 1] - dxs[col], dys[row + 1] - dys[row]};
                if (src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0) SDL_RenderCopy(s.renderer, tex, &src, &d);
            }
        return;
    }
    int iw = 0, ih = 0;
    ImagePictureSize(image, *data, map, dst, iw, ih);
    detail::SpriteData::Sized* entry = data->info.svg ? s.sprites->Sized(*data, iw, ih, rasterised) : nullptr;
    if (!entry && !data->png) return;
    int x0 = static_cast<int>(std::floor(dst.x + 0.5f)), y0 = static_cast<int>(std::floor(dst.y + 0.5f));
    if (BlitFast(s, entry, 0, x0, y0, Untinted(image.color) ? kWhite : ToSdl(image.color))) return;
    if (MissedComposing(s)) return;
    SDL_Texture* tex = entry ? s.sprites->TextureOf(*entry) : data->png.get();
    if (!tex) return;
    Tint(tex, image.color, stats.modulated);
    SDL_Rect d{x0, y0, iw, ih};
    SDL_RenderCopy(s.renderer, tex, nullptr, &d);
}

}  // namespace

void Renderer::DrawWorldLabels() {
    auto& s = *state_;
    Viewport vp = viewport();
    const float scale = static_cast<float>(vp.height) / 1080.0f;
    for (auto& ref : s.labels) {
        TextLabel* label = ref.get();
        if (!label || !label->isActiveAndEnabled() || label->DrawnText().empty()) continue;
        if (label->gameObject().GetComponentInParent<Canvas>()) continue;
        Color tint = label->color;
        tint.a *= std::clamp(label->alpha, 0.0f, 1.0f);
        if (tint.a <= 0.0f) continue;
        std::string fontName = label->font.empty() ? "European" : label->font.path;
        std::string why;
        auto asset = LoadFontAsset(engine_.config().contentDir, fontName, why);
        if (!asset) {
            if (s.reportedFonts.insert(fontName).second) Log::Errorf("Label \"{}\": {}", label->gameObject().name, why);
            continue;
        }
        detail::TextKey key;
        key.text = label->DrawnText();
        key.linesFromEnd = detail::LinesFromEnd(*label);
        key.fontFile = asset->file;
        float size = label->fontSize > 0.0f ? label->fontSize : static_cast<float>(asset->size);
        key.pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
        key.wrapWidth = 0;
        key.halign = 0;
        MakeLabelPicture(*label, key);
        detail::TextPicture* pic = label->picture_.get();
        if (!pic || !pic->texture) continue;
        Vec2 at = WorldToScreen(label->transform().position().xy());
        SDL_Rect dst{static_cast<int>(std::floor(at.x - pic->width * 0.5f + 0.5f)),
                     static_cast<int>(std::floor(at.y - pic->height * 0.5f + 0.5f)), pic->width, pic->height};
        if (dst.x > vp.x + vp.width || dst.y > vp.y + vp.height || dst.x + dst.w < vp.x || dst.y + dst.h < vp.y)
            continue;
        ++stats_.labels;
        if (BlitLabel(s, *pic, ToSdl(tint), dst.x, dst.y)) continue;
        Tint(pic->texture.get(), tint, stats_.modulated);
        SDL_RenderCopy(s.renderer, pic->texture.get(), nullptr, &dst);
    }
}

void Renderer::DrawCanvases() {
    auto& s = *state_;
    // The SVG images shown that are not made yet are asked of the workers before any is drawn
    // (a screen coming up meets some ten new pictures), the last to be drawn first in line.
    std::vector<std::pair<detail::SpriteData*, std::pair<int, int>>> wanted;
    detail::WalkCanvases(engine_, [&](Canvas& canvas, GameObject& object) {
        UIImage* image = object.GetComponent<UIImage>();
        if (!image || !image->enabled() || image->sprite.empty() || image->color.a <= 0.0f) return;
        detail::SpriteData* data = s.sprites->Get(image->sprite.path);
        if (!data || !data->ok || !data->info.svg) return;
        CanvasMap map(viewport(), canvas.referenceResolution);
        SDL_FRect dst = map.Screen(RectTransform::RectOf(object));
        if (dst.w <= 0.0f || dst.h <= 0.0f) return;
        int w = 0, h = 0;
        ImagePictureSize(*image, *data, map, dst, w, h);
        if (!detail::SpriteCache::Has(*data, std::clamp(w, 1, 4096), std::clamp(h, 1, 4096)))
            wanted.push_back({data, {w, h}});
    });
    for (auto& [data, size] : wanted) s.sprites->Prepare(*data, size.first, size.second, true);
    PrepareHiddenScreensNow();
    for (auto& p : s.panels) p.drawn = false;
    for (Canvas* canvas : detail::DrawnCanvases(engine_)) DrawUITree(*canvas, canvas->gameObject(), false);
    // A panel that is no longer shown lets its picture go.
    std::erase_if(s.panels, [](const detail::PanelPicture& p) { return !p.drawn || !p.panel; });
}

void Renderer::PrepareHiddenScreensNow() {
    // Every few frames: far more often than a kept picture would go idle, rarely enough to cost
    // nothing. Frames that kept their picture count too (a still screen prepares what follows it).
    constexpr long long kHiddenScreensEvery = 15;
    if (++state_->framesDrawn % kHiddenScreensEvery == 0) PrepareHiddenScreens();
}

void Renderer::PrepareHiddenScreens() {
    auto& s = *state_;
    int labelsLeft = 3, slicedLeft = 1;
    constexpr int kLargestSlicedAhead = 128 * 1024;  // pixels: half a megabyte
    for (Canvas* canvas : detail::DrawnCanvases(engine_)) {
        if (canvas->preparedScreens.empty()) continue;
        CanvasMap map(viewport(), canvas->referenceResolution);
        auto ask = [&](const SpriteRef& sprite, const UIImage& image, SDL_FRect dst) {
            if (sprite.empty()) return;
            detail::SpriteData* data = s.sprites->Get(sprite.path);
            if (!data || !data->ok || !data->info.svg) return;
            int w = 0, h = 0;
            ImagePictureSize(image, *data, map, dst, w, h);
            w = std::clamp(w, 1, 4096);
            h = std::clamp(h, 1, 4096);
            detail::SpriteData::Sized* entry = s.sprites->Keep(*data, w, h);
            if (!entry) {
                if (s.sprites->PreparePending() < kMostPending) s.sprites->Prepare(*data, w, h);
                return;
            }
            // A small 9-slice box (a HUD frame) is put together ahead too, one a pass; a large
            // panel's copy is made when it shows, and none pushes out a copy being drawn.
            if (image.sliceBorder <= 0.0f || slicedLeft <= 0 || !OwnBlends(s) ||
                entry->sliced.size() + 2 > detail::SpriteCache::kSlicedPerSize)
                return;
            const SliceLayout l = LayOutSlices(image, *data, map, dst);
            const int sw = l.x3 - l.x0, sh = l.y3 - l.y0;
            const SDL_Color tint = Untinted(image.color) ? kWhite : ToSdl(image.color);
            if (sw * sh > kLargestSlicedAhead || detail::SpriteCache::HasSliced(*entry, sw, sh, l.ibx, l.iby, tint))
                return;
            s.sprites->SlicedSurface(*entry, sw, sh, l.ibx, l.iby, tint);
            --slicedLeft;
        };
        // Everything under a hidden screen, whatever its own state: what is inside may be shown
        // together with it (a record badge, the button of a second chance).
        std::function<void(GameObject&)> walk = [&](GameObject& object) {
            if (UIImage* image = object.GetComponent<UIImage>(); image && image->color.a > 0.0f) {
                SDL_FRect dst = map.Screen(RectTransform::RectOf(object));
                if (dst.w > 0.0f && dst.h > 0.0f) {
                    ask(image->sprite, *image, dst);
                    if (auto* button = object.GetComponent<UIButton>()) {
                        ask(button->hoverSprite, *image, dst);
                        ask(button->pressedSprite, *image, dst);
                    }
                }
            }
            // Text is laid out on this thread: a few labels a pass (a tenth of a millisecond
            // each), those whose text is already what the screen will show.
            if (TextLabel* label = object.GetComponent<TextLabel>();
                label && labelsLeft > 0 && !label->DrawnText().empty()) {
                detail::TextKey key;
                if (LabelKey(*label, canvas->referenceResolution, &key) && MakeLabelPicture(*label, key)) --labelsLeft;
            }
            for (int i = 0; i < object.childCount(); ++i) walk(*object.GetChild(i));
        };
        for (const ObjectLink& link : canvas->preparedScreens)
            if (GameObject* screen = link.get(); screen && !screen->activeInHierarchy()) walk(*screen);
    }
}

void Renderer::DrawUITree(Canvas& canvas, GameObject& object, bool composing) {
    if (!object.activeInHierarchy()) return;
    auto& s = *state_;
    if (!composing && OwnBlends(s) && object.GetComponent<UIPanel>() && DrawPanel(canvas, object)) return;
    if (!composing || std::find(s.underlay.begin(), s.underlay.end(), &object) == s.underlay.end())
        DrawUIObject(canvas, object);
    for (int i = 0; i < object.childCount(); ++i) DrawUITree(canvas, *object.GetChild(i), composing);
}

bool Renderer::DrawPanel(Canvas& canvas, GameObject& object) {
    auto& s = *state_;
    UIPanel* panel = object.GetComponent<UIPanel>();
    Viewport vp = viewport();
    Signature sig;
    sig.Add(static_cast<std::uint64_t>(vp.x) << 32 | static_cast<std::uint32_t>(vp.y));
    sig.Add(static_cast<std::uint64_t>(vp.width) << 32 | static_cast<std::uint32_t>(vp.height));
    sig.Add(canvas.referenceResolution.x);
    sig.Add(canvas.referenceResolution.y);
    std::vector<const GameObject*> underlay;
    bool beneath = true;
    SignTree(sig, object, underlay, beneath);

    auto it = std::find_if(s.panels.begin(), s.panels.end(),
                           [&](const detail::PanelPicture& p) { return p.panel.get() == panel; });
    if (it == s.panels.end()) {
        s.panels.push_back(detail::PanelPicture{});
        it = s.panels.end() - 1;
        it->panel = panel;
        it->last = ~sig.h;
        it->missed = ~sig.h;
    }
    detail::PanelPicture& p = *it;
    p.drawn = true;
    if (sig.h == p.last) {
        ++p.steadyFrames;
    } else {
        p.last = sig.h;
        p.steadyFrames = 0;
    }
    if (!p.picture || p.shown != sig.h) {
        if (p.steadyFrames < kSteadyFramesBeforeComposing || p.missed == sig.h) return false;
        if (s.composeSurface && (s.composeSurface->w != width() || s.composeSurface->h != height())) {
            SDL_FreeSurface(s.composeSurface);
            s.composeSurface = nullptr;
        }
        if (!s.composeSurface) {
            s.composeSurface = SDL_CreateRGBSurfaceWithFormat(0, width(), height(), 32, SDL_PIXELFORMAT_ARGB8888);
            if (!s.composeSurface) return false;
            SDL_FillRect(s.composeSurface, nullptr, 0);
        }
        // Composed on clear pixels by the same blends that draw the picture; only what was
        // drawn is kept, as a BlendPicture that skips its clear runs.
        s.underlay = underlay;
        s.composing = true;
        s.composeMissed = false;
        s.touched = SDL_Rect{};
        DrawUITree(canvas, object, true);
        s.composing = false;
        s.underlay.clear();
        SDL_Rect box = s.touched;
        detail::SurfacePtr pic;
        if (!s.composeMissed && box.w > 0 && box.h > 0) {
            pic.reset(SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888));
            if (pic) {
                SDL_Rect at{0, 0, box.w, box.h};
                SDL_SetSurfaceBlendMode(s.composeSurface, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(s.composeSurface, &box, pic.get(), &at);
                detail::Unpremultiply(pic.get());
            }
        }
        if (box.w > 0 && box.h > 0) SDL_FillRect(s.composeSurface, &box, 0);  // clear for the next one
        if (s.composeMissed || (box.w > 0 && !pic)) {
            p.missed = sig.h;  // tried again once it shows something else
            return false;
        }
        p.picture = std::make_unique<detail::BlendPicture>(std::move(pic));
        p.at = box;
        p.shown = sig.h;
        ++stats_.panelsComposed;
    } else {
        ++stats_.panelsFromPicture;
    }
    for (const GameObject* o : underlay) DrawUIObject(canvas, const_cast<GameObject&>(*o));
    SDL_RenderFlush(s.renderer);
    p.picture->Draw(s.surface, s.clip, p.at.x, p.at.y);
    Record(s, p.picture->surface(), p.at.x, p.at.y);
    return true;
}

void Renderer::DrawUIObject(Canvas& canvas, GameObject& object) {
    auto& s = *state_;
    if (auto* button = object.GetComponent<UIButton>()) button->ApplyLook();
    if (auto* slider = object.GetComponent<UISlider>()) slider->UpdateVisuals();
    UIImage* image = object.GetComponent<UIImage>();
    TextLabel* label = object.GetComponent<TextLabel>();
    if ((!image || !image->enabled()) && (!label || !label->enabled())) return;
    CanvasMap map(viewport(), canvas.referenceResolution);
    UIRect rect = RectTransform::RectOf(object);
    if (image && image->enabled()) DrawImage(s, *image, map, rect, stats_);
    if (!label || !label->enabled() || label->DrawnText().empty()) return;
    Color tint = label->color;
    tint.a *= std::clamp(label->alpha, 0.0f, 1.0f);
    detail::TextKey key;
    if (!LabelKey(*label, canvas.referenceResolution, &key)) return;
    MakeLabelPicture(*label, key);
    detail::TextPicture* pic = label->picture_.get();
    if (!pic || !pic->texture || tint.a <= 0.0f) return;
    SDL_FRect box = map.Screen(rect);
    int h = key.halign;
    int row = static_cast<int>(label->alignment) / 3;  // 0 top, 1 middle, 2 bottom
    float x = h < 0 ? box.x : h > 0 ? box.x + box.w - pic->width : box.x + (box.w - pic->width) * 0.5f;
    float y = row == 0 ? box.y : row == 2 ? box.y + box.h - pic->height : box.y + (box.h - pic->height) * 0.5f;
    SDL_Rect dst{static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y + 0.5f)), pic->width,
                 pic->height};
    ++stats_.labels;
    if (BlitLabel(s, *pic, ToSdl(tint), dst.x, dst.y) || MissedComposing(s)) return;
    Tint(pic->texture.get(), tint, stats_.modulated);
    SDL_RenderCopy(s.renderer, pic->texture.get(), nullptr, &dst);
}

bool Renderer::MakeLabelPicture(TextLabel& label, const detail::TextKey& key) {
    auto& s = *state_;
    if (label.picture_ && label.picture_->key == key) return false;
    label.picture_ = s.text->Make(key);
    ++label.rebuilds_;
    ++stats_.textRebuilds;
    if (label.picture_) s.pictures.push_back(label.picture_);
    if (s.pictures.size() > 256)
        std::erase_if(s.pictures, [](const std::weak_ptr<detail::TextPicture>& w) { return w.expired(); });
    return true;
}

bool Renderer::LabelKey(const TextLabel& label, Vec2 reference, void* out) {
    auto& s = *state_;
    auto& key = *static_cast<detail::TextKey*>(out);
    std::string fontName = label.font.empty() ? "European" : label.font.path;
    std::string why;
    auto asset = LoadFontAsset(engine_.config().contentDir, fontName, why);
    if (!asset) {
        if (s.reportedFonts.insert(fontName).second) Log::Errorf("Label \"{}\": {}", label.gameObject().name, why);
        return false;
    }
    CanvasMap map(viewport(), reference);
    UIRect rect = RectTransform::RectOf(label.gameObject());
    float size = label.fontSize > 0.0f ? label.fontSize : static_cast<float>(asset->size);
    key.text = label.DrawnText();
    key.linesFromEnd = detail::LinesFromEnd(label);
    key.fontFile = asset->file;
    key.pixelSize = std::max(1, static_cast<int>(std::lround(size * map.sy)));
    key.wrapWidth = label.wordWrap ? std::max(1, static_cast<int>(std::floor(rect.width * map.sx))) : 0;
    key.halign = label.HorizontalAlignment();
    return true;
}

std::vector<std::string> Renderer::LabelLines(const TextLabel& label) {
    if (!state_->text) return {};
    Canvas* canvas = label.gameObject().GetComponentInParent<Canvas>();
    detail::TextKey key;
    if (!LabelKey(label, canvas ? canvas->referenceResolution : Vec2{1920, 1080}, &key)) return {};
    return state_->text->Lines(key);
}

Color Renderer::PixelAt(int x, int y) const {
    auto& s = *state_;
    Uint32 pixel = 0;
    if (x < 0 || y < 0 || x >= width() || y >= height()) return Color{0, 0, 0, 0};
    if (s.surface) {
        SDL_LockSurface(s.surface);
        pixel = static_cast<const Uint32*>(s.surface->pixels)[static_cast<size_t>(y) * (s.surface->pitch / 4) + x];
        SDL_UnlockSurface(s.surface);
    } else if (s.renderer) {
        SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    return Color{((pixel >> 16) & 255) / 255.0f, ((pixel >> 8) & 255) / 255.0f, (pixel & 255) / 255.0f,
                 ((pixel >> 24) & 255) / 255.0f};
}

bool Renderer::SaveScreenshot(const std::string& file) {
    auto& s = *state_;
    if (!s.renderer) return false;
    DrawFrame();
    bool ok = false;
    if (s.surface) {
        ok = IMG_SavePNG(s.surface, file.c_str()) == 0;
    } else {
        int w = width(), h = height();
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot && SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0)
            ok = IMG_SavePNG(shot, file.c_str()) == 0;
        if (shot) SDL_FreeSurface(shot);
    }
    if (!ok) Log::Errorf("The picture cannot be written to {}: {}", file, SDL_GetError());
    return ok;
}

}  // namespace engine
