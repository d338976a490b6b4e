// The ground scroller: pieces by level, heights, marker posts, the background entry point, the
// stage end, the stage result and generated layouts.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "progress/GameData.h"
#include "support/TestEngine.h"
#include "world/GroundAnimator.h"
#include "world/Map.h"
#include "world/Stage.h"
#include "world/StageGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Drives the ground scroller by hand on a made-up map and checks what it places, where, and when
// it ends a stage. The fixture registers tiny templates whose object names carry their numbers, so
// a course can be read back as a list of names. Tests edit the fixture's map and then call
// NewStage, which works because the scroller uses that same map and not a copy. Scrolling is
// stepped by direct FixedUpdate calls, with the started flag set first, so each test controls
// exactly how far the course moves. Distances, speeds and end events are then read from the
// scroller's fields and subscriptions.
constexpr int kPieces = 10;      // ground templates "test/Piece0".."test/Piece9"
constexpr int kBackgrounds = 8;  // "test/Back0".."test/Back7"
constexpr int kFar = 3;          // "test/Far0".."test/Far2"

class GroundTest : public ::testing::Test {
protected:
    // The order matters: templates are registered before anything refers to them, the GameData
    // object is spawned before the scroller, and the scroller's post template and centre are set
    // before its first frame. The map comes last, once that frame has passed.
    void SetUp() override {
        engine = testing_support::MakeEngine();
        auto put = [&](const std::string& name, const std::string& json) {
            auto t = testing_support::MakeTemplate(*engine, json, name + ".json");
            engine->templates().Put(name, t);
            // Keeps a share of each template, so that it lives as long as the fixture does.
            kept.push_back(t);
        };
        auto plain = [](const std::string& object) {
            return R"({"version": 1, "root": {"name": ")" + object + R"("}})";
        };
        for (int i = 0; i < kPieces; ++i) put("test/Piece" + std::to_string(i), plain("Piece" + std::to_string(i)));
        for (int i = 0; i < kBackgrounds; ++i) put("test/Back" + std::to_string(i), plain("Back" + std::to_string(i)));
        for (int i = 0; i < kFar; ++i) put("test/Far" + std::to_string(i), plain("Far" + std::to_string(i)));
        put("test/Post", R"({"version": 1, "root": {"name": "Post", "components": [
            {"type": "Milestone", "milestone": "Label"}], "children": [
            {"name": "Label", "components": [{"type": "TextLabel"}]}]}})");
        put("test/Data", R"({"version": 1, "root": {"name": "Data", "components": [
            {"type": "GameData", "loadOnStart": false}]}})");

        auto scroller = testing_support::MakeTemplate(*engine, R"({"version": 1, "root": {"name": "Ground",
            "components": [{"type": "GroundAnimator", "initialSpeed": 10}],
            "children": [{"name": "Center"}]}})",
                                                      "ground.json");
        kept.push_back(scroller);
        engine->Spawn(engine->templates().Get("test/Data").get());
        engine::GameObject* g = engine->Spawn(scroller.get());
        ground = g->GetComponent<GroundAnimator>();
        ground->milestonePrefab = Ref("test/Post");
        ground->groundCenter.object = g->FindChild("Center");
        {
            LogCapture quiet;  // no game flow in this scene: its first frame says so
            engine->RunFrames(1);
        }
        map = MakeMap();
        ground->SetNewMap(map);
    }

    engine::TemplateRef Ref(const std::string& name) {
        engine::TemplateRef r;
        r.name = name;
        r.library = &engine->templates();
        return r;
    }

    // Builds seven stage records: 0 is the menu, 1 to 5 are the stages, and 6 is the second layout
    // for stage 1 after a completed level.
    Map MakeMap() {
        Map m;
        m.name = "Test";
        for (int i = 0; i < kPieces; ++i) m.prefabs.push_back(Ref("test/Piece" + std::to_string(i)));
        for (int i = 0; i < kBackgrounds; ++i) m.backgroundPrefabs.push_back(Ref("test/Back" + std::to_string(i)));
        for (int i = 0; i < kFar; ++i) m.farBackgroundPrefabs.push_back(Ref("test/Far" + std::to_string(i)));
        for (int s = 0; s < 7; ++s) {
            Stage st;
            st.menu = s == 0;
            st.level.assign(20, 0);
            // All other entries are 0, so the name of the first piece tells the record: a course
            // built from record 6 starts with "Piece6".
            st.level[0] = s;  // which record a course was built from
            // Entry i names template i, so the first background piece shows directly at which
            // entry the list was entered.
            for (int i = 0; i < kBackgrounds; ++i) st.background.push_back(i);
            st.farBackground = {0, 1, 2, 0, 1};
            st.milestoneColor = {1.0f, 0.5f, 0.0f, 1.0f};
            m.stages.push_back(st);
        }
        return m;
    }

    // An empty slot becomes "-", so a gap shows up as a mismatch at its place instead of a null
    // access.
    std::vector<std::string> Names(const std::vector<engine::Ref<engine::GameObject>>& ring) {
        std::vector<std::string> out;
        for (const auto& r : ring) out.push_back(r ? r->name : "-");
        return out;
    }
    // Neither this nor X checks for an empty reference, so a test must be sure that the slot is
    // filled before it asks.
    float Y(const engine::Ref<engine::GameObject>& r) { return r->transform().position().y; }
    float X(const engine::Ref<engine::GameObject>& r) { return r->transform().position().x; }

    std::unique_ptr<engine::Engine> engine;
    std::vector<std::shared_ptr<const engine::ObjectTemplate>> kept;
    GroundAnimator* ground = nullptr;
    Map map;
};

