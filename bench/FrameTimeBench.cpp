// The time of every frame of a 20,000-frame self-driving run (menu, count-down, stages 1 to 4
// and their summaries with the undead vehicle), headless: logic only (drawn=0) or each frame also
// drawn at 1280×720 in the software renderer (drawn=1). A single iteration; its counters are the
// median, the 99th percentile and the worst frame in milliseconds, so that a hitch shows, and how
// many frames took over 4 ms (of them, how many made pictures: an SVG rasterised at a new size or
// a label's text laid out), how many pictures were rasterised and let go over the run, and
// the most and the last that the sprite pictures held (MB). Each frame over 4 ms is listed on
// the error stream with what it did. With cache=1 the game keeps its slow pictures between runs
// in a folder of the benchmark's (filled by a run before the timed ones), as the executable does.
//
// Beside it, its yardstick from the same run: a raw SDL program doing the same pixel work in the
// same software renderer. Each drawn frame records what it did to the picture (the sky filled,
// each picture blended, each fill, in order: Renderer::RecordPixelWork), and the yardstick does
// just that on a picture of its own with SDL alone, two ways: through SDL's renderer
// (SDL_RenderFillRect, SDL_RenderCopy of static ARGB8888 textures of the same pixels), and with
// SDL's surfaces (SDL_FillRect, and SDL_BlitSurface of the pixels run-length encoded, SDL's
// fastest blit of pictures with clear and opaque runs; blended fills through the renderer). Its
// textures and encodings are made before it is timed, as a program that keeps them would have
// them. The run is played twice (one seed, fixed frames: the same game): our drawing timed alone,
// then again recording its pixel work, which the yardstick does alone once the game is gone
// (neither meets the caches as the other left them). Counters: the
// medians of our drawing and of each way of the yardstick over the frames we drew (a frame that
// kept its picture draws nothing; its share shows in the median over all frames), and our median
// over the faster way's.
//
// And a long soak: 400,000 frames (1 h 51 min of play) of the undead self-driving game, logic
// only, with the scene's component count and the median frame at its start and its end, so that
// anything that piles up over the levels (effects left behind, bodies never freed) shows as a
// count that grows and a frame that slows; every 50,000 frames are listed on the error stream.
#include "PlayedGame.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A folder of the benchmark's for the pictures kept between runs, filled once by a short run.
std::string PictureFolder() {
    static const std::string folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("regolith-bench-cache-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        bench_support::PlayedGame game(true, true, dir.string());
        for (int i = 0; i < 600 && game.ok(); ++i) {
            game.engine->Frame(engine::Engine::kHeadlessFrameTime);
            game.renderer->DrawFrame();
        }
        game.renderer->FinishPreparing();
        return dir.string();
    }();
    return folder;
}

