// What a hit does: shots against attackers, bunkers and exploding objects, the vehicle running
// into things, bonuses, and the effect an explosion leaves on what it hit.
#include "HazardsTestKit.h"

#include "audio/AudioManager.h"
#include "hazards/BonusHandler.h"
#include "hazards/BunkerCollisionHandler.h"
#include "hazards/CollisionHandler.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "vehicle/Player.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <ostream>

namespace hazards_tests {
namespace {

// Both are listed by the handler in SpawnAttacker, so one paid shot has to advance the two
// together.
constexpr const char* kUfoBronze = "achievement_ufo_destroyer_bronze";
constexpr const char* kUfoSilver = "achievement_ufo_destroyer_silver";

class HitHandlersTest : public HazardsTest {
protected:
    void SetUp() override {
        // The base goes first, because Put stores into the library of the engine it creates.
        HazardsTest::SetUp();
        Put("test/Boom", R"({"name": "Boom"})");
        Put("test/Smoke", R"({"name": "Smoke"})");
        // The effect here is a bare object without an Explosion of its own, which suits the test
        // that follows its position over many frames.
        Put("test/BoomWithEffect",
            R"({"name": "Boom", "components": [{"type": "ExplosionEffect", "effectPrefab": "test/Smoke"}]})");
        // Also named Smoke, so Named finds either effect by the same name. This one loops, while
        // the explosion that brings it plays once.
        Put("test/LoopingSmoke", R"({"name": "Smoke", "components": [{"type": "SpriteRenderer"},
            {"type": "Explosion", "sprites": ["effects/explosion_small_2.svg", "effects/explosion_small_3.svg"],
             "animationTime": 0.15, "loop": true, "delayTime": 0.8, "randomDelay": true}]})");
        Put("test/BurningBoom", R"({"name": "Boom", "components": [{"type": "SpriteRenderer"},
            {"type": "Explosion", "sprites": ["effects/explosion_0.svg", "effects/explosion_1.svg"],
             "animationTime": 0.1, "loop": false, "delayTime": 0},
            {"type": "ExplosionEffect", "effectPrefab": "test/LoopingSmoke"}]})");
    }

    // A saucer-like attacker at (5, 0): a static 2 × 1 box on the Enemy layer whose handler pays
    // 500 points and two achievement steps per shot, blows up and is destroyed.
    engine::GameObject* SpawnAttacker(const std::string& tag = "AITarget", const std::string& explosion = "test/Boom") {
        // There is no Rigidbody2D, so the attacker stays put and whatever hits it has to bring the
        // moving body. The box spans x from 4 to 6. The tag and the explosion name are pasted into
        // the JSON as they are, so they must not contain quotes.
        return Spawn(R"({"name": "Attacker", "tag": ")" + tag + R"(", "layer": "Enemy", "position": [5, 0],
            "components": [{"type": "BoxCollider2D", "size": [2, 1]},
              {"type": "CollisionHandler", "explosionPrefab": ")" +
                     explosion + R"(", "score": 500,
               "destroyWhenHit": true, "soundName": "Explosion",
               "achievementNames": [")" +
                     std::string(kUfoBronze) + R"(", ")" + kUfoSilver + R"("]}]})");
    }

    // An AudioManager whose "Explosion" is a short tone, so a test can tell whether it played.
    engine::AudioSource* SpawnExplosionSound() {
        std::string wav = dir.File("boom.wav");
        // The tone is written before the manager that names it is spawned, so the file exists
        // whenever the clip is loaded.
        WriteWav(wav);
        Spawn(R"({"name": "Audio", "components": [{"type": "AudioManager", "catalogue": "",
            "sounds": [{"name": "Explosion", "clip": ")" +
              wav + R"(", "audioChannel": "SFX"}]}]})");
        AudioManager* audio = e->FindObjectOfType<AudioManager>();
        // Gives null when there is no manager or it lists no sound, which the caller checks. Index
        // 0 is the one sound listed above.
        return audio && !audio->sounds.empty() ? audio->sounds[0].source.get() : nullptr;
    }

    // Writes one second of 16-bit mono sound at 22050 samples a second: a 44-byte header, then
    // 22050 × 2 = 44100 bytes of samples.
    static void WriteWav(const std::string& file) {
        const std::uint32_t frames = 22050, bytes = frames * 2;
        std::ofstream out(file, std::ios::binary);
        // Both helpers copy the number's bytes as they lie in memory. WAV stores numbers with the
        // low byte first, so this relies on a little-endian machine.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size counts what follows its own field: 36 remaining header bytes plus 44100 of
        // data, so 44136.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        // The format block is 16 bytes long: PCM, one channel, the sample rate, the bytes per
        // second (22050 × 2), the bytes per frame and the bits per sample.
        u32(16);
        u16(1);
        u16(1);
        u32(22050);
        u32(44100);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        // A sine of amplitude 800, quiet against the 32767 maximum, at about 175 Hz. The value is
        // made signed first and then unsigned, which keeps the bit pattern of negative samples:
        // -800 goes out as 64736.
        for (std::uint32_t i = 0; i < frames; ++i)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(800 * std::sin(i * 0.05))));
    }

    // A bunker at (5, 0) paying 250 points and one achievement step per shot, with its two looks.
    engine::GameObject* SpawnBunker(bool ignoreWhenDamaged) {
        // The normal and damaged fields name the two children, and the tests read the bunker's
        // state from which child is active. The flag decides whether the box stays solid after the
        // first shot.
        return Spawn(R"({"name": "Bunker", "layer": "Enemy", "position": [5, 0],
            "components": [{"type": "BoxCollider2D", "size": [2, 2]},
              {"type": "BunkerCollisionHandler", "explosionPrefab": "test/Boom", "score": 250, "soundName": "Explosion",
               "achievementNames": ["achievement_tank_killer_bronze"], "normal": "Normal", "damaged": "Damaged",
               "ignoreColiderBoxWhenDamaged": )" +
                     std::string(ignoreWhenDamaged ? "true" : "false") + R"(}],
            "children": [{"name": "Normal"}, {"name": "Damaged"}]})");
    }

    testing_support::TempDir dir;
};

