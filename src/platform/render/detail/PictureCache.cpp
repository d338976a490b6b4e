/*
 * Keeps ARGB8888 pictures as files: four magic bytes, width and height as 32-bit integers, then
 * the pixel rows without padding. A caller hashes the SVG text with HashOf and asks Load for a
 * size; on null it rasterises the picture and hands it to Store, which now and then calls Shrink.
 * Load and Store meet only through the name FileOf builds. The one member that changes after
 * construction is the atomic count of bytes written.
 */
#include "platform/render/detail/PictureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

namespace engine::detail {

namespace fs = std::filesystem;

namespace {

// A change to the file's layout needs a new magic or a new kOurVersion, or files already in the
// folder would be read the new way.
constexpr char kMagic[4] = {'R', 'G', 'P', '1'};

// The rasteriser's version: pictures from another SDL_image (or another way of ours to fit a
// picture to its size) are never mixed in.
constexpr std::uint64_t kOurVersion = 1;

// FNV-1a, wrapping modulo 2^64. Passing an earlier result as H continues that hash, so pieces can
// be chained, and their order matters.
std::uint64_t Fnv(const void* data, size_t n, std::uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// The same over the eight bytes of V, lowest first, read from the value rather than its memory.
std::uint64_t FnvValue(std::uint64_t v, std::uint64_t h) {
    for (int byte = 0; byte < 8; ++byte) {
        h ^= (v >> (8 * byte)) & 0xffu;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

PictureCache::PictureCache(std::string folder, size_t mostBytes) : folder_(std::move(folder)), mostBytes_(mostBytes) {}

// The versions go in before the text. SDL_image's is that of the library loaded at run time, so
// replacing it changes the names without a rebuild.
std::uint64_t PictureCache::HashOf(const std::string& svg) {
    const SDL_version* image = IMG_Linked_Version();
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint64_t v : {kOurVersion, std::uint64_t{image ? image->major : 0u},
                            std::uint64_t{image ? image->minor : 0u}, std::uint64_t{image ? image->patch : 0u}})
        h = FnvValue(v, h);
    return Fnv(svg.data(), svg.size(), h);
}

std::string PictureCache::FileOf(std::uint64_t hash, int w, int h) const {
    char name[64];
    // Hash 0x1f at 64 × 32 gives 000000000000001f-64x32.argb.
    std::snprintf(name, sizeof name, "%016llx-%dx%d.argb", static_cast<unsigned long long>(hash), w, h);
    return (fs::path(folder_) / name).string();
}

SurfacePtr PictureCache::Load(std::uint64_t hash, int w, int h) const {
    if (!enabled() || w <= 0 || h <= 0) return nullptr;
    std::FILE* f = std::fopen(FileOf(hash, w, h).c_str(), "rb");
    if (!f) return nullptr;
    char magic[4];
    std::int32_t size[2] = {0, 0};
    SurfacePtr s;
    if (std::fread(magic, 1, 4, f) == 4 && std::equal(magic, magic + 4, kMagic) && std::fread(size, 4, 2, f) == 2 &&
        size[0] == w && size[1] == h) {
        s.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        bool ok = s != nullptr;
        // Read row by row, since the surface's pitch may be wider than the w × 4 bytes a row has
        // in the file.
        for (int y = 0; ok && y < h; ++y)
            ok = std::fread(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch, 4,
                            static_cast<size_t>(w), f) == static_cast<size_t>(w);
        if (!ok || std::fgetc(f) != EOF) s.reset();  // short or long: not one of ours
    }
    std::fclose(f);
    return s;
}

void PictureCache::Store(std::uint64_t hash, const SDL_Surface& picture, double makingSeconds) const {
    if (!enabled() || makingSeconds < kSlowestRemade || picture.format->format != SDL_PIXELFORMAT_ARGB8888) return;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string file = FileOf(hash, picture.w, picture.h);
    // The thread's hash keeps threads storing the same picture apart, and the ending is not .argb,
    // so Shrink passes over files still being written.
    std::string temporary = file + ".part-";
    temporary += std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::int32_t size[2] = {picture.w, picture.h};
        out.write(kMagic, 4);
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        for (int y = 0; y < picture.h; ++y)
            out.write(static_cast<const char*>(picture.pixels) + static_cast<size_t>(y) * picture.pitch,
                      static_cast<std::streamsize>(picture.w) * 4);
        if (!out) {
            // Closed first, because Windows does not delete a file that is open.
            out.close();
            fs::remove(temporary, ec);
            return;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) fs::remove(temporary, ec);
    const size_t bytes = static_cast<size_t>(picture.w) * picture.h * 4;
    // With the default 64 MiB the folder is measured after more than 8 MiB of writes: two 1024 ×
    // 1024 pictures make exactly 8, the third sets it off.
    if ((written_ += bytes) > mostBytes_ / 8) {
        written_ = 0;
        Shrink();
    }
}

void PictureCache::Shrink() const {
    struct Kept {
        fs::path path;
        fs::file_time_type time;
        size_t bytes;
    };
    std::vector<Kept> files;
    size_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        if (entry.path().extension() != ".argb") continue;
        Kept k{entry.path(), entry.last_write_time(ec), static_cast<size_t>(entry.file_size(ec))};
        total += k.bytes;
        files.push_back(std::move(k));
    }
    if (total <= mostBytes_) return;
    // Age is the time of writing. Load does not renew it, so a picture read often can still go
    // first.
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.time < b.time; });
    for (const Kept& k : files) {
        // Stops at three quarters (48 of 64 MiB), so that the next few writes do not call for
        // deleting again.
        if (total <= mostBytes_ * 3 / 4) break;
        if (fs::remove(k.path, ec)) total -= k.bytes;
    }
}

}  // namespace engine::detail
