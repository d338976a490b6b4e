/*
 * Exercises the table that turns a key and the current language into a text, first on sheets
 * passed as strings through ReadSheet, then on folders of CSV files through Read. The two differ:
 * ReadSheet adds to what the table holds, while Read starts afresh, returns to English and raises
 * the change event. Lookups keep three cases apart: a known text, an empty cell and an unknown
 * key. Malformed input is collected in Faults() and logged, and the sound rows still load.
 */
#include "languages/LocalizationTable.h"

#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Holds both kinds of gap: Stage.Bonus has an empty French cell, and the last row ends before its
// Arabic one.
constexpr const char* kSheet =
    "Key,English,French,Arabic\n"
    "Game.Level,Level,Niveau,\"مستوى\"\n"
    "Stage.Bonus,Bonus,,\"مكافأة\"\n"
    "Stage.NewRecord,\"New record!\",\"Nouveau record !\"\n";  // a short row: no Arabic cell

bool AnyFaultContains(const LocalizationTable& t, const std::string& part) {
    for (const auto& f : t.Faults())
        if (f.find(part) != std::string::npos) return true;
    return false;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A fatal assertion returns from this helper only, so a failed write is recorded while the
    // calling test runs on.
    ASSERT_TRUE(engine::WriteFileAtomic(path, text));
}

TEST(LocalizationTable, LooksKeysUpInTheCurrentLanguage) {
    LocalizationTable t;
    t.ReadSheet(kSheet, "sheet.csv");
    // Empty cells and short rows are not faults to the table itself.
    EXPECT_TRUE(t.Faults().empty());
    EXPECT_EQ(t.language(), "English");
    EXPECT_EQ(t.Localize("Game.Level"), "Level");
    t.SetLanguage("French");
    EXPECT_EQ(t.language(), "French");
    EXPECT_EQ(t.Localize("Game.Level"), "Niveau");
    EXPECT_EQ(t.Localize("Stage.NewRecord"), "Nouveau record !");
    t.SetLanguage("Arabic");
    EXPECT_EQ(t.Localize("Stage.Bonus"), "مكافأة");
}

TEST(LocalizationTable, AnEmptyCellGivesNoTextAndTheDefaultTranslationIsEnglish) {
    LocalizationTable t;
    t.ReadSheet(kSheet, "sheet.csv");
    t.SetLanguage("French");
    EXPECT_EQ(t.Localize("Stage.Bonus"), "");
    EXPECT_EQ(t.GetDefaultTranslation("Stage.Bonus"), "Bonus");
    t.SetLanguage("Arabic");
    EXPECT_EQ(t.Localize("Stage.NewRecord"), "");  // the cell the short row left out
    EXPECT_EQ(t.GetDefaultTranslation("Stage.NewRecord"), "New record!");
}

TEST(LocalizationTable, AMissingKeyShowsTheKeyAndIsLoggedOnce) {
    LocalizationTable t;
    t.ReadSheet(kSheet, "sheet.csv");
    LogCapture log;
    EXPECT_EQ(t.Localize("Menu.Nowhere"), "Menu.Nowhere");
    EXPECT_EQ(t.Localize("Menu.Nowhere"), "Menu.Nowhere");
    EXPECT_EQ(t.GetDefaultTranslation("Menu.Nowhere"), "Menu.Nowhere");
    // Three lookups through two methods leave one log line, so a label that asks again and again
    // does not flood the log.
    EXPECT_EQ(log.Count(LogLevel::Error, "Localization: no key \"Menu.Nowhere\" in the sheets"), 1);
    // Having been asked for does not make a key known.
    EXPECT_FALSE(t.HasKey("Menu.Nowhere"));
}

TEST(LocalizationTable, ALanguageWithoutAColumnShowsEnglishButKeepsItsName) {
    LocalizationTable t;
    t.ReadSheet(kSheet, "sheet.csv");
    LogCapture log;
    // The name is kept even though no column matches, while lookups read the English column.
    t.SetLanguage("Klingon");
    EXPECT_EQ(t.language(), "Klingon");
    EXPECT_EQ(t.Localize("Game.Level"), "Level");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no \"Klingon\" column"));
}

