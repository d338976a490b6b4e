/*
 * Builds small content folders, runs the localisation check over them through a real engine, and
 * looks for the expected faults by their text. The shared path is Write, then Check, then Has:
 * files must be on disk before Check, which builds a fresh engine over the folder each time. Most
 * cases start from a sheet that gives no faults, so what is reported comes from what the case
 * planted, and an exact fault count catches stray reports. The last case runs the same check on
 * the game's own content.
 */
#include "languages/LanguagesRegistration.h"
#include "languages/LocalizationCheck.h"

#include "platform/io/FileIO.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Key and nine languages make ten columns. FullRow gives its texts in this same order, so a
// language added here needs a text there too, or the rows come out short.
constexpr const char* kHeader = "Key,English,French,German,Italian,Polish,Russian,Spanish,Turkish,Arabic\n";

// A row with a text in each of the nine languages.
std::string FullRow(const std::string& key) {
    // The result looks like Game.Level,"text","texte", and so on. The quotes matter to the case
    // that removes the Arabic column, which finds the cells to erase by their quoted form.
    std::string row = key;
    for (const char* text : {"text", "texte", "Text", "testo", "tekst", "текст", "texto", "metin", "نص"})
        row += std::string(",\"") + text + "\"";
    return row + "\n";
}

std::string AllKeysSheet() {
    std::string s = kHeader;
    for (const auto& key : LocalizationCheck::CodeKeys()) s += FullRow(key);
    return s;
}

