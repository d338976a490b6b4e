#include "Joins.h"

#include "Raster.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

// How a course is laid (the ground scroller's rules, repeated here so that the art can be checked
// without the game): ground pieces stand 10 apart; a layout entry 100 × L + id shows its piece
// from level L up and flat ground (piece 0) below; pieces 4 and 8 rise (the scroller raises the
// height before placing them), the entry 5 itself falls (the height drops after it); the first
// ten pieces of a stage move the height by 0.5 a slope, later ones by 0.4; the layout loops.
// Hills stand 6.2 apart and 7 above the scroller, far ranges 12.8 apart and 8.5 above it, each
// ring in the order of its stage's list. A generated map's layouts are rewritten when it is
// played: after its six authored entries any piece may follow any other, except 13 and 15, which
// the generator never places, and slopes, which it places from the eleventh piece on only.

namespace svgsheet {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double kPieceWidth = 10.0;
constexpr double kFirstSlope = 0.5;
constexpr double kLaterSlope = 0.4;
constexpr int kFirstPieces = 10;
constexpr int kGroundLayer = 40, kHillsLayer = 20, kFarLayer = 10;

// Limits of a join that does not show: the surface and the stripes below it may move by a pixel
// (rounding), the colours across it by little more than between two columns of a piece.
constexpr int kMostStep = 1;
constexpr double kMostMeanColour = 12.0;  // mean difference of the two edge columns, 0..255
constexpr int kBreakLevel = 72;           // a row this different is broken...
constexpr int kMostBrokenRun = 3;         // ...and this many in a row are a visible cut
constexpr int kMostEdgeAlpha = 24;        // what a picture may show in its outermost row or column
// How far under a surface a join can be seen: the view shows about 2 units under the ground's
// starting level, and the ground climbs little more than a unit above it.
constexpr double kSeenDepth = 4.0;

struct Vec {
    double x = 0.0, y = 0.0;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
};

Vec ReadVec(const json& node, const char* key, Vec fallback) {
    auto it = node.find(key);
    if (it == node.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<double>(), (*it)[1].get<double>()};
}

/// Where a piece's picture is drawn, from its template.
struct Picture {
    std::string sprite;   // relative to sprites/
    Vec pivot{0.5, 0.5};  // fraction of the picture from its bottom-left corner
    Vec size;             // world units; (0, 0) for the picture's own size
    Vec offset;           // from the piece's origin
    std::string Key() const {
        std::ostringstream s;
        s << sprite << '|' << pivot.x << ',' << pivot.y << '|' << size.x << ',' << size.y << '|' << offset.x << ','
          << offset.y;
        return s.str();
    }
};

class Content {
public:
    explicit Content(fs::path root) : root_(std::move(root)) {}

    const fs::path& Root() const { return root_; }
    std::vector<std::string>& Errors() { return errors_; }

    std::optional<json> ReadJson(const fs::path& file) {
        std::ifstream in(file);
        if (!in) {
            errors_.push_back(file.string() + ": cannot be read");
            return std::nullopt;
        }
        json j = json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            errors_.push_back(file.string() + ": not a JSON object");
            return std::nullopt;
        }
        return j;
    }

    /// The root object of template NAME; null when it cannot be read (the fault is kept).
    const json* Template(const std::string& name) {
        auto it = templates_.find(name);
        if (it != templates_.end()) return it->second ? &*it->second : nullptr;
        auto j = ReadJson(root_ / "templates" / (name + ".json"));
        std::optional<json> root;
        if (j && j->contains("root") && (*j)["root"].is_object()) root = (*j)["root"];
        if (j && !root) errors_.push_back("templates/" + name + ".json: no \"root\" object");
        auto& kept = templates_[name] = std::move(root);
        return kept ? &*kept : nullptr;
    }

    /// The first sprite on LAYER in the template (its root, then its children in order, an
    /// instance of another template looked into where it stands).
    std::optional<Picture> FindPicture(const std::string& name, int layer) {
        const json* root = Template(name);
        Picture p;
        if (root && Find(*root, Vec{}, layer, p, 0)) return p;
        if (root) errors_.push_back("templates/" + name + ".json: no sprite on sorting layer " + std::to_string(layer));
        return std::nullopt;
    }

