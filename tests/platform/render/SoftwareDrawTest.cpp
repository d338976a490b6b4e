// Software drawing with our own cached pictures and blends: the picture matches what SDL's
// renderer draws alone (tinted sprites, 9-slice images, dim layers, labels, composed panels), a
// composed panel shows every change from the next frame on and is not composed again while it
// stays the same, tinted copies stay bounded when a tint keeps changing, and the blends match
// SDL's own.
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/detail/BlendPicture.h"
#include "platform/render/detail/SpriteCache.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using engine::Renderer;

using Picture = std::vector<std::uint32_t>;

// Every other pixel of every other row of the last picture.
Picture Grab(const Renderer& r) {
    Picture p;
    p.reserve(static_cast<size_t>(r.width()) * r.height() / 4);
    for (int y = 0; y < r.height(); y += 2)
        for (int x = 0; x < r.width(); x += 2) {
            engine::Color c = r.PixelAt(x, y);
            p.push_back((engine::Color::To8(c.r) << 16) | (engine::Color::To8(c.g) << 8) | engine::Color::To8(c.b));
        }
    return p;
}

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return d;
}

// The largest difference of a colour channel over the two pictures, and how many pixels differ by
// more than TOLERANCE.
struct Comparison {
    int largest = 0;
    int over = 0;
};
Comparison Compare(const Picture& a, const Picture& b, int tolerance) {
    Comparison c;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int d = ChannelDifference(a[i], b[i]);
        c.largest = std::max(c.largest, d);
        c.over += d > tolerance;
    }
    return c;
}

// A stage-like world (tinted hills, a see-through flipped ground piece, an untinted wheel) under
// a panel: its dim layer, a tinted 9-slice box, a gold label, a tinted icon and two buttons.
constexpr const char* kScene = R"({"version": 1, "objects": [
  {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#1b2a4a"}]},
  {"name": "Hills", "position": [-2, 0], "components": [
     {"type": "SpriteRenderer", "sprite": "background/hills_1.svg", "color": "#9cc8ffff"}]},
  {"name": "Ground", "position": [1, -3], "components": [
     {"type": "SpriteRenderer", "sprite": "ground/ground_flat.svg", "color": "#ffe0c0b0", "flipX": true,
      "sortingLayer": 1}]},
  {"name": "Wheel", "position": [3, -1], "components": [
     {"type": "SpriteRenderer", "sprite": "vehicle/wheel_1.svg", "sortingLayer": 2}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "UIPanel", "defaultButton": "Canvas/Panel/Box/Yes", "inputDelay": 0}], "children": [
      {"name": "Dim", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "UIImage", "color": "#05081aa6"}]},
      {"name": "Box", "components": [
         {"type": "RectTransform", "sizeDelta": [1000, 700]},
         {"type": "UIImage", "sprite": "ui/panel.svg", "sliceBorder": 30, "color": "#d0e0ffff"}], "children": [
        {"name": "Title", "components": [
           {"type": "RectTransform", "anchoredPosition": [0, 230], "sizeDelta": [900, 120]},
           {"type": "TextLabel", "text": "Stage complete", "fontSize": 80, "color": "#ffd25aff"}]},
        {"name": "Icon", "components": [
           {"type": "RectTransform", "anchoredPosition": [0, 60], "sizeDelta": [160, 160]},
           {"type": "UIImage", "sprite": "ui/icon_trophy.svg", "preserveAspect": true, "color": "#a0ffa0e0"}]},
        {"name": "Yes", "components": [
           {"type": "RectTransform", "anchoredPosition": [-220, -220], "sizeDelta": [380, 130]},
           {"type": "UIImage", "sprite": "ui/button.svg", "sliceBorder": 40}, {"type": "UIButton"}], "children": [
          {"name": "YesText", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "TextLabel", "text": "Continue", "fontSize": 56, "color": "#202020ff"}]}]},
        {"name": "No", "components": [
           {"type": "RectTransform", "anchoredPosition": [220, -220], "sizeDelta": [380, 130]},
           {"type": "UIImage", "sprite": "ui/button.svg", "sliceBorder": 40}, {"type": "UIButton"}], "children": [
          {"name": "NoText", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             {"type": "TextLabel", "text": "Menu", "fontSize": 56, "color": "#202020ff"}]}]}]}]}]}
]})";