TEST(LocalizationTable, AColumnNotYetTranslatedShowsEnglish) {
    LocalizationTable t;
    // The trailing commas give German a column with no text in it at all, which is treated
    // differently from a single empty cell.
    t.ReadSheet("Key,English,German\nGame.Level,Level,\nStage.Bonus,Bonus,\n", "sheet.csv");
    LogCapture log;
    t.SetLanguage("German");
    EXPECT_EQ(t.Localize("Game.Level"), "Level");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no German texts yet"));
    // Once the column holds any text, its empty cells are empty again (the caller falls back).
    t.ReadSheet("Key,German\nGame.Level,Stufe\n", "german.csv");
    EXPECT_EQ(t.Localize("Game.Level"), "Stufe");
    EXPECT_EQ(t.Localize("Stage.Bonus"), "");
}

TEST(LocalizationTable, SettingTheLanguageRaisesTheEventEveryTime) {
    LocalizationTable t;
    t.ReadSheet(kSheet, "sheet.csv");
    std::vector<std::string> seen;
    // The handler reads the language back from the table, so the list also shows that the new
    // language is in place before the event is raised.
    t.languageChangedEvent.Subscribe([&] { seen.push_back(t.language()); });
    t.SetLanguage("French");
    t.SetLanguage("French");
    t.SetLanguage("English");
    EXPECT_EQ(seen, (std::vector<std::string>{"French", "French", "English"}));
}

TEST(LocalizationTable, ReadingMergesEverySheetAndStartsInEnglish) {
    testing_support::TempDir dir;
    WriteFile(dir.File("loc/Texts.csv"), "Key,English\nGame.Level,Level\nStage.Bonus,Bonus\n");
    // The file starts with a UTF-8 byte order mark, which must be dropped or the first header cell
    // would not read as Key. It also lies in a subfolder, so the search has to go below the top
    // folder.
    WriteFile(dir.File("loc/more/French.csv"), "\xEF\xBB\xBFKey,French\nGame.Level,Niveau\n");
    WriteFile(dir.File("loc/notes.txt"), "not a sheet");
    LocalizationTable t;
    t.ReadSheet("Key,English\nOld.Key,gone\n", "old.csv");
    t.SetLanguage("French");
    int raised = 0;
    // Subscribed after the change to French, so the count covers Read alone.
    t.languageChangedEvent.Subscribe([&] { ++raised; });

    t.Read(dir.File("loc"));
    EXPECT_TRUE(t.Faults().empty());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(t.language(), "English");
    // Read discards what was loaded before, including sheets given as strings.
    EXPECT_FALSE(t.HasKey("Old.Key"));
    EXPECT_EQ(t.Languages(), (std::vector<std::string>{"English", "French"}));
    EXPECT_EQ(t.Keys(), (std::vector<std::string>{"Game.Level", "Stage.Bonus"}));
    t.SetLanguage("French");
    EXPECT_EQ(t.Localize("Game.Level"), "Niveau");
}

TEST(LocalizationTable, ALookUpBeforeAnyReadLoadsTheDefaultFolder) {
    testing_support::TempDir dir;
    WriteFile(dir.File("Texts.csv"), "Key,English,Polish\nGame.Level,Level,Poziom\n");
    LocalizationTable t;
    t.SetDefaultFolder(dir.path());
    // Naming the folder does not read it; the first lookup does.
    EXPECT_FALSE(t.IsLoaded());
    EXPECT_EQ(t.Localize("Game.Level"), "Level");
    EXPECT_TRUE(t.IsLoaded());
    EXPECT_EQ(t.language(), "English");

    LocalizationTable u;  // setting a language first also loads, and the language stays
    u.SetDefaultFolder(dir.path());
    u.SetLanguage("Polish");
    EXPECT_EQ(u.Localize("Game.Level"), "Poziom");
}