    /// Every sprite the template shows, or the obstacles it releases show (their paths).
    void CollectSprites(const std::string& name, std::set<std::string>& out, int depth = 0) {
        const json* root = Template(name);
        if (root && depth < 12) Collect(*root, out, depth);
    }

private:
    bool Find(const json& node, Vec origin, int layer, Picture& out, int depth) {
        if (depth > 12) return false;
        if (auto c = node.find("components"); c != node.end() && c->is_array())
            for (const json& comp : *c) {
                if (comp.value("type", "") != "SpriteRenderer" || comp.value("sortingLayer", 0) != layer) continue;
                out.sprite = comp.value("sprite", "");
                out.pivot = ReadVec(comp, "pivot", {0.5, 0.5});
                out.size = ReadVec(comp, "size", {});
                out.offset = origin;
                return true;
            }
        if (auto t = node.find("template"); t != node.end() && t->is_string())
            if (const json* root = Template(t->get<std::string>()))
                if (Find(*root, origin, layer, out, depth + 1)) return true;
        if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
            for (const json& child : *ch)
                if (Find(child, origin + ReadVec(child, "position", {}), layer, out, depth + 1)) return true;
        return false;
    }

    void Collect(const json& node, std::set<std::string>& out, int depth) {
        if (auto c = node.find("components"); c != node.end() && c->is_array())
            for (const json& comp : *c) {
                if (auto s = comp.find("sprite"); s != comp.end() && s->is_string()) out.insert(s->get<std::string>());
                if (auto s = comp.find("sprites"); s != comp.end() && s->is_array())
                    for (const json& x : *s)
                        if (x.is_string()) out.insert(x.get<std::string>());
                if (auto o = comp.find("obstaclePrefab"); o != comp.end() && o->is_string())
                    CollectSprites(o->get<std::string>(), out, depth + 1);
            }
        if (auto t = node.find("template"); t != node.end() && t->is_string())
            CollectSprites(t->get<std::string>(), out, depth + 1);
        if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
            for (const json& child : *ch) Collect(child, out, depth + 1);
    }

    fs::path root_;
    std::map<std::string, std::optional<json>> templates_;
    std::vector<std::string> errors_;
};

// ---------------------------------------------------------------------------------------------
// Which pieces meet, and how high

struct Join {
    int layer = kGroundLayer;
    std::string left, right;  // template names
    double spacing = kPieceWidth;
    double rise = 0.0;  // how much higher the right piece stands
    std::string where;  // the first place it occurs
};

int PieceId(int entry, int level) { return entry > 100 * level + 100 ? 0 : entry % 100; }
bool IsRising(int id) { return id == 4 || id == 8; }

class JoinList {
public:
    void Add(Join j) {
        std::ostringstream key;
        key << j.layer << '|' << j.left << '|' << j.right << '|' << std::lround(j.rise * 1000.0);
        if (seen_.insert(key.str()).second) joins_.push_back(std::move(j));
    }
    const std::vector<Join>& All() const { return joins_; }

private:
    std::set<std::string> seen_;
    std::vector<Join> joins_;
};

std::string TemplateOf(const std::vector<std::string>& prefabs, int id) {
    if (prefabs.empty()) return {};
    return id >= 0 && id < static_cast<int>(prefabs.size()) ? prefabs[static_cast<size_t>(id)] : prefabs[0];
}

/// The ground of an authored layout on LEVEL: every piece laid while the layout goes round once
/// and a little more, with the height each stands at.
void AuthoredGround(const std::vector<int>& layout, int level, const std::vector<std::string>& prefabs,
                    const std::string& stageName, JoinList& joins) {
    if (layout.empty()) return;
    const size_t n = layout.size();
    double height = 0.0;
    std::string previous;
    double previousHeight = 0.0;
    for (size_t i = 0; i < n + kFirstPieces + 2; ++i) {
        const int entry = layout[i % n];
        const int id = PieceId(entry, level);
        const double slope = i < static_cast<size_t>(kFirstPieces) ? kFirstSlope : kLaterSlope;
        if (IsRising(id)) height += slope;
        const std::string piece = TemplateOf(prefabs, id);
        if (i > 0)
            joins.Add({kGroundLayer, previous, piece, kPieceWidth, height - previousHeight,
                       stageName + " level " + std::to_string(level) + ", pieces " + std::to_string(i - 1) + " and " +
                           std::to_string(i) + " (entries " + std::to_string(layout[(i - 1) % n]) + ", " +
                           std::to_string(entry) + ")"});
        previous = piece;
        previousHeight = height;
        if (entry == 5) height -= slope;
    }
}