// A rise lifts its own piece, while a fall lowers only what follows it. At level 0, entry 4
// already stands at 0.5, entry 5 still stands at 0.5, and the flat after it is back at 0. An entry
// whose hundreds exceed the level becomes the plain piece 0 and leaves the height alone, so 104
// changes nothing at level 0 but adds 0.5 at level 1.
TEST_F(GroundTest, LevelHundredsGatePiecesAndSlopesMoveTheHeightOfThePiecesAfterThem) {
    // Entries: flat, rise, flat, fall, flat, 104 (a rise from level 1), 105 (a fall from level 1),
    // flat, 8 (a rise), flat.
    map.stages[1].level = {0, 4, 0, 5, 0, 104, 105, 0, 8, 0};
    struct Case {
        int level;
        std::vector<std::string> names;
        std::vector<float> heights;
    } cases[] = {
        {0,
         {"Piece0", "Piece4", "Piece0", "Piece5", "Piece0", "Piece0", "Piece0", "Piece0", "Piece8", "Piece0"},
         {0, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0.5f, 0.5f}},
        // The entry 105 places a fall but leaves the height: only the entry 5 itself lowers it.
        {1,
         {"Piece0", "Piece4", "Piece0", "Piece5", "Piece0", "Piece4", "Piece5", "Piece0", "Piece8", "Piece0"},
         {0, 0.5f, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f}},
    };
    for (const auto& k : cases) {
        ground->NewStage(k.level, 1);
        EXPECT_EQ(Names(ground->chunks), k.names) << "level " << k.level;
        for (int i = 0; i < kPieces; ++i) {
            EXPECT_NEAR(Y(ground->chunks[i]), k.heights[i], 1e-5f) << "level " << k.level << " piece " << i;
            // Ten pieces, 10 units apart, run from x = -30 to x = 60.
            EXPECT_NEAR(X(ground->chunks[i]), -30.0f + 10.0f * i, 1e-5f);
        }
    }
}