// ---------------------------------------------------------------- shots against attackers

struct ScoringCase {
    // One way to be shot at: in play or in the menu, with the points and the steps expected for
    // each of the two achievements.
    const char* name;
    bool inMenu;
    int points;
    int stepsEach;
    friend std::ostream& operator<<(std::ostream& os, const ScoringCase& c) { return os << c.name; }
};

class ScoringHitTest : public HitHandlersTest, public ::testing::WithParamInterface<ScoringCase> {};

TEST_P(ScoringHitTest, AShotDestroysTheAttackerAndPaysOnlyInPlay) {
    const ScoringCase& c = GetParam();
    // Play needs no call of its own, because points count before either mode has been entered. The
    // menu comes before the attacker, so the whole hit happens in it.
    if (c.inMenu) EnterMenu();
    engine::Ref<engine::GameObject> attacker = SpawnAttacker();
    Step();
    // The shot moves 0.4 a frame and has 1.9 to go from its edge to the box at x 4, so it strikes
    // after about 5 frames.
    engine::Ref<engine::GameObject> shot = SpawnShot({2, 0, 0}, {20, 0});

    ASSERT_TRUE(StepUntil([&] { return !attacker; })) << "the attacker was never destroyed";
    EXPECT_FALSE(shot) << "the shot should vanish with the hit";
    std::vector<engine::GameObject*> booms = Named("Boom");
    ASSERT_EQ(booms.size(), 1u);
    // Exact equality is fine here, because the attacker has no body and never left its authored
    // place.
    EXPECT_EQ(booms[0]->transform().position(), (engine::Vec3{5, 0, 0}))
        << "the explosion appears where the attacker was";
    EXPECT_EQ(gm->score, c.points);
    EXPECT_EQ(Steps(kUfoBronze), c.stepsEach);
    EXPECT_EQ(Steps(kUfoSilver), c.stepsEach);
    // Catches steps for an achievement that was not listed, and in the menu even an entry that
    // holds zero.
    EXPECT_EQ(steps.size(), c.stepsEach ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(PlayAndMenu, ScoringHitTest,
                         ::testing::Values(ScoringCase{"InPlay", false, 500, 1}, ScoringCase{"InTheMenu", true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the vehicle running into things

struct RamCase {
    // One tag of the obstacle and whether ramming it sets off its explosion. The vehicle is
    // expected to die in both cases.
    const char* name;
    const char* tag;
    bool explodes;  // explosion, destruction and sound
    friend std::ostream& operator<<(std::ostream& os, const RamCase& c) { return os << c.name; }
};

class RammingTest : public HitHandlersTest, public ::testing::WithParamInterface<RamCase> {};

TEST_P(RammingTest, TheVehicleIsHitAndOnlyAnUntaggedObstacleExplodes) {
    const RamCase& c = GetParam();
    engine::AudioSource* sound = SpawnExplosionSound();
    ASSERT_NE(sound, nullptr);
    engine::Ref<engine::GameObject> obstacle = SpawnAttacker(c.tag);
    engine::Ref<engine::GameObject> vehicle = SpawnVehicle({0, 0, 0});
    Step();  // the vehicle's first frame makes it mortal
    // The vehicle's front is at x 1 and the obstacle's box begins at 4, so at 0.2 a frame they
    // meet after about 15 frames.
    vehicle->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});

    ASSERT_TRUE(StepUntil([&] { return !vehicle; })) << "the vehicle should be hit and die";
    EXPECT_EQ(Named("Boom").size(), c.explodes ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(obstacle), !c.explodes);
    // The clip lasts a second and the wait ends on the frame in which the vehicle is found gone,
    // so a sound started by the hit is still running here.
    EXPECT_EQ(sound->isPlaying(), c.explodes);
    EXPECT_EQ(gm->score, 0) << "running into things pays nothing";
    // A ram must not reach the reporter at all, not even with zero steps.
    EXPECT_TRUE(steps.empty());
}

INSTANTIATE_TEST_SUITE_P(Tags, RammingTest,
                         ::testing::Values(RamCase{"TaggedEnemy", "Enemy", false},
                                           RamCase{"Untagged", "Untagged", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HitHandlersTest, AVehiclePartPassesTheHitOnToTheVehicle) {
    Spawn(R"({"name": "Mine", "layer": "Enemy", "position": [5, 0],
        "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "CollisionHandler", "destroyWhenHit": true}]})");
    // A bystander far above the mine and not linked to the wheel. It shows that the hit goes by
    // the link and not to any vehicle in the scene.
    engine::Ref<engine::GameObject> vehicle = SpawnVehicle({0, 10, 0});
    // A wheel: its own body, marked Damage, linked to the vehicle's life in the same template.
    engine::Ref<engine::GameObject> wheel = Spawn(R"({"name": "Rig", "components": [], "children": [
        {"name": "Wheel", "layer": "Player", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
          {"type": "CircleCollider2D", "radius": 0.3}, {"type": "Damage", "player": "Life"}]},
        {"name": "Life", "position": [0, 20], "components": [{"type": "Player"}]}]})");
    Step();
    // The variable holds the root of the rig, so the wheel itself is looked up below it.
    engine::GameObject* w = wheel->FindChild("Wheel");
    // Moved after the first frame, which the linked life needs before it can die. From 3.3, the
    // wheel's edge, to the mine at 4.5 takes about 6 frames.
    w->transform().SetPosition({3, 0, 0});
    w->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});

    // A tracked reference is needed, because the wait ends when this object is destroyed.
    engine::Ref<engine::GameObject> life = wheel->FindChild("Life");
    ASSERT_TRUE(StepUntil([&] { return !life; })) << "the life linked to the wheel should die";
    EXPECT_TRUE(vehicle) << "only the linked life is hit";
}

