// The vehicles' templates, which tools/vehicles/make_vehicles.py writes from one table: a
// template edited by hand or a table changed without running the script again is caught here;
// every vehicle's player and self-driving copies are one machine; the figures the vehicle screen
// shows come from the player's template, differ from vehicle to vehicle and rise with the price.
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/io/FileIO.h"
#include "support/TestEngine.h"
#include "vehicle/PlayerController.h"
#include "vehicle/VehicleManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Compares the vehicle templates with one another and with the catalogue, mostly as plain JSON.
// Template and Catalogue read the files, TemplateName turns a catalogue reference into a file
// name, and Machine and AsSelfDriving strip or rewrite the permitted differences so that whatever
// remains must be equal. The last two tests go through the engine instead: StatsOfTheCatalogue
// loads the catalogue and templates as the game does and asks the player controllers for their
// figures. Vehicles are matched by index throughout, so the order of the catalogue matters.
json Template(const std::string& name) {
    auto text = engine::ReadFile(std::string(REGOLITH_CONTENT_DIR) + "/templates/vehicles/" + name + ".json");
    EXPECT_TRUE(text.has_value()) << name;
    return text ? json::parse(*text) : json();
}

// The list serves two opposite purposes: Machine ignores these fields when a bought vehicle is
// held against the Buggy, while the comparison of a player's copy with its self-driving one
// requires them to be equal. A field added here is therefore freed in the first check and bound in
// the second.
const char* const kTuning[] = {"m_MaxSpeed",        "m_JumpForce",       "fireRate",
                               "m_ProjectileForce", "m_ProjectileRange", "maxGunTemperature"};

/// The template without what a bought vehicle changes: its name, its body picture, its tuning.
json Machine(json t) {
    // The template is taken by value, so erasing here leaves the caller's JSON whole for its later
    // checks.
    t["root"].erase("name");
    for (auto& c : t["root"]["components"]) {
        if (c["type"] == "PlayerController")
            for (const char* field : kTuning) c.erase(field);
        if (c["type"] == "EngineSound") c.erase("soundName");  // each has its own engine's voice
    }
    // Just the direct children are searched, and just pictures whose path begins with the body
    // prefix are dropped, so wheels, gun or other sprites must still match the model. A
    // SpriteRenderer on a child must name a sprite, since reading a string from a null value
    // throws.
    for (auto& child : t["root"]["children"])
        for (auto& c : child["components"])
            if (c["type"] == "SpriteRenderer" && c["sprite"].get<std::string>().rfind("vehicle/buggy_body_", 0) == 0)
                c.erase("sprite");
    return t;
}

json Controller(const json& t) {
    for (const auto& c : t["root"]["components"])
        if (c["type"] == "PlayerController") return c;
    // A template without a controller gives null, and a caller that then looks up a field in its
    // const copy gets an exception, which fails the test.
    return json();
}