class SoftwareDraw : public ::testing::Test {
public:  // the table of changes below reaches the scene through the fixture
    void SetUp() override {
        e = testing_support::MakeEngine();
        scene = testing_support::MakeTemplate(*e, kScene, "software-draw.json");
        ASSERT_NE(scene, nullptr);
        e->LoadScene(*scene);
        e->RunFrames(2);
        renderer = e->GetSystem<Renderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->ok());
        renderer->SetKeepUnchanged(false);  // every frame drawn: the panel's composition is counted
    }
    // Draws FRAMES pictures; the number of them in which the panel was composed.
    int Draw(int frames) {
        int composed = 0;
        for (int i = 0; i < frames; ++i) {
            renderer->DrawFrame();
            composed += renderer->stats().panelsComposed;
        }
        return composed;
    }
    template <class T>
    T* Get(const char* name) {
        engine::GameObject* o = e->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->GetComponent<T>() : nullptr;
    }

    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    Renderer* renderer = nullptr;
};

TEST_F(SoftwareDraw, OurPictureMatchesWhatSdlsRendererDrawsAlone) {
    Draw(60);  // tinted copies made, the panel composed and drawn from its picture
    ASSERT_EQ(renderer->stats().panelsFromPicture, 1);
    EXPECT_EQ(renderer->stats().modulated, 0) << "every tinted picture comes from its copy";
    Picture ours = Grab(*renderer);

    renderer->SetOwnBlends(false);
    renderer->DrawFrame();
    EXPECT_GT(renderer->stats().modulated, 4) << "SDL's renderer modulates the tinted pictures";
    EXPECT_EQ(renderer->stats().panelsFromPicture, 0);
    Picture sdl = Grab(*renderer);

    // Rounding differs by a step or two; a colour premultiplied twice or a tint lost is tens.
    Comparison c = Compare(ours, sdl, 3);
    EXPECT_LE(c.largest, 6);
    EXPECT_LT(c.over, static_cast<int>(ours.size() / 1000)) << "largest difference " << c.largest;
}

TEST_F(SoftwareDraw, AnUnchangedPanelIsComposedOnceAndAChangingOneNever) {
    EXPECT_EQ(Draw(120), 1);
    EXPECT_EQ(renderer->stats().panelsFromPicture, 1);

    // A tally counting up every frame is drawn directly, never composed.
    auto* title = Get<engine::TextLabel>("Title");
    int composed = 0;
    for (int i = 0; i < 120; ++i) {
        title->text = "Bonus " + std::to_string(i);
        composed += Draw(1);
        EXPECT_EQ(renderer->stats().panelsFromPicture, 0);
    }
    EXPECT_EQ(composed, 0);
    EXPECT_EQ(Draw(60), 1) << "composed again once it holds still";
}

TEST_F(SoftwareDraw, EveryChangeUnderAComposedPanelShowsInTheNextPicture) {
    struct Case {
        const char* name;
        std::function<void(SoftwareDraw&)> change;
    };
    const Case cases[] = {
        {"a label's text", [](SoftwareDraw& t) { t.Get<engine::TextLabel>("Title")->text = "Game over"; }},
        {"a label's colour",
         [](SoftwareDraw& t) { t.Get<engine::TextLabel>("Title")->color = engine::Color::White(); }},
        {"an image's tint",
         [](SoftwareDraw& t) {
             t.Get<engine::UIImage>("Box")->color = {1, 0.6f, 0.6f, 1};
         }},
        {"the focus",
         [](SoftwareDraw& t) { t.e->GetSystem<engine::UISystem>()->SetFocus(t.Get<engine::UIButton>("No")); }},
        {"an object hidden", [](SoftwareDraw& t) { t.e->Find("Icon")->SetActive(false); }},
        {"the picture's size", [](SoftwareDraw& t) { t.renderer->Resize(960, 540); }},
    };
    for (const Case& c : cases) {
        SetUp();
        Draw(60);
        ASSERT_EQ(renderer->stats().panelsFromPicture, 1) << c.name;
        Picture before = Grab(*renderer);
        c.change(*this);
        renderer->DrawFrame();
        Picture next = Grab(*renderer);
        EXPECT_EQ(renderer->stats().panelsFromPicture, 0) << c.name << ": not the old picture";
        if (next.size() == before.size()) {
            EXPECT_GT(Compare(before, next, 8).over, 50) << c.name;
        }
        // Composed again, it looks as drawn directly.
        EXPECT_EQ(Draw(60), 1) << c.name;
        Comparison again = Compare(Grab(*renderer), next, 3);
        EXPECT_LE(again.largest, 6) << c.name;
        EXPECT_LT(again.over, static_cast<int>(next.size() / 1000)) << c.name;
    }
}

