// regolith_svgsheet: looks at the game's SVG art the way the game rasterises it (SDL2_image's
// built-in SVG renderer).
//
//   regolith_svgsheet sheet <folder> <out.png> [--cell N] [--columns N] [--recursive]
//       Every .svg of the folder, in alphabetical order of its path, fitted into square cells of a
//       grey checkerboard contact sheet (no labels). The order is printed so a cell can be named.
//   regolith_svgsheet scene <sprites folder> <out.png> [options]
//       A 1280x720 sample frame: sky, stars, planet, far mountains, hills, a row of ground pieces,
//       the buggy on its wheels, a saucer, attackers, shots and a marker post.
//       --ppu N           pixels per world unit (default 40: the whole 32x18 view)
//       --camera X,Y      world position of the frame's bottom-left corner (default 0,0)
//       --ground a,b,...  ground piece names, laid from x = -1 every 10 units
//       --hills i,j,...   hill pieces (0-based) laid every 6.2 units
//       --far i,j,...     far mountain pieces laid every 12.8 units
//       --vehicle N       buggy body 1, 2 or 3
//       --bare            landscape only (no vehicle, attackers or props)
//       --cast N          1: saucer, virus, speeder, rock, bonus (default); 2: ground attackers
//                         (tank, bunker, boulder, mine), flag and explosions
//   regolith_svgsheet seams <folder> <report.txt|-> [--ppu N] [--rise name=units,...]
//       Rasterises every .svg of the folder at N pixels per unit (default 40) and compares the right
//       edge of each piece with the left edge of every piece (itself included), the second raised by
//       the first one's rise (ground_rise 0.4, ground_fall -0.4 unless given). Prints the mean
//       colour step across each join next to the step between two columns inside the piece: a join
//       is invisible when the two are alike. Exit code 1 when a join steps more than 3 times the
//       inner step plus 4 levels.
//   regolith_svgsheet joins <content folder> <report.txt|-> [--ppu N,...] [--map NAME]
//       Every join of every map's ground, hills and far ranges that a course can show (from the
//       maps' layouts and the ground scroller's rules), each piece drawn from its template at the
//       game's sizes (default 60 and 90 pixels a unit: 720 and 1080 lines): fails when a surface
//       or the stripes under it step by more than a pixel, the colours break across a join, or a
//       picture of a map's pieces is cut off by its edges. Exit code 1 on any fault.
//
// World: y grows upwards, 100 SVG units are one world unit. Exit code 0 on success, 1 when a file
// cannot be read or written (the message names it), 2 on a wrong command line.

#include "Joins.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// Rasterises an SVG file. width/height 0 keeps the aspect ratio; both 0 gives the natural size.
Surface LoadSvg(const fs::path& file, int width, int height) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (rw == nullptr) {
        std::fprintf(stderr, "svgsheet: cannot open %s: %s\n", file.string().c_str(), SDL_GetError());
        return nullptr;
    }
    Surface s(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "svgsheet: cannot rasterise %s: %s\n", file.string().c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
    return s;
}

/// Natural size of an SVG, in SVG user units (its width and height attributes).
std::optional<SDL_Point> NaturalSize(const fs::path& file) {
    Surface s = LoadSvg(file, 0, 0);
    if (!s) return std::nullopt;
    return SDL_Point{s->w, s->h};
}

Surface NewCanvas(int w, int h) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

void FillChecker(SDL_Surface* canvas, int square) {
    const Uint32 light = SDL_MapRGB(canvas->format, 0x9a, 0x9a, 0x9a);
    const Uint32 dark = SDL_MapRGB(canvas->format, 0x7a, 0x7a, 0x7a);
    for (int y = 0; y < canvas->h; y += square)
        for (int x = 0; x < canvas->w; x += square) {
            SDL_Rect r{x, y, square, square};
            SDL_FillRect(canvas, &r, ((x / square + y / square) % 2) ? dark : light);
        }
}