TEST_F(GroundTest, PiecesAddedWhileScrollingClimbByFourTenthsAndJoinTheRightEnd) {
    // The first ten entries fill the ring at the start, so the first piece added while scrolling
    // is entry 10, the rise. Entry 205 counts because the level is 2; it places a fall but leaves
    // the height at 0.
    map.stages[1].level = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 5, 0, 205, 0};
    ground->NewStage(2, 1);
    ground->started = true;
    std::vector<float> heights;
    std::vector<std::string> names;
    // The step limit ends the loop even if the course never moves; the size check below then
    // reports the missing pieces.
    for (int step = 0; step < 400 && names.size() < 6; ++step) {
        int before = ground->distance;
        ground->FixedUpdate();
        if (ground->distance != before) {
            // The insert slot has already moved on when the distance changes, so the newest piece
            // is one slot back. Adding kPieces first keeps the index valid at slot 0, where (0 +
            // 10 - 1) % 10 gives 9.
            auto& piece = ground->chunks[(ground->slotToInsert + kPieces - 1) % kPieces];
            names.push_back(piece->name);
            heights.push_back(Y(piece));
            // 100 units on from the piece it replaced, which had just passed -30.
            EXPECT_NEAR(X(piece), 70.0f, 0.5f);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Piece4", "Piece0", "Piece5", "Piece0", "Piece5", "Piece0"}));
    const float expected[] = {0.4f, 0.4f, 0.4f, 0.0f, 0.0f, 0.0f};
    ASSERT_EQ(heights.size(), 6u);
    for (size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], expected[i], 1e-5f) << i;
}

TEST_F(GroundTest, APieceIdOutsideTheTemplatesFallsBackToTemplateZeroWithAWarning) {
    // Valid piece ids run from 0 to 9, so 12 misses above and -3 below. With exactly ten entries
    // each is placed once, which is why each warning is expected once.
    map.stages[1].level = {12, 0, -3, 0, 0, 0, 0, 0, 0, 0};
    // Stage 1 enters its background at entry 2, so the bad id 9 is the first one placed and its
    // fallback is seen in slot 0.
    map.stages[1].background = {0, 0, 9, 0, 0, 0, 0, 0};
    map.stages[1].farBackground = {7, 0};
    LogCapture log;
    ground->NewStage(0, 1);
    EXPECT_EQ(ground->chunks[0]->name, "Piece0");
    EXPECT_EQ(ground->chunks[2]->name, "Piece0");
    EXPECT_EQ(log.Count(LogLevel::Warning, "No prefab with id = 12 creating default with id = 0"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "No prefab with id = -3 creating default with id = 0"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "No background prefab with id = 9 creating default with id = 0"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "CreateFarBackground: Prefab not found index=7"), 1);
    EXPECT_EQ(ground->backgroundChunks[0]->name, "Back0");
}

// Neighbouring stages share a letter: stage 1 ends with F and stage 2 begins with it. The first
// letter therefore moves on by five a stage, which puts stage 5 at U and its sixth post at Z.
TEST_F(GroundTest, EveryStageHasItsSixLetteredPostsAndTheMenuNone) {
    struct Case {
        int stage;
        const char* letters;
    } cases[] = {{1, "ABCDEF"}, {2, "FGHIJK"}, {5, "UVWXYZ"}};
    for (const auto& k : cases) {
        ground->NewStage(0, k.stage);
        for (int i = 0; i < 6; ++i) {
            auto& post = ground->milestones[i];
            ASSERT_TRUE(post) << k.stage;
            EXPECT_NEAR(X(post), 190.0f + 200.0f * i, 1e-4f);
            EXPECT_NEAR(Y(post), -8.0f, 1e-4f);
            auto* label = post->FindChild("Label")->GetComponent<engine::TextLabel>();
            EXPECT_EQ(label->text, std::string(1, k.letters[i]));
            // 0.5 × 255 is 127.5, kept as 128, so the label shows about 0.502. The tight tolerance
            // would reject a plain 0.5.
            EXPECT_NEAR(label->color.g, 128.0f / 255.0f, 1e-6f) << "the stage's colour at 8 bits";
        }
    }
    ground->NewStage(0, 0);
    for (auto& post : ground->milestones) EXPECT_FALSE(post);
    // Gives the engine a frame to clear the old course; the count below then adds one for each
    // label still alive.
    engine->RunFrames(1);
    int posts = 0;
    for (auto* m : engine->FindObjectsOfType<engine::TextLabel>()) posts += !m->gameObject().IsDestroyed();
    EXPECT_EQ(posts, 0) << "the old course went with the rebuild";
}

