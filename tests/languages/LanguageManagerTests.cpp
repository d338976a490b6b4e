/*
 * Exercises the language cursor and the separate step that applies it, in a headless engine. The
 * fixture spawns a Localization object and then the manager from its template; tests move the
 * cursor with NextLanguage and PrevLanguage, read it back through index and CurrentLanguage, and
 * call ChamgeLanguage to pass the choice to the shared table. Two tests outside the fixture build
 * their own engine, one to load a scene under several device locales and one for a manager with no
 * entries.
 */
#include "languages/LanguageManager.h"

#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/io/Log.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// The game's own manager (content/templates/scene/LanguageManager.json) in a headless engine whose
// device prefers LOCALES.
class LanguageManagerTest : public ::testing::Test {
protected:
    // Replaces the engine with a fresh one. The locales go in before anything is spawned, so
    // components already find them when they start. A failed assertion here is fatal within SetUp,
    // so the test body does not run with a null manager.
    void Start(std::vector<std::string> locales = {}) {
        e = testing_support::MakeEngine();
        e->app().SetPreferredLocales(std::move(locales));
        auto localization = testing_support::MakeTemplate(
            *e, R"({"version": 1, "root": {"name": "Localization", "components": [{"type": "Localization"}]}})");
        e->Spawn(localization.get());
        const engine::ObjectTemplate* tmpl = e->templates().Get("scene/LanguageManager").get();
        ASSERT_NE(tmpl, nullptr);
        manager = e->Spawn(tmpl)->GetComponent<LanguageManager>();
        ASSERT_NE(manager, nullptr);
    }
    void SetUp() override { Start(); }

    LocalizationTable& table() { return Localization::Table(*e); }

    std::unique_ptr<engine::Engine> e;
    // Not an owner: the engine holds the object, so this is valid only while that object lives.
    // Tests that may see an object destroyed hold an engine::Ref instead.
    LanguageManager* manager = nullptr;
};

TEST_F(LanguageManagerTest, OffersTheNineLanguagesUnderTheirOwnNamesWithArabicAloneRightToLeft) {
    struct Expected {
        const char* language;
        const char* name;
        const char* font;
    };
    const Expected expected[] = {
        {"English", "English", "European"},  {"French", "Français", "European"}, {"German", "Deutsch", "European"},
        {"Italian", "Italiano", "European"}, {"Polish", "Polski", "European"},   {"Russian", "Русский", "European"},
        {"Spanish", "Español", "European"},  {"Turkish", "Türkçe", "European"},  {"Arabic", "العربية", "Arabic"},
    };
    ASSERT_EQ(manager->languages.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Language& l = manager->languages[i];
        EXPECT_EQ(l.language, expected[i].language);
        EXPECT_EQ(l.name, expected[i].name);
        EXPECT_EQ(l.font.path, expected[i].font) << l.language;
        // Compares both ways, so a left-to-right language marked as rtl fails just as Arabic
        // without the mark does.
        EXPECT_EQ(l.rtl, l.language == "Arabic") << l.language;
        EXPECT_FALSE(l.flag.empty()) << l.language;
        EXPECT_TRUE(table().HasLanguage(l.language)) << l.language;
    }
}

TEST_F(LanguageManagerTest, BecomesTheInstanceAndSurvivesSceneLoads) {
    // Taken before the load, so that a manager destroyed by it would show up as an empty reference
    // and not as a dangling pointer.
    engine::Ref<LanguageManager> kept(manager);
    auto empty = testing_support::MakeTemplate(*e, R"({"version": 1, "objects": []})");
    e->LoadScene(*empty);
    e->RunFrames(1);
    EXPECT_EQ(kept.get(), manager);
    EXPECT_EQ(e->Get<LanguageManager>(), manager);
}

TEST_F(LanguageManagerTest, ASecondCopyRemovesItselfAndLeavesTheFirstInCharge) {
    // Moves the first manager to 1, so that it can be told apart from a new copy, whose cursor
    // starts at 0.
    manager->NextLanguage();
    engine::Ref<engine::GameObject> second(e->Spawn(e->templates().Get("scene/LanguageManager").get()));
    // The second copy's removal is checked after a frame has run, not right after the spawn.
    e->RunFrames(1);
    EXPECT_EQ(e->Get<LanguageManager>(), manager);
    EXPECT_EQ(manager->index, 1);
    EXPECT_FALSE(second);
}