bool SavePng(SDL_Surface* canvas, const std::string& out) {
    if (IMG_SavePNG(canvas, out.c_str()) != 0) {
        std::fprintf(stderr, "svgsheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", out.c_str(), canvas->w, canvas->h);
    return true;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) parts.push_back(item);
    return parts;
}

// ----------------------------------------------------------------------------------------------
// Contact sheet

int RunSheet(const fs::path& folder, const std::string& out, int cell, int columns, bool recursive) {
    std::vector<fs::path> files;
    std::error_code ec;
    auto collect = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(folder, ec)) collect(e);
    } else {
        for (const auto& e : fs::directory_iterator(folder, ec)) collect(e);
    }
    if (ec) {
        std::fprintf(stderr, "svgsheet: cannot list %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    if (files.empty()) {
        std::fprintf(stderr, "svgsheet: no .svg files in %s\n", folder.string().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    const int pad = std::max(4, cell / 16);
    const int cols = std::min<int>(columns, static_cast<int>(files.size()));
    const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;
    Surface canvas = NewCanvas(cols * (cell + pad) + pad, rows * (cell + pad) + pad);
    SDL_FillRect(canvas.get(), nullptr, SDL_MapRGB(canvas->format, 0x30, 0x30, 0x34));

    int failures = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const int cx = pad + static_cast<int>(i % cols) * (cell + pad);
        const int cy = pad + static_cast<int>(i / cols) * (cell + pad);
        Surface cellSurface = NewCanvas(cell, cell);
        FillChecker(cellSurface.get(), std::max(4, cell / 16));
        SDL_Rect dst{cx, cy, cell, cell};
        SDL_BlitSurface(cellSurface.get(), nullptr, canvas.get(), &dst);

        const auto natural = NaturalSize(files[i]);
        Surface img;
        if (natural) {
            const bool wide = natural->x >= natural->y;
            img = wide ? LoadSvg(files[i], cell, 0) : LoadSvg(files[i], 0, cell);
        }
        std::printf("%3zu  %s  %dx%d\n", i, fs::relative(files[i], folder).string().c_str(), natural ? natural->x : 0,
                    natural ? natural->y : 0);
        if (!img) {
            ++failures;
            continue;
        }
        SDL_Rect at{cx + (cell - img->w) / 2, cy + (cell - img->h) / 2, img->w, img->h};
        SDL_BlitSurface(img.get(), nullptr, canvas.get(), &at);
    }
    if (!SavePng(canvas.get(), out)) return 1;
    return failures == 0 ? 0 : 1;
}

// ----------------------------------------------------------------------------------------------
// Sample frame

struct SceneOptions {
    float ppu = 40.0f;
    float cameraX = 0.0f;
    float cameraY = 0.0f;
    std::vector<std::string> ground{"ground_flat2", "ground_rise", "ground_crater", "ground_fall"};
    std::vector<int> hills{0, 1, 2, 0, 2, 1, 1, 0, 0};
    std::vector<int> far{0, 1, 2, 2, 0};
    int vehicle = 1;
    int cast = 1;
    bool bare = false;
};

class SceneComposer {
public:
    SceneComposer(fs::path root, const SceneOptions& options) : root_(std::move(root)), o_(options) {
        canvas_ = NewCanvas(kWidth, kHeight);
    }

    SDL_Surface* Canvas() { return canvas_.get(); }
    int Failures() const { return failures_; }

    void Fill(Uint8 r, Uint8 g, Uint8 b) { SDL_FillRect(canvas_.get(), nullptr, SDL_MapRGB(canvas_->format, r, g, b)); }

    /// Draws sprite `name` (relative to the sprites folder, without .svg) with its pivot at world
    /// (x, y); the pivot is given as a fraction of the sprite's size from its bottom-left corner.
    void Draw(const std::string& name, float x, float y, float pivotX = 0.5f, float pivotY = 0.5f, float scale = 1.0f) {
        SDL_Surface* s = Sprite(name, scale);
        if (s == nullptr) return;
        const float left = (x - o_.cameraX) * o_.ppu - pivotX * s->w;
        const float top = kHeight - (y - o_.cameraY) * o_.ppu - (1.0f - pivotY) * s->h;
        SDL_Rect at{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), s->w, s->h};
        SDL_BlitSurface(s, nullptr, canvas_.get(), &at);
    }

    /// Draws a sprite stretched over the whole frame (the star field).
    void DrawScreen(const std::string& name) {
        const fs::path file = root_ / (name + ".svg");
        Surface s = LoadSvg(file, kWidth, kHeight);
        if (!s) {
            ++failures_;
            return;
        }
        SDL_BlitSurface(s.get(), nullptr, canvas_.get(), nullptr);
    }

    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

private:
    SDL_Surface* Sprite(const std::string& name, float scale) {
        const std::string key = name + "@" + std::to_string(scale);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second.get();
        const fs::path file = root_ / (name + ".svg");
        Surface img;
        if (const auto natural = NaturalSize(file)) {
            // 100 SVG units are one world unit.
            const int w = std::max(1, static_cast<int>(std::lround(natural->x * o_.ppu * scale / 100.0f)));
            img = LoadSvg(file, w, 0);
        }
        if (!img) ++failures_;
        SDL_Surface* raw = img.get();
        cache_[key] = std::move(img);
        return raw;
    }

    fs::path root_;
    SceneOptions o_;
    Surface canvas_;
    std::map<std::string, Surface> cache_;
    int failures_ = 0;
};

