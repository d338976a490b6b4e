// The sprite cache keeps its pictures under a byte budget: sizes not drawn for a while go, the
// least recently drawn give way beyond the budget, a size drawn in the frame just ended stays, and
// a picture let go comes back identical when next drawn. Drawing in software, a picture's
// texture is made only when asked for and goes when no longer used.
#include "platform/io/FileIO.h"
#include "platform/render/detail/SpriteCache.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::detail::SpriteCache;
using engine::detail::SpriteData;

// A picture with soft edges and colours, so that a wrong or half picture shows in its pixels.
constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="40" viewBox="0 0 64 40">
  <rect x="2" y="3" width="58" height="33" rx="9" fill="#c04020" fill-opacity="0.8"/>
  <circle cx="40" cy="18" r="12" fill="#20a0e0"/>
</svg>)";

class SpriteCacheBudget : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(engine::WriteFileAtomic(dir.File(Name(i)), kSvg));
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        cache = std::make_unique<SpriteCache>(renderer, dir.path(), true);
    }
    void TearDown() override {
        cache.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    static std::string Name(int i) { return "picture_" + std::to_string(i) + ".svg"; }
    SpriteData& Data(int i) {
        SpriteData* d = cache->Get(Name(i));
        EXPECT_TRUE(d && d->ok) << Name(i);
        return *d;
    }
    static std::vector<std::uint32_t> Pixels(const SDL_Surface* s) {
        std::vector<std::uint32_t> p;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) +
                                                                     static_cast<size_t>(y) * s->pitch);
            p.insert(p.end(), row, row + s->w);
        }
        return p;
    }

    testing_support::TempDir dir;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteCache> cache;
    int rasterised = 0;
};

TEST_F(SpriteCacheBudget, ManySizesAnglesAndTintsStayWithinTheBudget) {
    const size_t budget = 256 * 1024;
    cache->SetBudget(budget);
    size_t largest = 0;
    // Each frame draws one picture at a new size, turned and tinted as a stage's sprites are: a
    // frame's own pictures may go over the budget, what is kept from earlier frames never does.
    for (int frame = 0; frame < 120; ++frame) {
        SpriteData& d = Data(frame % 4);
        const int w = 40 + frame, h = 25 + frame / 2;
        SpriteData::Sized* e = cache->Sized(d, w, h, rasterised);
        ASSERT_NE(e, nullptr) << frame;
        int ox = 0, oy = 0;
        SpriteCache::TurnedSurface(*e, static_cast<float>(frame * 7), 0, w * 0.5f, h * 0.5f, ox, oy);
        for (int t = 0; t < 8; ++t)
            cache->TintedSurface(*e, t % 4, SDL_Color{255, static_cast<Uint8>(30 * t), 90, 200}, true);
        cache->SlicedSurface(*e, w * 2, h * 2, 8, 8, SDL_Color{255, 255, 255, 255});
        const size_t thisFrame = SpriteCache::Bytes(*e);
        cache->Trim();
        largest = std::max(largest, cache->Bytes());
        ASSERT_LE(cache->Bytes(), budget + thisFrame) << frame;
    }
    EXPECT_EQ(rasterised, 120);
    EXPECT_GT(largest, budget / 2) << "the budget was used, not emptied each frame";
}

TEST_F(SpriteCacheBudget, SizesNotDrawnForAWhileGoAndThoseDrawnStay) {
    SpriteData& kept = Data(0);
    SpriteData& idle = Data(1);
    ASSERT_NE(cache->Sized(idle, 50, 30, rasterised), nullptr);
    for (long long f = 0; f < SpriteCache::kIdleFrames + 1; ++f) {
        ASSERT_NE(cache->Sized(kept, 60, 36, rasterised), nullptr);
        cache->Trim();
    }
    EXPECT_TRUE(idle.sizes.empty()) << "not drawn for kIdleFrames frames";
    ASSERT_EQ(kept.sizes.size(), 1u);
    EXPECT_EQ(rasterised, 2) << "the picture drawn every frame was made once";
    EXPECT_EQ(cache->Bytes(), SpriteCache::Bytes(kept.sizes.front()));
}

TEST_F(SpriteCacheBudget, ASizeDrawnInTheLastFrameStaysUnderAnEmptyBudget) {
    cache->SetBudget(0);
    SpriteData& d = Data(0);
    SpriteData::Sized* e = cache->Sized(d, 64, 40, rasterised);
    ASSERT_NE(e, nullptr);
    const SDL_Surface* pixels = e->pixels.get();
    cache->Trim();
    ASSERT_EQ(d.sizes.size(), 1u) << "drawn in the frame just ended";
    EXPECT_EQ(d.sizes.front().pixels.get(), pixels);
    // Drawn every frame, it is never made again.
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(cache->Sized(d, 64, 40, rasterised), e);
        cache->Trim();
    }
    EXPECT_EQ(rasterised, 1);
    // Left out of one frame, it goes.
    cache->Trim();
    EXPECT_TRUE(d.sizes.empty());
    EXPECT_EQ(cache->Bytes(), 0u);
}

