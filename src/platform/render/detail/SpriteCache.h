#pragma once
// Pictures made into textures of one SDL renderer: an SVG is rasterised at each pixel size asked
// for (the few most recent sizes of each picture are kept), a PNG is loaded once and scaled.
// What the rasterised pictures and their copies hold is kept under a byte budget: pictures not
// drawn for a while, and beyond the budget the least recently drawn, are let go after a frame
// and made again when next drawn.
#include "platform/render/Sprite.h"
#include "platform/render/detail/BlendPicture.h"
#include "platform/render/detail/PictureCache.h"
#include "platform/render/detail/SdlPointers.h"

#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine::detail {

struct SpriteData {
    SpriteInfo info;
    bool ok = false;
    std::string svgText;        ///< the SVG source, rasterised on demand
    std::uint64_t svgHash = 0;  ///< what its pictures are kept under between runs (see PictureCache)
    TexturePtr png;             ///< a PNG's one texture
    /// The picture at one pixel size, with the copies made of it; it owns them all, so it is
    /// moved, never copied.
    struct Sized {
        int w = 0, h = 0;
        long long drawnFrame = 0;               ///< the cache's frame when it was last asked for (see Trim)
        long long textureFrame = 0;             ///< the same for its texture (see TextureOf)
        TexturePtr texture;                     ///< software drawing: made on demand (see TextureOf)
        SurfacePtr pixels;                      ///< software drawing only: the ARGB8888 pixels
        std::unique_ptr<BlendPicture> fast[4];  ///< software drawing only: copies per flip
        /// Software drawing only: the last turned copies (see TurnedSurface).
        struct Turned {
            float angle = 0.0f;
            int flip = 0;
            float px = 0.0f, py = 0.0f;
            SurfacePtr surface;
            int ox = 0, oy = 0;  ///< the copy's top-left corner from the pivot
        };
        Turned turned[2];
        /// Software drawing only: copies with a tint multiplied in (see TintedSurface), and the
        /// tints asked for that have no copy yet.
        struct Tinted {
            Uint32 tint = 0;  ///< RGBA, 8 bits each
            int flip = 0;
            int asked = 0;                          ///< times asked for
            long long lastUse = 0;                  ///< for least-recently-used eviction
            int idleFrames = 0;                     ///< frames ended since it was last asked for (see Trim)
            std::unique_ptr<BlendPicture> picture;  ///< null while only a candidate
        };
        std::vector<Tinted> tinted;
        /// Software drawing only: the last 9-slice pictures made of it (see SlicedSurface).
        struct Sliced {
            int w = 0, h = 0, bx = 0, by = 0;
            Uint32 tint = 0;
            long long lastUse = 0;
            std::unique_ptr<BlendPicture> picture;
        };
        std::vector<Sliced> sliced;
    };
    std::list<Sized> sizes;  ///< most recently used first
};
static_assert(!std::is_copy_constructible_v<SpriteData::Sized> &&
                  std::is_nothrow_move_constructible_v<SpriteData::Sized>,
              "an entry owns its pictures: it moves, it is never copied");

/// SVG text whose picture is NATURAL units large rasterised at exactly W × H pixels, ARGB8888
/// (drawn one pixel larger and cut, or drawn to cover and scaled down, as the shape needs). Null
/// with WHY when it cannot be made. Safe to run on several threads at once on separate pictures
/// (SDL_image's SVG rasteriser keeps its state per call; SDL surfaces may be made off the main
/// thread); tested so in SoftwareDrawTest.
SurfacePtr RasteriseSvg(const std::string& svg, Vec2 natural, int w, int h, std::string& why);

class SpriteCache {
public:
    static constexpr size_t kSizesPerPicture = 6;

    /// SOFTWARE keeps each picture's pixels too, for direct blits (see FastSurface).
    SpriteCache(SDL_Renderer* renderer, std::string spritesDir, bool software);
    ~SpriteCache();