TEST(LocalizationTable, AMalformedSheetIsReportedWithFileAndLineAndTheRestLoads) {
    testing_support::TempDir dir;
    // The header makes five columns: Key, English, French, French again and one without a name.
    // Row 2 fills all five and is no fault in itself.
    WriteFile(dir.File("Texts.csv"),
              "Key,English,French,French,\n"                                  // 1: a repeated and an unnamed column
              "Game.Level,Level,Niveau,x,y\n"                                 // 2
              ",orphan text\n"                                                // 3: no key
              "Game.Level,again\n"                                            // 4: key given twice
              "Stage.Bonus,Bonus,Prime,,,extra\n"                             // 5: more cells than columns
              "Stage.TextInfo,\"never closed\n"                               // 6: quote never closed
              "Stage.NewRecord,New record!\n");                               // 7
    // The name sorts after Texts.csv. The fault must name Texts.csv as the first place, so this
    // sheet has to be read second.
    WriteFile(dir.File("Zzz.csv"), "Key,English\nGame.Level,Other level\n");  // 2: English given again
    LocalizationTable t;
    LogCapture log;
    t.Read(dir.path());
    std::string sheet = dir.File("Texts.csv");
    EXPECT_TRUE(AnyFaultContains(t, sheet + ":1: the language \"French\" names two columns"));
    EXPECT_TRUE(AnyFaultContains(t, sheet + ":1: column 5 of the header names no language"));
    EXPECT_TRUE(AnyFaultContains(t, sheet + ":3: a row with texts but no key"));
    EXPECT_TRUE(AnyFaultContains(t, sheet + ":4: the key \"Game.Level\" is given again (first on line 2)"));
    EXPECT_TRUE(AnyFaultContains(t, sheet + ":5: 6 cells, but the header names only 5 columns"));
    EXPECT_TRUE(AnyFaultContains(t, sheet + ":6: the quote that opens cell 2 is never closed"));
    EXPECT_TRUE(AnyFaultContains(
        t, dir.File("Zzz.csv") + ":2: the English text of \"Game.Level\" is given again (first at " + sheet + ":2)"));
    EXPECT_EQ(t.Faults().size(), 7u);
    EXPECT_EQ(log.Lines().size(), 8u);  // each fault as an error, and the summary line

    EXPECT_EQ(t.Localize("Game.Level"), "Level");
    EXPECT_EQ(t.Localize("Stage.Bonus"), "Bonus");
    EXPECT_EQ(t.Localize("Stage.NewRecord"), "New record!");
    EXPECT_FALSE(t.HasKey("Stage.TextInfo"));
    t.SetLanguage("French");
    // The first of the two French columns is the one used, so "x" from the second is ignored.
    EXPECT_EQ(t.Localize("Game.Level"), "Niveau");
    EXPECT_EQ(t.Localize("Stage.Bonus"), "Prime");
}

TEST(LocalizationTable, AMissingOrEmptyFolderIsAFault) {
    testing_support::TempDir dir;
    LocalizationTable t;
    t.Read(dir.File("nowhere"));
    EXPECT_TRUE(AnyFaultContains(t, "the folder does not exist"));
    // The folder itself exists but holds no sheets, which gets a message of its own.
    t.Read(dir.path());
    EXPECT_TRUE(AnyFaultContains(t, "no localisation sheets (*.csv)"));
    EXPECT_EQ(t.Localize("Game.Level"), "Game.Level");
}

TEST(LocalizationTable, ASheetWithoutEnglishIsAFault) {
    testing_support::TempDir dir;
    WriteFile(dir.File("Texts.csv"), "Key,French\nGame.Level,Niveau\n");
    LocalizationTable t;
    t.Read(dir.path());
    EXPECT_TRUE(AnyFaultContains(t, "no sheet has an \"English\" column"));
    // The key is known but has no English, so the answer is empty text. Only an unknown key is
    // shown as itself.
    EXPECT_EQ(t.GetDefaultTranslation("Game.Level"), "");
}

}  // namespace
