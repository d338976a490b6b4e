// Each map shows its own pictures: its ground pieces and the rocks, boulders and mines that they
// carry or release are drawn in the map's materials, and no map shows Classic's or another map's.
// The hazards keep one shape on every map: each map's rock, boulder and mine are Classic's
// templates with only their pictures changed, and the pictures are Classic's sizes, so that what
// a player learns on one map holds on the next.
#include "platform/io/FileIO.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

const std::string kContent = REGOLITH_CONTENT_DIR;

json ReadJson(const std::string& rel) {
    auto text = engine::ReadFile(kContent + "/" + rel);
    EXPECT_TRUE(text.has_value()) << rel;
    return text ? json::parse(*text, nullptr, false) : json();
}

/// Every sprite and template reached from the template NAME: its objects, the instances of other
/// templates in it and the obstacles it releases.
void Reach(const std::string& name, std::set<std::string>& templates, std::set<std::string>& sprites) {
    if (!templates.insert(name).second) return;
    const json t = ReadJson("templates/" + name + ".json");
    std::vector<const json*> stack{&t};
    while (!stack.empty()) {
        const json* node = stack.back();
        stack.pop_back();
        if (node->is_object()) {
            for (auto it = node->begin(); it != node->end(); ++it) {
                if ((it.key() == "template" || it.key() == "obstaclePrefab") && it->is_string())
                    Reach(it->get<std::string>(), templates, sprites);
                else if (it.key() == "sprite" && it->is_string())
                    sprites.insert(it->get<std::string>());
                else
                    stack.push_back(&*it);
            }
        } else if (node->is_array()) {
            for (const json& x : *node) stack.push_back(&x);
        }
    }
}

struct MapCase {
    const char* name;
    const char* folder;  // its pictures: sprites/maps/<folder>/, its templates: templates/<folder>/
    bool releases;       // its pieces release rocks and boulders (the generated map's do not)
};

const MapCase kMaps[] = {{"City", "city", true},     {"Vulcano", "vulcano", true}, {"Jungle", "jungle", true},
                         {"Winter", "winter", true}, {"Random", "random", false},  {"VirusCity", "viruscity", true}};

class MapHazardsTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapHazardsTest, ThePiecesShowOnlyTheMapsOwnPictures) {
    const MapCase& m = GetParam();
    const json map = ReadJson(std::string("maps/") + m.name + ".json");
    std::set<std::string> templates, sprites;
    for (const json& p : map["prefabs"]) Reach(p.get<std::string>(), templates, sprites);
    const std::string own = std::string("maps/") + m.folder + "/";
    for (const std::string& s : sprites) {
        SCOPED_TRACE(s);
        EXPECT_NE(s.rfind("ground/", 0), 0u) << "Classic's ground on " << m.name;
        for (const char* classic : {"enemies/rock.svg", "enemies/boulder.svg", "enemies/mine.svg"})
            EXPECT_NE(s, classic) << "Classic's hazard on " << m.name;
        if (s.rfind("maps/", 0) == 0) {
            EXPECT_EQ(s.rfind(own, 0), 0u) << "another map's picture on " << m.name;
        }
    }
    // Its rocks and mines, and the boulders and falling rocks where it has them, are its own.
    EXPECT_TRUE(sprites.count(own + "rock.svg")) << m.name;
    EXPECT_TRUE(sprites.count(own + "mine.svg")) << m.name;
    EXPECT_TRUE(templates.count(std::string(m.folder) + "/GroundMine")) << m.name;
    EXPECT_EQ(sprites.count(own + "boulder.svg") > 0, m.releases) << m.name;
    for (const char* t : {"RockObstacle", "BoulderObstacle"})
        EXPECT_EQ(templates.count(std::string(m.folder) + "/" + t) > 0, m.releases) << m.name << ": " << t;
}

/// The picture's size (its width and height attributes, in SVG units).
std::string SizeOf(const std::string& sprite) {
    auto text = engine::ReadFile(kContent + "/sprites/" + sprite);
    EXPECT_TRUE(text.has_value()) << sprite;
    std::smatch found;
    static const std::regex size(R"re(<svg[^>]*\bwidth="([0-9.]+)"[^>]*\bheight="([0-9.]+)")re");
    if (!text || !std::regex_search(*text, found, size)) return "";
    return found[1].str() + " x " + found[2].str();
}

TEST_P(MapHazardsTest, TheHazardsKeepClassicsShapes) {
    const MapCase& m = GetParam();
    struct Hazard {
        const char* classicTemplate;
        const char* copy;
        const char* classicSprite;
        const char* picture;
    } hazards[] = {{"hazards/Rock", "RockObstacle", "enemies/rock.svg", "rock.svg"},
                   {"hazards/Boulder", "BoulderObstacle", "enemies/boulder.svg", "boulder.svg"},
                   {"hazards/Mine", "GroundMine", "enemies/mine.svg", "mine.svg"}};
    for (const Hazard& h : hazards) {
        SCOPED_TRACE(h.copy);
        const std::string picture = std::string("maps/") + m.folder + "/" + h.picture;
        // The copy with its picture put back is Classic's template: the same collider, body,
        // handler and score.
        std::string copy = ReadJson(std::string("templates/") + m.folder + "/" + h.copy + ".json").dump();
        const std::string quoted = "\"" + picture + "\"";
        const size_t at = copy.find(quoted);
        ASSERT_NE(at, std::string::npos) << "the copy does not show " << picture;
        copy.replace(at, quoted.size(), std::string("\"") + h.classicSprite + "\"");
        EXPECT_EQ(json::parse(copy), ReadJson(std::string("templates/") + h.classicTemplate + ".json"));
        EXPECT_EQ(SizeOf(picture), SizeOf(h.classicSprite));
    }
    // The rock that stands on a piece is the falling rock's picture, at the same place.
    const json rockPiece = ReadJson(std::string("templates/") + m.folder + "/Rock.json");
    std::string piece = rockPiece.dump();
    const std::string quoted = std::string("\"maps/") + m.folder + "/rock.svg\"";
    ASSERT_NE(piece.find(quoted), std::string::npos);
    piece.replace(piece.find(quoted), quoted.size(), "\"enemies/rock.svg\"");
    piece.replace(piece.find(std::string("\"") + m.folder + "/Flat2\""), std::string(m.folder).size() + 8,
                  "\"ground/Flat2\"");
    EXPECT_EQ(json::parse(piece), ReadJson("templates/classic/Rock.json"));
}

INSTANTIATE_TEST_SUITE_P(Maps, MapHazardsTest, ::testing::ValuesIn(kMaps),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

}  // namespace