// A content folder of our own, checked by an engine that reads it.
class LocalizationContentCheck : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::string path = dir.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // ASSERT_TRUE leaves only the function it stands in, and that function must return void. A
        // failed write therefore fails the test but does not stop its body.
        ASSERT_TRUE(engine::WriteFileAtomic(path, text));
    }

    std::vector<std::string> Check() {
        testing_support::EnsureGameRegistered();
        engine::EngineConfig config;
        config.contentDir = dir.path();
        engine::Engine e(config);
        std::vector<std::string> faults;
        // The check adds to the list it is given and does not throw or stop at the first fault, so
        // one run yields them all.
        CheckLanguagesContent(e, faults);
        return faults;
    }

    bool Has(const std::vector<std::string>& faults, const std::string& part) {
        // Matches any part of a message, so a case can leave out wording it does not care about.
        // It cannot show that nothing else was reported; the size checks do that.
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
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(LocalizationContentCheck, EachPlantedFaultIsReportedWhereItIs) {
    std::string sheet = AllKeysSheet();
    // The count 7 is the length of ",Arabic" with its comma, which leaves the header with Key and
    // eight languages.
    sheet.replace(sheet.find(",Arabic"), 7, "");  // no Arabic column
    // The Arabic cells have to go with their column. Left in, each row would have ten cells under
    // nine columns and add a fault of its own to the count.
    for (size_t at; (at = sheet.find(",\"نص\"")) != std::string::npos;) sheet.erase(at, std::string(",\"نص\"").size());
    // Both spellings are 16 characters with the comma. The row stays complete, so the only fault
    // is that the key the code asks for is gone; the extra, unused key is not reported.
    sheet.replace(sheet.find("Stage.NewRecord,"), 16, "Stage.NewRecrod,");  // a code key misspelt
    sheet += "Menu.Play,,Jouer,Spielen,Gioca,Graj,Играть,Jugar,Oyna\n";     // no English text (line 16)
    sheet += "Menu.Quit,\"unclosed\n";                                      // a broken row (line 17)
    Write("localization/Texts.csv", sheet);
    // The nested stage uses a key the sheet holds, so this file adds one fault, at the top-level
    // /mapName.
    Write("maps/Classic.json",
          R"({"version": 1, "mapName": "Maps.Name.Nowhere", "stages": [{"mapName": "Game.Level"}]})");
    // List positions in the reported path count from zero: the second vehicle is /vehicles/1.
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
    // Two faults from the altered sheet, two from the appended rows, and one from each JSON file.
    EXPECT_EQ(faults.size(), 6u);
}

TEST_F(LocalizationContentCheck, LabelsInTemplatesAndScenesNeedAKnownKeyAndATextLabel) {
    Write("localization/Texts.csv", AllKeysSheet());
    // The root is in order, and each child breaks one rule: a key no sheet holds, no TextLabel, no
    // FixArabicLabel. A child is reported by its path below the root, so the root's own name does
    // not appear.
    Write("templates/ui/Caption.json", R"({"version": 1, "root": {"name": "Caption", "components": [
        {"type": "TextLabel"}, {"type": "LocalizedLabel", "LocalizationKey": "Game.Level"}, {"type": "FixArabicLabel"}],
        "children": [{"name": "Misspelt", "components": [
                         {"type": "TextLabel"}, {"type": "LocalizedLabel", "LocalizationKey": "Game.Levle"}, {"type": "FixArabicLabel"}]},
                     {"name": "Bare", "components": [{"type": "LocalizedLabel", "LocalizationKey": "Stage.Bonus"}, {"type": "FixArabicLabel"}]},
                     {"name": "Unshaped", "components": [{"type": "TextLabel"}, {"type": "LocalizedLabel", "LocalizationKey": "Stage.Bonus"}]}]}})");
    // Caption here is made from the template above, whose faults are reported once, under the
    // template's file. That gives three for the template and one for Keyless, four in all.
    Write("scenes/Game.json", R"({"version": 1, "objects": [
        {"name": "Canvas", "children": [
            {"name": "Keyless", "components": [{"type": "TextLabel"}, {"type": "LocalizedLabel"}, {"type": "FixArabicLabel"}]},
            {"name": "Caption", "template": "ui/Caption"}]}]})");

    auto faults = Check();
    std::string caption = dir.File("templates/ui/Caption.json");
    std::string scene = dir.File("scenes/Game.json");
    EXPECT_TRUE(Has(faults, caption + ": Misspelt: LocalizedLabel.LocalizationKey: \"Game.Levle\" is not a key"));
    EXPECT_TRUE(Has(faults, caption + ": Bare: LocalizedLabel: the object has no TextLabel"));
    EXPECT_TRUE(Has(faults, scene + ": Canvas/Keyless: LocalizedLabel.LocalizationKey: no key given"));
    EXPECT_TRUE(Has(faults, caption + ": Unshaped: LocalizedLabel: the object has no FixArabicLabel"));
    EXPECT_EQ(faults.size(), 4u) << testing::PrintToString(faults);
}

TEST_F(LocalizationContentCheck, AnEmptyCellInAnyLanguageIsReportedWithItsFileLineKeyAndLanguage) {
    std::string sheet = AllKeysSheet();
    sheet += "Menu.Play,Play,Jouer,Spielen,Gioca,Graj,Играть,,Oyna,\"العب\"\n";  // no Spanish (line 16)
    // A row that stops early counts as empty in the languages it leaves out: eight faults here,
    // and with the missing Spanish above, nine.
    sheet += "Menu.Quit,Quit\n";                                                 // English alone (line 17)
    Write("localization/Texts.csv", sheet);
    auto faults = Check();
    const std::string csv = dir.File("localization/Texts.csv");
    EXPECT_TRUE(Has(faults, csv + ":16: \"Menu.Play\" has no Spanish text"));
    for (const char* language : {"French", "German", "Italian", "Polish", "Russian", "Spanish", "Turkish", "Arabic"})
        EXPECT_TRUE(Has(faults, csv + ":17: \"Menu.Quit\" has no " + language + " text")) << language;
    EXPECT_EQ(faults.size(), 9u) << testing::PrintToString(faults);
}

