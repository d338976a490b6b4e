#include "platform/render/detail/SpriteCache.h"

#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <SDL_image.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <thread>
#include <utility>

namespace engine::detail {

TexturePtr TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* s) {
    SurfacePtr converted;
    SDL_Surface* argb = s;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
        argb = converted.get();
    }
    if (!argb) return nullptr;
    TexturePtr t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, argb->w, argb->h));
    if (t) {
        SDL_UpdateTexture(t.get(), nullptr, argb->pixels, argb->pitch);
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    }
    return t;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string spritesDir, bool software)
    : renderer_(renderer), dir_(std::move(spritesDir)), software_(software) {}

SpriteCache::~SpriteCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

SpriteData* SpriteCache::Get(const std::string& path) {
    auto it = sprites_.find(path);
    if (it != sprites_.end()) return it->second.get();
    auto data = std::make_unique<SpriteData>();
    std::string file = JoinPath(dir_, path);
    std::string why;
    if (!ReadSpriteInfo(file, data->info, why)) {
        Log::Errorf("Sprite \"{}\": {}", path, why);
    } else if (data->info.svg) {
        data->svgText = ReadFile(file).value_or("");
        if (kept_->enabled()) data->svgHash = PictureCache::HashOf(data->svgText);
        data->ok = true;
    } else {
        SurfacePtr s(IMG_Load(file.c_str()));
        if (!s) {
            Log::Errorf("Sprite \"{}\": cannot load {}: {}", path, file, IMG_GetError());
        } else {
            data->png = TextureFromSurface(renderer_, s.get());
            data->ok = data->png != nullptr;
        }
    }
    SpriteData* raw = data.get();
    sprites_[path] = std::move(data);
    return raw;
}

SDL_Texture* SpriteCache::Texture(SpriteData& data, int w, int h, int& rasterised) {
    if (!data.ok) return nullptr;
    if (!data.info.svg) return data.png.get();
    SpriteData::Sized* e = Sized(data, w, h, rasterised);
    return e ? TextureOf(*e) : nullptr;
}

SDL_Texture* SpriteCache::TextureOf(SpriteData::Sized& e) {
    if (!e.texture && e.pixels) e.texture = TextureFromSurface(renderer_, e.pixels.get());
    e.textureFrame = frame_;
    return e.texture.get();
}

namespace {
// S as ARGB8888: S itself when it is already, else a converted copy (S goes); null when it cannot
// be converted.
SurfacePtr ToArgb(SurfacePtr s) {
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}
}  // namespace