TEST(VehicleTemplatesTest, TheBoughtVehiclesAreTheBuggyWithTheirOwnBodyAndTuning) {
    struct Case {
        const char* name;
        const char* model;
        const char* body;
    };
    const Case cases[] = {{"MoonWalker", "Buggy", "vehicle/buggy_body_2.svg"},
                          {"MoonWalkerAI", "BuggyAI", "vehicle/buggy_body_2.svg"},
                          {"LunarVehicle", "Buggy", "vehicle/buggy_body_3.svg"},
                          {"LunarVehicleAI", "BuggyAI", "vehicle/buggy_body_3.svg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json t = Template(c.name);
        // Machine strips copies of both templates, so t still holds its name and body picture for
        // the two checks below.
        EXPECT_EQ(Machine(t), Machine(Template(c.model)))
            << c.name << " is no longer the " << c.model << " with its own body and tuning: run "
            << "python3 tools/vehicles/make_vehicles.py";
        EXPECT_EQ(t["root"]["name"], c.name);
        EXPECT_NE(t.dump().find(c.body), std::string::npos) << c.name << " does not show " << c.body;
    }
}

/// The catalogue's records, in order.
json Catalogue() {
    // Without the file the result is an empty array and loops over it do nothing; the failed
    // expectation is then what reports the problem.
    auto text = engine::ReadFile(std::string(REGOLITH_CONTENT_DIR) + "/vehicles.json");
    EXPECT_TRUE(text.has_value());
    return text ? json::parse(*text)["vehicles"] : json::array();
}

std::string TemplateName(const json& ref) {
    const std::string s = ref.get<std::string>();
    // Cuts up to the first slash, so "vehicles/Buggy" becomes "Buggy". Without a slash, find gives
    // npos, npos + 1 wraps to 0 and the whole name is returned.
    return s.substr(s.find('/') + 1);
}

TEST(VehicleTemplatesTest, TheBoughtVehiclesDriveAndShootBetterThanTheFreeOne) {
    const json buggy = Controller(Template("Buggy"));
    const json vehicles = Catalogue();
    // The loop starts at record 1, after the free vehicle, and would check nothing if there were
    // no second record.
    ASSERT_GT(vehicles.size(), 1u);
    for (size_t i = 1; i < vehicles.size(); ++i) {
        const std::string name = TemplateName(vehicles[i]["playerPrefab"]);
        SCOPED_TRACE(name);
        const json v = Controller(Template(name));
        // Faster in its band, a shot that carries further and a gun that fires sooner.
        EXPECT_GT(v["m_MaxSpeed"].get<float>(), buggy["m_MaxSpeed"].get<float>());
        EXPECT_GT(v["m_ProjectileForce"].get<float>(), buggy["m_ProjectileForce"].get<float>());
        // A fire rate is the time between shots, so the better gun has the smaller number.
        EXPECT_LT(v["fireRate"].get<float>(), buggy["fireRate"].get<float>());
        // Unlike the three figures above, the jump may equal the Buggy's.
        EXPECT_GE(v["m_JumpForce"].get<float>(), buggy["m_JumpForce"].get<float>());
        // The player's and the self-driving copy drive alike.
        const json ai = Controller(Template(TemplateName(vehicles[i]["aiPrefab"])));
        for (const char* field : kTuning) EXPECT_EQ(v[field], ai[field]) << field;
    }
}

TEST(VehicleTemplatesTest, TheScriptWouldWriteEveryTemplateAsItIs) {
    // The single quotes keep a content path with spaces in one piece, and 2>&1 brings the script's
    // error text into the output shown on failure.
    const std::string command =
        "python3 '" + std::string(REGOLITH_CONTENT_DIR) + "/../tools/vehicles/make_vehicles.py' --check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // The pipe opens as soon as a shell starts, so a python3 that cannot be found shows up as a
    // nonzero exit status below and not as a null pipe here.
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    // The output has been read to its end before pclose waits for the script, so the script cannot
    // block on a full pipe. pclose returns a wait status, from which WEXITSTATUS takes the exit
    // code.
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
}

TEST(VehicleTemplatesTest, TheCatalogueHasElevenVehiclesWithTheirLeaderboardsInOrder) {
    const char* const boards[] = {"leaderboard_regolith",    "leaderboard_moon_walker",   "leaderboard_lunar_vehicle",
                                  "leaderboard_p50",         "leaderboard_zaporozhets",   "leaderboard_ambulance",
                                  "leaderboard_army_truck",  "leaderboard_truck_optimus", "leaderboard_monster_truck",
                                  "leaderboard_santa_claus", "leaderboard_tank"};
    const json vehicles = Catalogue();
    // Must stop the test on a mismatch, because the loop indexes boards by the catalogue's
    // positions.
    ASSERT_EQ(vehicles.size(), std::size(boards));
    std::vector<std::string> bodies;
    for (size_t i = 0; i < vehicles.size(); ++i) {
        EXPECT_EQ(vehicles[i]["leaderboardName"], boards[i]) << i;
        if (i > 0) {
            EXPECT_GT(vehicles[i]["price"].get<int>(), vehicles[i - 1]["price"].get<int>()) << i;
        }
        // The body is taken to be the first child, so the order of the children matters here.
        const std::string body = Template(TemplateName(vehicles[i]["playerPrefab"]))["root"]["children"][0].dump();
        // The count is taken before this body is added, so a vehicle is held against the earlier
        // ones and not against itself.
        EXPECT_EQ(std::count(bodies.begin(), bodies.end(), body), 0) << i << " shares its body picture";
        bodies.push_back(body);
    }
    // With the strictly rising prices above, a first price of 0 also means that the other vehicles
    // cost something.
    EXPECT_EQ(vehicles[0]["price"], 0) << "the first vehicle is free";
}

/// The template without what only the player's copy has: UserControl, the self-driving parts
/// switched off and the "AI" of its name.
json AsSelfDriving(json t) {
    auto& root = t["root"];
    // For example, "Buggy" becomes "BuggyAI", the name that the self-driving template must carry.
    root["name"] = root["name"].get<std::string>() + "AI";
    auto& cs = root["components"];
    // The remaining components keep their order, which matters because JSON arrays are equal only
    // when their elements match in sequence.
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const json& c) { return c["type"] == "UserControl"; }), cs.end());
    // The key is erased whatever its value, so the self-driving template must leave "enabled" out
    // altogether; writing it as true would count as a difference. The same holds for "active" on
    // the Sensor child.
    for (auto& c : cs)
        if (c["type"] == "AIControl") c.erase("enabled");
    for (auto& child : root["children"])
        if (child["name"] == "Sensor") child.erase("active");
    return t;
}