TEST_F(HitHandlersTest, TheSmokeOnAVehicleThatSurvivesItsHitEndsSoonAfterItsExplosion) {
    SpawnAttacker("Untagged", "test/BurningBoom");
    // Undead, so the vehicle outlasts the collision. Otherwise the smoke, being its child, would
    // have no vehicle left to ride on.
    engine::Ref<engine::GameObject> vehicle = SpawnVehicle({0, 0, 0}, /*undead=*/true);
    Step();
    vehicle->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});
    ASSERT_TRUE(StepUntil([&] { return !Named("Smoke").empty(); })) << "no effect was attached";
    engine::Ref<engine::GameObject> smoke = Named("Smoke")[0];
    // As a child of the vehicle the smoke does not sit below the explosion, so it is watched on
    // its own from here.
    EXPECT_EQ(smoke->parent(), vehicle.get());
    // The default limit gives the looping smoke 300 frames, or six seconds of game time, to
    // disappear.
    EXPECT_TRUE(StepUntil([&] { return !smoke; })) << "the smoke outlives its explosion for good";
    EXPECT_TRUE(vehicle) << "the undead vehicle drives on";
}

TEST_F(HitHandlersTest, AnExplosionEffectSticksToTheVehicleAndFollowsIt) {
    SpawnAttacker("Untagged", "test/BoomWithEffect");
    engine::GameObject* vehicle = SpawnVehicle({0, 0, 0}, /*undead=*/true);
    Step();
    vehicle->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});

    ASSERT_TRUE(StepUntil([&] { return !Named("Smoke").empty(); })) << "no effect was attached";
    engine::GameObject* smoke = Named("Smoke")[0];
    EXPECT_EQ(smoke->parent(), vehicle);
    // This is the world position. The vehicle's centre is near x 3 at the collision, so the smoke
    // sits about 2 units ahead of it.
    EXPECT_NEAR(smoke->transform().position().x, 5.0f, 1e-4f) << "it starts where the obstacle was";
    EXPECT_NEAR(smoke->transform().position().y, 0.0f, 1e-4f);

    // Taken before the vehicle changes course, as the distance the smoke has to keep.
    const engine::Vec3 offset = smoke->transform().position() - vehicle->transform().position();
    // Straight up, away from the line of the first drive: 25 frames of 0.02 seconds at 6 units a
    // second raise it by about 3, well over the 2 required below.
    vehicle->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 6});
    Step(25);
    ASSERT_GT(vehicle->transform().position().y, 2.0f) << "the vehicle should have moved";
    const engine::Vec3 now = smoke->transform().position() - vehicle->transform().position();
    // Comparing offsets and not places shows that the smoke moved by the same amount as the
    // vehicle.
    EXPECT_NEAR(now.x, offset.x, 1e-4f);
    EXPECT_NEAR(now.y, offset.y, 1e-4f);
}

