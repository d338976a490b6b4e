// Rasterised pictures kept between runs: one read back is the picture that was kept, to the bit;
// a picture whose SVG changed, another size, a quick one or a damaged file is made again; the
// folder stays under its size, the oldest files going first; and a sprite cache on the folder
// draws the same pixels as one without it.
#include "platform/render/detail/PictureCache.h"
#include "platform/render/detail/SpriteCache.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using engine::detail::PictureCache;
using engine::detail::SurfacePtr;
namespace fs = std::filesystem;

// Fills a picture with a pattern in which neighbouring pixels differ in all four channels, alpha
// among them, so a shifted row or a lost byte shows up. The unsigned products wrap, which is well
// defined. With seed 5 the pixel at (0, 0) is 5 and the one below it is 40503 ^ 5 = 40498. Rows
// are reached through the pitch, as SDL may pad them.
SurfacePtr Picture(int w, int h, std::uint32_t seed) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                (x * 2654435761u) ^ (y * 40503u) ^ seed;
    return s;
}

// Compares only the w * 4 bytes that hold pixels in each row, because the padding up to the pitch
// may differ between equal pictures. A null on either side counts as different, so a Load that
// found nothing fails an EXPECT_TRUE instead of crashing.
bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// The folder must exist, as directory_iterator throws otherwise. Other extensions are not counted.
size_t FilesIn(const std::string& dir) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".argb";
    return n;
}

TEST(PictureCache, AKeptPictureReadsBackToTheBitAndOnlyForItsOwnTextAndSize) {
    testing_support::TempDir dir;
    PictureCache kept(dir.File("pictures"));
    const auto hash = PictureCache::HashOf("<svg>one</svg>");
    SurfacePtr made = Picture(37, 11, 5);
    kept.Store(hash, *made, 0.01);
    EXPECT_TRUE(SamePixels(kept.Load(hash, 37, 11).get(), made.get()));
    EXPECT_EQ(kept.Load(PictureCache::HashOf("<svg>one </svg>"), 37, 11), nullptr) << "another text";
    EXPECT_EQ(kept.Load(hash, 38, 11), nullptr) << "another size";
    EXPECT_EQ(PictureCache("").Load(hash, 37, 11), nullptr) << "no folder keeps nothing";

    // The last argument of Store decides whether a picture is worth keeping: 0.01 above is enough,
    // half of kSlowestRemade is not.
    kept.Store(PictureCache::HashOf("<svg>quick</svg>"), *made, PictureCache::kSlowestRemade / 2);
    EXPECT_EQ(kept.Load(PictureCache::HashOf("<svg>quick</svg>"), 37, 11), nullptr) << "a quick one is made again";
}

TEST(PictureCache, ADamagedFileIsMadeAgain) {
    testing_support::TempDir dir;
    PictureCache kept(dir.path());
    const auto hash = PictureCache::HashOf("<svg/>");
    kept.Store(hash, *Picture(20, 20, 1), 0.01);
    ASSERT_EQ(FilesIn(dir.path()), 1u);
    const fs::path file = fs::directory_iterator(dir.path())->path();
    // The three sizes are worked out once, from the whole file, before the loop damages it: three
    // bytes short, five too long, and cut down to two bytes.
    for (auto size : {fs::file_size(file) - 3, fs::file_size(file) + 5, std::uintmax_t{2}}) {
        // Stored again so that each round damages a whole file and not what the round before left
        // behind.
        kept.Store(hash, *Picture(20, 20, 1), 0.01);
        if (size > fs::file_size(file)) {
            // Five characters, which makes the file as long as the second size in the list.
            std::ofstream(file, std::ios::app) << "extra";
        } else {
            fs::resize_file(file, size);
        }
        EXPECT_EQ(kept.Load(hash, 20, 20), nullptr) << size << " bytes";
    }
}

TEST(PictureCache, TheFolderStaysUnderItsSizeTheOldestGoingFirst) {
    testing_support::TempDir dir;
    const size_t picture = 64 * 64 * 4;
    // Room for the pixels of ten pictures, 10 * 16384 = 163840 bytes, while the loop stores forty.
    PictureCache kept(dir.path(), picture * 10);
    const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (int i = 0; i < 40; ++i) {
        const auto hash = PictureCache::HashOf("<svg>" + std::to_string(i) + "</svg>");
        kept.Store(hash, *Picture(64, 64, i), 0.01);
        // A second apart, as a folder filled over many runs has them.
        char prefix[20];
        // A kept file's name starts with its hash as 16 hex digits, zeros in front included; rfind
        // at position 0 below is a starts-with test. Only the file just stored gets the time for
        // step i.
        std::snprintf(prefix, sizeof prefix, "%016llx", static_cast<unsigned long long>(hash));
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                fs::last_write_time(e.path(), base + std::chrono::seconds(i));
    }
    EXPECT_LE(FilesIn(dir.path()), 11u) << "held near its size";
    EXPECT_NE(kept.Load(PictureCache::HashOf("<svg>39</svg>"), 64, 64), nullptr) << "the newest stays";
    EXPECT_EQ(kept.Load(PictureCache::HashOf("<svg>0</svg>"), 64, 64), nullptr) << "the oldest went";
}

TEST(PictureCache, ASpriteCacheOnTheFolderDrawsThePixelsRasterisingMakes) {
    testing_support::TempDir dir;
    const std::string sprites = engine::JoinPath(REGOLITH_CONTENT_DIR, "sprites");
    auto pixelsOf = [&](const std::string& folder) {
        // A new cache for each call, so the second run on the folder cannot find the picture in
        // memory and has to go through the file.
        engine::detail::SpriteCache cache(nullptr, sprites, true);
        cache.SetPictureFolder(folder);
        engine::detail::SpriteData* data = cache.Get("ui/map_icon_classic.svg");
        int made = 0;
        auto* entry = data ? cache.Sized(*data, 301, 207, made) : nullptr;
        // The entry belongs to the cache, which is gone when the lambda returns, so the pixels are
        // copied out.
        return entry ? SurfacePtr(SDL_DuplicateSurface(entry->pixels.get())) : nullptr;
    };
    SurfacePtr plain = pixelsOf("");
    ASSERT_NE(plain, nullptr);
    SurfacePtr first = pixelsOf(dir.path());   // rasterised, and kept
    SurfacePtr second = pixelsOf(dir.path());  // read back
    EXPECT_EQ(FilesIn(dir.path()), 1u);
    EXPECT_TRUE(SamePixels(first.get(), plain.get()));
    EXPECT_TRUE(SamePixels(second.get(), plain.get()));
}

}  // namespace