/// The ground of a generated map's stage: its authored opening, then any piece the generator may
/// place after any other.
void GeneratedGround(const std::vector<int>& layout, const std::vector<std::string>& prefabs,
                     const std::string& stageName, JoinList& joins) {
    const int opening = 6;
    std::vector<int> drawn;
    for (int id = 0; id < static_cast<int>(prefabs.size()); ++id)
        if (id != 13 && id != 15) drawn.push_back(id);
    double height = 0.0, previousHeight = 0.0;
    std::string previous;
    int last = 0;
    for (int i = 0; i < opening && i < static_cast<int>(layout.size()); ++i) {
        const int entry = layout[static_cast<size_t>(i)];
        const int id = PieceId(entry, 0);
        if (IsRising(id)) height += kFirstSlope;
        const std::string piece = TemplateOf(prefabs, id);
        if (i > 0)
            joins.Add({kGroundLayer, previous, piece, kPieceWidth, height - previousHeight,
                       stageName + ", authored pieces " + std::to_string(i - 1) + " and " + std::to_string(i)});
        previous = piece;
        previousHeight = height;
        if (entry == 5) height -= kFirstSlope;
        last = entry;
    }
    for (int id : drawn)
        if (!IsRising(id) && id != 5)
            joins.Add({kGroundLayer, previous, TemplateOf(prefabs, id), kPieceWidth, last == 5 ? -kFirstSlope : 0.0,
                       stageName + ", the authored opening and the first generated piece"});
    for (int a : drawn)
        for (int b : drawn) {
            const double rise = (a == 5 ? -kLaterSlope : 0.0) + (IsRising(b) ? kLaterSlope : 0.0);
            joins.Add({kGroundLayer, TemplateOf(prefabs, a), TemplateOf(prefabs, b), kPieceWidth, rise,
                       "generated pieces " + std::to_string(a) + " then " + std::to_string(b)});
        }
}

void RingJoins(const std::vector<int>& list, const std::vector<std::string>& prefabs, int layer, double spacing,
               const std::string& stageName, JoinList& joins) {
    for (size_t i = 0; i < list.size(); ++i) {
        const int a = list[i], b = list[(i + 1) % list.size()];
        joins.Add({layer, TemplateOf(prefabs, a), TemplateOf(prefabs, b), spacing, 0.0,
                   stageName + ", entries " + std::to_string(i) + " and " + std::to_string((i + 1) % list.size())});
    }
}

std::vector<int> IntList(const json& stage, const char* key) {
    std::vector<int> out;
    if (auto it = stage.find(key); it != stage.end() && it->is_array())
        for (const json& v : *it)
            if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
}