void BM_FrameTimesOfAnAutoplayRun(benchmark::State& state) {
    const bool drawn = state.range(0) != 0;
    const std::string cache = state.range(1) != 0 ? PictureFolder() : "";
    constexpr int kFrames = 20000;
    std::vector<double> ms;
    ms.reserve(kFrames);
    int slowMaking = 0;  // frames over 4 ms that made pictures (SVG rasterised, text laid out)
    long long rasterised = 0, dropped = 0;
    size_t peakBytes = 0, lastBytes = 0;  // what the sprite pictures held
    struct Slow {
        int frame;
        double ms, logicMs;
        engine::Renderer::Stats made;
    };
    std::vector<Slow> slow;
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::PlayedGame game(true, true, cache);
        if (!game.ok()) {
            state.SkipWithError("the game scene does not load");
            return;
        }
        ms.clear();
        slowMaking = 0;
        rasterised = dropped = 0;
        peakBytes = lastBytes = 0;
        slow.clear();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            auto start = std::chrono::steady_clock::now();
            game.engine->Frame(engine::Engine::kHeadlessFrameTime);
            const auto logicDone = std::chrono::steady_clock::now();
            if (drawn) game.renderer->DrawFrame();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            const auto& made = game.renderer->stats();
            if (ms.back() > 4.0)
                slow.push_back(
                    Slow{i, ms.back(), std::chrono::duration<double, std::milli>(logicDone - start).count(), made});
            if (drawn && ms.back() > 4.0 && (made.rasterised > 0 || made.textRebuilds > 0)) ++slowMaking;
            rasterised += made.rasterised;
            dropped += made.spritesDropped;
            peakBytes = std::max(peakBytes, made.spriteBytes);
            lastBytes = made.spriteBytes;
        }
        state.PauseTiming();
        game.engine.reset();
        state.ResumeTiming();
    }
    for (const Slow& f : slow)
        std::fprintf(stderr,
                     "frame %d (drawn=%d): %.2f ms, logic %.2f ms; %d rasterised, %d texts, %d panels composed, "
                     "%d adopted\n",
                     f.frame, drawn ? 1 : 0, f.ms, f.logicMs, f.made.rasterised, f.made.textRebuilds,
                     f.made.panelsComposed, f.made.adopted);
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = sorted.back();
    state.counters["worst_frame"] = static_cast<double>(std::max_element(ms.begin(), ms.end()) - ms.begin());
    state.counters["over_4ms"] =
        static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double t) { return t > 4.0; }));
    state.counters["over_4ms_making_pictures"] = slowMaking;
    state.counters["rasterised"] = static_cast<double>(rasterised);
    state.counters["sprites_dropped"] = static_cast<double>(dropped);
    state.counters["sprite_mb_peak"] = static_cast<double>(peakBytes) / (1 << 20);
    state.counters["sprite_mb_end"] = static_cast<double>(lastBytes) / (1 << 20);
}
BENCHMARK(BM_FrameTimesOfAnAutoplayRun)
    ->ArgNames({"drawn", "cache"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A picture of its own, 1280 × 720, on which recorded pixel work is done with SDL's calls alone.
class RawSdl {
public:
    RawSdl() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    }
    ~RawSdl() {
        for (auto& [surface, held] : held_) Release(held);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return renderer_ != nullptr; }

    // Untimed: a texture and a run-length encoded copy of every picture of WORK.
    void Prepare(const std::vector<engine::PixelWork>& work) {
        for (const engine::PixelWork& w : work) {
            if (w.fill || held_.count(w.picture.get())) continue;
            SDL_Surface* p = w.picture.get();
            Held h{w.picture};
            h.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p->w, p->h);
            if (h.texture) {
                SDL_UpdateTexture(h.texture, nullptr, p->pixels, p->pitch);
                SDL_SetTextureBlendMode(h.texture, SDL_BLENDMODE_BLEND);
            }
            h.encoded = SDL_DuplicateSurface(p);
            if (h.encoded) {
                SDL_SetSurfaceBlendMode(h.encoded, SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceRLE(h.encoded, 1);
                SDL_BlitSurface(h.encoded, nullptr, surface_, nullptr);  // encodes it for this picture
            }
            held_[p] = h;
        }
    }
    // Lets go of what no recorded or drawn picture holds any more.
    void Forget() {
        std::erase_if(held_, [](auto& entry) {
            if (entry.second.picture.use_count() > 1) return false;
            Release(entry.second);
            return true;
        });
    }
    // Timed: the pixel work through SDL's renderer, inside the picture's 16:9 VIEW.
    void Render(const std::vector<engine::PixelWork>& work, const SDL_Rect& view) {
        SDL_RenderSetClipRect(renderer_, &view);
        for (const engine::PixelWork& w : work) {
            const SDL_Rect r{w.x, w.y, w.w, w.h};
            if (w.fill) {
                SDL_SetRenderDrawBlendMode(renderer_, w.blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, w.r, w.g, w.b, w.a);
                SDL_RenderFillRect(renderer_, &r);
            } else if (auto it = held_.find(w.picture.get()); it != held_.end() && it->second.texture) {
                SDL_RenderCopy(renderer_, it->second.texture, nullptr, &r);
            }
        }
        SDL_RenderFlush(renderer_);
    }
    // Timed: the same with SDL's surfaces.
    void Blit(const std::vector<engine::PixelWork>& work, const SDL_Rect& view) {
        SDL_SetClipRect(surface_, &view);
        SDL_RenderSetClipRect(renderer_, &view);
        for (const engine::PixelWork& w : work) {
            SDL_Rect r{w.x, w.y, w.w, w.h};
            if (w.fill && !w.blended) {
                SDL_FillRect(surface_, &r, SDL_MapRGBA(surface_->format, w.r, w.g, w.b, w.a));
            } else if (w.fill) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, w.r, w.g, w.b, w.a);
                SDL_RenderFillRect(renderer_, &r);
                SDL_RenderFlush(renderer_);
            } else if (auto it = held_.find(w.picture.get()); it != held_.end() && it->second.encoded) {
                SDL_BlitSurface(it->second.encoded, nullptr, surface_, &r);
            }
        }
    }