SurfacePtr RasteriseSvg(const std::string& svg, Vec2 natural, int w, int h, std::string& why) {
    // SDL_image keeps the picture's shape; a sprite stretched to another shape is drawn big
    // enough to cover it and then scaled down to it.
    double k = std::max(w / static_cast<double>(natural.x), h / static_cast<double>(natural.y));
    int rw = std::max(1, static_cast<int>(std::lround(natural.x * k)));
    int rh = std::max(1, static_cast<int>(std::lround(natural.y * k)));
    bool crop = false;
    if (std::abs(rw - w) <= 1 && std::abs(rh - h) <= 1) {
        // SDL_image scales by the smaller of the two ratios, which leaves the last column or row
        // of the picture partly empty: pieces drawn side by side then show a faint seam. Drawn
        // one pixel larger and cut to size, the picture fills its rectangle to the edges.
        rw = w + 1;
        rh = h + 1;
        crop = true;
    }
    SDL_RWops* io = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SurfacePtr s(io ? IMG_LoadSizedSVG_RW(io, rw, rh) : nullptr);
    if (io) SDL_RWclose(io);
    if (!s) {
        why = IMG_GetError();
        if (why.empty()) why = "the picture cannot be drawn";
        return nullptr;
    }
    SurfacePtr argb = ToArgb(std::move(s));
    if (!argb) {
        why = SDL_GetError();
        return nullptr;
    }
    if (crop && argb->w >= w && argb->h >= h) {
        SurfacePtr cut(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_Rect from{0, 0, w, h};
        if (cut && SDL_SetSurfaceBlendMode(argb.get(), SDL_BLENDMODE_NONE) == 0 &&
            SDL_BlitSurface(argb.get(), &from, cut.get(), nullptr) == 0)
            argb = std::move(cut);
    }
    if (argb->w != w || argb->h != h) {
        SurfacePtr fitted(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (fitted && SDL_SoftStretchLinear(argb.get(), nullptr, fitted.get(), nullptr) == 0) argb = std::move(fitted);
    }
    return argb;
}

bool SpriteCache::Has(const SpriteData& data, int w, int h) {
    return std::any_of(data.sizes.begin(), data.sizes.end(),
                       [&](const SpriteData::Sized& e) { return e.w == w && e.h == h; });
}

SpriteData::Sized* SpriteCache::Keep(SpriteData& data, int w, int h) {
    for (auto& e : data.sizes)
        if (e.w == w && e.h == h) {
            e.drawnFrame = frame_;
            return &e;
        }
    return nullptr;
}

SpriteData::Sized* SpriteCache::Sized(SpriteData& data, int w, int h, int& rasterised) {
    if (!data.ok || !data.info.svg) return nullptr;
    w = std::clamp(w, 1, 4096);
    h = std::clamp(h, 1, 4096);
    for (auto it = data.sizes.begin(); it != data.sizes.end(); ++it)
        if (it->w == w && it->h == h) {
            if (it != data.sizes.begin()) data.sizes.splice(data.sizes.begin(), data.sizes, it);
            data.sizes.front().drawnFrame = frame_;
            return &data.sizes.front();
        }
    if (collecting_) {
        // Asked for, to be drawn all at once by RasteriseCollected; nothing is drawn meanwhile.
        Request r{&data, w, h};
        if (std::find(collected_.begin(), collected_.end(), r) == collected_.end()) collected_.push_back(r);
        return nullptr;
    }
    SurfacePtr argb;
    std::string why;
    bool made = false;
    {
        std::unique_lock lock(mutex_);
        auto it = std::find_if(jobs_.begin(), jobs_.end(),
                               [&](const auto& j) { return j->data == &data && j->w == w && j->h == h; });
        if (it != jobs_.end()) {
            std::shared_ptr<Job> job = *it;
            if (job->state == Job::State::Queued) {
                std::erase(queue_, job);  // made here at once, as it would have been
            } else {
                // Being made: the rest of its making is less than all of it.
                finished_.wait(lock, [&] { return job->state == Job::State::Done; });
                argb = std::move(job->result);
                why = job->why;
                made = true;
            }
            jobs_.erase(std::find(jobs_.begin(), jobs_.end(), job));
        }
    }
    if (!made) argb = Rasterise(data, w, h, why);
    if (!argb) {
        Log::Errorf("Sprite {}: cannot draw it at {}×{}: {}", data.info.file, w, h, why);
        data.ok = false;
        return nullptr;
    }
    ++rasterised;
    return Insert(data, w, h, std::move(argb));
}

SpriteData::Sized* SpriteCache::Insert(SpriteData& data, int w, int h, SurfacePtr argb) {
    SpriteData::Sized e;
    e.w = w;
    e.h = h;
    e.drawnFrame = frame_;
    // Software drawing blends the pixels itself: the texture, another copy of them, is made only
    // for the pictures that SDL's renderer draws (see TextureOf).
    if (software_)
        e.pixels = std::move(argb);
    else
        e.texture = TextureFromSurface(renderer_, argb.get());
    if (!e.texture && !e.pixels) return nullptr;
    data.sizes.push_front(std::move(e));
    if (data.sizes.size() > kSizesPerPicture) data.sizes.pop_back();
    return &data.sizes.front();
}

SurfacePtr SpriteCache::Make(const PictureCache& kept, std::uint64_t hash, const std::string& svg, Vec2 natural, int w,
                             int h, std::string& why) {
    if (!kept.enabled()) return RasteriseSvg(svg, natural, w, h, why);
    if (SurfacePtr s = kept.Load(hash, w, h)) return s;
    const auto start = std::chrono::steady_clock::now();
    SurfacePtr s = RasteriseSvg(svg, natural, w, h, why);
    if (s) kept.Store(hash, *s, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return s;
}

void SpriteCache::SetPictureFolder(const std::string& folder) { kept_ = std::make_unique<PictureCache>(folder); }

void SpriteCache::SetCollecting(bool on) {
    collecting_ = on;
    if (on) collected_.clear();
}

int SpriteCache::RasteriseCollected() {
    std::vector<Request> work = std::move(collected_);
    collected_.clear();
    collecting_ = false;
    if (work.empty()) return 0;
    // The largest first, so that no thread is left with a big picture at the end.
    std::sort(work.begin(), work.end(), [](const Request& a, const Request& b) { return a.w * a.h > b.w * b.h; });
    std::vector<SurfacePtr> done(work.size());
    std::vector<std::string> why(work.size());
    // Each picture is parsed and drawn with its own nanosvg state, and each surface is its own:
    // the pictures can be drawn side by side. Textures are made here, on the renderer's thread.
    std::atomic<size_t> next{0};
    auto drawSome = [&] {
        for (size_t i = next++; i < work.size(); i = next++)
            done[i] = Rasterise(*work[i].data, work[i].w, work[i].h, why[i]);
    };
    const size_t threads =
        std::min<size_t>(work.size(), std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8)) - 1;
    std::vector<std::thread> helpers;
    helpers.reserve(threads);
    // SDL frees its per-thread state (the error text) by itself only for threads it made.
    for (size_t t = 0; t < threads; ++t)
        helpers.emplace_back([&] {
            drawSome();
            SDL_TLSCleanup();
        });
    drawSome();
    for (auto& t : helpers) t.join();
    int rasterised = 0;
    for (size_t i = 0; i < work.size(); ++i) {
        SpriteData& data = *work[i].data;
        if (!done[i]) {
            if (!why[i].empty()) {
                Log::Errorf("Sprite {}: cannot draw it at {}×{}: {}", data.info.file, work[i].w, work[i].h, why[i]);
                data.ok = false;
            }
            continue;
        }
        ++rasterised;
        if (!Has(data, work[i].w, work[i].h)) Insert(data, work[i].w, work[i].h, std::move(done[i]));
    }
    return rasterised;
}

bool SpriteCache::Prepare(SpriteData& data, int w, int h, bool soon) {
    // While a frame only lists its pictures, they are all drawn together right after it.
    if (collecting_ || !data.ok || !data.info.svg) return false;
    w = std::clamp(w, 1, 4096);
    h = std::clamp(h, 1, 4096);
    if (Has(data, w, h)) return false;
    std::lock_guard lock(mutex_);
    if (std::any_of(jobs_.begin(), jobs_.end(),
                    [&](const auto& j) { return j->data == &data && j->w == w && j->h == h; }))
        return false;
    auto job = std::make_shared<Job>();
    job->data = &data;
    job->svg = data.svgText;
    job->hash = data.svgHash;
    job->natural = data.info.size;
    job->w = w;
    job->h = h;
    jobs_.push_back(job);
    if (soon)
        queue_.push_front(job);
    else
        queue_.push_back(job);
    if (workers_.empty()) {
        // A few workers: the machine has other work, and a stage asks for some ten pictures.
        unsigned n = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 3u);
        for (unsigned i = 0; i < n; ++i)
            workers_.emplace_back([this] {
                Work();
                SDL_TLSCleanup();  // SDL frees its per-thread state by itself only for its own threads
            });
    }
    wake_.notify_one();
    return true;
}

void SpriteCache::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::shared_ptr<Job> job = queue_.front();
        queue_.pop_front();
        job->state = Job::State::Running;
        lock.unlock();
        std::string why;
        SurfacePtr result = Make(*kept_, job->hash, job->svg, job->natural, job->w, job->h, why);
        lock.lock();
        job->result = std::move(result);
        job->why = std::move(why);
        job->state = Job::State::Done;
        finished_.notify_all();
    }
}

