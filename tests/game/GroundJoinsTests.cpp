// The joins of the courses, measured by the art tools' join check (regolith_svgsheet joins): on
// every map of the content no ground piece steps against the next one, no stripe breaks, no hill
// or far range breaks against its neighbour and no picture of a map's pieces is cut off by its
// edges; and on a small content folder with one fault at a time the check names that fault.
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun RunJoins(const std::string& content, const std::string& extra = "") {
    const std::string command = std::string("'") + REGOLITH_SVGSHEET + "' joins '" + content + "' - " + extra + " 2>&1";
    ToolRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    r.status = WEXITSTATUS(pclose(pipe));
    return r;
}

TEST(GroundJoinsTest, EveryJoinOfEveryMapIsSeamless) {
    const ToolRun r = RunJoins(REGOLITH_CONTENT_DIR);
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 20000 ? r.out.size() - 20000 : 0);
    // Each map of the catalogue was looked at, ground, hills and far ranges alike.
    for (const char* map : {"Classic", "City", "Vulcano", "Jungle", "Winter", "Random", "VirusCity"}) {
        EXPECT_NE(r.out.find(std::string(map) + ": "), std::string::npos) << map << " was not checked";
        EXPECT_NE(r.out.find(std::string(map) + " ground: "), std::string::npos) << map;
        EXPECT_NE(r.out.find(std::string(map) + " hills: "), std::string::npos) << map;
        EXPECT_NE(r.out.find(std::string(map) + " far: "), std::string::npos) << map;
    }
    EXPECT_NE(r.out.find(" 0 faults\n"), std::string::npos) << r.out.substr(0, 4000);
}

// ---------------------------------------------------------------- a content folder of our own

// Pictures of 10 x 6 ground pieces (the surface 1 unit under the top, a dark stripe 1 unit under
// the surface), a hill and a far range; FLAT_STRIPE moves the flat piece's stripe, RISE_TOP the
// height the rise climbs to, FALL_FILL the fall's colour.
struct Fixture {
    int flatStripe = 200;
    int riseTop = 60;  // a rise of 0.4, as the scroller raises the pieces after it
    std::string fallFill = "#888888";
    bool hillCut = false;
};

std::string Ground(int leftSurface, int rightSurface, int stripeShift, const std::string& fill) {
    const int ls = leftSurface, rs = rightSurface;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"600\" viewBox=\"0 0 1000 600\">"
           "<polygon points=\"0," +
           std::to_string(ls) + " 1000," + std::to_string(rs) + " 1000,600 0,600\" fill=\"" + fill +
           "\"/><polygon points=\"0," + std::to_string(ls + 100 + stripeShift) + " 1000," +
           std::to_string(rs + 100 + stripeShift) + " 1000," + std::to_string(rs + 130 + stripeShift) + " 0," +
           std::to_string(ls + 130 + stripeShift) + "\" fill=\"#333333\"/></svg>";
}

std::string Piece(const std::string& sprite, double pivotY) {
    return R"({"version": 1, "root": {"name": "P", "layer": "Ground", "components": [{"type": "SpriteRenderer",
        "sprite": ")" +
           sprite + R"(", "sortingLayer": 40, "pivot": [0.5, )" + std::to_string(pivotY) + "]}]}}";
}

std::string Backdrop(const std::string& sprite, int layer) {
    return R"({"version": 1, "root": {"name": "B", "layer": "Background", "children": [{"name": "Picture",
        "position": [0, -5.5], "components": [{"type": "SpriteRenderer", "sprite": ")" +
           sprite + R"(", "sortingLayer": )" + std::to_string(layer) + "}]}]}}";
}

