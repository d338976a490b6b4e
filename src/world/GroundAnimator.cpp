/*
 * Builds the course of the current stage and scrolls it to the left under the vehicle: ground, two
 * scenery layers and milestone posts. A new menu, game or stage leads to NewStage, which clears
 * the old pieces and fills one ring of slots per layer. Each physics step then replaces at most
 * one piece per ring that has passed the left edge, moves everything, announces the distance and
 * tests for the stage's end. The vehicle's events feed back its speed and position. Scrolling
 * needs `ready` and `started` set and `paused` clear.
 */
#include "world/GroundAnimator.h"

#include "audio/AudioManager.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/StatusBoard.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "progress/GameData.h"
#include "progress/ProgressStore.h"
#include "vehicle/Player.h"
#include "vehicle/PlayerController.h"
#include "world/Map.h"
#include "world/MapManager.h"
#include "world/Milestone.h"
#include "world/StageGenerator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kGroundWarning = "No prefab with id = ";
constexpr const char* kBackgroundWarning = "No background prefab with id = ";
constexpr const char* kFarBackgroundWarning = "CreateFarBackground: Prefab not found index=";
constexpr const char* kDefaultWarning = " creating default with id = 0";
}  // namespace

// A copy (a spawned prototype) takes the scene settings; the course is built when it runs.
GroundAnimator::GroundAnimator(const GroundAnimator& other) : engine::Component(other), GroundAnimatorDef(other) {}

void GroundAnimator::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "milestonePrefab", milestonePrefab);
    engine::Field(v, "groundCenter", groundCenter);
    engine::Field(v, "initialSpeed", initialSpeed);
    engine::Field(v, "minPositionX", minPositionX);
}

void GroundAnimator::Awake() {
    milestones.assign(kMilestones, {});
    ready = false;
    // The status line's distance: the vehicle's distance into the level, to a tenth of a unit.
    // The menu's attract stage lies before the level (its announced distance is negative): 0.
    engine().status().AddProvider(
        [this](nlohmann::ordered_json& line) {
            // For example, 123.46 becomes 1234.6, rounds to 1235 and is shown as 123.5.
            double d = stage == 0 ? 0.0 : std::max(0.0, static_cast<double>(lastDistance_));
            line["distance"] = std::round(d * 10.0) / 10.0;
        },
        this);
}

void GroundAnimator::Start() {
    // The map comes with the main menu the game flow brings up now.
    if (!readyEvent.HasSubscribers())
        engine::Log::Warning("GroundAnimator: no game flow follows the ground; no game starts");
    readyEvent.Raise();
}

// Copies the template lists but only points at the map and its stage records, so the map must
// outlive its use here.
void GroundAnimator::SetNewMap(Map& map) {
    engine::Log::Info("Set new map " + map.name + " prefabs = " + std::to_string(map.prefabs.size()));
    prefabs = map.prefabs;
    backgroundPrefabs = map.backgroundPrefabs;
    farBackgroundPrefabs = map.farBackgroundPrefabs;
    currentMap = &map;
    levels = &map.stages;
    // The map's own music (the catalogue's clips for it) plays from now on.
    if (AudioManager* audio = engine().Get<AudioManager>()) audio->SetClipSet(map.name);
    const MapManager* catalogue = engine().Get<MapManager>();
    // Only a map that lies inside the catalogue's own array is watched. The array's address is
    // kept so NewStage can tell when the catalogue was replaced and the pointers into it no longer
    // hold; a map from elsewhere gets no such check.
    const bool inCatalogue = catalogue && !catalogue->maps.empty() && &map >= catalogue->maps.data() &&
                             &map < catalogue->maps.data() + catalogue->maps.size();
    catalogueData_ = inCatalogue ? catalogue->maps.data() : nullptr;
}

int GroundAnimator::ConvertMapNameToSeed(const std::string& name) { return StageGenerator::ConvertMapNameToSeed(name); }

void GroundAnimator::GenerateStage(int seed, int maxPrefab) {
    if (!levels) return;
    std::vector<std::vector<int>*> layouts;
    // Starts at 1, so the menu's layout in record 0 stays as authored. The generator gets pointers
    // to the layouts, not copies, so what it writes lands in the map itself.
    for (size_t i = 1; i < levels->size(); ++i) layouts.push_back(&(*levels)[i].level);
    StageGenerator::GenerateStage(seed, maxPrefab, layouts);
}