int SpriteCache::Adopt() {
    std::vector<std::shared_ptr<Job>> done;
    {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return 0;
        for (auto& j : jobs_)
            if (j->state == Job::State::Done) done.push_back(j);
        std::erase_if(jobs_, [](const auto& j) { return j->state == Job::State::Done; });
    }
    int adopted = 0;
    for (auto& j : done) {
        SpriteData& data = *j->data;
        if (!j->result) continue;  // made again on demand, where the failure is told
        if (!data.ok || Has(data, j->w, j->h)) continue;
        if (Insert(data, j->w, j->h, std::move(j->result))) ++adopted;
    }
    return adopted;
}

size_t SpriteCache::PreparePending() {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void SpriteCache::FinishPreparing() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] {
        return std::all_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->state == Job::State::Done; });
    });
}

size_t SpriteCache::Bytes(const SpriteData::Sized& e) {
    auto surface = [](const SDL_Surface* p) { return p ? static_cast<size_t>(p->pitch) * p->h : 0; };
    size_t n = e.texture ? static_cast<size_t>(e.w) * e.h * 4 : 0;
    n += surface(e.pixels.get());
    for (const auto& f : e.fast)
        if (f) n += f->bytes() - (f->surface() == e.pixels.get() ? surface(e.pixels.get()) : 0);
    for (const auto& t : e.turned) n += surface(t.surface.get());
    for (const auto& t : e.tinted)
        if (t.picture) n += t.picture->bytes();
    for (const auto& t : e.sliced)
        if (t.picture) n += t.picture->bytes();
    return n;
}