    /// The picture under content/sprites/ by PATH (loaded once; a failure is logged once and
    /// the picture stays empty).
    SpriteData* Get(const std::string& path);
    /// A texture of DATA at W × H pixels (an SVG rasterised at exactly that size; a PNG as it is).
    /// Null when the picture cannot be made. RASTERISED counts new rasterisations.
    SDL_Texture* Texture(SpriteData& data, int w, int h, int& rasterised);
    /// The texture of ENTRY, made when first asked for (software drawing blends the pixels and
    /// needs it only for what SDL's renderer draws); null when it cannot be made.
    SDL_Texture* TextureOf(SpriteData::Sized& entry);
    /// The same picture at W × H as its entry; null when it cannot be made.
    SpriteData::Sized* Sized(SpriteData& data, int w, int h, int& rasterised);
    /// Asks for DATA at W × H ahead of its drawing: it is rasterised on a worker thread and
    /// handed to the cache on the main thread (by Adopt, or by Sized when it is asked for). A
    /// size already kept or asked for is not asked again. Sized never waits for a worker for
    /// longer than making the picture itself would take: a picture still queued is taken back
    /// and made at once, one being made is waited for. SOON puts it first in line (wanted by
    /// the frame being drawn). False when nothing was asked.
    bool Prepare(SpriteData& data, int w, int h, bool soon = false);
    /// Main thread: the pictures finished by the workers go into the cache (textures are made
    /// here). Returns how many.
    int Adopt();
    /// Pictures asked for by Prepare and not yet adopted.
    size_t PreparePending();
    /// Waits until every prepared picture is finished (tests, and a start-up that has time).
    void FinishPreparing();
    /// Whether DATA is kept at W × H.
    static bool Has(const SpriteData& data, int w, int h);
    /// DATA at W × H when kept, counted as drawn in this frame (a picture of a hidden screen
    /// made ahead stays while that screen may come up); null when not kept.
    SpriteData::Sized* Keep(SpriteData& data, int w, int h);
    /// Software drawing: the entry mirrored by FLIP (bit 0 horizontal, bit 1 vertical), ready to
    /// blend onto the surface: it skips its clear runs and copies its opaque ones (a ground
    /// piece: 0.05 ms against 0.33 ms through the renderer). Only for pictures drawn at their own
    /// size with no tint. Null when not available.
    static const BlendPicture* FastSurface(SpriteData::Sized& entry, int flip);
    /// Software drawing: the entry mirrored by FLIP and turned ANGLE degrees clockwise on screen
    /// about the pivot PX, PY (pixels from its top-left corner, after mirroring), sampled
    /// bilinearly. The last two are kept, so a picture that stops turning costs a plain blit
    /// (SDL's own turning of a 216 × 101 picture took 0.57 ms every frame). OX, OY receive the
    /// copy's top-left corner relative to the pivot. Null when it cannot be made.
    static SDL_Surface* TurnedSurface(SpriteData::Sized& entry, float angle, int flip, float px, float py, int& ox,
                                      int& oy);
    /// Software drawing: a copy of the entry mirrored by FLIP with TINT multiplied
    /// into its colours and alpha, so that a tinted sprite blits like an untinted one (a tinted
    /// ground piece through SDL's colour modulation costs several times its plain blit). The
    /// product is the one SDL's modulation computes, channel × tint / 255.
    ///
    /// Tints that keep changing (a fade) must not make a copy per frame nor grow the cache: a
    /// tint gets its copy only once it has been asked for kTintRequestsBeforeCopy times, and an
    /// entry keeps at most kTintsPerSize tints (copies or candidates), the least recently used
    /// giving way, candidates before copies. Null until then: the caller modulates. NOW makes
    /// the copy at once (a panel being composed). ENTRY is one of this cache's.
    const BlendPicture* TintedSurface(SpriteData::Sized& entry, int flip, SDL_Color tint, bool now = false);
    static constexpr int kTintRequestsBeforeCopy = 2;
    static constexpr size_t kTintsPerSize = 6;

    /// Software drawing: a picture of the entry as a 9-slice W × H pixels: its corners of
    /// BX × BY pixels kept, its edges and middle stretched (bilinear, as the renderer stretches),
    /// TINT multiplied in. A panel or button then costs one blit instead of nine stretched and
    /// tinted copies. The last kSlicedPerSize are kept (a button's hover tint, a panel's sizes).
    /// ENTRY is one of this cache's.
    const BlendPicture* SlicedSurface(SpriteData::Sized& entry, int w, int h, int bx, int by, SDL_Color tint);
    /// Whether the entry keeps that 9-slice picture already.
    static bool HasSliced(const SpriteData::Sized& entry, int w, int h, int bx, int by, SDL_Color tint);
    static constexpr size_t kSlicedPerSize = 8;

    /// While ON, a size not yet drawn is only noted (Sized and Texture return null for it), so
    /// that a frame drawn once that way lists the pictures it needs. Turning it on forgets the
    /// list.
    void SetCollecting(bool on);
    /// Draws every picture noted while collecting, side by side on a few threads, and keeps them
    /// as Sized would; collecting stops. The number drawn.
    int RasteriseCollected();
    /// The memory held by ENTRY: its texture (as many bytes as its pixels), its pixels and every
    /// copy made of it.
    static size_t Bytes(const SpriteData::Sized& entry);
    /// The memory held by all pictures: the rasterised sizes with their copies, and the PNGs.
    size_t Bytes() const;