TEST_F(GroundTest, TheBackgroundOfStageSIsEnteredAtEntrySPlusOne) {
    for (int s : {0, 1, 3}) {
        ground->NewStage(0, s);
        EXPECT_EQ(ground->backgroundChunks[0]->name, "Back" + std::to_string(s + 1));
        // Background pieces are 6.2 units apart and far ones 12.8, and both rows start at x = -30
        // like the ground.
        EXPECT_NEAR(X(ground->backgroundChunks[1]), -30.0f + 6.2f, 1e-4f);
        EXPECT_NEAR(Y(ground->backgroundChunks[1]), 7.0f, 1e-4f);
        EXPECT_EQ(ground->farBackgroundChunks.size(), 5u);
        EXPECT_NEAR(X(ground->farBackgroundChunks[2]), -30.0f + 2 * 12.8f, 1e-4f);
        EXPECT_NEAR(Y(ground->farBackgroundChunks[2]), 8.5f, 1e-4f);
    }
}

TEST_F(GroundTest, AfterACompletedLevelStageOneUsesTheSecondLayoutWithTheFirstStagesScenery) {
    // Record 6 gets scenery of its own, so taking the background from it would show as "Back7"
    // instead of "Back2".
    map.stages[6].background = {7, 7, 7, 7, 7, 7, 7, 7};
    ground->NewStage(1, 1);
    EXPECT_EQ(ground->chunks[0]->name, "Piece1");
    ground->levelCompleted = true;
    ground->NewStage(1, 1);
    EXPECT_EQ(ground->chunks[0]->name, "Piece6");
    EXPECT_EQ(ground->backgroundChunks[0]->name, "Back2") << "scenery of stage record 1";
    // With the level completed, stage 2 still builds from its own record.
    ground->NewStage(1, 2);
    EXPECT_EQ(ground->chunks[0]->name, "Piece2");
}

// The end is judged by the vehicle's place on the course, which is the distance travelled plus its
// x. With the vehicle at -8, a distance of 1008 puts it at exactly 1000. Stage 5 runs to 1200 and
// raises the level event instead of the stage event.
TEST_F(GroundTest, TheStageEndsOnceWhenTheVehicleReachesItsEnd) {
    struct Case {
        int stage;
        float end;
    } cases[] = {{1, 1000.0f}, {2, 1000.0f}, {4, 1000.0f}, {5, 1200.0f}};
    for (const auto& k : cases) {
        int stageEnds = 0, levelEnds = 0;
        auto a = ground->endStageEvent.Subscribe([&] { ++stageEnds; });
        auto b = ground->endLevelEvent.Subscribe([&] { ++levelEnds; });
        ground->levelCompleted = false;
        ground->OnNewStage(0, k.stage);
        ground->started = true;
        ground->OnPositionChange(-8.0f);
        // At zero speed the update adds no distance, so the value set by hand is the one compared
        // with the end.
        ground->speed = 0.0f;
        ground->distanceTraveled = k.end - 0.1f + 8.0f;  // the vehicle at 0.1 before the end
        ground->FixedUpdate();
        EXPECT_EQ(stageEnds + levelEnds, 0) << k.stage;
        ground->distanceTraveled = k.end + 8.0f;
        ground->FixedUpdate();
        // The second update at the same place shows that the event is not raised twice.
        ground->FixedUpdate();
        EXPECT_TRUE(ground->paused);
        EXPECT_EQ(stageEnds, k.stage == 5 ? 0 : 1) << k.stage;
        EXPECT_EQ(levelEnds, k.stage == 5 ? 1 : 0) << k.stage;
        EXPECT_EQ(ground->levelCompleted, k.stage == 5);
        // The handlers hold references to this pass's counters, so they must be gone before the
        // next pass.
        ground->endStageEvent.Unsubscribe(a);
        ground->endLevelEvent.Unsubscribe(b);
    }
}

TEST_F(GroundTest, TheMenuStageNeverEnds) {
    int ends = 0;
    ground->endStageEvent.Subscribe([&] { ++ends; });
    ground->endLevelEvent.Subscribe([&] { ++ends; });
    ground->NewStage(0, 0);
    ground->started = true;
    // Far beyond the 1200 of the longest stage, so any end that applied to the menu would have
    // been reached.
    ground->distanceTraveled = 5000.0f;
    ground->FixedUpdate();
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(ground->paused);
}