size_t SpriteCache::Bytes() const {
    size_t n = 0;
    for (const auto& [path, data] : sprites_) {
        int w = 0, h = 0;
        if (data->png && SDL_QueryTexture(data->png.get(), nullptr, nullptr, &w, &h) == 0)
            n += static_cast<size_t>(w) * h * 4;
        for (const auto& e : data->sizes) n += Bytes(e);
    }
    return n;
}

int SpriteCache::Trim() {
    int dropped = 0, copiesFreed = 0;
    size_t held = 0;
    struct Candidate {
        long long drawnFrame;
        size_t bytes;
        SpriteData* data;
        std::list<SpriteData::Sized>::iterator at;
    };
    std::vector<Candidate> older;  // sizes not drawn in the frame just ended
    for (auto& [path, data] : sprites_)
        for (auto it = data->sizes.begin(); it != data->sizes.end();) {
            if (frame_ - it->drawnFrame >= kIdleFrames) {
                it = data->sizes.erase(it);
                ++dropped;
                continue;
            }
            std::erase_if(it->tinted, [&](SpriteData::Sized::Tinted& t) {
                t.idleFrames = t.lastUse > trimmedUses_ ? 0 : t.idleFrames + 1;
                if (t.idleFrames < kTintIdleFrames) return false;
                if (t.picture) ++copiesFreed;
                return true;
            });
            if (it->texture && it->pixels && frame_ - it->textureFrame >= kTextureIdleFrames) {
                // Software drawing made it for a frame or two (a tint before its copy): the
                // pixels stay, the texture goes.
                it->texture.reset();
            }
            const size_t bytes = Bytes(*it);
            held += bytes;
            if (it->drawnFrame < frame_) older.push_back(Candidate{it->drawnFrame, bytes, data.get(), it});
            ++it;
        }
    if (held > budget_) {
        std::sort(older.begin(), older.end(),
                  [](const Candidate& a, const Candidate& b) { return a.drawnFrame < b.drawnFrame; });
        for (const Candidate& c : older) {
            if (held <= budget_) break;
            held -= c.bytes;
            c.data->sizes.erase(c.at);
            ++dropped;
        }
    }
    ++frame_;
    trimmedUses_ = useClock_;
#ifdef __GLIBC__
    // Pictures are large blocks that the allocator keeps for later ones of the same size (in
    // the heap of the worker thread that made them): when a stage's pictures or copies go, the
    // pages go back to the system too, and the memory stays flat.
    if (dropped > 0 || copiesFreed > 0) malloc_trim(0);
#endif
    return dropped;
}

