/*
 * Follows the choice of start-up language from its smallest step to the whole program.
 * TableLanguageFor maps a device name or locale to an offered language, and LanguageOptionProblem
 * words the complaint about a bad option. The fixture then spawns a Localization component in a
 * headless engine and watches the table it sets. The last cases run the built game as a separate
 * process and read its log or console output, which covers the command line and the environment as
 * well.
 */
#include "languages/Localization.h"

#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// What the device reports, and the column name the table should be given for it.
struct DeviceCase {
    const char* device;
    const char* table;
};

class DeviceLanguage : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceLanguage, GivesTheTableLanguage) {
    // The device name is streamed because the generated test names only carry an index.
    EXPECT_EQ(Localization::TableLanguageFor(GetParam().device), GetParam().table) << GetParam().device;
}

// Covers full names, names in other letter case and locale codes. A known language the game lacks
// and a name that is no language both end in English: pl_PL.UTF-8 gives Polish, pt_BR gives
// English.
INSTANTIATE_TEST_SUITE_P(Names, DeviceLanguage,
                         ::testing::Values(DeviceCase{"English", "English"}, DeviceCase{"French", "French"},
                                           DeviceCase{"German", "German"}, DeviceCase{"Italian", "Italian"},
                                           DeviceCase{"Polish", "Polish"}, DeviceCase{"Russian", "Russian"},
                                           DeviceCase{"Spanish", "Spanish"}, DeviceCase{"Turkish", "Turkish"},
                                           DeviceCase{"Arabic", "Arabic"}, DeviceCase{"Portuguese", "English"},
                                           DeviceCase{"Ukrainian", "English"}, DeviceCase{"Klingon", "English"},
                                           DeviceCase{"", "English"}, DeviceCase{"polish", "Polish"},
                                           DeviceCase{"ARABIC", "Arabic"}, DeviceCase{"pl_PL.UTF-8", "Polish"},
                                           DeviceCase{"de", "German"}, DeviceCase{"pt_BR", "English"}));

// The one key has a different word in each language, so the text alone tells which column was
// read.
constexpr const char* kSheet =
    "Key,English,French,German,Italian,Polish,Russian,Spanish,Turkish,Arabic\n"
    "Game.Level,Level,Niveau,Stufe,Livello,Poziom,Уровень,Nivel,Seviye,\"مستوى\"\n";

// A headless engine whose table reads a sheet of our own; the device prefers LOCALES.
class StartUpLanguage : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no case goes on without its
    // sheet.
    void SetUp() override { ASSERT_TRUE(engine::WriteFileAtomic(dir.File("Texts.csv"), kSheet)); }

    // Everything is set up before Spawn, because the component loads the table and picks the
    // language while it is being spawned; no frame is run. Locales, folder or subscription set
    // later would miss that choice. The handler writes to the fixture, which outlives the engine
    // because each test holds the engine in a local variable.
    std::unique_ptr<engine::Engine> Start(std::vector<std::string> locales, std::string option = {}) {
        testing_support::TestEngineOptions o;
        o.language = std::move(option);
        auto e = testing_support::MakeEngine(o);
        e->app().SetPreferredLocales(std::move(locales));
        LocalizationTable& table = Localization::Table(*e);
        table.SetDefaultFolder(dir.path());
        table.languageChangedEvent.Subscribe([this, &table] { seen.push_back(table.language()); });
        auto tmpl = testing_support::MakeTemplate(
            *e, R"({"version": 1, "root": {"name": "Localization", "components": [{"type": "Localization"}]}})");
        e->Spawn(tmpl.get());
        // Returning moves the pointer and not the engine, so the table captured by the handler
        // stays where it is.
        return e;
    }

    testing_support::TempDir dir;
    std::vector<std::string> seen;  // the language at each change event
};