std::vector<std::string> StringList(const json& map, const char* key) {
    std::vector<std::string> out;
    if (auto it = map.find(key); it != map.end() && it->is_array())
        for (const json& v : *it)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

// ---------------------------------------------------------------------------------------------
// Drawing and measuring

class Pictures {
public:
    explicit Pictures(fs::path sprites) : sprites_(std::move(sprites)) {}

    /// World size of a picture: its SpriteRenderer's size, or the file's own (100 units a unit).
    std::optional<Vec> WorldSize(const Picture& p) {
        if (p.size.x > 0.0 && p.size.y > 0.0) return p.size;
        auto it = natural_.find(p.sprite);
        if (it == natural_.end()) {
            auto n = NaturalSize(sprites_ / p.sprite);
            it = natural_.emplace(p.sprite, n ? std::optional<Vec>(Vec{n->x / 100.0, n->y / 100.0}) : std::nullopt)
                     .first;
        }
        return it->second;
    }

    SDL_Surface* Drawn(const std::string& sprite, int w, int h) {
        const std::string key = sprite + "@" + std::to_string(w) + "x" + std::to_string(h);
        auto it = drawn_.find(key);
        if (it == drawn_.end()) it = drawn_.emplace(key, RasteriseLikeTheGame(sprites_ / sprite, w, h)).first;
        return it->second.get();
    }

private:
    fs::path sprites_;
    std::map<std::string, std::optional<Vec>> natural_;
    std::map<std::string, Surface> drawn_;
};

/// One column of a picture, a row per pixel, premultiplied.
struct Column {
    int top = 0;  // the row of the join this column's first pixel stands at
    std::vector<Rgba> px;
    Rgba At(int row) const {
        const int i = row - top;
        return i >= 0 && i < static_cast<int>(px.size()) ? px[static_cast<size_t>(i)] : Rgba{};
    }
    int First() const { return top; }
    int End() const { return top + static_cast<int>(px.size()); }
};

Column ColumnOf(SDL_Surface* s, int x, int top) {
    Column c;
    c.top = top;
    for (int y = 0; y < s->h; ++y) {
        Rgba p = PixelAt(s, x, y);
        c.px.push_back({p.r * p.a / 255, p.g * p.a / 255, p.b * p.a / 255, p.a});
    }
    return c;
}

int SurfaceRow(const Column& c) {
    for (int r = c.First(); r < c.End(); ++r)
        if (c.At(r).a >= 128) return r;
    return c.End();
}

int RowDifference(Rgba p, Rgba q) {
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

double MeanDifference(const Column& a, const Column& b, int shift, int from, int to) {
    double sum = 0.0;
    int rows = 0;
    for (int r = from; r < to; ++r) {
        const Rgba p = a.At(r), q = b.At(r + shift);
        if (p.a < 250 || q.a < 250) continue;
        sum += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0;
        ++rows;
    }
    return rows == 0 ? 0.0 : sum / rows;
}

struct Measure {
    int surface = 0;  // how much lower the right piece's surface meets (pixels)
    int stripes = 0;  // how far the right piece's stripes stand below the left one's
    double colour = 0.0;
    int brokenRun = 0;
    std::string fault;
};

/// The join of column A (left) and B (right), down to SEEN rows under the higher surface.
Measure MeasureJoin(const Column& a, const Column& b, int seen) {
    Measure m;
    const int sa = SurfaceRow(a), sb = SurfaceRow(b);
    const bool bothSolid = sa < a.End() && sb < b.End();
    if (bothSolid) m.surface = sb - sa;
    const int bottom = std::min(sa, sb) + seen;
    // The stripes: the shift of the right column that matches the left one best, over the body
    // below both surfaces; a tie keeps the smaller shift, so a plain colour gives 0.
    const int from = std::max(sa, sb) + 3, to = std::min({a.End(), b.End(), bottom});
    if (bothSolid && to - from > 20) {
        const int reach = 12;
        const double atZero = MeanDifference(a, b, 0, from + reach, to - reach);
        double best = atZero;
        for (int s = 1; s <= reach; ++s)
            for (int sign : {-1, 1}) {
                const double d = MeanDifference(a, b, sign * s, from + reach, to - reach);
                if (d < best - 1.0 && d < 0.7 * best) {
                    best = d;
                    m.stripes = sign * s;
                }
            }
        m.colour = atZero;
    }
    int run = 0;
    for (int r = std::min(a.First(), b.First()); r < std::min(std::max(a.End(), b.End()), bottom); ++r) {
        run = RowDifference(a.At(r), b.At(r)) > kBreakLevel ? run + 1 : 0;
        m.brokenRun = std::max(m.brokenRun, run);
    }
    std::string f;
    if (std::abs(m.surface) > kMostStep) f += " surface steps " + std::to_string(m.surface) + " px;";
    if (std::abs(m.stripes) > kMostStep) f += " stripes step " + std::to_string(m.stripes) + " px;";
    if (m.colour > kMostMeanColour) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " colours differ by %.1f;", m.colour);
        f += buf;
    }
    if (m.brokenRun > kMostBrokenRun) f += " broken over " + std::to_string(m.brokenRun) + " rows;";
    m.fault = f;
    return m;
}