    /// Ends a drawn frame: drops the sizes not asked for in the last kIdleFrames frames (and,
    /// drawing in software, the textures not asked for in kTextureIdleFrames and the tinted
    /// copies not asked for in kTintIdleFrames), then,
    /// while the sizes hold more than the budget, the least recently drawn. A size drawn in the
    /// frame just ended is never dropped (its pointer may still be held, and dropping it would
    /// make it again next frame): a single frame needing more than the budget goes over it.
    /// Returns the number of sizes dropped.
    int Trim();
    /// Keeps the slow pictures between runs in FOLDER (see PictureCache); before any picture is
    /// loaded. Empty (the default): every picture is rasterised.
    void SetPictureFolder(const std::string& folder);

    /// Bytes the rasterised sizes may hold after Trim.
    void SetBudget(size_t bytes) { budget_ = bytes; }
    size_t budget() const { return budget_; }
    /// A stage's pictures with their copies take 28 to 39 MB in a 1280 × 720 window: they fit,
    /// and what goes is what the stage no longer shows.
    static constexpr size_t kDefaultBudget = size_t{40} << 20;
    /// Half a minute at 60 frames a second: long enough for a picture shown now and then (a
    /// pickup, a menu opened again) to stay (at ten seconds, a long run made four times as many
    /// pictures again), short enough that the last stage's pictures go soon.
    static constexpr long long kIdleFrames = 1800;
    /// Software drawing: a texture not asked for in so many frames goes, its pixels stay.
    static constexpr long long kTextureIdleFrames = 120;
    /// Software drawing: a tinted copy not asked for in so many frames goes (the last stage's
    /// colours on a piece still drawn in this stage's), its picture stays.
    static constexpr int kTintIdleFrames = 600;
    /// The frames ended by Trim so far.
    long long frame() const { return frame_; }

private:
    struct Request {
        SpriteData* data;
        int w, h;
        bool operator==(const Request&) const = default;
    };
    /// The SVG hashed HASH at W × H: from the pictures kept between runs, else rasterised (see
    /// RasteriseSvg) and kept when it was slow. Touches nothing of the cache but the kept
    /// pictures' folder, so it may run on any thread.
    static SurfacePtr Make(const PictureCache& kept, std::uint64_t hash, const std::string& svg, Vec2 natural, int w,
                           int h, std::string& why);
    SurfacePtr Rasterise(const SpriteData& data, int w, int h, std::string& why) const {
        return Make(*kept_, data.svgHash, data.svgText, data.info.size, w, h, why);
    }

    /// A picture asked for ahead: made by a worker, adopted on the main thread.
    struct Job {
        SpriteData* data = nullptr;
        std::string svg;  // a copy: the worker never touches the cache's records
        std::uint64_t hash = 0;
        Vec2 natural;
        int w = 0, h = 0;
        enum class State { Queued, Running, Done } state = State::Queued;
        SurfacePtr result;
        std::string why;
    };
    // Puts ARGB (exactly W × H) into DATA's sizes as its most recent.
    SpriteData::Sized* Insert(SpriteData& data, int w, int h, SurfacePtr argb);
    void Work();

    SDL_Renderer* renderer_;
    std::string dir_;
    std::unique_ptr<PictureCache> kept_ = std::make_unique<PictureCache>("");
    bool software_;
    size_t budget_ = kDefaultBudget;
    long long frame_ = 0;
    long long useClock_ = 0;     // orders the uses of this cache's tinted and sliced copies
    long long trimmedUses_ = 0;  // the use clock when the last frame ended
    std::map<std::string, std::unique_ptr<SpriteData>> sprites_;
    bool collecting_ = false;
    std::vector<Request> collected_;

    std::mutex mutex_;
    std::condition_variable wake_;      // a job was queued, or the workers are to stop
    std::condition_variable finished_;  // a job is done
    std::deque<std::shared_ptr<Job>> queue_;
    std::vector<std::shared_ptr<Job>> jobs_;  // every job not yet adopted, queued to done
    std::vector<std::thread> workers_;
    bool stop_ = false;
};

/// A copy of SRC (ARGB8888) mirrored by FLIP (bit 0 horizontal, bit 1 vertical), each channel
/// multiplied by TINT's as SDL's colour and alpha modulation does (channel × tint / 255), ready to
/// blend. Null when it cannot be made.
std::unique_ptr<BlendPicture> TintedCopy(const SDL_Surface* src, int flip, SDL_Color tint);

/// A static ARGB8888 texture with alpha blending holding a copy of S. The software renderer
/// blends such a texture several times faster than one made by SDL_CreateTextureFromSurface
/// (measured: 0.3 ms against 2 ms for a 720 × 432 picture), and the format is the surface's own.
TexturePtr TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* s);

/// The natural size of the picture at PATH under content/sprites/ (cached for the run); (0, 0)
/// when it cannot be read (logged once).
Vec2 SpriteNaturalSize(const std::string& contentDir, const std::string& path);

}  // namespace engine::detail