TEST_F(StartUpLanguage, TheGameStartsInTheDeviceLanguage) {
    auto e = Start({"de_DE"});
    LocalizationTable& table = Localization::Table(*e);
    EXPECT_EQ(table.language(), "German");
    EXPECT_EQ(table.Localize("Game.Level"), "Stufe");
    // Loading the sheets raises the event in English first, so a listener must be ready for two
    // changes at start-up.
    EXPECT_EQ(seen, (std::vector<std::string>{"English", "German"}));  // the read, then the device language
}

TEST_F(StartUpLanguage, ADeviceLanguageTheGameDoesNotOfferGivesEnglish) {
    // Neither of the preferred locales is offered, so English is left as the choice.
    auto e = Start({"pt_BR", "pt"});
    EXPECT_EQ(Localization::Table(*e).language(), "English");
    EXPECT_EQ(Localization::Table(*e).Localize("Game.Level"), "Level");
}

TEST_F(StartUpLanguage, ArabicDeviceStartsInArabic) {
    auto e = Start({"ar_EG"});
    EXPECT_EQ(Localization::Table(*e).language(), "Arabic");
    EXPECT_EQ(Localization::Table(*e).Localize("Game.Level"), "مستوى");
}

TEST_F(StartUpLanguage, TheLanguageOptionStandsInForTheDevice) {
    // The device and the option disagree on purpose: German would mean that the option was
    // ignored.
    auto e = Start({"de_DE"}, "Polish");
    EXPECT_EQ(Localization::Table(*e).language(), "Polish");
    EXPECT_EQ(Localization::Table(*e).Localize("Game.Level"), "Poziom");
}

TEST_F(StartUpLanguage, AnUnofferedLanguageOptionGivesEnglishAndSaysSo) {
    // Must exist before Start, since the warning is logged while the component is spawned.
    LogCapture log;
    auto e = Start({"de_DE"}, "Portuguese");
    // A refused option does not hand the choice back to the device, which would have given German.
    EXPECT_EQ(Localization::Table(*e).language(), "English");
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "--language Portuguese: the game does not offer Portuguese; it offers "
                        "English, French, German, Italian, Polish, Russian, Spanish, Turkish, "
                        "Arabic. English is used."),
              1);
}

// An option as typed after --language, with what the player should be told about it.
struct OptionCase {
    const char* option;
    const char* said;  // a part of the message; empty when the option is fine
};

class LanguageOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(LanguageOption, IsToldApartAsOfferedUnofferedMisspeltOrUnknown) {
    const std::string problem = Localization::LanguageOptionProblem(GetParam().option);
    // Tests the first character for the terminating zero, which is how an empty C string shows
    // itself.
    if (*GetParam().said == 0) {
        EXPECT_EQ(problem, "") << GetParam().option;
        return;
    }
    EXPECT_NE(problem.find(GetParam().said), std::string::npos) << problem;
    // Every complaint lists the full offer, whether it says "it offers" or "the game offers"; the
    // text searched for starts at the word they share.
    EXPECT_NE(problem.find("offers English, French, German, Italian, Polish, Russian, Spanish, Turkish, Arabic."),
              std::string::npos)
        << problem;
    EXPECT_NE(problem.find("English is used."), std::string::npos) << problem;
}

