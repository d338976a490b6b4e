#include "languages/LocalizedLabel.h"

#include "languages/Localization.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/TextLabel.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;

constexpr const char* kSheet =
    "Key,English,French,German,Arabic\n"
    "Menu.Play,Play,Jouer,Spielen,\"العب\"\n"
    "Menu.Quit,Quit,Quitter,Beenden,\n";  // no Arabic text yet

std::string LabelTemplate(const std::string& key, bool rtl = false) {
    return R"({"version": 1, "root": {"name": "PlayText", "components": [
        {"type": "TextLabel", "text": "as in the scene", "rtl": )" +
           std::string(rtl ? "true" : "false") + R"(},
        {"type": "LocalizedLabel", "LocalizationKey": ")" +
           key + R"("}]}})";
}

class LocalizedLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        e = testing_support::MakeEngine();
        table().ReadSheet(kSheet, "sheet.csv");
    }

    LocalizationTable& table() { return Localization::Table(*e); }

    // Spawns a label for KEY; its first frame has not run yet.
    engine::TextLabel* Spawn(const std::string& key, bool rtl = false) {
        auto tmpl = testing_support::MakeTemplate(*e, LabelTemplate(key, rtl));
        templates.push_back(tmpl);
        return e->Spawn(tmpl.get())->GetComponent<engine::TextLabel>();
    }

    std::unique_ptr<engine::Engine> e;
    std::vector<std::shared_ptr<engine::ObjectTemplate>> templates;
};

TEST_F(LocalizedLabelTest, ShowsTheKeysTextFromItsFirstFrame) {
    engine::TextLabel* label = Spawn("Menu.Play");
    EXPECT_EQ(label->text, "as in the scene");
    e->RunFrames(1);
    EXPECT_EQ(label->text, "Play");
}

TEST_F(LocalizedLabelTest, FollowsEveryLanguageChange) {
    engine::TextLabel* label = Spawn("Menu.Play", /*rtl=*/true);
    e->RunFrames(1);
    table().SetLanguage("French");
    EXPECT_EQ(label->text, "Jouer");
    table().SetLanguage("Arabic");
    EXPECT_EQ(label->text, "العب");
    EXPECT_TRUE(label->rtl);  // the scene's flag stays while the language has its own text
}

TEST_F(LocalizedLabelTest, ApplyingTheSameLanguageAgainRereadsTheText) {
    engine::TextLabel* label = Spawn("Menu.Play");
    e->RunFrames(1);
    table().SetLanguage("German");
    label->SetText("overwritten");
    table().SetLanguage("German");
    EXPECT_EQ(label->text, "Spielen");
}

TEST_F(LocalizedLabelTest, AnEmptyCellShowsTheEnglishTextLeftToRight) {
    engine::TextLabel* label = Spawn("Menu.Quit", /*rtl=*/true);
    e->RunFrames(1);
    table().SetLanguage("Arabic");
    EXPECT_EQ(label->text, "Quit");
    EXPECT_FALSE(label->rtl);
}

TEST_F(LocalizedLabelTest, ALabelStartingLaterReadsTheLanguageThenCurrent) {
    table().SetLanguage("French");
    engine::TextLabel* label = Spawn("Menu.Quit");
    e->RunFrames(1);
    EXPECT_EQ(label->text, "Quitter");
}

TEST_F(LocalizedLabelTest, AMissingKeyShowsTheKey) {
    LogCapture log;
    engine::TextLabel* label = Spawn("Menu.Nowhere");
    e->RunFrames(1);
    EXPECT_EQ(label->text, "Menu.Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no key \"Menu.Nowhere\""));
}

TEST_F(LocalizedLabelTest, ADestroyedLabelNoLongerFollowsTheTable) {
    engine::TextLabel* label = Spawn("Menu.Play");
    engine::TextLabel* other = Spawn("Menu.Quit");
    e->RunFrames(1);
    EXPECT_EQ(table().languageChangedEvent.SubscriberCount(), 2);
    e->Destroy(&label->gameObject());
    e->RunFrames(1);
    EXPECT_EQ(table().languageChangedEvent.SubscriberCount(), 1);
    table().SetLanguage("French");  // reaches the live label only
    EXPECT_EQ(other->text, "Quitter");
}

TEST_F(LocalizedLabelTest, WithoutATextLabelItReportsOnce) {
    auto tmpl = testing_support::MakeTemplate(*e, R"({"version": 1, "root": {"name": "Bare", "components": [
        {"type": "LocalizedLabel", "LocalizationKey": "Menu.Play"}]}})");
    LogCapture log;
    e->Spawn(tmpl.get());
    e->RunFrames(1);
    table().SetLanguage("French");
    EXPECT_EQ(
        log.Count(LogLevel::Error, "LocalizedLabel on \"Bare\": the object has no TextLabel to show \"Menu.Play\""), 1);
}

// A scene as the game loads it: Localization is created with everything else, so every label
// shows the device language from its first frame.
TEST(LocalizedLabelInAScene, ShowsTheDeviceLanguageFromTheStart) {
    testing_support::TempDir dir;
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("Texts.csv"), kSheet));
    auto e = testing_support::MakeEngine();
    e->app().SetPreferredLocales({"de_AT"});
    Localization::Table(*e).SetDefaultFolder(dir.path());
    auto scene = testing_support::MakeTemplate(*e, R"({"version": 1, "objects": [
        {"name": "PlayText", "components": [{"type": "TextLabel"}, {"type": "LocalizedLabel", "LocalizationKey": "Menu.Play"}]},
        {"name": "Localization", "components": [{"type": "Localization"}]}]})");
    e->LoadScene(*scene);
    e->RunFrames(1);
    auto* label = e->Find("PlayText")->GetComponent<engine::TextLabel>();
    EXPECT_EQ(label->text, "Spielen");
    Localization::Table(*e).SetLanguage("French");
    EXPECT_EQ(label->text, "Jouer");
}

}  // namespace