// Every pixel of the last picture, all four channels.
Picture GrabAll(const Renderer& r) {
    Picture p;
    p.reserve(static_cast<size_t>(r.width()) * r.height());
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            engine::Color c = r.PixelAt(x, y);
            using engine::Color;
            p.push_back((std::uint32_t{Color::To8(c.a)} << 24) | (std::uint32_t{Color::To8(c.r)} << 16) |
                        (std::uint32_t{Color::To8(c.g)} << 8) | Color::To8(c.b));
        }
    return p;
}

// A frame that would draw what the picture shows already keeps it: byte for byte what drawing
// it again makes; and every change to what is drawn, in the world or on the canvas, is drawn in
// the next frame.
TEST_F(SoftwareDraw, AnUnchangedFrameKeepsThePictureThatDrawingItAgainMakesAndAnyChangeIsDrawn) {
    struct Case {
        const char* name;
        std::function<void(SoftwareDraw&)> change;
    };
    const Case cases[] = {
        {"nothing", [](SoftwareDraw&) {}},
        {"a sprite moved", [](SoftwareDraw& t) { t.e->Find("Wheel")->transform().localPosition.x += 0.01f; }},
        {"a sprite turned", [](SoftwareDraw& t) { t.e->Find("Wheel")->transform().localRotation = 10.0f; }},
        {"a sprite's tint",
         [](SoftwareDraw& t) {
             t.Get<engine::SpriteRenderer>("Hills")->color = {1, 0.5f, 0.5f, 1};
         }},
        {"a sprite's picture",
         [](SoftwareDraw& t) {
             t.Get<engine::SpriteRenderer>("Wheel")->SetSprite(engine::SpriteRef("vehicle/wheel_2.svg"));
         }},
        {"a sprite hidden", [](SoftwareDraw& t) { t.e->Find("Ground")->SetActive(false); }},
        {"the camera moved", [](SoftwareDraw& t) { t.e->Find("Camera")->transform().localPosition.x += 0.05f; }},
        {"a label's text", [](SoftwareDraw& t) { t.Get<engine::TextLabel>("Title")->text = "Game over"; }},
        {"an image's tint",
         [](SoftwareDraw& t) {
             t.Get<engine::UIImage>("Box")->color = {1, 0.6f, 0.6f, 1};
         }},
        {"the focus",
         [](SoftwareDraw& t) { t.e->GetSystem<engine::UISystem>()->SetFocus(t.Get<engine::UIButton>("No")); }},
        {"the panel closed", [](SoftwareDraw& t) { t.e->Find("Panel")->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SetUp();
        renderer->SetKeepUnchanged(true);
        EXPECT_EQ(Draw(40), 1) << c.name << ": the panel is composed before the picture is kept";
        ASSERT_TRUE(renderer->stats().kept) << c.name << ": a still scene keeps its picture";
        const Picture before = GrabAll(*renderer);
        c.change(*this);
        renderer->DrawFrame();
        const Picture next = GrabAll(*renderer);
        if (std::string(c.name) == "nothing") {
            EXPECT_TRUE(renderer->stats().kept);
            EXPECT_EQ(renderer->stats().sprites, 3) << "the kept picture's counts stay";
        } else {
            EXPECT_FALSE(renderer->stats().kept) << c.name;
            EXPECT_NE(before, next) << c.name << ": the change shows";
        }
        renderer->SetKeepUnchanged(false);
        renderer->DrawFrame();
        EXPECT_TRUE(GrabAll(*renderer) == next) << c.name << ": the picture is what drawing it again makes";
    }
}

// An entry of a picture at one size, made by hand: 16 × 8 pixels of half-transparent grey, and
// a cache (software drawing, no renderer) for its copies.
struct HandMadeEntry {
    engine::detail::SpriteCache cache{nullptr, "", true};
    engine::detail::SpriteData::Sized entry;
    HandMadeEntry() {
        entry.w = 16;
        entry.h = 8;
        entry.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(entry.pixels.get(), nullptr, 0x80808080);
    }
};

// A tinted copy holds what SDL's own colour and alpha modulation makes of the same pixels, to
// the bit, for every channel value, every width (the copy works on four pixels at a time) and
// tints from none to full.
TEST(TintedCopies, MatchSdlsModulationExactly) {
    const SDL_Color tints[] = {{255, 255, 255, 255}, {0, 0, 0, 0},      {254, 1, 128, 255},
                               {200, 150, 100, 77},  {17, 255, 3, 254}, {255, 255, 255, 1}};
    for (int width : {1, 3, 4, 5, 8, 9, 64}) {
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, width, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(src, nullptr);
        // Row y, column x: every byte value shows up in every channel.
        for (int y = 0; y < 256; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
            for (int x = 0; x < width; ++x) {
                const Uint32 v = static_cast<Uint32>(y + 37 * x);
                row[x] = ((v & 255) << 24) | (((v + 85) & 255) << 16) | (((v + 170) & 255) << 8) | ((v * 7) & 255);
            }
        }
        for (const SDL_Color& tint : tints) {
            std::unique_ptr<engine::detail::BlendPicture> copy(engine::detail::TintedCopy(src, 0, tint));
            ASSERT_NE(copy, nullptr);
            SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, width, 256, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
            SDL_SetSurfaceColorMod(src, tint.r, tint.g, tint.b);
            SDL_SetSurfaceAlphaMod(src, tint.a);
            ASSERT_EQ(SDL_BlitSurface(src, nullptr, sdl, nullptr), 0);
            SDL_SetSurfaceColorMod(src, 255, 255, 255);
            SDL_SetSurfaceAlphaMod(src, 255);
            const SDL_Surface* ours = copy->surface();
            int differing = 0;
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < width; ++x) {
                    const auto at = [&](const SDL_Surface* s) {
                        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
                    };
                    if (at(ours) != at(sdl)) ++differing;
                }
            EXPECT_EQ(differing, 0) << "width " << width << ", tint " << int(tint.r) << "," << int(tint.g) << ","
                                    << int(tint.b) << "," << int(tint.a);
            SDL_FreeSurface(sdl);
        }
        SDL_FreeSurface(src);
    }
}

TEST(TintedCopies, ATintThatKeepsChangingMakesNoCopiesAndASteadyOneKeepsItsCopy) {
    using engine::detail::SpriteCache;
    HandMadeEntry made;
    auto& e = made.entry;
    auto& cache = made.cache;
    const SDL_Color steady{200, 150, 100, 255};
    EXPECT_EQ(cache.TintedSurface(e, 0, steady), nullptr) << "asked once: modulated";
    const engine::detail::BlendPicture* copy = cache.TintedSurface(e, 0, steady);
    ASSERT_NE(copy, nullptr) << "asked again: its copy";
    // A fade: a new tint every frame.
    for (int i = 0; i < 200; ++i) {
        SDL_Color fade{255, 255, 255, static_cast<Uint8>(i)};
        EXPECT_EQ(cache.TintedSurface(e, 0, fade), nullptr) << i;
        EXPECT_EQ(cache.TintedSurface(e, 0, steady), copy) << "the steady tint keeps its copy";
        ASSERT_LE(e.tinted.size(), SpriteCache::kTintsPerSize);
    }
    int copies = 0;
    for (const auto& t : e.tinted) copies += t.picture != nullptr;
    EXPECT_EQ(copies, 1);
}

// A surface of W × H pixels from a pattern of colours and alphas.
SDL_Surface* Pattern(int w, int h, std::uint32_t seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const std::uint32_t alphas[] = {0, 0, 1, 64, 128, 200, 254, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = (x * 2654435761u) ^ (y * 40503u) ^ seed;
            std::uint32_t a = alphas[(x + y * 3) % 17];
            row[x] = (a << 24) | (v & 0xffffff);
        }
    }
    return s;
}