// Once the level is completed, stage 1 of the next level takes its ground from record 6; every
// other stage uses its own record. The scenery is looked up without this switch, so it still comes
// from record 1.
Stage* GroundAnimator::GroundStage(int s) {
    if (!levels) return nullptr;
    int index = (s == 1 && levelCompleted) ? 6 : s;
    if (index < 0 || index >= static_cast<int>(levels->size())) return nullptr;
    return &(*levels)[static_cast<size_t>(index)];
}

engine::Vec3 GroundAnimator::Origin() const { return transform().position(); }

// Rebuilds the course from nothing for level l and stage s. Slots and cursors are reset before the
// Create methods run, because those start at the cursors and leave them where the scrolling code
// carries on.
void GroundAnimator::NewStage(int l, int s) {
    if (catalogueData_ &&
        !REGOLITH_ASSERT(engine().Get<MapManager>() && engine().Get<MapManager>()->maps.data() == catalogueData_,
                         "the map catalogue is not replaced while the ground holds one of its maps")) {
        // Dropping the pointers makes both stage lookups fail below, so no course is built from a
        // replaced catalogue.
        currentMap = nullptr;
        levels = nullptr;
        catalogueData_ = nullptr;
    }
    // The seed text joins the map's seed and the level, so "abc" at level 3 gives "abc3". It holds
    // no stage number: all stages of a level are generated together from one seed.
    if (currentMap && currentMap->random)
        GenerateStage(ConvertMapNameToSeed(currentMap->seed + std::to_string(l)), static_cast<int>(prefabs.size()));
    if (engine().Get<MapManager>()) engine().Get<MapManager>()->currentStage = s;
    gameLevel = l;
    stage = s;
    Destroylevel();

    slotToInsert = slotBackgroundToInsert = slotFarBackgroundToInsert = prefabToInsert = 0;
    height = 0.0f;
    // The background list of stage s is entered at entry s + 1.
    backgroundPrefabToInsert = s + 1;
    farBackgroundPrefabToInsert = 0;
    distance = 0;
    distanceTraveled = 0.0f;
    // Stages are 1000 apart in the announced distance: stage 1 starts at 0, stage 3 at 2000, and
    // the menu's stage 0 at -1000.
    totalDistanceTraveled = 1000.0f * static_cast<float>(s) - 1000.0f;
    stageFinished_ = false;
    lastDistance_ = s == 0 ? 0.0f : totalDistanceTraveled;

    Stage* ground = GroundStage(s);
    Stage* scenery =
        levels && s >= 0 && s < static_cast<int>(levels->size()) ? &(*levels)[static_cast<size_t>(s)] : nullptr;
    chunks.assign(kGroundSlots, {});
    backgroundChunks.assign(scenery ? scenery->background.size() : 0, {});
    farBackgroundChunks.assign(scenery ? scenery->farBackground.size() : 0, {});
    if (!ground || !scenery) {
        engine::Log::Errorf("GroundAnimator: the map {} has no stage record {}; no course is built",
                            currentMap ? currentMap->name : std::string("(none)"), s);
    } else {
        // Brings the cursor into the list: stage 5 with four entries gives 6 % 4 = 2. The empty
        // test also keeps the remainder from dividing by zero.
        if (!scenery->background.empty()) backgroundPrefabToInsert %= static_cast<int>(scenery->background.size());
        CreateGround(*ground, kGroundSlots);
        CreateBackground(*scenery);
        CreateFarBackground(*scenery);
    }
    stageStartTime = time().Now();

    FollowVehicle();
    // FixedUpdate does nothing while this is false, so a stage without a record neither scrolls
    // nor ends.
    ready = ground && scenery;
    speed = initialSpeed;
    if (engine::Camera* camera = engine::Camera::main(engine()); camera && engine().Get<MapManager>())
        camera->backgroundColor = engine().Get<MapManager>()->GetMapToPlay().skyColor;
}

void GroundAnimator::FollowVehicle() {
    Player* player = engine().FindObjectOfType<Player>();
    if (!player) {
        engine::Log::Error("Player not found");
        return;
    }
    followed_ = player;
    // A second build for the same vehicle (the next stage) must not subscribe twice.
    player->deathEvent.Unsubscribe(this, &GroundAnimator::OnPlayerDeath);
    player->deathEvent.Subscribe(this, &GroundAnimator::OnPlayerDeath);
    if (PlayerController* c = player->GetComponent<PlayerController>()) {
        c->speedChangeEvent.Unsubscribe(this, &GroundAnimator::OnSpeedChange);
        c->speedChangeEvent.Subscribe(this, &GroundAnimator::OnSpeedChange);
        c->positionChangeEvent.Unsubscribe(this, &GroundAnimator::OnPositionChange);
        c->positionChangeEvent.Subscribe(this, &GroundAnimator::OnPositionChange);
    }
}