TEST_F(SpriteCacheBudget, APictureLetGoComesBackIdentical) {
    SpriteData& d = Data(2);
    struct Case {
        int w, h;
    };
    for (Case c : {Case{64, 40}, Case{97, 23}, Case{31, 77}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SpriteData::Sized* e = cache->Sized(d, c.w, c.h, rasterised);
        ASSERT_NE(e, nullptr);
        const auto plain = Pixels(e->pixels.get());
        int ox = 0, oy = 0;
        const auto turned = Pixels(SpriteCache::TurnedSurface(*e, 33.0f, 1, 10.0f, 12.0f, ox, oy));
        const SDL_Color tint{200, 220, 90, 180};
        const auto* tinted = cache->TintedSurface(*e, 2, tint, true);
        ASSERT_NE(tinted, nullptr);
        const size_t bytes = SpriteCache::Bytes(*e);

        cache->SetBudget(0);
        cache->Trim();  // drawn in that frame: kept
        cache->Trim();  // not drawn in this one: let go
        ASSERT_TRUE(d.sizes.empty());
        cache->SetBudget(SpriteCache::kDefaultBudget);

        const int before = rasterised;
        e = cache->Sized(d, c.w, c.h, rasterised);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(rasterised, before + 1) << "made again";
        EXPECT_EQ(Pixels(e->pixels.get()), plain);
        int ox2 = 0, oy2 = 0;
        EXPECT_EQ(Pixels(SpriteCache::TurnedSurface(*e, 33.0f, 1, 10.0f, 12.0f, ox2, oy2)), turned);
        EXPECT_EQ(ox2, ox);
        EXPECT_EQ(oy2, oy);
        ASSERT_NE(cache->TintedSurface(*e, 2, tint, true), nullptr);
        EXPECT_EQ(SpriteCache::Bytes(*e), bytes) << "the same copies, the same memory";
        cache->Trim();
    }
}

TEST_F(SpriteCacheBudget, ASoftwareTextureIsMadeWhenAskedForAndGoesWhenNotUsed) {
    SpriteData& d = Data(3);
    SpriteData::Sized* e = cache->Sized(d, 48, 30, rasterised);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->texture, nullptr) << "software drawing blends the pixels";
    const size_t withoutTexture = SpriteCache::Bytes(*e);
    SDL_Texture* t = cache->TextureOf(*e);
    ASSERT_NE(t, nullptr);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_QueryTexture(t, nullptr, nullptr, &w, &h), 0);
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(SpriteCache::Bytes(*e), withoutTexture + size_t{48} * 30 * 4);
    // Drawn from its pixels for a while, the picture keeps them and lets its texture go.
    for (long long f = 0; f <= SpriteCache::kTextureIdleFrames; ++f) {
        ASSERT_EQ(cache->Sized(d, 48, 30, rasterised), e);
        cache->Trim();
    }
    EXPECT_EQ(e->texture, nullptr);
    EXPECT_NE(e->pixels, nullptr);
    EXPECT_EQ(rasterised, 1);
    EXPECT_NE(cache->TextureOf(*e), nullptr) << "made again when asked for";
}

TEST_F(SpriteCacheBudget, TheUnflippedBlendPictureSharesThePixels) {
    SpriteData& d = Data(0);
    SpriteData::Sized* e = cache->Sized(d, 64, 40, rasterised);
    ASSERT_NE(e, nullptr);
    const size_t pixels = static_cast<size_t>(e->pixels->pitch) * e->pixels->h;
    const size_t before = SpriteCache::Bytes(*e);
    const auto* plain = SpriteCache::FastSurface(*e, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->surface(), e->pixels.get());
    EXPECT_LT(SpriteCache::Bytes(*e) - before, pixels) << "only its runs are new";
    const auto* mirrored = SpriteCache::FastSurface(*e, 1);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_GE(SpriteCache::Bytes(*e) - before, pixels) << "a mirrored copy has pixels of its own";
    // Let go with its entry, the shared surface is freed once (a double free fails here under
    // the sanitizers).
    cache->SetBudget(0);
    cache->Trim();
    cache->Trim();
    EXPECT_TRUE(d.sizes.empty());
}

}  // namespace

// A piece drawn on from one stage into the next keeps its picture, but the last stage's tinted
// copy goes once it has not been asked for a while; the tint still drawn keeps its copy.
TEST_F(SpriteCacheBudget, ATintNoLongerDrawnLetsItsCopyGoAndTheOneDrawnStays) {
    SpriteData& d = Data(0);
    const SDL_Color lastStage{200, 120, 90, 255}, thisStage{90, 160, 220, 255};
    auto draw = [&](SDL_Color tint) {
        SpriteData::Sized* e = cache->Sized(d, 64, 40, rasterised);
        EXPECT_NE(cache->TintedSurface(*e, 0, tint, true), nullptr);
        cache->Trim();
        return e;
    };
    for (int i = 0; i < 10; ++i) draw(lastStage);
    SpriteData::Sized* e = nullptr;
    for (int i = 0; i < SpriteCache::kTintIdleFrames - 1; ++i) e = draw(thisStage);
    ASSERT_EQ(e->tinted.size(), 2u) << "not yet";
    for (int i = 0; i < 2; ++i) e = draw(thisStage);
    ASSERT_EQ(e->tinted.size(), 1u);
    EXPECT_EQ(e->tinted.front().tint, (Uint32{90} << 24) | (Uint32{160} << 16) | (Uint32{220} << 8) | 255u);
    EXPECT_EQ(cache->Sized(d, 64, 40, rasterised), e) << "the picture itself stays";
}