// ---------------------------------------------------------------- bunkers

TEST_F(HitHandlersTest, ABunkerTakesTwoShotsAndPaysForEach) {
    engine::Ref<engine::GameObject> bunker = SpawnBunker(false);
    Step();
    EXPECT_TRUE(bunker->FindChild("Normal")->activeSelf());
    EXPECT_FALSE(bunker->FindChild("Damaged")->activeSelf()) << "the damaged look is hidden at first";

    engine::Ref<engine::GameObject> first = SpawnShot({2, 0, 0}, {20, 0});
    // The wait is for the shot to vanish, since the bunker is meant to survive this hit.
    ASSERT_TRUE(StepUntil([&] { return !first; }));
    ASSERT_TRUE(bunker) << "one shot only damages a bunker";
    EXPECT_FALSE(bunker->FindChild("Normal")->activeSelf());
    EXPECT_TRUE(bunker->FindChild("Damaged")->activeSelf());
    EXPECT_EQ(gm->score, 250);
    // The explosion is held back until the bunker is destroyed, while the points are paid on the
    // first shot already.
    EXPECT_TRUE(Named("Boom").empty());

    engine::Ref<engine::GameObject> second = SpawnShot({2, 0, 0}, {20, 0});
    ASSERT_TRUE(StepUntil([&] { return !bunker; })) << "the second shot should destroy it";
    EXPECT_FALSE(second);
    ASSERT_EQ(Named("Boom").size(), 1u);
    EXPECT_EQ(Named("Boom")[0]->transform().position(), (engine::Vec3{5, 0, 0}));
    EXPECT_EQ(gm->score, 500);
    // One step for each paid shot, so the damaging hit counts as much as the destroying one.
    EXPECT_EQ(Steps("achievement_tank_killer_bronze"), 2);
}