void GroundAnimator::Destroylevel() {
    auto destroyAll = [this](std::vector<engine::Ref<engine::GameObject>>& ring) {
        for (auto& r : ring)
            if (engine::GameObject* o = r.get()) engine().Destroy(o);
    };
    destroyAll(milestones);
    destroyAll(chunks);
    destroyAll(backgroundChunks);
    destroyAll(farBackgroundChunks);
    milestones.assign(kMilestones, {});
}

engine::GameObject* GroundAnimator::SpawnPiece(const engine::TemplateRef& tmpl, engine::Vec3 position) {
    return engine().Spawn(tmpl.get(), position, transform().rotation(), groundCenter.get());
}

// An unknown id falls back to entry 0; an empty list gives null, and the caller then leaves the
// slot empty.
const engine::TemplateRef* GroundAnimator::GroundTemplate(int id) {
    if (id >= 0 && id < static_cast<int>(prefabs.size())) return &prefabs[static_cast<size_t>(id)];
    engine::Log::Warning(kGroundWarning + std::to_string(id) + kDefaultWarning);
    return prefabs.empty() ? nullptr : &prefabs[0];
}

const engine::TemplateRef* GroundAnimator::ListTemplate(const std::vector<engine::TemplateRef>& list, int id,
                                                        const char* before, const char* after) {
    if (id >= 0 && id < static_cast<int>(list.size())) return &list[static_cast<size_t>(id)];
    engine::Log::Warning(before + std::to_string(id) + after);
    return list.empty() ? nullptr : &list[0];
}

void GroundAnimator::CreateGround(Stage& s, int limit) {
    engine::Vec3 o = Origin();
    for (int i = 0; i < kMilestones; ++i) {
        if (s.menu) continue;
        // The posts stand 200 apart, from x = 190: 190, 390 and so on.
        engine::GameObject* post = engine().Spawn(milestonePrefab.get(), {190.0f + 200.0f * i, -8.0f, 0.0f},
                                                  transform().rotation(), groundCenter.get());
        milestones[static_cast<size_t>(i)] = post;
        if (!post) continue;
        if (Milestone* m = post->GetComponentInChildren<Milestone>())
            m->SetMilestone(StageGenerator::MilestoneLetter(stage, i), s.milestoneColor);
    }
    // An empty layout would make the index below invalid and the remainder a division by zero.
    if (s.level.empty()) return;
    for (int i = 0; i < limit; ++i) {
        int entry = s.level[static_cast<size_t>(prefabToInsert)];
        int id = StageGenerator::PieceId(entry, gameLevel);
        // A rising piece lifts the course before it is placed and a falling one lowers it after,
        // so both stand at the higher of their two levels. Were the slope 2 and the height 0, a
        // rising piece would stand at 2, a falling one after it also at 2, and the next flat piece
        // at 0.
        if (StageGenerator::IsRising(id)) height += StageGenerator::kFirstPiecesSlope;
        engine::Vec3 at{o.x + std::trunc(minPositionX) + kPieceWidth * static_cast<float>(i), o.y + height, o.z};
        const engine::TemplateRef* tmpl = GroundTemplate(id);
        chunks[static_cast<size_t>(i)] = tmpl ? SpawnPiece(*tmpl, at) : nullptr;
        if (StageGenerator::IsFallingEntry(entry)) height -= StageGenerator::kFirstPiecesSlope;
        // The cursor wraps, so a short layout repeats; it is left at the entry the first replaced
        // piece will take.
        prefabToInsert = (prefabToInsert + 1) % static_cast<int>(s.level.size());
    }
}

// Gives each list entry one slot, starting at the cursor and wrapping, so each entry appears once
// and the cursor ends where it began.
void GroundAnimator::CreateBackground(Stage& s) {
    engine::Vec3 o = Origin();
    float x = minPositionX;
    for (size_t i = 0; i < s.background.size(); ++i) {
        int id = s.background[static_cast<size_t>(backgroundPrefabToInsert)];
        const engine::TemplateRef* tmpl = ListTemplate(backgroundPrefabs, id, kBackgroundWarning, kDefaultWarning);
        backgroundChunks[i] = tmpl ? SpawnPiece(*tmpl, {o.x + x, o.y + kBackgroundHeight, o.z}) : nullptr;
        backgroundPrefabToInsert = (backgroundPrefabToInsert + 1) % static_cast<int>(s.background.size());
        x += kBackgroundSpacing;
    }
}

