// Scenery effects of the course pieces: the stage tint, blinking lamps and rising jungle trees.
#include "HazardsTestKit.h"

#include "hazards/ApplyColor.h"
#include "hazards/JungleTree.h"
#include "hazards/LampAnimator.h"
#include "platform/io/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "world/MapManager.h"

#include <ostream>

namespace hazards_tests {
namespace {

using engine::Color;

// Checks scenery that changes its look or height: sprites tinted by the current stage, lamps that
// step through their sprites, and trees that rise and sink. The tint tests fill a map with known
// colours through SpawnMaps, set currentStage, spawn a piece and read its children's colours. Lamp
// tests run frames of chosen lengths, while tree tests follow the local height over many steps.
// The order of spawning, changing the stage and stepping matters, since a piece takes its colours
// both when it is made and in its first frame.
class SceneryTest : public HazardsTest {
protected:
    // A piece whose three sprites take the three stage colours, and one sprite left alone.
    engine::GameObject* SpawnPiece() {
        return Spawn(R"({"name": "Piece", "components": [
            {"type": "ApplyColor", "objectsToBeUpdated": ["Ground", "Rocks"], "objectsToBeUpdatedColor2": ["Hill"],
             "objectsToBeUpdatedColor3": ["Mountain"]}],
            "children": [{"name": "Ground", "components": [{"type": "SpriteRenderer"}]},
                         {"name": "Rocks", "components": [{"type": "SpriteRenderer"}]},
                         {"name": "Hill", "components": [{"type": "SpriteRenderer"}]},
                         {"name": "Mountain", "components": [{"type": "SpriteRenderer"}]},
                         {"name": "Sign", "components": [{"type": "SpriteRenderer"}]}]})");
    }
    // The child must be one of the five that SpawnPiece makes, as the results of both lookups are
    // used directly.
    static Color ColorOf(engine::GameObject* piece, const char* child) {
        return piece->FindChild(child)->GetComponent<engine::SpriteRenderer>()->color;
    }
    // A map catalogue whose one map has distinct colours on each stage: stage s has
    // foreground (s/10, 0, 0), background (0, s/10, 0), far background (0, 0, s/10).
    MapManager* SpawnMaps() {
        engine::LogCapture quiet;  // the empty catalogue is reported; the test fills the map itself
        Spawn(R"({"name": "Maps", "components": [{"type": "MapManager", "catalogue": ""}]})");
        // The manager can be found as soon as it is spawned, before any frame. If it is not,
        // callers get null and stop at their ASSERT_NE.
        MapManager* maps = e->Get<MapManager>();
        if (!maps) return nullptr;
        for (size_t s = 0; s < maps->maps[0].stages.size(); ++s) {
            // Stage 3 gives 3 / 10, which rounds to the same float as the literal 0.3f, so the
            // tests can compare colours exactly. No stage gives white, so an untouched sprite is
            // easy to tell apart.
            const float f = static_cast<float>(s) / 10.0f;
            maps->maps[0].stages[s].foregroundColor = {f, 0, 0, 1};
            maps->maps[0].stages[s].backgroundColor = {0, f, 0, 1};
            maps->maps[0].stages[s].farBackgroundColor = {0, 0, f, 1};
        }
        return maps;
    }
};

TEST_F(SceneryTest, APieceCreatedDuringStageThreeTakesStageThreesColoursAndKeepsThem) {
    MapManager* maps = SpawnMaps();
    ASSERT_NE(maps, nullptr);
    Step();
    maps->currentStage = 3;
    engine::GameObject* piece = SpawnPiece();
    Step();
    EXPECT_EQ(ColorOf(piece, "Ground"), (Color{0.3f, 0, 0, 1}));
    EXPECT_EQ(ColorOf(piece, "Rocks"), (Color{0.3f, 0, 0, 1}));
    EXPECT_EQ(ColorOf(piece, "Hill"), (Color{0, 0.3f, 0, 1}));
    EXPECT_EQ(ColorOf(piece, "Mountain"), (Color{0, 0, 0.3f, 1}));
    EXPECT_EQ(ColorOf(piece, "Sign"), Color::White()) << "unlisted sprites keep their colours";

    maps->currentStage = 4;
    engine::GameObject* later = SpawnPiece();
    // Five frames give the older piece the chance to follow the stage change, which it must not
    // do; the newer one needs only the first of them.
    Step(5);
    EXPECT_EQ(ColorOf(piece, "Ground"), (Color{0.3f, 0, 0, 1})) << "the older piece keeps stage 3's tint";
    EXPECT_EQ(ColorOf(later, "Ground"), (Color{0.4f, 0, 0, 1}));
}