TEST_F(HitHandlersTest, ADamagedBunkerThatIgnoresContactsLetsShotsAndTheVehicleThrough) {
    engine::Ref<engine::GameObject> bunker = SpawnBunker(true);
    Step();
    engine::Ref<engine::GameObject> first = SpawnShot({2, 0, 0}, {20, 0});
    ASSERT_TRUE(StepUntil([&] { return !first; }));
    EXPECT_FALSE(bunker->GetComponent<engine::BoxCollider2D>()->enabled()) << "its box switches off";

    engine::Ref<engine::GameObject> second = SpawnShot({2, 0, 0}, {20, 0});
    // Thirty frames at 0.4 carry the shot 12 units, from 2 to about 14. The limit of 6 checked
    // below is the far edge of the bunker's box.
    Step(30);
    EXPECT_TRUE(bunker);
    EXPECT_TRUE(second) << "the second shot flies through";
    EXPECT_GT(second->transform().position().x, 6.0f);
    // Still the pay for the first shot, so flying through brought nothing.
    EXPECT_EQ(gm->score, 250);

    // Even a contact that reaches it is ignored.
    engine::Ref<engine::GameObject> vehicle = SpawnVehicle({-5, 0, 0});
    Step();
    // Called directly, because with its box switched off physics would bring no contact to the
    // handler. The frame before it makes the vehicle mortal, so its survival means something.
    bunker->GetComponent<BunkerCollisionHandler>()->OnContact(*vehicle);
    Step();
    EXPECT_TRUE(vehicle) << "the damaged bunker does not hit the vehicle";
}

// ---------------------------------------------------------------- exploding objects

TEST_F(HitHandlersTest, AShotRockBlowsUpAtTheShotAndLeavesItsRubble) {
    // The rubble is a sibling of the rock, so it can be shown while the rock is switched off. It
    // starts inactive, and the handler finds it by the name in its effect field.
    engine::Ref<engine::GameObject> rock = Spawn(R"({"name": "Holder", "children": [
        {"name": "Rock", "layer": "Enemy", "position": [5, 0], "rotation": 30,
         "components": [{"type": "BoxCollider2D", "size": [2, 2]},
           {"type": "ExplosionHandler", "explosionPrefab": "test/Boom", "offset": [0, 1, 0], "effect": "Rubble",
            "score": 100, "destroyWhenHit": false}]},
        {"name": "Rubble", "active": false, "position": [5, -1]}]})");
    Step();
    // The raw pointer stays usable after the hit, because this rock is set to be switched off and
    // not destroyed.
    engine::GameObject* body = rock->FindChild("Rock");
    engine::Ref<engine::GameObject> shot = SpawnShot({1, 0, 0}, {20, 0});
    ASSERT_TRUE(StepUntil([&] { return !shot; }));

    EXPECT_FALSE(body->activeSelf()) << "the rock is switched off";
    EXPECT_TRUE(rock->FindChild("Rubble")->activeSelf());
    ASSERT_EQ(Named("Boom").size(), 1u);
    engine::GameObject* boom = Named("Boom")[0];
    EXPECT_LT(boom->transform().position().x, 5.0f) << "the explosion is at the shot, not the rock's centre";
    // The offset is added without the rock's turn: rotated by 30 degrees, an offset of 1 would
    // raise the explosion by about 0.87, outside the tolerance.
    EXPECT_NEAR(boom->transform().position().y, 1.0f, 0.05f) << "raised by the offset";
    EXPECT_FLOAT_EQ(boom->transform().rotation(), 30.0f) << "turned as the rock";
    EXPECT_EQ(gm->score, 100);
    EXPECT_TRUE(steps.empty()) << "exploding objects advance no achievements";
}

TEST_F(HitHandlersTest, RunningIntoAnExplodingObjectOnlyHitsTheVehicle) {
    // Set to be destroyed when hit, unlike the rock above, so a ram wrongly treated as a shot
    // would remove it and show below.
    engine::Ref<engine::GameObject> rock = Spawn(R"({"name": "Rock", "layer": "Enemy", "position": [5, 0],
        "components": [{"type": "BoxCollider2D", "size": [2, 2]},
          {"type": "ExplosionHandler", "explosionPrefab": "test/Boom", "score": 100, "destroyWhenHit": true}]})");
    engine::Ref<engine::GameObject> vehicle = SpawnVehicle({0, 0, 0});
    Step();
    vehicle->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});
    ASSERT_TRUE(StepUntil([&] { return !vehicle; }));
    // Both parts matter: the rock must neither be destroyed nor merely switched off.
    EXPECT_TRUE(rock && rock->activeSelf());
    EXPECT_TRUE(Named("Boom").empty());
    EXPECT_EQ(gm->score, 0);
}

// ---------------------------------------------------------------- bonuses

