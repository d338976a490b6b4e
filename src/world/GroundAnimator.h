#pragma once
// The ground scroller: it makes the course of the selected map. It keeps a ring of ten ground
// pieces, a ring of background pieces and a ring of far-background pieces, moves them left on
// every physics step (the two background layers slower) and replaces each piece that has left the
// screen with the next piece of the stage's layout at the right end of its ring. Six lettered
// marker posts stand along each stage. It measures the distance, announces it, and ends the stage
// when the vehicle reaches its end (1000 world units, 1200 for the fifth stage): it stops itself and
// raises `endStageEvent` or `endLevelEvent`, and works out the stage's result (getStageData).
//
// Its first frame starts the game: it raises `readyEvent`, on which the game flow brings up the
// main menu and has it build the menu's attract stage. The flow drives it through OnMenu,
// OnNewGame, OnNewStage, OnPause and OnGameContinue. A generated map's layouts are rewritten from
// its typed name and the level on every build, so equal names give equal courses.
//
// The scroller's own position is the origin of the layout; pieces are spawned with its rotation
// under `groundCenter`. A finished course stays paused through a pause and continue of the game:
// only the next build moves it again.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "world/StageData.h"

#include <string>
#include <vector>

struct Map;
struct Stage;
class Player;

namespace engine {
class GameObject;
}

/// What the scene sets on the ground scroller; a spawned copy takes it whole and builds its
/// course when it runs.
struct GroundAnimatorDef {
    engine::TemplateRef milestonePrefab;  ///< the marker post; carries a Milestone
    engine::ObjectLink groundCenter;      ///< parent of every spawned piece and post
    float initialSpeed = 10.0f;           ///< base scrolling speed, world units per second
    float minPositionX = -30.0f;          ///< a piece left of this is replaced; the first pieces start here
};

class GroundAnimator : public engine::Component, public GroundAnimatorDef {
public:
    /// The length of stages 1 to 4 and of stage 5, measured as the vehicle's place on the course.
    static constexpr float kStageLength = 1000.0f;
    static constexpr float kLastStageLength = 1200.0f;
    /// Ground pieces in the ring, and the width of each.
    static constexpr int kGroundSlots = 10;
    static constexpr float kPieceWidth = 10.0f;
    static constexpr int kMilestones = 6;
    /// Heights above the scroller and spacing of the two background layers.
    static constexpr float kBackgroundHeight = 7.0f;
    static constexpr float kBackgroundSpacing = 6.2f;
    static constexpr float kFarBackgroundHeight = 8.5f;
    static constexpr float kFarBackgroundSpacing = 12.8f;
    static constexpr float kFarBackgroundStep = 11.0f;  ///< per slot, when a far piece is replaced
    /// How fast the two background layers move against the ground.
    static constexpr float kBackgroundParallax = 0.2f;
    static constexpr float kFarBackgroundParallax = 0.05f;

    GroundAnimator() = default;
    GroundAnimator(const GroundAnimator& other);

    /// The vehicle's distance from the start of the level, every physics step while scrolling.
    engine::Event<float> distanceChangedEvent;
    engine::Event<> endStageEvent;  ///< once, at the end of stages 1 to 4
    engine::Event<> endLevelEvent;  ///< once, at the end of stage 5
    engine::Event<> readyEvent;     ///< on the first frame: the game may begin (the main menu comes up)