TEST_F(GroundTest, ThePlaceInTheBandSetsTheSpeedAndLeftOfTheBandItGoesNoSlower) {
    // The speeds follow 10 × (0.9 + 0.5 × place): place 0.5 gives 11.5 and place 1 gives 14. Below
    // 0 the place counts as 0, so the speed stays at 9, while 1.5 is not capped and gives 16.5.
    const struct {
        float place, speed;
    } cases[] = {
        {1.0f, 14.0f}, {0.5f, 11.5f}, {0.0f, 9.0f}, {-0.5f, 9.0f}, {-1.8f, 9.0f}, {-3.0f, 9.0f}, {1.5f, 16.5f},
    };
    for (const auto& c : cases) {
        ground->OnSpeedChange(c.place);
        EXPECT_FLOAT_EQ(ground->speed, c.speed) << c.place;
    }
}

TEST_F(GroundTest, ScrollingMovesEachLayerAtItsOwnPaceAndAnnouncesTheDistance) {
    ground->NewStage(0, 2);
    ground->started = true;
    ground->OnPositionChange(-10.0f);
    ground->OnSpeedChange(1.0f);  // at the right edge of the band: 1.4 × 10
    EXPECT_FLOAT_EQ(ground->speed, 14.0f);
    std::vector<float> distances;
    ground->distanceChangedEvent.Subscribe([&](float d) { distances.push_back(d); });
    // Positions are read before the step and from the middle of the rings, away from the left end
    // where pieces are recycled and would jump.
    float post = X(ground->milestones[0]), piece = X(ground->chunks[5]);
    float back = X(ground->backgroundChunks[5]), far = X(ground->farBackgroundChunks[3]);
    ground->FixedUpdate();
    // One step is 0.28 units. Posts and ground pieces move by all of it, the background by 0.056
    // and the far background by 0.014.
    const float step = 14.0f * 0.02f;
    EXPECT_NEAR(X(ground->milestones[0]), post - step, 1e-4f);
    EXPECT_NEAR(X(ground->chunks[5]), piece - step, 1e-4f);
    EXPECT_NEAR(X(ground->backgroundChunks[5]), back - 0.2f * step, 1e-4f);
    EXPECT_NEAR(X(ground->farBackgroundChunks[3]), far - 0.05f * step, 1e-4f);
    ASSERT_EQ(distances.size(), 1u);
    // distance + the level before this stage + the vehicle's x + 10
    EXPECT_NEAR(distances[0], step + 1000.0f - 10.0f + 10.0f, 1e-3f);

    ground->OnPlayerDeath();
    EXPECT_EQ(ground->speed, 0.0f) << "the ground stops with the vehicle";
}

TEST_F(GroundTest, AContinueDuringTheSummaryKeepsAFinishedCoursePaused) {
    int ends = 0;
    ground->endStageEvent.Subscribe([&] { ++ends; });
    ground->NewStage(0, 1);
    ground->started = true;
    ground->distanceTraveled = 1000.0f;
    ground->FixedUpdate();
    ASSERT_EQ(ends, 1);
    ground->OnPause();
    // Stopped by hand, so the check after the continue proves that the clock is set running again
    // even though the course stays paused.
    engine->time().timeScale = 0.0f;
    ground->OnGameContinue();
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_TRUE(ground->paused);
    ground->FixedUpdate();
    EXPECT_EQ(ends, 1);

    // An ordinary pause and continue goes on scrolling.
    ground->OnNewStage(0, 2);
    // The new stage has replaced the finished one, so this continue is allowed to lift the pause.
    ground->OnPause();
    EXPECT_TRUE(ground->paused);
    ground->OnGameContinue();
    EXPECT_FALSE(ground->paused);
}

// One finished stage: the inputs are the stage, the level, the whole seconds taken and the record
// kept before; the rest is what the result must show.
struct StageDataCase {
    int stage, level, seconds, stored;  // stored: the record already kept (100 for none)
    int bonus, record;                  // expected bonus and record afterwards
    const char* letter;
};

class StageResult : public GroundTest, public ::testing::WithParamInterface<StageDataCase> {};