void GroundAnimator::CreateFarBackground(Stage& s) {
    engine::Vec3 o = Origin();
    float x = minPositionX;
    for (size_t i = 0; i < s.farBackground.size(); ++i) {
        int id = s.farBackground[static_cast<size_t>(farBackgroundPrefabToInsert)];
        const engine::TemplateRef* tmpl = ListTemplate(farBackgroundPrefabs, id, kFarBackgroundWarning, "");
        farBackgroundChunks[i] = tmpl ? SpawnPiece(*tmpl, {o.x + x, o.y + kFarBackgroundHeight, o.z}) : nullptr;
        farBackgroundPrefabToInsert = (farBackgroundPrefabToInsert + 1) % static_cast<int>(s.farBackground.size());
        x += kFarBackgroundSpacing;
    }
}

// Pieces are replaced before the move, so one that crosses the left edge in this step is replaced
// in a later one. Replacement does not wait for `started`, only the movement does.
void GroundAnimator::FixedUpdate() {
    if (!ready || paused) return;
    if (Stage* ground = GroundStage(stage)) CreateNewChunk(*ground);
    if (levels && stage >= 0 && stage < static_cast<int>(levels->size())) {
        Stage& scenery = (*levels)[static_cast<size_t>(stage)];
        CreateNewBackgroundChunk(scenery);
        CreateNewFarBackgroundChunk(scenery);
    }
    if (started) MoveChunks();
}

void GroundAnimator::CreateNewChunk(Stage& s) {
    if (chunks.empty() || s.level.empty()) return;
    engine::GameObject* old = chunks[static_cast<size_t>(slotToInsert)].get();
    if (old && old->transform().position().x < minPositionX) {
        engine::Vec3 o = Origin();
        int entry = s.level[static_cast<size_t>(prefabToInsert)];
        int id = StageGenerator::PieceId(entry, gameLevel);
        if (StageGenerator::IsRising(id)) height += StageGenerator::kLaterPiecesSlope;
        // The slot's piece is the leftmost, and the new one goes a full ring to its right. Were
        // there five slots of width 10, pieces at -31 to 9 would put it at 19, just after the
        // last. Measuring from the old piece, not from the edge, keeps the overshoot from opening
        // a gap.
        engine::Vec3 at{old->transform().position().x + kPieceWidth * static_cast<float>(chunks.size()), o.y + height,
                        o.z};
        engine().Destroy(old);
        const engine::TemplateRef* tmpl = GroundTemplate(id);
        if (tmpl && !tmpl->get()) engine::Log::Error("Prefab missing?");
        chunks[static_cast<size_t>(slotToInsert)] = tmpl ? SpawnPiece(*tmpl, at) : nullptr;
        slotToInsert += 1;
        if (StageGenerator::IsFallingEntry(entry)) height -= StageGenerator::kLaterPiecesSlope;
        prefabToInsert = (prefabToInsert + 1) % static_cast<int>(s.level.size());
        distance += 1;
    }
    if (slotToInsert >= static_cast<int>(chunks.size())) slotToInsert = 0;
}

void GroundAnimator::CreateNewBackgroundChunk(Stage& s) {
    const int n = static_cast<int>(s.background.size());
    if (n == 0 || backgroundChunks.size() != static_cast<size_t>(n)) return;
    engine::GameObject* old = backgroundChunks[static_cast<size_t>(slotBackgroundToInsert)].get();
    if (old && old->transform().position().x < minPositionX) {
        engine::Vec3 o = Origin();
        engine::Vec3 at{old->transform().position().x + static_cast<float>(n) * kBackgroundSpacing,
                        o.y + kBackgroundHeight, o.z};
        engine().Destroy(old);
        int id = s.background[static_cast<size_t>(backgroundPrefabToInsert)];
        const engine::TemplateRef* tmpl = ListTemplate(backgroundPrefabs, id, kBackgroundWarning, kDefaultWarning);
        backgroundChunks[static_cast<size_t>(slotBackgroundToInsert)] = tmpl ? SpawnPiece(*tmpl, at) : nullptr;
        slotBackgroundToInsert += 1;
        backgroundPrefabToInsert = (backgroundPrefabToInsert + 1) % n;
    }
    if (slotBackgroundToInsert >= n) slotBackgroundToInsert = 0;
}