/// Rows or columns of the picture's edges that show something (a shape cut off there).
std::string CutEdges(SDL_Surface* s, bool sides) {
    auto most = [&](int x0, int y0, int dx, int dy, int n) {
        int m = 0;
        for (int i = 0; i < n; ++i) m = std::max(m, PixelAt(s, x0 + dx * i, y0 + dy * i).a);
        return m;
    };
    std::string f;
    if (most(0, 0, 1, 0, s->w) > kMostEdgeAlpha) f += " top";
    if (sides && most(0, 0, 0, 1, s->h) > kMostEdgeAlpha) f += " left";
    if (sides && most(s->w - 1, 0, 0, 1, s->h) > kMostEdgeAlpha) f += " right";
    return f;
}

const char* LayerName(int layer) { return layer == kGroundLayer ? "ground" : layer == kHillsLayer ? "hills" : "far"; }

}  // namespace

int RunJoins(const fs::path& contentDir, const std::string& out, const JoinOptions& options) {
    Content content(contentDir);
    Pictures pictures(contentDir / "sprites");
    std::FILE* report = out == "-" ? stdout : std::fopen(out.c_str(), "w");
    if (report == nullptr) {
        std::fprintf(stderr, "svgsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    int faults = 0, looked = 0;
    auto fault = [&](const std::string& text) {
        ++faults;
        std::printf("%s\n", text.c_str());
        if (report != stdout) std::fprintf(report, "FAULT %s\n", text.c_str());
    };

    std::vector<std::string> maps;
    if (auto catalogue = content.ReadJson(contentDir / "maps" / "maps.json")) maps = StringList(*catalogue, "maps");
    if (maps.empty()) content.Errors().push_back("maps/maps.json: no maps listed");
    if (!options.onlyMap.empty() && std::find(maps.begin(), maps.end(), options.onlyMap) == maps.end())
        content.Errors().push_back("maps/maps.json: no map \"" + options.onlyMap + "\" in the catalogue");

    for (const std::string& name : maps) {
        if (!options.onlyMap.empty() && name != options.onlyMap) continue;
        auto record = content.ReadJson(contentDir / "maps" / (name + ".json"));
        if (!record) continue;
        const auto prefabs = StringList(*record, "prefabs");
        const auto hills = StringList(*record, "backgroundPrefabs");
        const auto far = StringList(*record, "farBackgroundPrefabs");
        const bool generated = record->value("random", false);
        JoinList joins;
        const json stages = record->value("stages", json::array());
        for (size_t s = 0; s < stages.size(); ++s) {
            const std::string stageName = "stage " + std::to_string(s);
            const auto layout = IntList(stages[s], "level");
            if (generated && s > 0) {
                GeneratedGround(layout, prefabs, stageName, joins);
            } else {
                for (int level = 0; level <= 4; ++level) AuthoredGround(layout, level, prefabs, stageName, joins);
            }
            RingJoins(IntList(stages[s], "background"), hills, kHillsLayer, 6.2, stageName + " hills", joins);
            RingJoins(IntList(stages[s], "farBackground"), far, kFarLayer, 12.8, stageName + " far ranges", joins);
        }

        int mapFaults = 0;
        const int before = faults;
        for (const Join& j : joins.All()) {
            auto pa = content.FindPicture(j.left, j.layer);
            auto pb = content.FindPicture(j.right, j.layer);
            if (!pa || !pb) continue;
            auto wa = pictures.WorldSize(*pa), wb = pictures.WorldSize(*pb);
            if (!wa || !wb) continue;
            for (int ppu : options.ppus) {
                ++looked;
                // World places: the left piece at x 0, the right one a spacing on and RISE higher.
                const double leftA = pa->offset.x - pa->pivot.x * wa->x;
                const double rightA = leftA + wa->x;
                const double leftB = j.spacing + pb->offset.x - pb->pivot.x * wb->x;
                const double topA = pa->offset.y + (1.0 - pa->pivot.y) * wa->y;
                const double topB = j.rise + pb->offset.y + (1.0 - pb->pivot.y) * wb->y;
                const int wpa = static_cast<int>(std::lround(wa->x * ppu)),
                          hpa = static_cast<int>(std::lround(wa->y * ppu));
                const int wpb = static_cast<int>(std::lround(wb->x * ppu)),
                          hpb = static_cast<int>(std::lround(wb->y * ppu));
                SDL_Surface* a = pictures.Drawn(pa->sprite, wpa, hpa);
                SDL_Surface* b = pictures.Drawn(pb->sprite, wpb, hpb);
                char head[512];
                std::snprintf(head, sizeof head, "%s %s: %s -> %s (%+.2f) at %d px a unit", name.c_str(),
                              LayerName(j.layer), j.left.c_str(), j.right.c_str(), j.rise, ppu);
                if (!a || !b) {
                    fault(std::string(head) + ": a picture cannot be drawn");
                    continue;
                }
                const double gap = (leftB - rightA) * ppu;
                if (std::abs(gap) > 0.5) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, ": the pictures do not meet (%+.1f px apart)", gap);
                    fault(head + std::string(buf) + " [" + j.where + "]");
                    continue;
                }
                // Row r of the left picture and row r - offset of the right one show one height.
                const int offset = static_cast<int>(std::lround((topA - topB) * ppu));
                const Measure m = MeasureJoin(ColumnOf(a, a->w - 1, 0), ColumnOf(b, 0, offset),
                                              static_cast<int>(std::lround(kSeenDepth * ppu)));
                std::fprintf(report, "%s: surface %+d, stripes %+d, colour %.1f, broken %d%s\n", head, m.surface,
                             m.stripes, m.colour, m.brokenRun, m.fault.empty() ? "" : "  FAULT");
                if (!m.fault.empty()) fault(head + std::string(":") + m.fault + " [" + j.where + "]");
            }
        }

        // The pictures of the map's pieces: nothing cut off at a picture's edge (a tiling picture
        // may run to its sides, every one to its foot).
        std::set<std::string> tiling, decor;
        auto add = [&](const std::vector<std::string>& list, int layer) {
            for (const std::string& t : list) {
                if (auto p = content.FindPicture(t, layer)) tiling.insert(p->sprite);
                content.CollectSprites(t, decor);
            }
        };
        add(prefabs, kGroundLayer);
        add(hills, kHillsLayer);
        add(far, kFarLayer);
        for (const std::string& sprite : decor) {
            const bool tiles = tiling.count(sprite) > 0;
            // The attackers, shots and effects are drawn to their edges on purpose (a cannon's
            // muzzle, a mine's mound); the landscape, scenery and hazards of the maps are not.
            if (!tiles && sprite.rfind("maps/", 0) != 0 && sprite.rfind("props/", 0) != 0) continue;
            Picture p;
            p.sprite = sprite;
            auto size = pictures.WorldSize(p);
            if (!size) {
                fault(name + ": " + sprite + " cannot be read");
                continue;
            }
            for (int ppu : options.ppus) {
                ++looked;
                SDL_Surface* s = pictures.Drawn(sprite, std::max(1, static_cast<int>(std::lround(size->x * ppu))),
                                                std::max(1, static_cast<int>(std::lround(size->y * ppu))));
                if (!s) {
                    fault(name + ": " + sprite + " cannot be drawn");
                    continue;
                }
                const std::string cut = CutEdges(s, !tiles);
                std::fprintf(report, "%s picture %s at %d px a unit:%s\n", name.c_str(), sprite.c_str(), ppu,
                             cut.empty() ? " clear of its edges" : (" cut at its" + cut + "  FAULT").c_str());
                if (!cut.empty())
                    fault(name + ": " + sprite + " at " + std::to_string(ppu) + " px a unit is cut off at its" + cut);
            }
        }
        mapFaults = faults - before;
        std::printf("%s: %zu joins, %zu pictures, %d faults\n", name.c_str(), joins.All().size(), decor.size(),
                    mapFaults);
    }
    for (const std::string& e : content.Errors()) fault(e);
    if (report != stdout) std::fclose(report);
    std::printf("%d looked at, %d faults\n", looked, faults);
    return faults == 0 ? 0 : 1;
}

}  // namespace svgsheet