TEST_P(StageResult, TimeRecordAndBonus) {
    const auto& k = GetParam();
    // Nothing is written for 100, because that is also what a missing record reads as.
    if (k.stored != 100) engine->Get<GameData>()->SetLevelStageTimeRecord(0, k.level, k.stage, k.stored);
    ground->NewStage(k.level, k.stage);
    // The start is set back by 0.7 s more than the whole seconds, so 65 means 65.7 elapsed. The
    // expected 65 shows that the time is cut off and not rounded.
    ground->stageStartTime = engine->time().Now() - static_cast<float>(k.seconds) - 0.7f;
    // This call also stores a new record. The returned topRecord is still the old one, while
    // GameData holds the new one afterwards.
    StageData d = ground->getStageData();
    // The letter is that of the last post before the stage's end. Stage 2 ends at 1000 and its
    // fifth post, J, stands at 990; stage 5 ends at 1200, past its sixth post, Z, at 1190.
    EXPECT_EQ(d.milestonePoint, k.letter);
    EXPECT_EQ(d.time, k.seconds);
    EXPECT_EQ(d.averageTime, 70);
    EXPECT_EQ(d.topRecord, k.stored);
    EXPECT_EQ(d.goodBonusPoints, k.bonus);
    EXPECT_EQ(engine->Get<GameData>()->GetLevelData(0, k.level).timeRecords[k.stage], k.record);
}

// A time under the par of 70 earns 10000 extra only if it also beats the record: 65 against 100
// gives 11000, but 60 against an equal 60 stays at 1000. On level 2, stage 5 starts from 30000 and
// gets the same extra.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageResult,
    ::testing::Values(StageDataCase{2, 0, 65, 100, 11000, 65, "J"},  // a new record under par
                      StageDataCase{2, 0, 80, 100, 1000, 80, "J"},   // a new record over par
                      StageDataCase{2, 0, 60, 60, 1000, 60, "J"},    // equal to the record: no record
                      StageDataCase{3, 0, 61, 50, 1000, 50, "O"},    // slower than the record
                      StageDataCase{1, 0, 20, 100, 11000, 20, "E"}, StageDataCase{4, 1, 90, 100, 1000, 90, "T"},
                      StageDataCase{5, 2, 80, 100, 30000, 80, "Z"},  // stage 5 on level 2
                      StageDataCase{5, 2, 65, 100, 40000, 65, "Z"}));

TEST_F(GroundTest, AGeneratedMapGivesTheSameCourseForTheSameNameAndLevel) {
    map.random = true;
    map.seed = "ROCK";
    for (auto& st : map.stages) st.level = std::vector<int>(40, 104);
    // Copied before the first build, so this map still holds the unrewritten layouts of 104 and
    // has to be generated afresh.
    Map other = map;
    ground->NewStage(1, 2);
    std::vector<std::string> first = Names(ground->chunks);
    std::vector<std::vector<int>> layouts;
    // Building a stage rewrites the layouts inside the map itself, so they can only be collected
    // after NewStage.
    for (auto& st : map.stages) layouts.push_back(st.level);
    for (size_t s = 1; s < layouts.size(); ++s)
        for (int k = 0; k < 6; ++k) EXPECT_EQ(layouts[s][k], 104) << "the opening is kept";
    EXPECT_EQ(layouts[0], std::vector<int>(40, 104)) << "the menu stage is not rewritten";

    // The map already holds generated layouts by now, so the same result means that building does
    // not depend on what an earlier build left there.
    ground->NewStage(1, 2);  // a restart
    EXPECT_EQ(Names(ground->chunks), first);
    ground->SetNewMap(other);
    ground->NewStage(1, 2);
    EXPECT_EQ(Names(ground->chunks), first) << "an equal name on another copy of the map";
    for (size_t s = 0; s < layouts.size(); ++s) EXPECT_EQ(other.stages[s].level, layouts[s]);

    ground->NewStage(2, 2);
    // Read from the second map, which is the one the scroller now rewrites.
    EXPECT_NE(other.stages[2].level, layouts[2]) << "another level, another course";
}

}  // namespace