void GroundAnimator::CreateNewFarBackgroundChunk(Stage& s) {
    const int n = static_cast<int>(farBackgroundChunks.size());
    if (n == 0 || s.farBackground.empty()) return;
    engine::GameObject* old = farBackgroundChunks[static_cast<size_t>(slotFarBackgroundToInsert)].get();
    if (old && old->transform().position().x < minPositionX) {
        engine::Vec3 o = Origin();
        // The first fill spaces the pieces by kFarBackgroundSpacing but a replaced piece is set by
        // kFarBackgroundStep, so look at both when changing either.
        engine::Vec3 at{old->transform().position().x + static_cast<float>(n) * kFarBackgroundStep,
                        o.y + kFarBackgroundHeight, o.z};
        engine().Destroy(old);
        int id = s.farBackground[static_cast<size_t>(farBackgroundPrefabToInsert)];
        const engine::TemplateRef* tmpl = ListTemplate(farBackgroundPrefabs, id, kFarBackgroundWarning, "");
        farBackgroundChunks[static_cast<size_t>(slotFarBackgroundToInsert)] = tmpl ? SpawnPiece(*tmpl, at) : nullptr;
        slotFarBackgroundToInsert += 1;
        farBackgroundPrefabToInsert = (farBackgroundPrefabToInsert + 1) % static_cast<int>(s.farBackground.size());
    }
    if (slotFarBackgroundToInsert >= n) slotFarBackgroundToInsert = 0;
}

void GroundAnimator::MoveChunks() {
    const float step = time().fixedDeltaTime;
    distanceTraveled += speed * step;
    // The vehicle is told how fast the course comes at it (its self-driving control plans by it).
    if (Player* p = followed_.get())
        if (PlayerController* c = p->GetComponent<PlayerController>()) c->courseSpeed = speed;
    // For stage 3 after 250 units with the vehicle at -4, this is 250 + 2000 - 4 + 10 = 2256.
    lastDistance_ = distanceTraveled + totalDistanceTraveled + playerPosition + 10.0f;
    distanceChangedEvent.Raise(lastDistance_);
    // Every piece hangs under groundCenter: its chain of parents is walked once for all of them.
    // Along an unturned, unscaled chain (the scene's) this is Transform::Translate's arithmetic
    // exactly, sum by sum; any other place takes Translate itself.
    engine::GameObject* center = groundCenter.get();
    std::vector<engine::Vec3>& chain = chain_;
    chain.clear();
    bool plain = true;
    for (const engine::GameObject* a = center; a; a = a->parent()) {
        const engine::Transform& t = a->transform();
        plain = plain && t.localRotation == 0.0f && t.localScale.x == 1.0f && t.localScale.y == 1.0f;
        chain.push_back(t.localPosition);
    }
    auto move = [&](std::vector<engine::Ref<engine::GameObject>>& ring, float dx) {
        for (auto& r : ring) {
            engine::GameObject* o = r.get();
            if (!o) continue;
            engine::Transform& t = o->transform();
            // The short path holds only for direct children of groundCenter; a piece hung
            // elsewhere has another chain of parents.
            if (!plain || o->parent() != center) {
                t.Translate({dx, 0.0f, 0.0f});
                continue;
            }
            // With parent offsets 2 and 5, a piece at local 10 goes up to 12 and 17, moves by -0.5
            // to 16.5, and comes back down through 11.5 to 9.5. The way down starts at the
            // outermost parent, undoing the sums in reverse.
            engine::Vec3 v = t.localPosition;  // up to the world, innermost parent first
            for (const engine::Vec3& a : chain) v = {a.x + v.x, a.y + v.y, a.z + v.z};
            v.x += dx;
            for (auto a = chain.rbegin(); a != chain.rend(); ++a) v = {v.x - a->x, v.y - a->y, v.z - a->z};
            t.localPosition = v;
        }
    };
    move(milestones, -speed * step);
    move(chunks, -speed * step);
    move(backgroundChunks, -kBackgroundParallax * speed * step);
    move(farBackgroundChunks, -kFarBackgroundParallax * speed * step);

    const float d = CoursePosition();
    // The flags are set before the event because a listener may build the next stage inside it:
    // OnNewStage clears `paused`, and setting it afterwards would hold the new course still.
    // levelCompleted outlives that build, which lets GroundStage pick record 6.
    if (stage == 5 && d >= kLastStageLength) {
        levelCompleted = true;
        paused = true;
        stageFinished_ = true;
        endLevelEvent.Raise();
    } else if (stage >= 1 && stage <= 4 && d >= kStageLength) {
        paused = true;
        stageFinished_ = true;
        endStageEvent.Raise();
    }
}