// Each blend runs on every path the processor may take: eight pixels at a time with AVX2, else
// four with SSE2, and one at a time for what is left of a row.
class BlendPaths : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { was_ = engine::detail::UseAvx2(GetParam()); }
    void TearDown() override { engine::detail::UseAvx2(was_); }

private:
    bool was_ = false;
};

INSTANTIATE_TEST_SUITE_P(Avx2, BlendPaths, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WideWhereThereIs" : "Narrow"; });

TEST_P(BlendPaths, APictureBlendsAsSdlsBlitDoesInsideTheClip) {
    const int w = 67, h = 9;
    SDL_Surface* under = Pattern(80, 20, 99);
    SDL_FillRect(under, nullptr, 0);  // start opaque and coloured
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            static_cast<std::uint32_t*>(under->pixels)[y * under->pitch / 4 + x] =
                0xff000000u | (x * 3 << 16) | (y * 12 << 8) | 77;
    SDL_Surface* ours = SDL_ConvertSurfaceFormat(under, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* sdl = SDL_ConvertSurfaceFormat(under, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* src = Pattern(w, h, 7);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Rect clip{4, 2, 60, 14};
    SDL_SetClipRect(sdl, &clip);
    SDL_Rect at{-3, 5, w, h};
    ASSERT_EQ(SDL_BlitSurface(src, nullptr, sdl, &at), 0);
    engine::detail::BlendPicture picture(
        engine::detail::SurfacePtr(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0)));
    picture.Draw(ours, clip, -3, 5);

    int largest = 0, outside = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            std::uint32_t a = static_cast<std::uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x];
            std::uint32_t b = static_cast<std::uint32_t*>(sdl->pixels)[y * sdl->pitch / 4 + x];
            std::uint32_t u = static_cast<std::uint32_t*>(under->pixels)[y * under->pitch / 4 + x];
            largest = std::max(largest, ChannelDifference(a, b));
            bool inClip = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
            if (!inClip) outside += a != u;
        }
    EXPECT_LE(largest, 2);
    EXPECT_EQ(outside, 0) << "nothing drawn outside the clip";
    for (SDL_Surface* s : {under, ours, sdl, src}) SDL_FreeSurface(s);
}