TEST_F(SceneryTest, APieceHasItsStageColoursAsSoonAsItIsMadeBeforeItsFirstFrame) {
    // A piece made in the middle of a frame is drawn at that frame's end, before its Start.
    MapManager* maps = SpawnMaps();
    ASSERT_NE(maps, nullptr);
    Step();
    maps->currentStage = 2;
    engine::GameObject* piece = SpawnPiece();
    // No Step comes between spawning and this check, so the tint must have been applied during the
    // spawn itself.
    EXPECT_EQ(ColorOf(piece, "Ground"), (Color{0.2f, 0, 0, 1}));
    EXPECT_EQ(ColorOf(piece, "Mountain"), (Color{0, 0, 0.2f, 1}));
    // The stage changes before the piece's first frame: the first frame decides.
    maps->currentStage = 3;
    Step();
    EXPECT_EQ(ColorOf(piece, "Ground"), (Color{0.3f, 0, 0, 1}));
}

TEST_F(SceneryTest, WithoutAMapCatalogueThePieceKeepsItsArtworkColours) {
    ASSERT_EQ(e->Get<MapManager>(), nullptr);
    // Capture starts before the piece exists, because the tint is tried both at creation and in
    // the first frame. The missing manager must still be reported exactly once over the two.
    engine::LogCapture log;
    engine::GameObject* piece = SpawnPiece();
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ApplyColor: MapManager intance not found!"), 1);
    EXPECT_EQ(ColorOf(piece, "Ground"), Color::White());
}

TEST_F(SceneryTest, AStageTheMapDoesNotHaveIsReportedAndLeavesTheColours) {
    MapManager* maps = SpawnMaps();
    ASSERT_NE(maps, nullptr);
    Step();
    // The number is far beyond the stages of the map, so the lookup must fail with a message
    // naming the stage instead of reading past the list.
    maps->currentStage = 40;
    engine::LogCapture log;
    engine::GameObject* piece = SpawnPiece();
    Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no stage 40"));
    EXPECT_EQ(ColorOf(piece, "Ground"), Color::White());
}

// ---------------------------------------------------------------- lamps

struct LampCase {
    float frameTime;
    int framesPerChange;  // with animationTime 0.5: the first frame at which more than 0.5 s has passed
    friend std::ostream& operator<<(std::ostream& os, const LampCase& c) { return os << "frames of " << c.frameTime; }
};

class LampTest : public SceneryTest, public ::testing::WithParamInterface<LampCase> {};

// The lamp moves to the next index before it shows a sprite, so lamp_1 comes first and lamp_0 only
// after the wrap. Until the first change it keeps the sprite that its renderer started with.
TEST_P(LampTest, ALampShowsOneTwoZeroOneAndChangesOnlyAfterMoreThanItsTime) {
    const LampCase& c = GetParam();
    engine::GameObject* lamp = Spawn(R"({"name": "Lamp", "components": [
        {"type": "SpriteRenderer", "sprite": "effects/lamp_2.svg"},
        {"type": "LampAnimator", "sprites": ["effects/lamp_0.svg", "effects/lamp_1.svg", "effects/lamp_2.svg"],
         "animationTime": 0.5}]})");
    auto shown = [&] { return lamp->GetComponent<engine::SpriteRenderer>()->sprite.path; };
    const char* order[] = {"effects/lamp_1.svg", "effects/lamp_2.svg", "effects/lamp_0.svg", "effects/lamp_1.svg"};
    std::string before = "effects/lamp_2.svg";  // whatever the renderer held first
    for (const char* next : order) {
        // Each change needs the full count of frames again, so time left over is not carried on.
        // With frames of 0.25 s a change comes at 0.75 s; carrying the extra 0.25 would bring the
        // next one after two frames instead of three.
        for (int f = 1; f < c.framesPerChange; ++f) {
            e->Frame(c.frameTime);
            ASSERT_EQ(shown(), before);
        }
        e->Frame(c.frameTime);
        ASSERT_EQ(shown(), next);
        before = next;
    }
}

// 0.3 s passes the limit at the second frame (0.6). Two frames of 0.25 s make exactly 0.5, which
// is not yet more, so the change waits for the third. Frames of 0.1 s need six.
INSTANTIATE_TEST_SUITE_P(FrameTimes, LampTest,
                         ::testing::Values(LampCase{0.3f, 2}, LampCase{0.25f, 3}, LampCase{0.1f, 6}));

// ---------------------------------------------------------------- jungle trees

constexpr const char* kTree = R"({"name": "Tree", "components": [
    {"type": "JungleTree", "minHeight": [0, 1, 0], "maxHeight": [0, 4, 0], "animationSpeed": 2}]})";

