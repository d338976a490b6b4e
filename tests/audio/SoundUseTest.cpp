// Every sound of the catalogue is played by something in the game: by a name the code plays
// (a string in the game's sources), or by a sound field of a template or scene in the content
// (soundName, jumpSoundName, fireSoundName, clickSoundName, ..., or the clip of a voice of its
// own). A sound nothing plays is dead
// weight, and usually a sign that a name was misspelt on one side.
#include "audio/AudioManager.h"
#include "platform/core/Engine.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every string value of a key that names a sound ("...soundName", "...SoundName").
void SoundFields(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        // A voice of its own in a template plays the catalogue's clip of that name.
        if (j.value("type", "") == "AudioSource" && j.contains("clip") && j["clip"].is_string())
            out.insert(j["clip"].get<std::string>());
        for (const auto& [key, value] : j.items()) {
            const bool names = key.size() >= 9 && (key.ends_with("soundName") || key.ends_with("SoundName"));
            if (names && value.is_string()) out.insert(value.get<std::string>());
            SoundFields(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) SoundFields(v, out);
    }
}

TEST(SoundUse, EverySoundOfTheCatalogueIsPlayedBySomething) {
    auto engine = testing_support::MakeEngine();
    std::vector<Sound> sounds;
    std::vector<std::string> errors;
    AudioManager::ReadCatalogue(*engine, "sounds/catalogue.json", sounds, errors, false);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_FALSE(sounds.empty());

    std::set<std::string> fromContent;
    const fs::path content = engine->config().contentDir;
    for (const auto& entry : fs::recursive_directory_iterator(content / "templates")) {
        if (entry.path().extension() != ".json") continue;
        auto j = nlohmann::json::parse(Read(entry.path()), nullptr, false);
        if (!j.is_discarded()) SoundFields(j, fromContent);
    }
    for (const auto& entry : fs::recursive_directory_iterator(content / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        auto j = nlohmann::json::parse(Read(entry.path()), nullptr, false);
        if (!j.is_discarded()) SoundFields(j, fromContent);
    }

    std::string code;
    const fs::path sources = fs::path(__FILE__).parent_path().parent_path().parent_path() / "src";
    for (const auto& entry : fs::recursive_directory_iterator(sources))
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") code += Read(entry.path());
    ASSERT_FALSE(code.empty()) << "the game's sources are not at " << sources;

    std::vector<std::string> unplayed;
    for (const Sound& s : sounds) {
        const bool inCode = code.find("\"" + s.name + "\"") != std::string::npos;
        if (!inCode && !fromContent.count(s.name)) unplayed.push_back(s.name);
    }
    std::string list;
    for (const std::string& n : unplayed) list += " " + n;
    EXPECT_TRUE(unplayed.empty()) << "nothing plays:" << list;
}

}  // namespace