// Not a plain getter: a time that beats the record is written to the store, so ask once per
// finished stage. A second call compares with the record just set and adds no time bonus.
StageData GroundAnimator::getStageData() {
    StageData data;
    if (stage == 5) {
        data.milestonePoint = "Z";
        data.goodBonusPoints = 10000 * gameLevel + 10000;
    } else {
        data.milestonePoint = StageGenerator::StageEndLetter(stage);
        data.goodBonusPoints = 1000;
    }
    data.averageTime = 70;
    // The cast drops the fraction, so 69.9 seconds counts as 69 and still beats the average of 70.
    data.time = static_cast<int>(time().Now() - stageStartTime);
    int mapIndex = engine().Get<MapManager>() ? engine().Get<MapManager>()->mapToPlayIndex : 0;
    data.topRecord = LevelData::kNoTimeRecord;
    if (engine().Get<GameData>()) {
        LevelData level = engine().Get<GameData>()->GetLevelData(mapIndex, gameLevel);
        if (stage >= 0 && stage < LevelData::kStageSlots)
            data.topRecord = level.timeRecords[static_cast<size_t>(stage)];
    }
    // An equal time is no record. At level 1, stage 5, 65 seconds against a record of 80 gives
    // 20000 + 10000 = 30000, while 75 seconds is recorded without the extra 10000. topRecord keeps
    // the old record for the caller.
    if (data.time < data.topRecord) {
        if (data.time < data.averageTime) data.goodBonusPoints += 10000;
        if (GameData* store = engine().Get<GameData>()) {
            store->SetLevelStageTimeRecord(mapIndex, gameLevel, stage, data.time);
            store->Changed(ProgressStore::Now);
        }
    }
    return data;
}

void GroundAnimator::OnMenu(Map& map) {
    levelCompleted = false;
    SetNewMap(map);
    ready = false;
    NewStage(0, 0);
}

void GroundAnimator::OnNewGame(Map& map) {
    // Must come before NewStage, where GroundStage reads it to choose the ground of stage 1.
    levelCompleted = false;
    SetNewMap(map);
    ready = false;
    NewStage(map.levelToPlay, 1);
}

// levelCompleted is left as it is, so the level after a finished one starts on record 6.
void GroundAnimator::OnNewStage(int level, int newStage) {
    ready = false;
    NewStage(level, newStage);
    paused = false;
    started = false;  // the game flow starts it again right after the event
}

void GroundAnimator::OnPause() { paused = true; }

void GroundAnimator::OnGameContinue() {
    // A course that has reached its end stays where it is until the next build: scrolling on
    // would end the stage a second time under the open summary.
    paused = stageFinished_;
    time().timeScale = 1.0f;
}

void GroundAnimator::OnSpeedChange(float value) {
    // Left of the band the ground goes no slower than at its left edge: an invincible vehicle that
    // a rock pushed out of the band would otherwise bring the course to a stop, and with it the
    // rock that keeps it there.
    // The vehicle's own speed scales the course's pace: a quick vehicle is carried faster at
    // every place in its band.
    float scale = 1.0f;
    if (Player* p = followed_.get())
        if (const PlayerController* c = p->GetComponent<PlayerController>()) scale = c->CourseSpeedScale();
    // With initialSpeed 20 and scale 1, a value of 0.5 gives 1.15 * 20 = 23, and -0.4 counts as 0
    // and gives 18.
    speed = (0.9f + 0.5f * std::max(value, 0.0f)) * initialSpeed * scale;
}

void GroundAnimator::OnPositionChange(float value) { playerPosition = value; }

// Removing the death handler makes one death count once; FollowVehicle subscribes all three
// handlers again at the next build.
void GroundAnimator::OnPlayerDeath() {
    if (Player* p = followed_.get()) {
        p->deathEvent.Unsubscribe(this, &GroundAnimator::OnPlayerDeath);
        // The dead vehicle may still steer in a later physics step of this frame: its speed
        // must not start the ground again.
        if (PlayerController* c = p->GetComponent<PlayerController>()) {
            c->speedChangeEvent.Unsubscribe(this, &GroundAnimator::OnSpeedChange);
            c->positionChangeEvent.Unsubscribe(this, &GroundAnimator::OnPositionChange);
        }
    }
    // The course is not paused: physics steps go on and still raise the distance event, with
    // nothing moving.
    speed = 0.0f;  // the ground stops with the vehicle
}