TEST_F(LocalizationContentCheck, AGlyphThatAFontLacksIsAFaultOfTheTextThatUsesIt) {
    // Both font names point at the same file, so a glyph it lacks is missing from both. Every text
    // is held against each font whatever its language, which is why one Turkish character gives
    // two faults. The case needs this font installed at that path.
    for (const char* font : {"European", "Arabic"})
        Write(std::string("fonts/") + font + ".json",
              R"({"version": 1, "family": "DejaVu Sans", "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})");
    std::string sheet = AllKeysSheet();
    sheet += "Menu.Play,Play,Jouer,Spielen,Gioca,Graj,Играть,Jugar,\"Oyna \u4E2D\",\"العب\"\n";  // line 16
    Write("localization/Texts.csv", sheet);
    auto faults = Check();
    const std::string csv = dir.File("localization/Texts.csv");
    EXPECT_TRUE(Has(faults, csv + ":16: \"Menu.Play\" in Turkish: the font European has no glyph for U+4E2D"));
    EXPECT_TRUE(Has(faults, csv + ":16: \"Menu.Play\" in Turkish: the font Arabic has no glyph for U+4E2D"));
    EXPECT_EQ(faults.size(), 2u) << testing::PrintToString(faults);
}

TEST_F(LocalizationContentCheck, OfferedLanguagesMustBeTheGamesWithArabicAloneRightToLeft) {
    Write("fonts/European.json",
          R"({"version": 1, "family": "DejaVu Sans", "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})");
    Write("localization/Texts.csv", AllKeysSheet());
    Write("sprites/flag.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="3" height="2"/>)");
    // The first entry is correct and shows that a sound one adds nothing. The others are wrong in
    // one way each, except Arabic, which lacks both its rtl flag and its flag picture: five faults
    // from four entries. Leaving out some of the nine languages is not a fault.
    Write("templates/scene/Languages.json", R"({"version": 1, "root": {"name": "Languages", "components": [
        {"type": "LanguageManager", "languages": [
            {"language": "French", "flag": "flag.svg", "name": "Français", "font": "European"},
            {"language": "Klingon", "flag": "flag.svg", "name": "tlhIngan", "font": "European"},
            {"language": "German", "flag": "flag.svg", "name": "Deutsch", "rtl": true, "font": "European"},
            {"language": "Arabic", "name": "العربية", "font": "European"},
            {"language": "Polish", "flag": "flag.svg", "name": "Polski \u4E2D", "font": "European"}]}]}})");
    auto faults = Check();
    const std::string at = dir.File("templates/scene/Languages.json") + ": (root): LanguageManager.languages";
    EXPECT_TRUE(Has(faults, at + "[1].language: \"Klingon\" is not one of the game's languages"));
    EXPECT_TRUE(Has(faults, at + "[2].rtl: set for German; only Arabic reads right to left"));
    EXPECT_TRUE(Has(faults, at + "[3].rtl: not set for Arabic"));
    EXPECT_TRUE(Has(faults, at + "[3].flag: no flag"));
    EXPECT_TRUE(Has(faults, at + "[4].name: the font European has no glyph for U+4E2D"));
    EXPECT_EQ(faults.size(), 5u) << testing::PrintToString(faults);
}

TEST_F(LocalizationContentCheck, NoSheetsAtAllIsReported) {
    // Nothing was written, so the localization folder is absent. The check still goes on to the
    // code keys and reports them as missing.
    auto faults = Check();
    EXPECT_TRUE(Has(faults, "the folder does not exist"));
    EXPECT_TRUE(Has(faults, "the game looks up \"Game.Level\""));
}

// The game's own content: every key the game uses has its English text.
TEST(GameLocalizationContent, IsClean) {
    auto e = testing_support::MakeEngine();
    std::vector<std::string> faults;
    CheckLanguagesContent(*e, faults);
    // One failure for each fault, so a single run lists everything that needs mending in the
    // content.
    for (const auto& f : faults) ADD_FAILURE() << f;
}

}  // namespace
