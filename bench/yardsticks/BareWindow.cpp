// The yardstick of the window benchmarks (WindowBench.cpp): a bare SDL window of the game's size
// drawn as the game draws in software, straight onto the window's surface, with nothing else.
//   first-frame       opens it, fills it once, shows it and prints "first frame shown N ms" after
//                     the program's start (taken as the game takes it: when the program is loaded)
//   frames N          N frames at the display's rate (paced by due times, as the game is), each
//                     filled and shown; prints the medians of the fill and of the showing, in ms
//   idle N            N frames of waiting at the display's rate that show nothing new
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const auto kProgramStart = Clock::now();

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void Fill(SDL_Surface* s, Uint32 pixel) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        std::fill(row, row + s->w, pixel);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "first-frame";
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_Window* window = SDL_CreateWindow("Yardstick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 2;
    }
    const Uint32 sky = SDL_MapRGB(surface->format, 27, 42, 74);
    Fill(surface, sky);
    SDL_UpdateWindowSurface(window);
    std::printf("first frame shown %.1f ms\n", Ms(kProgramStart, Clock::now()));
    if (std::strcmp(mode, "first-frame") == 0) {
        SDL_Quit();
        return 0;
    }
    const bool idle = std::strcmp(mode, "idle") == 0;
    std::vector<double> fills, shows;
    const auto period = std::chrono::duration<double>(1.0 / 60.0);
    auto due = Clock::now();
    for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
        if (quit) break;
        if (!idle) {
            const auto start = Clock::now();
            Fill(surface, sky + static_cast<Uint32>(i & 1));
            const auto filled = Clock::now();
            SDL_UpdateWindowSurface(window);
            fills.push_back(Ms(start, filled));
            shows.push_back(Ms(filled, Clock::now()));
        }
        due += std::chrono::duration_cast<Clock::duration>(period);
        std::this_thread::sleep_until(due);
    }
    if (!idle) std::printf("median fill %.3f ms, show %.3f ms\n", Median(fills), Median(shows));
    SDL_Quit();
    return 0;
}
