#pragma once
// Rasterised SVG pictures kept between runs in a folder: a file per picture and size, named by a
// hash of the SVG's text (and of the rasteriser's version), so that a changed picture is never
// taken from an old file. The first screen's pictures (a 137 KB map icon alone took several
// milliseconds to rasterise) are then read back in a fraction of that. Only pictures that were
// slow to make are kept, and the folder is held under a size: the oldest files go first.
// Every file is written whole to a temporary name and renamed, so a reader (another copy of the
// game on the same folder) never sees half of one; a file that does not read back as a picture
// of its size is ignored and made again.
#include "platform/render/detail/SdlPointers.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::detail {

class PictureCache {
public:
    /// Pictures kept in FOLDER (made when first written to); an empty folder keeps nothing.
    explicit PictureCache(std::string folder, size_t mostBytes = kDefaultMostBytes);

    bool enabled() const { return !folder_.empty(); }
    /// The hash a picture's SVG text is kept under.
    static std::uint64_t HashOf(const std::string& svg);
    /// The picture of the SVG hashed HASH at W × H pixels (ARGB8888) when kept; else null.
    /// Safe on any thread.
    SurfacePtr Load(std::uint64_t hash, int w, int h) const;
    /// Keeps PICTURE (ARGB8888) as the SVG hashed HASH at its size, when it took MAKINGSECONDS to
    /// make (quick ones are made again). Safe on any thread; a failure only costs the next run.
    void Store(std::uint64_t hash, const SDL_Surface& picture, double makingSeconds) const;

    /// Pictures made faster than this are not worth a file.
    static constexpr double kSlowestRemade = 0.0005;
    static constexpr size_t kDefaultMostBytes = size_t{64} << 20;

private:
    std::string FileOf(std::uint64_t hash, int w, int h) const;
    /// Deletes the oldest files while the folder holds more than its size.
    void Shrink() const;

    std::string folder_;
    size_t mostBytes_;
    mutable std::atomic<size_t> written_{0};  // bytes written since the folder was last measured
};

}  // namespace engine::detail
