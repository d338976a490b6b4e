#include "languages/LanguagesRegistration.h"
#include "languages/LocalizationCheck.h"

#include "platform/FileIO.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string AllKeysSheet() {
    std::string s = "Key,English,French,German,Italian,Polish,Russian,Spanish,Turkish,Arabic\n";
    for (const auto& key : LocalizationCheck::CodeKeys()) s += key + ",\"text of " + key + "\"\n";
    return s;
}

// A content folder of our own, checked by an engine that reads it.
class LocalizationContentCheck : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::string path = dir.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(engine::WriteFileAtomic(path, text));
    }

    std::vector<std::string> Check() {
        testing_support::EnsureGameRegistered();
        engine::EngineConfig config;
        config.contentDir = dir.path();
        engine::Engine e(config);
        std::vector<std::string> faults;
        CheckLanguagesContent(e, faults);
        return faults;
    }

    bool Has(const std::vector<std::string>& faults, const std::string& part) {
        for (const auto& f : faults)
            if (f.find(part) != std::string::npos) return true;
        return false;
    }

    testing_support::TempDir dir;
};

TEST_F(LocalizationContentCheck, ACompleteSheetIsClean) {
    Write("localization/Texts.csv", AllKeysSheet());
    Write("maps/Classic.json", R"({"version": 1, "mapName": "Game.Level"})");
    auto faults = Check();
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(LocalizationContentCheck, EachPlantedFaultIsReportedWhereItIs) {
    std::string sheet = AllKeysSheet();
    sheet.replace(sheet.find(",Arabic"), 7, "");                            // no Arabic column
    sheet.replace(sheet.find("Stage.NewRecord,"), 16, "Stage.NewRecrod,");  // a code key misspelt
    sheet += "Menu.Play,,Jouer\n";                                          // no English text (line 16)
    sheet += "Menu.Quit,\"unclosed\n";                                      // a broken row (line 17)
    Write("localization/Texts.csv", sheet);
    Write("maps/Classic.json",
          R"({"version": 1, "mapName": "Maps.Name.Nowhere", "stages": [{"mapName": "Game.Level"}]})");
    Write("vehicles.json",
          R"({"version": 1, "vehicles": [{"vehicleName": "Game.Level"}, {"vehicleName": "Vehicles.Name.Nowhere"}]})");

    auto faults = Check();
    std::string csv = dir.File("localization/Texts.csv");
    EXPECT_TRUE(Has(faults, "no sheet has a column for \"Arabic\""));
    EXPECT_TRUE(Has(faults, "the game looks up \"Stage.NewRecord\", which no sheet holds"));
    EXPECT_TRUE(Has(faults, csv + ":16: \"Menu.Play\" has no English text"));
    EXPECT_TRUE(Has(faults, csv + ":17: the quote that opens cell 2 is never closed"));
    EXPECT_TRUE(Has(faults, dir.File("maps/Classic.json") + ": /mapName: \"Maps.Name.Nowhere\" is not a key"));
    EXPECT_TRUE(
        Has(faults, dir.File("vehicles.json") + ": /vehicles/1/vehicleName: \"Vehicles.Name.Nowhere\" is not a key"));
    EXPECT_EQ(faults.size(), 6u);
}

TEST_F(LocalizationContentCheck, LabelsInTemplatesAndScenesNeedAKnownKeyAndATextLabel) {
    Write("localization/Texts.csv", AllKeysSheet());
    Write("templates/ui/Caption.json", R"({"version": 1, "root": {"name": "Caption", "components": [
        {"type": "TextLabel"}, {"type": "LocalizedLabel", "LocalizationKey": "Game.Level"}],
        "children": [{"name": "Misspelt", "components": [
                         {"type": "TextLabel"}, {"type": "LocalizedLabel", "LocalizationKey": "Game.Levle"}]},
                     {"name": "Bare", "components": [{"type": "LocalizedLabel", "LocalizationKey": "Stage.Bonus"}]}]}})");
    Write("scenes/Game.json", R"({"version": 1, "objects": [
        {"name": "Canvas", "children": [
            {"name": "Keyless", "components": [{"type": "TextLabel"}, {"type": "LocalizedLabel"}]},
            {"name": "Caption", "template": "ui/Caption"}]}]})");

    auto faults = Check();
    std::string caption = dir.File("templates/ui/Caption.json");
    std::string scene = dir.File("scenes/Game.json");
    EXPECT_TRUE(Has(faults, caption + ": Misspelt: LocalizedLabel.LocalizationKey: \"Game.Levle\" is not a key"));
    EXPECT_TRUE(Has(faults, caption + ": Bare: LocalizedLabel: the object has no TextLabel"));
    EXPECT_TRUE(Has(faults, scene + ": Canvas/Keyless: LocalizedLabel.LocalizationKey: no key given"));
    EXPECT_EQ(faults.size(), 3u) << testing::PrintToString(faults);
}

TEST_F(LocalizationContentCheck, NoSheetsAtAllIsReported) {
    auto faults = Check();
    EXPECT_TRUE(Has(faults, "the folder does not exist"));
    EXPECT_TRUE(Has(faults, "the game looks up \"Game.Level\""));
}

// The game's own content: every key the game uses has its English text.
TEST(GameLocalizationContent, IsClean) {
    auto e = testing_support::MakeEngine();
    std::vector<std::string> faults;
    CheckLanguagesContent(*e, faults);
    for (const auto& f : faults) ADD_FAILURE() << f;
}

}  // namespace