TEST_F(SceneryTest, TreesAppearingWithinOneSecondOfRealTimeStartAtTheSameHeight) {
    // The holder is away from the origin, so the heights show that a tree works in local
    // coordinates: they lie between 1 and 4 despite the parent's y of −2.
    engine::GameObject* holder = Spawn(R"({"name": "Piece", "position": [30, -2]})");
    // A tree's height after its first frame: its starting height and one step towards the top.
    auto firstHeight = [&] {
        engine::GameObject* tree = Spawn(kTree, holder);
        Step();
        return tree->transform().localPosition.y;
    };
    const float first = firstHeight();
    EXPECT_TRUE(first >= 1.0f && first <= 4.0f) << first;
    Step(20);
    EXPECT_LT(e->time().realtime, 1.0);
    // The starting height depends on the whole second of real time, and each tree has made one
    // equal step from it, so the two heights match exactly.
    EXPECT_EQ(firstHeight(), first) << "the same whole second of real time";
    while (e->time().realtime < 3.5) Step();
    // The loop above stops in the middle of second 3, so the frame that firstHeight runs cannot
    // slip into the next second.
    EXPECT_NE(firstHeight(), first) << "another second, another height";
}

TEST_F(SceneryTest, ATreeLeavesTheSharedRandomSequenceAlone) {
    // A second engine runs the same number of frames but gets no tree. If the tree drew from the
    // shared generator, the two sequences would be out of step and the next values would differ.
    auto plain = testing_support::MakeEngine();
    e->RunFrames(2);
    plain->RunFrames(2);
    Spawn(kTree);
    e->RunFrames(2);
    plain->RunFrames(2);
    EXPECT_EQ(e->random().NextU32(), plain->random().NextU32())
        << "the game's other random choices must not repeat each time a tree appears";
}

TEST_F(SceneryTest, ATreeRisesTowardsItsTopTurnsNearItAndSinksTowardsItsBottom) {
    engine::GameObject* tree = Spawn(kTree);
    auto* jt = tree->GetComponent<JungleTree>();
    Step();
    // Set after the first frame, since that frame places the tree at its own starting height and
    // would overwrite this one.
    tree->transform().localPosition = {0, 1.5f, 0};
    float last = 1.5f;
    int frames = 0;
    // MovingUp is read before each step, so last ends as the height at which the direction
    // flipped. The cap of 2000 steps, 40 s, ends the loop if it never does.
    while (jt->MovingUp() && frames++ < 2000) {
        Step();
        EXPECT_GE(tree->transform().localPosition.y, last) << "rising";
        last = tree->transform().localPosition.y;
    }
    ASSERT_FALSE(jt->MovingUp());
    // The turn comes within one percent of the end: above 3.96 for a top of 4, and below 1.01 for
    // a bottom of 1 on the way down.
    EXPECT_GT(last, 0.99f * 4.0f);
    frames = 0;
    while (!jt->MovingUp() && frames++ < 2000) {
        Step();
        EXPECT_LE(tree->transform().localPosition.y, last) << "sinking";
        last = tree->transform().localPosition.y;
    }
    ASSERT_TRUE(jt->MovingUp());
    EXPECT_LT(last, 1.01f * 1.0f);
    // Both end points lie on the y axis, so turning between them must not push the tree sideways.
    EXPECT_NEAR(tree->transform().localPosition.x, 0.0f, 1e-5f);
}

TEST(JungleTreeSlerpTest, InterpolatesDirectionAndLengthSeparately) {
    using engine::Vec3;
    struct Case {
        Vec3 a, b;
        float t;
        Vec3 expected;
    };
    const float r = std::sqrt(0.5f);
    // The quarter turn shows the two parts apart: the length goes halfway from 1 to 2, giving 1.5,
    // and the direction goes to 45 degrees, giving 1.5 × 0.7071 = 1.0607 on each axis. A straight
    // blend would give (0.5, 1).
    const Case cases[] = {
        {{0, 1, 0}, {0, 3, 0}, 0.5f, {0, 2, 0}},                // same direction: lengths blend
        {{1, 0, 0}, {0, 2, 0}, 0.5f, {1.5f * r, 1.5f * r, 0}},  // a quarter turn: halfway round, length 1.5
        {{1, 0, 0}, {0, 1, 0}, 1.5f, {0, 1, 0}},                // t is clamped
        {{0, 0, 0}, {0, 2, 0}, 0.25f, {0, 0.5f, 0}},            // from zero: a straight blend
    };
    for (const Case& c : cases) {
        Vec3 got = JungleTree::Slerp(c.a, c.b, c.t);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
    }
    // Opposite directions still turn through a half circle and end on B.
    Vec3 half = JungleTree::Slerp({0, 1, 0}, {0, -1, 0}, 0.5f);
    // Only the length is checked, because a half circle may pass on any side. A straight blend of
    // the two vectors would collapse to zero here.
    EXPECT_NEAR(std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z), 1.0f, 1e-5f);
    Vec3 end = JungleTree::Slerp({0, 1, 0}, {0, -1, 0}, 1.0f);
    EXPECT_NEAR(end.y, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace hazards_tests
