#include "languages/LocalizedLabel.h"

#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;

constexpr const char* kSheet =
    "Key,English,French,German,Arabic\n"
    "Menu.Play,Play,Jouer,Spielen,\"العب\"\n"
    "Menu.Quit,Quit,Quitter,Beenden,\n"  // no Arabic text yet
    "Menu.Coins,Every 100 points,Tous les 100 points,Alle 100 Punkte,\"\u0643\u064f\u0644 100 "
    "\u0646\u0642\u0637\u0629\"\n";

std::string LabelTemplate(const std::string& key, bool rtl = false, bool shaped = false) {
    return R"({"version": 1, "root": {"name": "PlayText", "components": [
        {"type": "TextLabel", "text": "as in the scene", "rtl": )" +
           std::string(rtl ? "true" : "false") + R"(},
        {"type": "LocalizedLabel", "LocalizationKey": ")" +
           key + "\"}" + (shaped ? R"(, {"type": "FixArabicLabel"})" : "") + "]}}";
}

class LocalizedLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        e = testing_support::MakeEngine();
        table().ReadSheet(kSheet, "sheet.csv");
        languages = e->Spawn(e->templates().Get("scene/LanguageManager").get())->GetComponent<LanguageManager>();
    }

    LocalizationTable& table() { return Localization::Table(*e); }

    // Spawns a label for KEY; its first frame has not run yet.
    engine::TextLabel* Spawn(const std::string& key, bool rtl = false, bool shaped = false) {
        auto tmpl = testing_support::MakeTemplate(*e, LabelTemplate(key, rtl, shaped));
        templates.push_back(tmpl);
        return e->Spawn(tmpl.get())->GetComponent<engine::TextLabel>();
    }

    /// Puts the browser's cursor on the last entry, Arabic, without applying it.
    void BrowseToArabic() {
        languages->PrevLanguage();
        ASSERT_TRUE(languages->CurrentLanguage().rtl);
    }

    std::unique_ptr<engine::Engine> e;
    LanguageManager* languages = nullptr;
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

// On an Arabic device the table is Arabic from the start while the cursor is still on English:
// the Arabic is shaped all the same, or it would read unjoined and backwards.
TEST_F(LocalizedLabelTest, ArabicTextIsShapedFromTheStartOfAnArabicDeviceWhateverTheCursor) {
    table().SetLanguage("Arabic");
    ASSERT_FALSE(languages->CurrentLanguage().rtl);
    engine::TextLabel* shaped = Spawn("Menu.Play", false, /*shaped=*/true);
    engine::TextLabel* plain = Spawn("Menu.Play");
    e->RunFrames(1);
    // As drawn from the left: beh final, ain medial, lam initial, alef isolated (it never joins
    // the letter after it).
    EXPECT_EQ(shaped->DrawnText(), "\uFE90\uFECC\uFEDF\uFE8D");
    EXPECT_EQ(shaped->text, "العب");        // the label keeps the text in reading order
    EXPECT_EQ(plain->DrawnText(), "العب");  // no shaping component on its object
    BrowseToArabic();
    table().SetLanguage("Arabic");
    EXPECT_EQ(shaped->DrawnText(), "\uFE90\uFECC\uFEDF\uFE8D");
    languages->NextLanguage();  // back to English, nothing applied
    table().SetLanguage("Arabic");
    EXPECT_EQ(shaped->DrawnText(), "\uFE90\uFECC\uFEDF\uFE8D");
}

TEST_F(LocalizedLabelTest, ShapedTextsKeepTheirDiacriticsAndShowArabicIndicDigits) {
    BrowseToArabic();
    engine::TextLabel* label = Spawn("Menu.Coins", false, true);
    e->RunFrames(1);
    table().SetLanguage("Arabic");
    const std::string& drawn = label->DrawnText();
    EXPECT_NE(drawn.find("\u064F"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\u0661\u0660\u0660"), std::string::npos) << drawn;
}

TEST_F(LocalizedLabelTest, BrowsingToArabicChangesNoLanguage) {
    engine::TextLabel* label = Spawn("Menu.Play", false, true);
    e->RunFrames(1);
    table().SetLanguage("German");
    BrowseToArabic();
    engine::TextLabel* later = Spawn("Menu.Play", false, true);
    e->RunFrames(1);
    EXPECT_EQ(label->text, "Spielen");
    EXPECT_EQ(later->text, "Spielen");  // treated as right to left: a Latin text passes unchanged
}

TEST_F(LocalizedLabelTest, AnEmptyArabicCellShowsTheEnglishTextUnshapedLeftToRight) {
    BrowseToArabic();
    engine::TextLabel* label = Spawn("Menu.Quit", /*rtl=*/true, /*shaped=*/true);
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