/// Rise of the surface across a ground piece, in world units (the next piece stands this much higher).
float PieceRise(const std::string& name) {
    if (name == "ground_rise") return 0.4f;
    if (name == "ground_fall") return -0.4f;
    return 0.0f;
}

int RunScene(const fs::path& root, const std::string& out, const SceneOptions& o) {
    SceneComposer scene(root, o);
    // The camera's clear colour of the classic map.
    scene.Fill(0x0b, 0x0f, 0x2a);
    scene.DrawScreen("farbackground/stars");

    const float surface = 3.5f;  // world y of the flat ground's surface
    scene.Draw("farbackground/far_planet", o.cameraX + 24.0f, 13.6f);

    // Pieces are laid from a fixed world origin so that moving the camera scrolls over them.
    for (size_t i = 0; i < o.far.size(); ++i)
        scene.Draw("farbackground/far_mountains_" + std::to_string(o.far[i]), -1.0f + 12.8f * i, surface - 0.6f, 0.0f,
                   0.0f);
    for (size_t i = 0; i < o.hills.size(); ++i)
        scene.Draw("background/hills_" + std::to_string(o.hills[i]), -1.0f + 6.2f * i, surface - 0.8f, 0.0f, 0.0f);

    if (!o.bare) {
        scene.Draw("props/antenna", 13.0f, surface + 0.6f, 0.5f, 0.0f);
    }

    // Ground pieces: the surface of flat ground is one unit below the top of a 6-unit piece.
    std::vector<float> pieceHeight;
    float height = 0.0f;
    for (size_t i = 0; i < o.ground.size(); ++i) {
        pieceHeight.push_back(height);
        scene.Draw("ground/" + o.ground[i], -1.0f + 10.0f * i, surface + height + 1.0f, 0.0f, 1.0f);
        height += PieceRise(o.ground[i]);
    }
    auto groundAt = [&](float x) {
        const int i =
            std::clamp(static_cast<int>(std::floor((x + 1.0f) / 10.0f)), 0, static_cast<int>(pieceHeight.size()) - 1);
        return surface + (pieceHeight.empty() ? 0.0f : pieceHeight[i]);
    };

    if (!o.bare) {
        const float vx = o.cameraX + 6.0f;
        const float vy = groundAt(vx);
        scene.Draw("props/milestone_post", o.cameraX + 20.4f, groundAt(o.cameraX + 20.4f) - 0.15f, 0.5f, 0.0f);
        scene.Draw("effects/lamp_0", o.cameraX + 1.5f, groundAt(o.cameraX + 1.5f) - 0.1f, 0.5f, 0.0f);

        // The buggy: body centre 1.0 above the ground, wheel hubs 0.3 above it (wheel radius).
        const std::string v = std::to_string(o.vehicle);
        scene.Draw("vehicle/dust_1", vx - 1.9f, vy + 0.35f);
        scene.Draw("vehicle/buggy_body_" + v, vx, vy + 0.93f);
        const float wheelX[3] = {-1.0f, 0.0f, 1.0f};
        for (int w = 0; w < 3; ++w) scene.Draw("vehicle/wheel_" + std::to_string(w), vx + wheelX[w], vy + 0.3f);

        scene.Draw("shots/shot_horizontal", vx + 3.0f, vy + 0.95f);
        scene.Draw("shots/shot_vertical", vx - 0.5f, vy + 4.0f);
        scene.Draw("shots/shot_vertical", vx - 0.5f, vy + 6.5f);

        if (o.cast == 2) {
            scene.Draw("props/flag", o.cameraX + 3.2f, groundAt(o.cameraX + 3.2f) - 0.05f, 0.1f, 0.0f);
            scene.Draw("enemies/mine", o.cameraX + 11.0f, groundAt(o.cameraX + 11.0f) - 0.12f, 0.5f, 0.0f);
            scene.Draw("enemies/boulder", o.cameraX + 14.5f, groundAt(o.cameraX + 14.5f) + 0.95f);
            scene.Draw("enemies/tank", o.cameraX + 22.0f, groundAt(o.cameraX + 22.0f) + 0.78f);
            scene.Draw("enemies/bunker_damaged", o.cameraX + 28.5f, groundAt(o.cameraX + 28.5f) + 0.95f);
            scene.Draw("enemies/bunker", o.cameraX + 33.0f, groundAt(o.cameraX + 33.0f) + 0.95f);
            scene.Draw("effects/explosion_1", o.cameraX + 18.0f, 11.0f);
            scene.Draw("effects/explosion_2", o.cameraX + 24.0f, 13.0f);
            scene.Draw("effects/explosion_small_0", o.cameraX + 20.0f, groundAt(o.cameraX + 20.0f) + 2.0f);
            scene.Draw("shots/enemy_shot", o.cameraX + 19.2f, groundAt(o.cameraX + 19.2f) + 1.3f);
            scene.Draw("enemies/virus_1", o.cameraX + 12.0f, 12.5f);
            scene.Draw("enemies/ufo", o.cameraX + 6.0f, 14.5f);
            scene.Draw("enemies/ufo_lights_1", o.cameraX + 6.0f, 14.5f);
        } else {
            scene.Draw("enemies/ufo", o.cameraX + 15.0f, 13.0f);
            scene.Draw("enemies/ufo_lights_0", o.cameraX + 15.0f, 13.0f);
            scene.Draw("shots/bomb", o.cameraX + 14.8f, 10.8f);
            scene.Draw("enemies/virus_0", o.cameraX + 22.0f, 11.0f);
            scene.Draw("enemies/speeder", o.cameraX + 27.5f, 8.0f);
            scene.Draw("shots/enemy_shot", o.cameraX + 25.6f, 7.9f);
            scene.Draw("effects/explosion_small_1", o.cameraX + 19.5f, 14.2f);
            scene.Draw("enemies/rock", o.cameraX + 19.0f, groundAt(o.cameraX + 19.0f) - 0.1f, 0.5f, 0.0f);
            scene.Draw("enemies/bonus", o.cameraX + 11.5f, vy + 2.6f);
        }
    }

    if (!SavePng(scene.Canvas(), out)) return 1;
    return scene.Failures() == 0 ? 0 : 1;
}