// The complaints fall into three kinds. A real language that is not offered is named in full, even
// from a code such as pt_BR. A near miss such as Polsih or Spansh gets a suggestion. Klingon is
// close to nothing offered, so its message goes straight on to the list.
INSTANTIATE_TEST_SUITE_P(
    Options, LanguageOption,
    ::testing::Values(OptionCase{"Polish", ""}, OptionCase{"arabic", ""}, OptionCase{"de_DE.UTF-8", ""},
                      OptionCase{"tr", ""}, OptionCase{"Portuguese", "the game does not offer Portuguese"},
                      OptionCase{"pt_BR", "the game does not offer Portuguese"},
                      OptionCase{"japanese", "the game does not offer Japanese"},
                      OptionCase{"Polsih", "no such language; did you mean Polish?"},
                      OptionCase{"Germna", "did you mean German?"}, OptionCase{"Frnech", "did you mean French?"},
                      OptionCase{"Spansh", "did you mean Spanish?"},
                      OptionCase{"Klingon", "--language Klingon: no such language; the game offers"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names and needs them to
        // be unique, so de_DE.UTF-8 becomes deDEUTF8. Two options that differ only in punctuation
        // would clash. The cast is needed because isalnum is undefined for negative char values.
        std::string name;
        for (const char* p = info.param.option; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST(LocalizationTableOfAnEngine, IsOnePerEngineAndReadsTheEngineContentFirst) {
    auto a = testing_support::MakeEngine();
    auto b = testing_support::MakeEngine();
    // Compares addresses: the same engine gives the same table back, another engine gives its own.
    EXPECT_EQ(&Localization::Table(*a), &Localization::Table(*a));
    EXPECT_NE(&Localization::Table(*a), &Localization::Table(*b));
    Localization::Table(*a).SetLanguage("French");
    // A language set in one engine must not show up in another running beside it.
    EXPECT_EQ(Localization::Table(*b).language(), "English");
    EXPECT_EQ(Localization::Table(*a).DefaultFolder(), engine::JoinPath(a->config().contentDir, "localization"));
    EXPECT_TRUE(Localization::Table(*b).HasKey("Game.Level"));  // loaded from the game's own sheets
}

// The whole program: --language reaches the table through the command line and the scene.
TEST(LocalizationInTheGame, TheLanguageOptionPicksTheStartUpLanguage) {
    testing_support::TempDir data;
    // The data folder is a temporary one, so the log read below belongs to this run. The order of
    // the redirections matters: 2>&1 comes last so that error output lands in the same file.
    std::string command = std::string(REGOLITH_EXECUTABLE) + " --headless --frames 2 --data-dir " + data.path() +
                          " --language Polish > " + data.File("out.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << engine::ReadFile(data.File("out.txt")).value_or("");
    auto log = engine::ReadFile(data.File("regolith.log"));
    ASSERT_TRUE(log);
    // The option also appears as the device language, because it takes the device's place before
    // the choice is made.
    EXPECT_NE(log->find("Localization: language Polish (device language Polish)"), std::string::npos) << *log;
}

// The whole program, as a player starts it: the language from the environment (no preferred
// locales under a bare LANG), and an unoffered --language told on the console.
TEST(LocalizationInTheGame, TheEnvironmentGivesTheDeviceLanguage) {
    testing_support::TempDir data;
    // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG, so they are removed; otherwise
    // the settings of the machine running the test could decide the language.
    std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=de_DE.UTF-8 " +
                          std::string(REGOLITH_EXECUTABLE) + " --headless --frames 2 --data-dir " + data.path() +
                          " > " + data.File("out.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << engine::ReadFile(data.File("out.txt")).value_or("");
    auto log = engine::ReadFile(data.File("regolith.log"));
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("Localization: language German (device language German)"), std::string::npos) << *log;
}

TEST(LocalizationInTheGame, AnUnofferedLanguageOptionIsToldOnTheConsoleAndTheGameGoesOnInEnglish) {
    testing_support::TempDir data;
    std::string command = std::string(REGOLITH_EXECUTABLE) + " --headless --frames 2 --data-dir " + data.path() +
                          " --language Portuguese > " + data.File("out.txt") + " 2>&1";
    // A language that is not offered is no reason to exit with an error.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string out = engine::ReadFile(data.File("out.txt")).value_or("");
    EXPECT_NE(out.find("--language Portuguese: the game does not offer Portuguese; it offers English, French"),
              std::string::npos)
        << out;
    // The state printed at the end shows that the game got as far as its menu after the complaint.
    EXPECT_NE(out.find("\"state\":\"menu\""), std::string::npos) << out;
}

}  // namespace