    std::vector<engine::TemplateRef> prefabs;               ///< ground pieces by piece id (from the map)
    std::vector<engine::TemplateRef> backgroundPrefabs;     ///< background pieces by id (from the map)
    std::vector<engine::TemplateRef> farBackgroundPrefabs;  ///< far-background pieces by id (from the map)
    std::vector<Stage>* levels = nullptr;                   ///< the stage records of the map shown (shared with it)
    float speed = 0.0f;                                     ///< current scrolling speed
    float height = 0.0f;                                    ///< height of the next ground piece above the scroller
    bool ready = false;                                     ///< a course is built
    bool paused = false;   ///< scrolling is suspended (a pause, or the stage end reached)
    bool started = false;  ///< scrolling is on (set by the game flow)
    std::vector<engine::Ref<engine::GameObject>> chunks;               ///< the ground ring
    std::vector<engine::Ref<engine::GameObject>> backgroundChunks;     ///< the background ring
    std::vector<engine::Ref<engine::GameObject>> farBackgroundChunks;  ///< the far-background ring
    std::vector<engine::Ref<engine::GameObject>> milestones;           ///< the stage's posts (none in the menu)
    Map* currentMap = nullptr;                                         ///< the map whose course is shown
    int gameLevel = 0;                                                 ///< the level the course is built for
    int stage = 0;                                                     ///< the stage shown (0 = menu)
    int slotToInsert = 0;                                              ///< next ground slot to check for replacement
    int slotBackgroundToInsert = 0;                                    ///< next background slot to check
    int slotFarBackgroundToInsert = 0;                                 ///< next far-background slot to check
    int prefabToInsert = 0;                                            ///< next entry of the stage's ground layout
    int backgroundPrefabToInsert = 0;                                  ///< next entry of the stage's background list
    int farBackgroundPrefabToInsert = 0;  ///< next entry of the stage's far-background list
    int distance = 0;                     ///< ground pieces added while scrolling since the build
    float distanceTraveled = 0.0f;        ///< world units scrolled since the stage was built
    float totalDistanceTraveled = 0.0f;   ///< distance of the level before this stage: 1000 × (stage − 1)
    float playerPosition = 0.0f;          ///< the vehicle's world x, from its position event
    float stageStartTime = 0.0f;          ///< game time at which the stage was built
    bool levelCompleted = false;          ///< a level was completed since the last menu or new game

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    /// Raises readyEvent: the game flow brings up the main menu, which builds the attract stage.
    void Start() override;
    /// Every physics step while a course is built and not paused: replaces at most one piece
    /// per ring, then scrolls when started.
    void FixedUpdate() override;

    /// Builds stage S for level L (the menu's attract stage is stage 0).
    void NewStage(int l, int s);
    /// The finished stage's result: its end letter, time, par time, record and bonus. A new
    /// record is stored and saved.
    StageData getStageData();
    /// Takes the map's pieces and stages.
    void SetNewMap(Map& map);
    /// Rewrites the layouts of every stage but the menu's from SEED (positions 6 on).
    void GenerateStage(int seed, int maxPrefab);
    /// The seed of a typed name: see StageGenerator.
    static int ConvertMapNameToSeed(const std::string& name);
    /// Destroys every marker post and every piece of the three rings.
    void Destroylevel();
    void CreateGround(Stage& s, int limit);
    void CreateBackground(Stage& s);
    void CreateFarBackground(Stage& s);
    void CreateNewChunk(Stage& s);
    void CreateNewBackgroundChunk(Stage& s);
    void CreateNewFarBackgroundChunk(Stage& s);
    /// Scrolls one physics step and tests for the stage end.
    void MoveChunks();
    void StartGroundMovement() { started = true; }
    void StopGroundMovement() { started = false; }

    // What the game flow asks of the ground as it moves.
    /// The main menu: MAP's attract stage is built.
    void OnMenu(Map& map);
    /// A new game: stage 1 of MAP's level to play is built (the flow starts it after the count-down).
    void OnNewGame(Map& map);
    /// A stage starts or restarts: it is built, and scrolls once the flow starts it again.
    void OnNewStage(int level, int newStage);
    void OnPause();
    void OnGameContinue();
    void OnSpeedChange(float value);
    void OnPositionChange(float value);
    void OnPlayerDeath();

    /// The stage record whose ground layout stage S uses: record 6 for stage 1 once a level has
    /// been completed, record S otherwise; null when the map has no such record.
    Stage* GroundStage(int s);
    /// The vehicle's place on the course this step: where the stage end is measured.
    float CoursePosition() const { return distanceTraveled + playerPosition; }
    /// The stage has reached its end and waits for the next build.
    bool StageFinished() const { return stageFinished_; }
    /// The last distance announced by distanceChangedEvent (the status line's "distance").
    float LastDistance() const { return lastDistance_; }

private:
    const Map* catalogueData_ = nullptr;  // the catalogue's storage when currentMap lies in it
    engine::GameObject* SpawnPiece(const engine::TemplateRef& tmpl, engine::Vec3 position);
    const engine::TemplateRef* GroundTemplate(int id);
    const engine::TemplateRef* ListTemplate(const std::vector<engine::TemplateRef>& list, int id, const char* before,
                                            const char* after);
    engine::Vec3 Origin() const;
    void FollowVehicle();

    engine::Ref<Player> followed_;     // the vehicle whose events the ground follows
    bool stageFinished_ = false;       // the end event of this build was raised
    std::vector<engine::Vec3> chain_;  // MoveChunks: groundCenter's places up to the root
    float lastDistance_ = 0.0f;        // the last distance announced (the status line shows it)
};