TEST_P(BlendPaths, AFillBlendsAsSdlsRendererFills) {
    for (SDL_Color c : {SDL_Color{5, 8, 26, 166}, SDL_Color{255, 255, 255, 1}, SDL_Color{90, 200, 30, 255},
                        SDL_Color{255, 0, 128, 254}}) {
        SDL_Surface* ours = Pattern(37, 11, 3);
        for (int i = 0; i < 37 * 11; ++i) static_cast<std::uint32_t*>(ours->pixels)[i] |= 0xff000000u;
        SDL_Surface* sdl = SDL_ConvertSurfaceFormat(ours, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdl);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_Rect rect{2, 1, 30, 9};
        SDL_RenderFillRect(r, &rect);
        SDL_RenderFlush(r);
        engine::detail::BlendFill(ours, SDL_Rect{0, 0, 37, 11}, rect, c);
        int largest = 0;
        for (int i = 0; i < 37 * 11; ++i)
            largest = std::max(largest, ChannelDifference(static_cast<std::uint32_t*>(ours->pixels)[i],
                                                          static_cast<std::uint32_t*>(sdl->pixels)[i]));
        EXPECT_LE(largest, 2) << int(c.a);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdl);
    }
}

// An opaque fill, as the sky and the letterbox bars are filled, sets the same pixels as SDL's own
// fill to the bit, at any place and width (the rows are written four pixels at a time).
TEST(OpaqueFill, SetsThePixelsSdlsFillSets) {
    const SDL_Rect rects[] = {{0, 0, 37, 11}, {1, 2, 30, 7}, {3, 0, 1, 11}, {-5, -2, 20, 40}, {36, 10, 9, 9}};
    for (const SDL_Rect& rect : rects) {
        SDL_Surface* ours = Pattern(37, 11, 5);
        SDL_Surface* sdl = SDL_ConvertSurfaceFormat(ours, SDL_PIXELFORMAT_ARGB8888, 0);
        const Uint32 pixel = SDL_MapRGBA(ours->format, 27, 42, 74, 255);
        engine::detail::FillOpaque(ours, rect, pixel);
        SDL_Rect r = rect;
        SDL_FillRect(sdl, &r, pixel);
        EXPECT_EQ(std::memcmp(ours->pixels, sdl->pixels, static_cast<size_t>(ours->pitch) * ours->h), 0)
            << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdl);
    }
}

