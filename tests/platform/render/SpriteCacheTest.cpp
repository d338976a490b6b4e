// The sprite cache's pictures drawn side by side (the first frame's) against one by one.
#include "platform/io/FileIO.h"
#include "platform/render/detail/SpriteCache.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::detail::SpriteCache;
using engine::detail::SpriteData;

// Draws each .svg below the content's sprites folder at three sizes through two caches and
// compares the results byte for byte. One cache collects its requests and rasterises them as a
// batch, the other draws each picture when it is asked for. The batch needs its calls in order:
// collecting switched on, each size requested once, RasteriseCollected, and then the same requests
// again to fetch the finished pictures. Each cache has a software renderer of its own, and the
// targets are declared before the caches so that they outlive them.
struct SoftwareTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~SoftwareTarget() {
        // The renderer draws into the surface, so it has to go before the surface is freed.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    // Rows are compared one at a time because the pitch may be wider than the picture, and the
    // padding bytes carry no meaning. At four bytes a pixel, a picture 37 wide compares 148 bytes
    // a row.
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + static_cast<size_t>(y) * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + static_cast<size_t>(y) * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// Every picture of the game at a few sizes, some stretched out of shape: drawn on several threads
// they come out pixel for pixel as drawn one after the other.
TEST(SpriteCacheTest, PicturesDrawnSideBySideMatchThoseDrawnOneByOne) {
    const std::string sprites = engine::JoinPath(REGOLITH_CONTENT_DIR, "sprites");
    std::vector<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(sprites))
        if (e.path().extension() == ".svg") paths.push_back(fs::relative(e.path(), sprites).string());
    // A directory iterator promises no order, so sorting makes each run ask for the pictures in
    // the same sequence.
    std::sort(paths.begin(), paths.end());
    ASSERT_GT(paths.size(), 20u);
    const struct { int w, h; } sizes[] = {{37, 21}, {128, 128}, {300, 90}};

    SoftwareTarget parallelTarget, serialTarget;
    ASSERT_NE(parallelTarget.renderer, nullptr) << SDL_GetError();
    SpriteCache parallel(parallelTarget.renderer, sprites, true);
    SpriteCache serial(serialTarget.renderer, sprites, true);
    int ignored = 0;
    parallel.SetCollecting(true);
    for (const auto& path : paths)
        for (auto [w, h] : sizes) {
            SpriteData* data = parallel.Get(path);
            ASSERT_TRUE(data && data->ok) << path;
            EXPECT_EQ(parallel.Sized(*data, w, h, ignored), nullptr) << "only noted while collecting";
            EXPECT_EQ(parallel.Sized(*data, w, h, ignored), nullptr) << "noted once";
        }
    // The count shows that the repeated request added nothing: 21 pictures at three sizes would
    // give 63, not 126.
    EXPECT_EQ(parallel.RasteriseCollected(), static_cast<int>(paths.size() * std::size(sizes)));

    for (const auto& path : paths)
        for (auto [w, h] : sizes) {
            // The counter starts afresh for each picture and is checked before the serial cache,
            // which shares it, adds its own drawing.
            int drawn = 0;
            SpriteData::Sized* ready = parallel.Sized(*parallel.Get(path), w, h, drawn);
            EXPECT_EQ(drawn, 0) << path << ": kept, not drawn again";
            SpriteData::Sized* alone = serial.Sized(*serial.Get(path), w, h, drawn);
            ASSERT_TRUE(ready && alone) << path;
            EXPECT_NE(parallel.TextureOf(*ready), nullptr) << "its texture made when asked for";
            EXPECT_TRUE(SamePixels(ready->pixels.get(), alone->pixels.get())) << path << " at " << w << "x" << h;
        }
}

}  // namespace
