// The bought vehicles are the Buggy's machine with their own body and tuning
// (tools/vehicles/make_vehicles.py writes them): when the Buggy's parts change and the script is
// not run again, this says so.
#include "platform/FileIO.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

json Template(const std::string& name) {
    auto text = engine::ReadFile(std::string(REGOLITH_CONTENT_DIR) + "/templates/vehicles/" + name + ".json");
    EXPECT_TRUE(text.has_value()) << name;
    return text ? json::parse(*text) : json();
}

const char* const kTuning[] = {"m_MaxSpeed", "m_JumpForce", "fireRate", "m_ProjectileForce", "maxGunTemperature"};

/// The template without what a bought vehicle changes: its name, its body picture, its tuning.
json Machine(json t) {
    t["root"].erase("name");
    for (auto& c : t["root"]["components"])
        if (c["type"] == "PlayerController")
            for (const char* field : kTuning) c.erase(field);
    for (auto& child : t["root"]["children"])
        for (auto& c : child["components"])
            if (c["type"] == "SpriteRenderer" && c["sprite"].get<std::string>().rfind("vehicle/buggy_body_", 0) == 0)
                c.erase("sprite");
    return t;
}

json Controller(const json& t) {
    for (const auto& c : t["root"]["components"])
        if (c["type"] == "PlayerController") return c;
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
        EXPECT_EQ(Machine(t), Machine(Template(c.model)))
            << c.name << " is no longer the " << c.model << " with its own body and tuning: run "
            << "python3 tools/vehicles/make_vehicles.py";
        EXPECT_EQ(t["root"]["name"], c.name);
        EXPECT_NE(t.dump().find(c.body), std::string::npos) << c.name << " does not show " << c.body;
    }
}

TEST(VehicleTemplatesTest, TheBoughtVehiclesDriveAndShootBetterThanTheFreeOne) {
    const json buggy = Controller(Template("Buggy"));
    for (const char* name : {"MoonWalker", "LunarVehicle"}) {
        SCOPED_TRACE(name);
        const json v = Controller(Template(name));
        // Faster in its band, a shot that carries further and a gun that fires sooner.
        EXPECT_GT(v["m_MaxSpeed"].get<float>(), buggy["m_MaxSpeed"].get<float>());
        EXPECT_GT(v["m_ProjectileForce"].get<float>(), buggy["m_ProjectileForce"].get<float>());
        EXPECT_LT(v["fireRate"].get<float>(), buggy["fireRate"].get<float>());
        EXPECT_GE(v["m_JumpForce"].get<float>(), buggy["m_JumpForce"].get<float>());
        // The player's and the self-driving copy drive alike.
        const json ai = Controller(Template(std::string(name) + "AI"));
        for (const char* field : kTuning) EXPECT_EQ(v[field], ai[field]) << field;
    }
}

}  // namespace