// The sky and the bars of a letterboxed picture come out the same whether our fill or SDL's
// renderer draws them, byte for byte.
TEST(OpaqueFill, TheSkyAndTheBarsAreTheSameAsSdlsRendererDrawsThem) {
    auto e = testing_support::MakeEngine();
    auto scene = testing_support::MakeTemplate(*e, R"({"version": 1, "objects": [
      {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": "#1b2a4a"}]}]})");
    ASSERT_NE(scene, nullptr);
    e->LoadScene(*scene);
    e->RunFrames(1);
    auto* renderer = e->GetSystem<Renderer>();
    ASSERT_NE(renderer, nullptr);
    auto packed = [](engine::Color c) {
        using engine::Color;
        return (std::uint32_t{Color::To8(c.a)} << 24) | (std::uint32_t{Color::To8(c.r)} << 16) |
               (std::uint32_t{Color::To8(c.g)} << 8) | Color::To8(c.b);
    };
    for (auto [w, h] : {std::pair{320, 180}, std::pair{333, 150}, std::pair{250, 200}}) {
        renderer->Resize(w, h);
        renderer->SetOwnBlends(true);
        renderer->DrawFrame();
        std::vector<std::uint32_t> ours, sdl;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ours.push_back(packed(renderer->PixelAt(x, y)));
        renderer->SetOwnBlends(false);
        renderer->DrawFrame();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) sdl.push_back(packed(renderer->PixelAt(x, y)));
        EXPECT_EQ(ours, sdl) << w << "x" << h;
    }
}

// Every alpha with every colour value up to it (what composing over clear pixels makes), and a
// row length that leaves a tail: each colour comes back as colour × 255 / alpha, rounded, on
// every path; a clear pixel becomes 0 and an opaque one keeps its colours.
TEST_P(BlendPaths, UnpremultiplyingRestoresEachColourOnEveryPath) {
    const int w = 259;  // not a multiple of eight
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, w, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pic, nullptr);
    for (std::uint32_t a = 0; a < 256; ++a) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(pic->pixels) + a * pic->pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = a == 0 ? 0 : static_cast<std::uint32_t>(x) % (a + 1);
            row[x] = (a << 24) | (c << 16) | ((a - c) << 8) | (c / 2);
        }
    }
    SDL_Surface* narrow = SDL_DuplicateSurface(pic);
    engine::detail::Unpremultiply(pic);
    const bool wide = engine::detail::UseAvx2(false);
    engine::detail::Unpremultiply(narrow);
    engine::detail::UseAvx2(wide);
    EXPECT_EQ(std::memcmp(pic->pixels, narrow->pixels, static_cast<size_t>(pic->pitch) * pic->h), 0)
        << "every path gives the same pixels";
    SDL_FreeSurface(narrow);
    int wrong = 0;
    auto expected = [](std::uint32_t c, std::uint32_t a) {
        return std::min<std::uint32_t>(255, (c * 255 * 2 + a) / (2 * a));
    };
    for (std::uint32_t a = 0; a < 256; ++a) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(pic->pixels) + a * pic->pitch);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = a == 0 ? 0 : static_cast<std::uint32_t>(x) % (a + 1);
            const std::uint32_t want =
                a == 0 ? 0u : (a << 24) | (expected(c, a) << 16) | (expected(a - c, a) << 8) | expected(c / 2, a);
            // The table of inverses rounds once more: a step at most.
            if (ChannelDifference(row[x], want) > 1 || (row[x] >> 24) != (want >> 24)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(pic);
}

}  // namespace

// A ground piece waiting to the right of the view, as the scroller spawns them.
constexpr const char* kComingScene = R"({"version": 1, "objects": [
  {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 6, "backgroundColor": "#1b2a4a"}]},
  {"name": "Piece", "position": [30, -3], "components": [
     {"type": "SpriteRenderer", "sprite": "ground/ground_crater.svg"}]},
  {"name": "Hills", "position": [40.3, 2], "scale": [1.013, 1.0], "components": [
     {"type": "SpriteRenderer", "sprite": "background/hills_1.svg"}]}
]})";

struct DrawnScene {
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    Renderer* renderer = nullptr;
    explicit DrawnScene(const char* text) {
        e = testing_support::MakeEngine();
        scene = testing_support::MakeTemplate(*e, text, "coming.json");
        if (!scene) return;
        e->LoadScene(*scene);
        e->RunFrames(1);
        renderer = e->GetSystem<Renderer>();
    }
    void MoveIntoView() {
        e->Find("Piece")->transform().SetPosition({1.25f, -3.0f, 0.0f});
        e->Find("Hills")->transform().SetPosition({-2.37f, 2.0f, 0.0f});
    }
};