private:
    struct Held {
        std::shared_ptr<SDL_Surface> picture;
        SDL_Texture* texture = nullptr;
        SDL_Surface* encoded = nullptr;
    };
    static void Release(const Held& h) {
        if (h.texture) SDL_DestroyTexture(h.texture);
        if (h.encoded) SDL_FreeSurface(h.encoded);
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<SDL_Surface*, Held> held_;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_ComponentsAndFrameCostOverALongUndeadRun(benchmark::State& state) {
    constexpr int kFrames = 400000, kStretch = 50000;
    std::vector<double> firstUs, lastUs, stretchUs;
    size_t firstCount = 0, lastCount = 0, mostCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench_support::PlayedGame game(true, true);
        if (!game.ok()) {
            state.SkipWithError("the game scene does not load");
            return;
        }
        game.StartGame();
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            game.engine->Frame(engine::Engine::kHeadlessFrameTime);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            stretchUs.push_back(us);
            if (static_cast<int>(stretchUs.size()) == kStretch) {
                const size_t count = game.engine->ComponentCount();
                if (firstUs.empty()) {
                    firstUs = stretchUs;
                    firstCount = count;
                }
                lastUs = stretchUs;
                lastCount = count;
                mostCount = std::max(mostCount, count);
                std::fprintf(stderr, "frames to %d: %zu components, median frame %.2f us (level %d, stage %d)\n", i + 1,
                             count, Median(stretchUs), game.flow()->GetGameLevel(), game.flow()->stage);
                stretchUs.clear();
            }
        }
        state.PauseTiming();
        game.engine.reset();
        state.ResumeTiming();
    }
    state.counters["components_at_50k"] = static_cast<double>(firstCount);
    state.counters["components_at_400k"] = static_cast<double>(lastCount);
    state.counters["components_most"] = static_cast<double>(mostCount);
    state.counters["median_us_first_50k"] = Median(firstUs);
    state.counters["median_us_last_50k"] = Median(lastUs);
}
// One pass of the 20,000 frames, timing our drawing; with WORK, each drawn frame's pixel work is
// kept there for the yardstick (a frame that kept its picture leaves none).
struct DrawnPass {
    std::vector<double> oursAll, ours, frames;
};

bool RunDrawnPass(DrawnPass& pass, std::vector<std::vector<engine::PixelWork>>* work, SDL_Rect& view) {
    constexpr int kFrames = 20000;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    bench_support::PlayedGame game(true, true);
    if (!game.ok()) return false;
    const engine::Viewport vp = game.renderer->viewport();
    view = SDL_Rect{vp.x, vp.y, vp.width, vp.height};
    std::vector<engine::PixelWork> frame;
    if (work) game.renderer->RecordPixelWork(&frame);
    for (int i = 0; i < kFrames; ++i) {
        frame.clear();
        const auto start = Clock::now();
        game.engine->Frame(engine::Engine::kHeadlessFrameTime);
        const auto logicDone = Clock::now();
        game.renderer->DrawFrame();
        const auto drawn = Clock::now();
        pass.oursAll.push_back(ms(logicDone, drawn));
        pass.frames.push_back(ms(start, drawn));
        if (game.renderer->stats().kept || i == 0) continue;  // frame 0 makes its pictures
        pass.ours.push_back(pass.oursAll.back());
        if (work) work->push_back(std::move(frame));
    }
    game.renderer->RecordPixelWork(nullptr);
    return true;
}

// The yardstick on its own: the recorded frames done again both ways, which take turns going
// first; its textures and encodings are made as each frame needs them (untimed) and let go after
// their last frame. Milliseconds of each frame each way.
void RunYardstick(std::vector<std::vector<engine::PixelWork>>& work, const SDL_Rect& view,
                  std::vector<double>& rendered, std::vector<double>& blitted) {
    using Clock = std::chrono::steady_clock;
    RawSdl yardstick;
    if (!yardstick.ok()) return;
    for (size_t i = 0; i < work.size(); ++i) {
        yardstick.Prepare(work[i]);
        for (int way = 0; way < 2; ++way) {
            const bool render = (way == 0) == (i % 2 == 0);
            const auto from = Clock::now();
            if (render)
                yardstick.Render(work[i], view);
            else
                yardstick.Blit(work[i], view);
            (render ? rendered : blitted)
                .push_back(std::chrono::duration<double, std::milli>(Clock::now() - from).count());
        }
        work[i].clear();
        yardstick.Forget();
    }
}

// The run twice (the same game: one seed, fixed frames): ours timed alone, then again recording
// its pixel work, which the yardstick then does alone once the game is gone.
void BM_DrawnFramesBesideARawSdlProgram(benchmark::State& state) {
    DrawnPass alone, recorded;
    std::vector<double> rendered, blitted;
    for (auto _ : state) {
        std::vector<std::vector<engine::PixelWork>> work;
        SDL_Rect view{};
        if (!RunDrawnPass(alone, nullptr, view) || !RunDrawnPass(recorded, &work, view)) {
            state.SkipWithError("the game scene does not load");
            return;
        }
        RunYardstick(work, view, rendered, blitted);
    }
    const double faster = std::min(Median(rendered), Median(blitted));
    state.counters["ours_drawn_median_ms"] = Median(alone.ours);
    state.counters["sdl_renderer_median_ms"] = Median(rendered);
    state.counters["sdl_surfaces_median_ms"] = Median(blitted);
    state.counters["ours_over_faster_sdl"] = faster > 0 ? Median(alone.ours) / faster : 0.0;
    state.counters["ours_all_frames_median_ms"] = Median(alone.oursAll);
    state.counters["frame_with_logic_median_ms"] = Median(alone.frames);
    state.counters["ours_recording_median_ms"] = Median(recorded.ours);
    state.counters["frames_kept"] = static_cast<double>(alone.oursAll.size() - alone.ours.size() - 1);
}
BENCHMARK(BM_DrawnFramesBesideARawSdlProgram)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK(BM_ComponentsAndFrameCostOverALongUndeadRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