namespace {
bool Plain(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

Uint32 Key(SDL_Color c) { return (Uint32{c.r} << 24) | (Uint32{c.g} << 16) | (Uint32{c.b} << 8) | c.a; }

// Multiplies each channel of ROW by TINT's, as SDL's colour and alpha modulation does:
// channel × tint / 255, rounded down. For v = channel × tint (at most 255²),
// v / 255 == (v + 1 + (v >> 8)) >> 8 exactly, which eight 16-bit lanes compute at once.
void TintRow(Uint32* row, int n, SDL_Color tint) {
    const Uint32 mr = tint.r, mg = tint.g, mb = tint.b, ma = tint.a;
    int x = 0;
#if defined(__SSE2__)
    // Memory order of an ARGB8888 pixel: B, G, R, A.
    const auto m16 = [](Uint32 v) { return static_cast<short>(v); };
    const __m128i mult = _mm_setr_epi16(m16(mb), m16(mg), m16(mr), m16(ma), m16(mb), m16(mg), m16(mr), m16(ma));
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    auto scale = [&](__m128i v) {
        v = _mm_mullo_epi16(v, mult);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    for (; x + 4 <= n; x += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i lo = scale(_mm_unpacklo_epi8(p, zero)), hi = scale(_mm_unpackhi_epi8(p, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
        Uint32 p = row[x];
        Uint32 a = ((p >> 24) * ma) / 255, r = (((p >> 16) & 255) * mr) / 255;
        Uint32 g = (((p >> 8) & 255) * mg) / 255, b = ((p & 255) * mb) / 255;
        row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

}  // namespace

std::unique_ptr<BlendPicture> TintedCopy(const SDL_Surface* src, int flip, SDL_Color tint) {
    SurfacePtr f(SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!f) return nullptr;
    const auto* in = static_cast<const Uint8*>(src->pixels);
    auto* out = static_cast<Uint8*>(f->pixels);
    for (int y = 0; y < src->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(in + static_cast<size_t>((flip & 2) ? src->h - 1 - y : y) * src->pitch);
        auto* dst = reinterpret_cast<Uint32*>(out + static_cast<size_t>(y) * f->pitch);
        if (flip & 1)
            for (int x = 0; x < src->w; ++x) dst[x] = row[src->w - 1 - x];
        else
            std::copy(row, row + src->w, dst);
        if (!Plain(tint)) TintRow(dst, src->w, tint);
    }
    return std::make_unique<BlendPicture>(std::move(f));
}

const BlendPicture* SpriteCache::FastSurface(SpriteData::Sized& e, int flip) {
    if (!e.pixels || flip < 0 || flip > 3) return nullptr;
    if (!e.fast[flip]) {
        if (flip == 0)
            e.fast[0] = std::make_unique<BlendPicture>(ShareSurface(e.pixels.get()));  // the same pixels, not a copy
        else
            e.fast[flip] = TintedCopy(e.pixels.get(), flip, SDL_Color{255, 255, 255, 255});
    }
    return e.fast[flip].get();
}

const BlendPicture* SpriteCache::TintedSurface(SpriteData::Sized& e, int flip, SDL_Color tint, bool now) {
    if (!e.pixels || flip < 0 || flip > 3) return nullptr;
    if (Plain(tint)) return FastSurface(e, flip);
    const Uint32 key = Key(tint);
    auto it = std::find_if(e.tinted.begin(), e.tinted.end(),
                           [&](const SpriteData::Sized::Tinted& t) { return t.tint == key && t.flip == flip; });
    if (it == e.tinted.end()) {
        if (e.tinted.size() >= kTintsPerSize) {
            // Candidates give way before copies; among either, the least recently used.
            auto victim = std::min_element(e.tinted.begin(), e.tinted.end(), [](const auto& a, const auto& b) {
                if ((a.picture != nullptr) != (b.picture != nullptr)) return a.picture == nullptr;
                return a.lastUse < b.lastUse;
            });
            e.tinted.erase(victim);
        }
        e.tinted.push_back(SpriteData::Sized::Tinted{key, flip, 0, 0, 0, nullptr});
        it = e.tinted.end() - 1;
    }
    it->lastUse = ++useClock_;
    if (!it->picture && (++it->asked >= kTintRequestsBeforeCopy || now))
        it->picture = TintedCopy(e.pixels.get(), flip, tint);
    return it->picture.get();
}

bool SpriteCache::HasSliced(const SpriteData::Sized& e, int w, int h, int bx, int by, SDL_Color tint) {
    const Uint32 key = Key(tint);
    return std::any_of(e.sliced.begin(), e.sliced.end(), [&](const SpriteData::Sized::Sliced& s) {
        return s.w == w && s.h == h && s.bx == bx && s.by == by && s.tint == key;
    });
}

const BlendPicture* SpriteCache::SlicedSurface(SpriteData::Sized& e, int w, int h, int bx, int by, SDL_Color tint) {
    if (!e.pixels || w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    const Uint32 key = Key(tint);
    for (auto& s : e.sliced)
        if (s.w == w && s.h == h && s.bx == bx && s.by == by && s.tint == key) {
            s.lastUse = ++useClock_;
            return s.picture.get();
        }
    SDL_Surface* src = e.pixels.get();
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    const int sxs[4] = {0, bx, src->w - bx, src->w};
    const int sys[4] = {0, by, src->h - by, src->h};
    const int dxs[4] = {0, bx, w - bx, w};
    const int dys[4] = {0, by, h - by, h};
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            SDL_Rect from{sxs[col], sys[row], sxs[col + 1] - sxs[col], sys[row + 1] - sys[row]};
            SDL_Rect to{dxs[col], dys[row], dxs[col + 1] - dxs[col], dys[row + 1] - dys[row]};
            if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
            if (from.w == to.w && from.h == to.h)
                SDL_BlitSurface(src, &from, out.get(), &to);
            else
                SDL_SoftStretchLinear(src, &from, out.get(), &to);
        }
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    if (!Plain(tint))
        for (int y = 0; y < h; ++y)
            TintRow(reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<size_t>(y) * out->pitch),
                    w, tint);
    if (e.sliced.size() >= kSlicedPerSize) {
        auto oldest = std::min_element(e.sliced.begin(), e.sliced.end(),
                                       [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
        e.sliced.erase(oldest);
    }
    auto picture = std::make_unique<BlendPicture>(std::move(out));
    const BlendPicture* made = picture.get();
    e.sliced.push_back(SpriteData::Sized::Sliced{w, h, bx, by, key, ++useClock_, std::move(picture)});
    return made;
}

namespace {

// Where a picture turned about its pivot lands: its top-left corner from the pivot and its size.
struct TurnedRect {
    int x0 = 0, y0 = 0, w = 0, h = 0;
};

// The rectangle covering a W × H picture turned about the pivot PX, PY (pixels from its top-left
// corner) by the angle of cosine C and sine S (screen axes, y down, clockwise turn).
TurnedRect TurnedBounds(int w, int h, float px, float py, double c, double s) {
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {double(w), 0.0}, {0.0, double(h)}, {double(w), double(h)}}) {
        double u = x - px, v = y - py;
        double tx = u * c - v * s, ty = u * s + v * c;
        minX = std::min(minX, tx);
        maxX = std::max(maxX, tx);
        minY = std::min(minY, ty);
        maxY = std::max(maxY, ty);
    }
    TurnedRect r;
    r.x0 = static_cast<int>(std::floor(minX));
    r.y0 = static_cast<int>(std::floor(minY));
    r.w = static_cast<int>(std::ceil(maxX)) - r.x0;
    r.h = static_cast<int>(std::ceil(maxY)) - r.y0;
    return r;
}

// The ARGB8888 pixels of a picture, read bilinearly between them.
struct Texels {
    const Uint32* in;
    int pitch;  // in pixels
    int w, h;

    Uint32 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return in[static_cast<size_t>(y) * pitch + x];
    }

    // The colour at SX, SY (pixel centres at whole numbers), weighted by alpha so that clear
    // texels do not darken the edges; clear outside the picture.
    Uint32 Sample(float sx, float sy) const {
        // Outside the picture (with a texel of margin) quickly; inside, the offset makes the
        // truncation a floor without a library call.
        if (sx < -1.0f || sy < -1.0f || sx >= static_cast<float>(w) || sy >= static_cast<float>(h)) return 0;
        int ix = static_cast<int>(sx + 1.0f) - 1, iy = static_cast<int>(sy + 1.0f) - 1;
        float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
        Uint32 p[4];
        if (ix >= 0 && iy >= 0 && ix + 1 < w && iy + 1 < h) {
            const Uint32* t = in + static_cast<size_t>(iy) * pitch + ix;
            p[0] = t[0];
            p[1] = t[1];
            p[2] = t[pitch];
            p[3] = t[pitch + 1];
        } else {
            p[0] = At(ix, iy);
            p[1] = At(ix + 1, iy);
            p[2] = At(ix, iy + 1);
            p[3] = At(ix + 1, iy + 1);
        }
        if ((p[0] | p[1] | p[2] | p[3]) == 0) return 0;
        const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        float a = 0, r = 0, g = 0, b = 0;
        for (int k = 0; k < 4; ++k) {
            float pa = static_cast<float>(p[k] >> 24) * wt[k];
            a += pa;
            r += static_cast<float>((p[k] >> 16) & 255) * pa;
            g += static_cast<float>((p[k] >> 8) & 255) * pa;
            b += static_cast<float>(p[k] & 255) * pa;
        }
        if (a < 0.5f) return 0;  // under half a step of opacity
        float inv = 1.0f / a;
        auto ch = [](float x) { return static_cast<Uint32>(std::min(x + 0.5f, 255.0f)); };
        return (ch(a) << 24) | (ch(r * inv) << 16) | (ch(g * inv) << 8) | ch(b * inv);
    }
};

// Fills OUT (the size of AREA) with SRC mirrored by FLIP and turned by the angle of cosine C and
// sine S about the pivot PX, PY; AREA's corner is OUT's top-left corner from the pivot.
void DrawTurned(const SDL_Surface* src, int flip, float px, float py, double c, double s, const TurnedRect& area,
                SDL_Surface* out) {
    // Read once: the stores to OUT's pixels could otherwise be taken to change any of these.
    const Texels texels{static_cast<const Uint32*>(src->pixels), src->pitch / 4, src->w, src->h};
    const int x0 = area.x0, y0 = area.y0, dw = area.w, dh = area.h;
    auto* const pixels = static_cast<Uint8*>(out->pixels);
    const size_t pitch = static_cast<size_t>(out->pitch);
    // Sampling positions step linearly along a row; a mirrored picture is sampled mirrored.
    const float fxSign = (flip & 1) ? -1.0f : 1.0f, fySign = (flip & 2) ? -1.0f : 1.0f;
    const float du = static_cast<float>(c) * fxSign, dv = static_cast<float>(-s) * fySign;
    for (int j = 0; j < dh; ++j) {
        auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(j) * pitch);
        double v = y0 + j + 0.5, u = x0 + 0.5;
        // Position in the mirrored picture, then in the stored one.
        float sx = static_cast<float>(u * c + v * s + px - 0.5), sy = static_cast<float>(-u * s + v * c + py - 0.5);
        if (flip & 1) sx = static_cast<float>(texels.w - 1) - sx;
        if (flip & 2) sy = static_cast<float>(texels.h - 1) - sy;
        for (int i = 0; i < dw; ++i, sx += du, sy += dv) row[i] = texels.Sample(sx, sy);
    }
}

}  // namespace

SDL_Surface* SpriteCache::TurnedSurface(SpriteData::Sized& e, float angle, int flip, float px, float py, int& ox,
                                        int& oy) {
    if (!e.pixels) return nullptr;
    // Quarter degrees are finer than anyone sees and let a slow tilt reuse its copy.
    angle = std::round(angle * 4.0f) / 4.0f;
    for (auto& t : e.turned)
        if (t.surface && t.angle == angle && t.flip == flip && t.px == px && t.py == py) {
            ox = t.ox;
            oy = t.oy;
            return t.surface.get();
        }
    const double rad = angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const TurnedRect area = TurnedBounds(e.pixels->w, e.pixels->h, px, py, c, s);
    if (area.w <= 0 || area.h <= 0 || area.w > 8192 || area.h > 8192) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    DrawTurned(e.pixels.get(), flip, px, py, c, s, area, out.get());
    SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
    // The older copy gives way.
    e.turned[1] = std::move(e.turned[0]);
    e.turned[0] = SpriteData::Sized::Turned{angle, flip, px, py, std::move(out), area.x0, area.y0};
    ox = area.x0;
    oy = area.y0;
    return e.turned[0].surface.get();
}

Vec2 SpriteNaturalSize(const std::string& contentDir, const std::string& path) {
    static std::map<std::string, Vec2> sizes;
    std::string file = JoinPath(JoinPath(contentDir, "sprites"), path);
    if (auto it = sizes.find(file); it != sizes.end()) return it->second;
    SpriteInfo info;
    std::string why;
    Vec2 size;
    if (ReadSpriteInfo(file, info, why))
        size = info.size;
    else
        Log::Errorf("Sprite \"{}\": {}", path, why);
    sizes[file] = size;
    return size;
}

}  // namespace engine::detail