TEST(PicturesMadeAhead, APieceOutOfViewIsMadeAheadAndDrawnWithoutRasterisingAsIfMadeOnDemand) {
    DrawnScene ahead(kComingScene);
    ASSERT_NE(ahead.renderer, nullptr);
    ahead.renderer->DrawFrame();
    EXPECT_EQ(ahead.renderer->stats().rasterised, 0);  // out of view: nothing made in the frame
    ahead.renderer->FinishPreparing();
    ahead.MoveIntoView();
    ahead.renderer->DrawFrame();
    EXPECT_GE(ahead.renderer->stats().adopted, 2);
    EXPECT_EQ(ahead.renderer->stats().rasterised, 0) << "a prepared picture was made again in the frame";
    EXPECT_EQ(ahead.renderer->stats().sprites, 2);

    // Made in the frame that draws them (the scene's first frame makes its pictures its own way:
    // it goes by with the pieces hidden).
    DrawnScene onDemand(kComingScene);
    ASSERT_NE(onDemand.renderer, nullptr);
    engine::GameObject* pieces[] = {onDemand.e->Find("Piece"), onDemand.e->Find("Hills")};
    for (auto* o : pieces) o->SetActive(false);
    onDemand.renderer->DrawFrame();
    for (auto* o : pieces) o->SetActive(true);
    onDemand.MoveIntoView();
    onDemand.renderer->DrawFrame();
    EXPECT_EQ(onDemand.renderer->stats().rasterised, 2);
    Comparison c = Compare(Grab(*ahead.renderer), Grab(*onDemand.renderer), 0);
    EXPECT_EQ(c.largest, 0) << c.over << " pixels differ";
}

TEST(PicturesMadeAhead, AScrollingPieceOfAFractionalWidthHasBothItsSizesReady) {
    // The hills are 372 × 1.013 × 50 / 100 ... pixels wide: a pixel more or less by where they stand.
    DrawnScene scene(kComingScene);
    ASSERT_NE(scene.renderer, nullptr);
    scene.renderer->DrawFrame();
    scene.renderer->FinishPreparing();
    scene.MoveIntoView();
    engine::GameObject* hills = scene.e->Find("Hills");
    int made = 0;
    for (int i = 0; i < 40; ++i) {
        hills->transform().Translate({0.0037f, 0.0f, 0.0f});
        scene.renderer->DrawFrame();
        made += scene.renderer->stats().rasterised;
    }
    EXPECT_EQ(made, 0);
}

TEST(PicturesMadeAhead, PicturesRasterisedOnSeveralThreadsAtOnceMatchThoseMadeOneByOne) {
    auto e = testing_support::MakeEngine();
    const std::string dir = engine::JoinPath(e->config().contentDir, "sprites");
    struct Case {
        const char* file;
        int w, h;
    };
    const Case cases[] = {{"ground/ground_crater.svg", 600, 360}, {"background/hills_1.svg", 377, 240},
                          {"vehicle/wheel_1.svg", 36, 35},        {"ui/panel.svg", 533, 400},
                          {"effects/explosion_2.svg", 150, 150},  {"farbackground/far_planet.svg", 407, 252}};
    auto pixels = [](engine::detail::SurfacePtr s) {
        std::vector<std::uint8_t> p;
        if (!s) return p;
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
            p.insert(p.end(), row, row + s->w * 4);
        }
        return p;
    };
    std::vector<std::string> svgs;
    std::vector<engine::Vec2> naturals;
    std::vector<std::vector<std::uint8_t>> alone;
    for (const Case& c : cases) {
        svgs.push_back(engine::ReadFile(engine::JoinPath(dir, c.file)).value_or(""));
        engine::SpriteInfo info;
        std::string why;
        ASSERT_TRUE(engine::ReadSpriteInfo(engine::JoinPath(dir, c.file), info, why)) << c.file << ": " << why;
        naturals.push_back(info.size);
        alone.push_back(pixels(engine::detail::RasteriseSvg(svgs.back(), info.size, c.w, c.h, why)));
        ASSERT_EQ(alone.back().size(), static_cast<size_t>(c.w) * c.h * 4) << c.file;
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<std::vector<std::uint8_t>> together(std::size(cases));
        std::vector<std::thread> threads;
        for (size_t i = 0; i < std::size(cases); ++i)
            threads.emplace_back([&, i] {
                std::string why;
                together[i] = pixels(engine::detail::RasteriseSvg(svgs[i], naturals[i], cases[i].w, cases[i].h, why));
            });
        for (auto& t : threads) t.join();
        for (size_t i = 0; i < std::size(cases); ++i) EXPECT_TRUE(together[i] == alone[i]) << cases[i].file;
    }
}