// ----------------------------------------------------------------------------------------------
// Seam check

struct Rgba {
    int r, g, b, a;
};

Rgba PixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 p = 0;
    std::memcpy(&p, row + x * 4, 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

/// Mean colour step (alpha-weighted RGB plus alpha) between column xa of a and column xb of b,
/// with b's rows shifted by dy.
double ColumnStep(SDL_Surface* a, int xa, SDL_Surface* b, int xb, int dy) {
    double sum = 0.0;
    int rows = 0;
    for (int y = 0; y < a->h; ++y) {
        const int yb = y + dy;
        if (yb < 0 || yb >= b->h) continue;
        const Rgba p = PixelAt(a, xa, y);
        const Rgba q = PixelAt(b, xb, yb);
        if (p.a == 0 && q.a == 0) continue;
        sum += (std::abs(p.r * p.a - q.r * q.a) + std::abs(p.g * p.a - q.g * q.a) + std::abs(p.b * p.a - q.b * q.a)) /
                   (3.0 * 255.0) +
               std::abs(p.a - q.a);
        ++rows;
    }
    return rows == 0 ? 0.0 : sum / rows;
}

int RunSeams(const fs::path& folder, const std::string& out, float ppu, const std::map<std::string, float>& rise) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "svgsheet: no .svg files in %s\n", folder.string().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    std::vector<Surface> images;
    for (const auto& f : files) {
        const auto natural = NaturalSize(f);
        if (!natural) return 1;
        Surface s = LoadSvg(f, std::max(1, static_cast<int>(std::lround(natural->x * ppu / 100.0f))), 0);
        if (!s) return 1;
        Surface converted(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        images.push_back(std::move(converted));
    }
    std::FILE* report = out == "-" ? stdout : std::fopen(out.c_str(), "w");
    if (report == nullptr) {
        std::fprintf(stderr, "svgsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    int bad = 0;
    std::fprintf(report, "%-22s %-22s %8s %8s\n", "left piece", "right piece", "join", "inside");
    for (size_t i = 0; i < files.size(); ++i) {
        SDL_Surface* a = images[i].get();
        const std::string nameA = files[i].stem().string();
        const auto found = rise.find(nameA);
        const float up = found == rise.end() ? 0.0f : found->second;
        const int dy = -static_cast<int>(std::lround(up * ppu));
        const double inside = ColumnStep(a, a->w - 2, a, a->w - 1, 0);
        for (size_t j = 0; j < files.size(); ++j) {
            SDL_Surface* b = images[j].get();
            if (b->h != a->h) continue;
            // Row y of the left piece meets row y - dy of the right one: a raised piece is drawn higher.
            const double join = ColumnStep(a, a->w - 1, b, 0, -dy);
            const bool visible = join > 3.0 * inside + 4.0;
            bad += visible ? 1 : 0;
            std::fprintf(report, "%-22s %-22s %8.2f %8.2f%s\n", nameA.c_str(), files[j].stem().string().c_str(), join,
                         inside, visible ? "  VISIBLE" : "");
        }
    }
    if (report != stdout) std::fclose(report);
    std::printf("%d visible joins\n", bad);
    return bad == 0 ? 0 : 1;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: regolith_svgsheet sheet <folder> <out.png> [--cell N] [--columns N] [--recursive]\n"
                 "       regolith_svgsheet scene <sprites folder> <out.png> [--ppu N] [--camera X,Y]\n"
                 "                         [--ground a,b,..] [--hills i,j,..] [--far i,j,..] [--vehicle N] [--cast N]\n"
                 "                         [--bare]\n"
                 "       regolith_svgsheet seams <folder> <report.txt|-> [--ppu N] [--rise name=units,..]\n"
                 "       regolith_svgsheet joins <content folder> <report.txt|-> [--ppu N,..] [--map NAME]\n");
}

bool ParseInts(const std::string& text, std::vector<int>& out) {
    out.clear();
    for (const auto& part : SplitList(text)) {
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 10);
        if (end == part.c_str() || *end != '\0') return false;
        out.push_back(static_cast<int>(v));
    }
    return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        Usage();
        return 2;
    }
    const std::string mode = argv[1];
    const fs::path folder = argv[2];
    const std::string out = argv[3];

    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "svgsheet: SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    int rc = 2;
    if (mode == "sheet") {
        int cell = 192;
        int columns = 8;
        bool recursive = false;
        bool ok = true;
        for (int i = 4; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--cell" && i + 1 < argc)
                cell = std::atoi(argv[++i]);
            else if (a == "--columns" && i + 1 < argc)
                columns = std::atoi(argv[++i]);
            else if (a == "--recursive")
                recursive = true;
            else
                ok = false;
        }
        if (!ok || cell < 16 || columns < 1)
            Usage();
        else
            rc = RunSheet(folder, out, cell, columns, recursive);
    } else if (mode == "scene") {
        SceneOptions o;
        bool ok = true;
        for (int i = 4; i < argc && ok; ++i) {
            const std::string a = argv[i];
            const bool hasValue = i + 1 < argc;
            if (a == "--ppu" && hasValue)
                o.ppu = std::strtof(argv[++i], nullptr);
            else if (a == "--camera" && hasValue)
                ok = std::sscanf(argv[++i], "%f,%f", &o.cameraX, &o.cameraY) == 2;
            else if (a == "--ground" && hasValue)
                o.ground = SplitList(argv[++i]);
            else if (a == "--hills" && hasValue)
                ok = ParseInts(argv[++i], o.hills);
            else if (a == "--far" && hasValue)
                ok = ParseInts(argv[++i], o.far);
            else if (a == "--vehicle" && hasValue)
                o.vehicle = std::atoi(argv[++i]);
            else if (a == "--cast" && hasValue)
                o.cast = std::atoi(argv[++i]);
            else if (a == "--bare")
                o.bare = true;
            else
                ok = false;
        }
        if (!ok || o.ppu <= 0.0f)
            Usage();
        else
            rc = RunScene(folder, out, o);
    } else if (mode == "seams") {
        float ppu = 40.0f;
        std::map<std::string, float> rise{{"ground_rise", 0.4f}, {"ground_fall", -0.4f}};
        bool ok = true;
        for (int i = 4; i < argc && ok; ++i) {
            const std::string a = argv[i];
            if (a == "--ppu" && i + 1 < argc)
                ppu = std::strtof(argv[++i], nullptr);
            else if (a == "--rise" && i + 1 < argc) {
                rise.clear();
                for (const auto& item : SplitList(argv[++i])) {
                    const auto eq = item.find('=');
                    if (eq == std::string::npos) {
                        ok = false;
                        break;
                    }
                    rise[item.substr(0, eq)] = std::strtof(item.c_str() + eq + 1, nullptr);
                }
            } else
                ok = false;
        }
        if (!ok || ppu <= 0.0f)
            Usage();
        else
            rc = RunSeams(folder, out, ppu, rise);
    } else if (mode == "joins") {
        svgsheet::JoinOptions o;
        bool ok = true;
        for (int i = 4; i < argc && ok; ++i) {
            const std::string a = argv[i];
            if (a == "--ppu" && i + 1 < argc)
                ok = ParseInts(argv[++i], o.ppus) &&
                     std::all_of(o.ppus.begin(), o.ppus.end(), [](int p) { return p > 0 && p <= 400; });
            else if (a == "--map" && i + 1 < argc)
                o.onlyMap = argv[++i];
            else
                ok = false;
        }
        if (!ok)
            Usage();
        else
            rc = svgsheet::RunJoins(folder, out, o);
    } else {
        Usage();
    }
    SDL_Quit();
    return rc;
}