TEST(LanguageManagerDevice, TheCursorStartsOnTheFirstEntryWhateverTheDeviceLanguage) {
    // German and Arabic are in the list, at 2 and 8, and Portuguese is not; none of them may move
    // the cursor from 0.
    for (const char* locale : {"de_DE", "ar_EG", "pt_BR"}) {
        auto e = testing_support::MakeEngine();
        e->app().SetPreferredLocales({locale});
        auto scene = testing_support::MakeTemplate(*e, R"({"version": 1, "objects": [
            {"name": "Localization", "components": [{"type": "Localization"}]},
            {"template": "scene/LanguageManager"}]})");
        e->LoadScene(*scene);
        e->RunFrames(1);
        ASSERT_NE(e->Get<LanguageManager>(), nullptr);
        EXPECT_EQ(e->Get<LanguageManager>()->index, 0) << locale;
        EXPECT_EQ(e->Get<LanguageManager>()->CurrentLanguage().language, "English") << locale;
    }
}

TEST_F(LanguageManagerTest, BrowsingWrapsAroundBothWays) {
    // Eight steps from 0 reach 8, the last of the nine entries. One more wraps to 0, and one back
    // from there wraps to 8 again.
    for (int i = 0; i < 8; ++i) manager->NextLanguage();
    EXPECT_EQ(manager->index, 8);
    EXPECT_EQ(manager->CurrentLanguage().language, "Arabic");
    manager->NextLanguage();
    EXPECT_EQ(manager->index, 0);
    manager->PrevLanguage();
    EXPECT_EQ(manager->index, 8);
    manager->PrevLanguage();
    EXPECT_EQ(manager->index, 7);
}

TEST_F(LanguageManagerTest, BrowsingChangesNoLanguageUntilApplied) {
    int changes = 0;
    // Subscribed before browsing begins, so a change announced by either NextLanguage call would
    // be counted.
    table().languageChangedEvent.Subscribe([&] { ++changes; });
    manager->NextLanguage();
    manager->NextLanguage();  // German
    EXPECT_EQ(table().language(), "English");
    EXPECT_EQ(changes, 0);
    manager->ChamgeLanguage();
    EXPECT_EQ(table().language(), "German");
    EXPECT_EQ(changes, 1);
    manager->ChamgeLanguage();  // the same language again still announces a change
    EXPECT_EQ(changes, 2);
}

TEST_F(LanguageManagerTest, CurrentLanguageIsACopy) {
    Language copy = manager->CurrentLanguage();
    copy.name = "changed";
    EXPECT_EQ(manager->CurrentLanguage().name, "English");
}

TEST_F(LanguageManagerTest, ACursorOutsideTheListWarnsAndAnswersWithTheFirstEntry) {
    // With nine entries the valid range is 0 to 8, so 9 and -1 are the nearest values outside it
    // on each side.
    for (int bad : {9, -1, 1000}) {
        manager->index = bad;
        // A new capture for each value, so the count of 1 covers this round's single call.
        LogCapture log;
        EXPECT_EQ(manager->CurrentLanguage().language, "English");
        EXPECT_EQ(log.Count(LogLevel::Warning, "LanguageManager: index out of range index=" + std::to_string(bad)), 1);
    }
}

TEST(LanguageManagerWithoutEntries, AnswersEnglishAndKeepsItsCursorAtZero) {
    auto e = testing_support::MakeEngine();
    auto tmpl = testing_support::MakeTemplate(
        *e, R"({"version": 1, "root": {"name": "Languages", "components": [{"type": "LanguageManager"}]}})");
    // Has to exist before the spawn, because the error is expected while the component is being
    // spawned.
    LogCapture log;
    auto* m = e->Spawn(tmpl.get())->GetComponent<LanguageManager>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no languages set in the scene"));
    // An empty list gives the wrap-around nothing to count by, so a step in either direction must
    // leave the cursor at 0.
    m->NextLanguage();
    m->PrevLanguage();
    EXPECT_EQ(m->index, 0);
    EXPECT_EQ(m->CurrentLanguage().language, "English");
    EXPECT_FALSE(m->CurrentLanguage().rtl);
}

}  // namespace