TEST(VehicleTemplatesTest, EveryVehiclesSelfDrivingCopyIsThePlayersMachineDrivenByItsSensor) {
    for (const json& v : Catalogue()) {
        SCOPED_TRACE(v["vehicleName"].get<std::string>());
        const json player = Template(TemplateName(v["playerPrefab"]));
        EXPECT_EQ(AsSelfDriving(player), Template(TemplateName(v["aiPrefab"])));
    }
}

TEST(VehicleTemplatesTest, EveryVehicleLivesShootsAndIsSteeredAsTheBuggyIs) {
    // Returns a copy of the first root component of that type, or null, so a vehicle that lacks a
    // component the Buggy has fails the comparison.
    auto component = [](const json& t, const char* type) {
        for (const auto& c : t["root"]["components"])
            if (c["type"] == type) return c;
        return json();
    };
    const json buggy = Template("Buggy");
    for (const json& v : Catalogue()) {
        SCOPED_TRACE(v["vehicleName"].get<std::string>());
        const json t = Template(TemplateName(v["playerPrefab"]));
        EXPECT_EQ(component(t, "Rigidbody2D"), component(buggy, "Rigidbody2D"));
        EXPECT_EQ(component(t, "UserControl"), component(buggy, "UserControl"));
        EXPECT_EQ(component(t, "AIControl"), component(buggy, "AIControl"));
        EXPECT_EQ(component(t, "Player")["soundName"], "PlayerDeath");
        const json c = Controller(t), b = Controller(buggy);
        for (const char* field : {"m_WhatIsGround", "m_AirControl", "maxPositionX"})
            EXPECT_EQ(c[field], b[field]) << field;
        // Each class of machine fires its own shot, a pair of shot templates.
        for (const char* field : {"m_ProjectileHorizontalPrefab", "m_ProjectileVerticalPrefab"}) {
            const std::string shot = c[field];
            // Searching backwards from position 0 can match only at the start, so this is a test
            // of the prefix.
            EXPECT_EQ(shot.rfind("shots/Player", 0), 0u) << field << " " << shot;
            EXPECT_TRUE(engine::ReadFile(std::string(REGOLITH_CONTENT_DIR) + "/templates/" + shot + ".json"))
                << field << " " << shot;
        }
        EXPECT_LE(c["minPositionX"].get<float>(), -10.0f) << "the band starts at or left of the spawn point";
        for (const auto& child : t["root"]["children"]) EXPECT_EQ(child["layer"], "Player") << child["name"];
    }
}