void WriteFixture(const testing_support::TempDir& dir, const Fixture& f) {
    const fs::path root = dir.path();
    for (const char* sub : {"maps", "templates/t", "sprites/t"}) fs::create_directories(root / sub);
    auto put = [&](const std::string& rel, const std::string& text) {
        ASSERT_TRUE(engine::WriteFileAtomic((root / rel).string(), text)) << rel;
    };
    put("maps/maps.json", R"({"version": 1, "maps": ["Test"]})");
    // Flat ground for the ten first pieces, then a rise (piece 4), flat ground, a fall (piece 5)
    // and flat ground.
    put("maps/Test.json", R"({"version": 1, "prefabs": ["t/Flat", "t/Flat", "t/Flat", "t/Flat", "t/Rise", "t/Fall"],
        "backgroundPrefabs": ["t/Hills"], "farBackgroundPrefabs": ["t/Far"], "random": false,
        "stages": [{"level": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 5, 0, 0],
                    "background": [0, 0], "farBackground": [0, 0]}]})");
    put("templates/t/Flat.json", Piece("t/flat.svg", 0.8333));
    put("templates/t/Rise.json", Piece("t/rise.svg", (600.0 - f.riseTop) / 600.0));
    put("templates/t/Fall.json", Piece("t/fall.svg", 0.8333));
    put("templates/t/Hills.json", Backdrop("t/hills.svg", 20));
    put("templates/t/Far.json", Backdrop("t/far.svg", 10));
    put("sprites/t/flat.svg", Ground(100, 100, f.flatStripe - 200, "#888888"));
    put("sprites/t/rise.svg", Ground(100, f.riseTop, 0, "#888888"));
    put("sprites/t/fall.svg", Ground(100, 140, 0, f.fallFill));
    std::string hill = R"(<svg xmlns="http://www.w3.org/2000/svg" width="620" height="400" viewBox="0 0 620 400">)"
                       R"(<rect x="0" y="250" width="620" height="150" fill="#445566"/>)"
                       R"(<ellipse cx="310" cy="250" rx="200" ry="120" fill="#556677"/>)";
    if (f.hillCut) hill += R"(<circle cx="310" cy="60" r="80" fill="#aa5533"/>)";
    put("sprites/t/hills.svg", hill + "</svg>");
    put("sprites/t/far.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="500" viewBox="0 0 1280 500">)"
        R"(<rect x="0" y="390" width="1280" height="110" fill="#223344"/></svg>)");
}

struct FaultCase {
    const char* name;
    Fixture fixture;
    const char* expected;  // what the check says; empty: nothing is wrong
};

class GroundJoinsFixtureTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(GroundJoinsFixtureTest, TheCheckNamesTheFault) {
    const FaultCase& c = GetParam();
    testing_support::TempDir dir;
    WriteFixture(dir, c.fixture);
    const ToolRun r = RunJoins(dir.path());
    if (std::string(c.expected).empty()) {
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("Test: 7 joins"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(" 0 faults\n"), std::string::npos) << r.out;
    } else {
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
}

Fixture WithRiseTop(int top) {
    Fixture f;
    f.riseTop = top;
    return f;
}
Fixture WithFlatStripe(int y) {
    Fixture f;
    f.flatStripe = y;
    return f;
}
Fixture WithFallFill(const char* fill) {
    Fixture f;
    f.fallFill = fill;
    return f;
}
Fixture WithHillCut() {
    Fixture f;
    f.hillCut = true;
    return f;
}

const FaultCase kCases[] = {
    {"Seamless", Fixture{}, ""},
    // A rise drawn for 0.5 while the pieces after it stand 0.4 higher: 6 pixels at 60 a unit.
    {"RiseDrawnTooHigh", WithRiseTop(50), "t/Flat -> t/Rise (+0.40) at 60 px a unit: surface steps 6 px"},
    // The surface meets, the stripe under it does not (15 SVG units, 9 pixels at 60 a unit).
    {"StripeOutOfLine", WithFlatStripe(215), "t/Flat -> t/Rise (+0.40) at 60 px a unit: stripes step -9 px"},
    {"WrongColouredPiece", WithFallFill("#3366cc"), "t/Flat -> t/Fall (+0.00) at 60 px a unit: colours differ"},
    {"HillCutAtItsTop", WithHillCut(), "t/hills.svg at 60 px a unit is cut off at its top"},
};

INSTANTIATE_TEST_SUITE_P(Faults, GroundJoinsFixtureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(GroundJoinsTest, AContentFolderWithoutMapsIsAFault) {
    testing_support::TempDir dir;
    const ToolRun r = RunJoins(dir.path());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("maps/maps.json"), std::string::npos) << r.out;
}

TEST(GroundJoinsTest, AMapNotInTheCatalogueIsAFault) {
    const ToolRun r = RunJoins(REGOLITH_CONTENT_DIR, "--map Nowhere");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("no map \"Nowhere\" in the catalogue"), std::string::npos) << r.out;
}

}  // namespace