TEST(TintedCopies, AStageTintIsBakedOnItsFirstFrameAndAFadeIsModulatedWithoutCopies) {
    DrawnScene scene(R"({"version": 1, "objects": [
      {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 6}]},
      {"name": "Piece", "position": [0, -3], "components": [
         {"type": "SpriteRenderer", "sprite": "ground/ground_crater.svg", "color": "#c08060ff"}]}]})");
    ASSERT_NE(scene.renderer, nullptr);
    scene.renderer->DrawFrame();
    EXPECT_EQ(scene.renderer->stats().modulated, 0) << "a piece's tint is copied on its first frame";
    auto* piece = scene.e->Find("Piece")->GetComponent<engine::SpriteRenderer>();
    for (int i = 0; i < 30; ++i) {
        piece->color.a = 1.0f - static_cast<float>(i + 1) / 40.0f;
        scene.renderer->DrawFrame();
        EXPECT_EQ(scene.renderer->stats().modulated, 1) << "fade frame " << i << " made a copy";
    }
    scene.renderer->DrawFrame();  // the fade has stopped: its last tint held one frame
    EXPECT_EQ(scene.renderer->stats().modulated, 0);
}

// A canvas whose heads-up display comes up in the middle of play, and another screen it does not
// name: the one named is made while hidden, the other when it is shown.
constexpr const char* kHiddenScreensScene = R"({"version": 1, "objects": [
  {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "preparedScreens": ["Canvas/Hud"]}], "children": [
    {"name": "Hud", "active": false, "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
      {"name": "Box", "components": [
         {"type": "RectTransform", "sizeDelta": [900, 300]},
         {"type": "UIImage", "sprite": "ui/panel.svg", "sliceBorder": 30, "color": "#d0e0ffff"}], "children": [
        {"name": "Trophy", "active": false, "components": [
           {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [120, 120]},
           {"type": "UIImage", "sprite": "ui/icon_trophy.svg", "preserveAspect": true}]},
        {"name": "Ready", "components": [
           {"type": "RectTransform", "sizeDelta": [600, 120]},
           {"type": "TextLabel", "text": "Ready", "fontSize": 80}]}]}]},
    {"name": "Other", "active": false, "components": [
       {"type": "RectTransform", "sizeDelta": [200, 200]},
       {"type": "UIImage", "sprite": "ui/icon_life.svg"}]}]}
]})";

TEST(HiddenScreens, ANamedScreenIsMadeWhileHiddenAndShowsWithoutMakingAnything) {
    DrawnScene scene(kHiddenScreensScene);
    ASSERT_NE(scene.renderer, nullptr);
    for (int i = 0; i < 40; ++i) scene.renderer->DrawFrame();
    scene.renderer->FinishPreparing();
    scene.renderer->DrawFrame();  // what the workers made is taken in

    // Shown with the badge inside it that was hidden too.
    engine::GameObject* canvas = scene.e->Find("Canvas");
    engine::GameObject* hud = canvas->FindChild("Hud");
    hud->FindChild("Box")->FindChild("Trophy")->SetActive(true);
    hud->SetActive(true);
    scene.renderer->DrawFrame();
    EXPECT_EQ(scene.renderer->stats().rasterised, 0);
    EXPECT_EQ(scene.renderer->stats().textRebuilds, 0);
    EXPECT_EQ(scene.renderer->stats().labels, 1);

    canvas->FindChild("Other")->SetActive(true);
    scene.renderer->DrawFrame();
    EXPECT_EQ(scene.renderer->stats().rasterised, 1) << "a screen not named is made when shown";
}

TEST(HiddenScreens, AHiddenScreensPicturesStayWhileItIsHiddenForLong) {
    DrawnScene scene(kHiddenScreensScene);
    ASSERT_NE(scene.renderer, nullptr);
    // Longer than a picture that is not drawn is kept.
    for (long long i = 0; i < engine::detail::SpriteCache::kIdleFrames + 100; ++i) {
        scene.renderer->DrawFrame();
        if (i == 40) scene.renderer->FinishPreparing();
        ASSERT_EQ(scene.renderer->stats().spritesDropped, 0) << "frame " << i;
    }
    scene.e->Find("Canvas")->FindChild("Hud")->SetActive(true);
    scene.renderer->DrawFrame();
    EXPECT_EQ(scene.renderer->stats().rasterised, 0);
}