/// The figures the vehicle screen shows for each vehicle, from its player template as loaded.
std::vector<VehicleStats> StatsOfTheCatalogue(engine::Engine& e) {
    std::vector<Vehicle> vehicles;
    std::vector<std::string> faults;
    // A default-made VehicleManager supplies the catalogue's path, so the test reads the same
    // catalogue as a manager with its default setting.
    VehicleManager::ReadCatalogue(e, VehicleManager().catalogue, vehicles, faults);
    // The message is evaluated only when the expectation fails, that is when faults has a first
    // entry.
    EXPECT_TRUE(faults.empty()) << faults.front();
    std::vector<VehicleStats> out;
    for (const Vehicle& v : vehicles) {
        const engine::ObjectTemplate* t = e.templates().Get(v.playerPrefab.name).get();
        EXPECT_NE(t, nullptr) << v.playerPrefab.name;
        // A template that fails to load adds no entry and shifts the later ones, so callers check
        // the size before they pair figures with vehicles by index.
        if (!t) continue;
        const engine::ObjectDef& root = t->Defs()[static_cast<size_t>(t->Roots().front())];
        // The figures are read from the prototype components of the root object, without spawning
        // the vehicle.
        for (const auto& p : root.prototypes)
            if (auto* c = dynamic_cast<PlayerController*>(p.get())) out.push_back(c->GetVehicleStats());
    }
    return out;
}

TEST(VehicleTemplatesTest, EveryVehiclesFiguresAreItsPlayerTemplatesTuning) {
    auto e = testing_support::MakeEngine();
    const std::vector<VehicleStats> stats = StatsOfTheCatalogue(*e);
    const json vehicles = Catalogue();
    ASSERT_EQ(stats.size(), vehicles.size());
    for (size_t i = 0; i < stats.size(); ++i) {
        SCOPED_TRACE(vehicles[i]["vehicleName"].get<std::string>());
        const json c = Controller(Template(TemplateName(vehicles[i]["playerPrefab"])));
        // The stats are floats, so the JSON numbers are narrowed to float as well and compared
        // with a tolerance for rounding.
        EXPECT_FLOAT_EQ(stats[i].speed, c["m_MaxSpeed"].get<float>());
        EXPECT_FLOAT_EQ(stats[i].jump, c["m_JumpForce"].get<float>());
        EXPECT_FLOAT_EQ(stats[i].firePower, c["m_ProjectileForce"].get<float>());
        EXPECT_FLOAT_EQ(stats[i].fireRate, c["fireRate"].get<float>());
    }
}

TEST(VehicleTemplatesTest, NoTwoVehiclesShowTheSameBarsAndTheDearerOffersMore) {
    auto e = testing_support::MakeEngine();
    const std::vector<VehicleStats> s = StatsOfTheCatalogue(*e);
    ASSERT_EQ(s.size(), 11u);
    // Each bar as a share of the catalogue's best (fire rate: fewer seconds between shots is better).
    auto best = [&](auto get, bool lowest) {
        // The search starts from the first vehicle, which the size check above guarantees to
        // exist.
        float b = get(s[0]);
        for (const auto& v : s) b = lowest ? std::min(b, get(v)) : std::max(b, get(v));
        return b;
    };
    const float speed = best([](const VehicleStats& v) { return v.speed; }, false);
    const float jump = best([](const VehicleStats& v) { return v.jump; }, false);
    const float power = best([](const VehicleStats& v) { return v.firePower; }, false);
    const float rate = best([](const VehicleStats& v) { return v.fireRate; }, true);
    auto bars = [&](const VehicleStats& v) {
        // The fire rate's share is inverted so that 1 is the best here too: if the quickest gun
        // waits 0.2 s, one that waits 0.4 s gets 0.2 / 0.4 = 0.5.
        return std::array<float, 4>{v.speed / speed, v.jump / jump, v.firePower / power, rate / v.fireRate};
    };
    float offered = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto b = bars(s[i]);
        for (size_t j = 0; j < i; ++j) {
            const auto o = bars(s[j]);
            float differ = 0.0f;
            // The widest gap among the four bars decides. Two vehicles that differ by 0.01, 0.02,
            // 0.06 and 0 pass with 0.06, while gaps of 0.04 in all four bars fail, as they are not
            // added up.
            for (size_t k = 0; k < 4; ++k) differ = std::max(differ, std::fabs(b[k] - o[k]));
            EXPECT_GE(differ, 0.05f) << "vehicles " << j << " and " << i << " show nearly the same bars";
        }
        // The sum is at most 4, reached by a vehicle that is best in all four bars. Since the
        // catalogue is ordered by price, comparing with the record before is enough to make the
        // offer rise with the price.
        const float offer = b[0] + b[1] + b[2] + b[3];
        EXPECT_GT(offer, offered) << "vehicle " << i << " costs more than the one before and offers no more";
        offered = offer;
    }
}

}  // namespace