class BonusTest : public HitHandlersTest {
protected:
    // The box is a trigger, so it reports the vehicle without stopping it. It covers x from -0.5
    // to 0.5.
    engine::GameObject* SpawnBonus() {
        return Spawn(R"({"name": "Bonus", "layer": "Trigger", "position": [0, 0],
            "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
              {"type": "BonusHandler", "score": 1000, "achievementNames": ["achievement_bunny_hopper_bronze"]}]})");
    }
    // Drives the vehicle through the bonus and out again.
    void PassThrough(engine::GameObject* vehicle) {
        // The vehicle is placed, not driven. At -6 its box ends at x -5, clear of the bonus, so
        // the next call makes it enter afresh.
        vehicle->transform().SetPosition({0, 0, 0});
        Step(2);
        vehicle->transform().SetPosition({-6, 0, 0});
        Step(2);
    }
};

TEST_F(BonusTest, ABonusPassedTwicePaysOnce) {
    engine::GameObject* bonus = SpawnBonus();
    engine::GameObject* vehicle = SpawnVehicle({-6, 0, 0}, true);
    Step();
    PassThrough(vehicle);
    EXPECT_EQ(gm->score, 1000);
    // The handler's own score has dropped to zero with the payment, and the second pass below adds
    // nothing.
    EXPECT_EQ(bonus->GetComponent<BonusHandler>()->score, 0);
    PassThrough(vehicle);
    EXPECT_EQ(gm->score, 1000);
    // The achievement is also advanced on the first pass alone.
    EXPECT_EQ(Steps("achievement_bunny_hopper_bronze"), 1);
}

TEST_F(BonusTest, ACollectedBonusDisappearsButAnOfferInTheMenuStaysInView) {
    engine::GameObject* bonus = Spawn(R"({"name": "Bonus", "layer": "Trigger", "position": [0, 0],
        "components": [{"type": "BoxCollider2D", "size": [1, 1], "isTrigger": true},
          {"type": "SpriteRenderer", "sprite": "enemies/bonus.svg"},
          {"type": "BonusHandler", "score": 1000}]})");
    auto* sprite = bonus->GetComponent<engine::SpriteRenderer>();
    engine::GameObject* vehicle = SpawnVehicle({-6, 0, 0}, true);
    // The bonus and the vehicle are in the scene before the menu opens, and the same two objects
    // are used again once the game has started.
    EnterMenu();
    PassThrough(vehicle);
    EXPECT_TRUE(sprite->enabled()) << "points refused: the bonus is still on offer";
    EnterGame();
    PassThrough(vehicle);
    EXPECT_EQ(gm->score, 1000);
    EXPECT_FALSE(sprite->enabled());
    // Collecting switches off the sprite alone, so the pointers held here stay valid.
    EXPECT_FALSE(bonus->IsDestroyed()) << "the piece keeps its object";
}

TEST_F(BonusTest, ABonusOfferedInTheMenuStaysAvailable) {
    SpawnBonus();
    engine::GameObject* vehicle = SpawnVehicle({-6, 0, 0}, true);
    EnterMenu();
    PassThrough(vehicle);
    EXPECT_EQ(gm->score, 0);
    // A refused offer advances no achievement either, so the later pass in play still has both the
    // points and the step to give.
    EXPECT_TRUE(steps.empty());

    EnterGame();
    PassThrough(vehicle);
    EXPECT_EQ(gm->score, 1000);
    EXPECT_EQ(Steps("achievement_bunny_hopper_bronze"), 1);
}

TEST_F(BonusTest, OnlyTheVehicleCollectsABonus) {
    engine::GameObject* bonus = SpawnBonus();
    // A body on the Default layer, which touches triggers, but without Player.
    engine::GameObject* crate = Spawn(R"({"name": "Crate", "position": [-3, 0], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1, 1]}]})");
    Step();
    // Unlike PassThrough this is real motion: 40 frames at 0.2 take the crate from -3 to about 5,
    // across the bonus at 0.
    crate->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});
    Step(40);
    // Past 1 the crate's trailing edge has left the bonus, half a unit for each of the two boxes,
    // so the overlap is over.
    ASSERT_GT(crate->transform().position().x, 1.0f) << "the crate should have passed the bonus";
    EXPECT_EQ(gm->score, 0);
    // The offer is unspent as well, so the crate did not use it up for the vehicle.
    EXPECT_EQ(bonus->GetComponent<BonusHandler>()->score, 1000);
}

}  // namespace
}  // namespace hazards_tests
