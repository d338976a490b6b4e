// The status line, the diagnostic log and the application services.
#include "PlatformTestKit.h"

#include "platform/core/StatusBoard.h"
#include "platform/io/Application.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/io/detail/SdlLocales.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <set>

namespace {

// The first provider writes coins, extra and score, the second distance and state, yet the line
// reads state, score, distance, coins. The order therefore belongs to the board, not to the
// providers: frame comes first, the fields it knows follow in a fixed order, and an unknown one
// such as extra goes last. Anything that compares whole lines as text depends on this.
TEST(StatusBoardTest, TheLineKeepsItsFieldOrderWhoeverWritesFirst) {
    engine::StatusBoard board;
    board.AddProvider([](nlohmann::ordered_json& j) {
        j["coins"] = 4;
        j["extra"] = "x";
        j["score"] = 1200;
    });
    board.AddProvider([](nlohmann::ordered_json& j) {
        j["distance"] = 412.5;
        j["state"] = "play";
    });
    EXPECT_EQ(board.Line(600), R"({"frame":600,"state":"play","score":1200,"distance":412.5,"coins":4,"extra":"x"})");
    // A board without providers still gives a complete JSON object holding the frame number.
    EXPECT_EQ(engine::StatusBoard().Line(3), R"({"frame":3})");
}

class StatusOwnerTest : public platform_tests::EngineTest {};

TEST_F(StatusOwnerTest, AProviderGoesWithItsOwner) {
    auto* owner = engine->CreateObject("Manager")->AddComponent<platform_tests::TestCounter>();
    // The second argument ties the provider to its owner. The lambda holds a bare pointer to the
    // component, so calling it after the owner is destroyed would read freed memory.
    engine->status().AddProvider([owner](nlohmann::ordered_json& j) { j["lives"] = owner->updates; }, owner);
    engine->RunFrames(2);
    EXPECT_EQ(engine->status().Line(2), R"({"frame":2,"lives":2})");
    engine->Destroy(&owner->gameObject());
    // The line is read after one more frame has run, so the check covers the state after that
    // frame, not the moment right after Destroy.
    engine->RunFrames(1);
    EXPECT_EQ(engine->status().Line(3), R"({"frame":3})") << "a freed owner's provider is not called";
}

TEST(LogTest, LinesGoToCapturesAndToTheFileWithTheirLevel) {
    testing_support::TempDir dir;
    const std::string file = dir.File("regolith.log");
    engine::Log::OpenFile(file);
    {
        // Two captures are open at once, and the checks are split between them, which shows that
        // an inner capture does not take lines away from the outer one.
        engine::LogCapture outer;
        engine::LogCapture inner;
        engine::Log::Info("Set new map 2");
        engine::Log::Warningf("The file {} is damaged", "x.json");
        engine::Log::Error("Template 7 is missing");
        EXPECT_EQ(inner.Count(engine::LogLevel::Info, "Set new map 2"), 1);
        EXPECT_EQ(inner.Count(engine::LogLevel::Warning, "The file x.json is damaged"), 1);
        EXPECT_TRUE(outer.Contains(engine::LogLevel::Error, "Template 7"));
        EXPECT_FALSE(outer.Contains(engine::LogLevel::Warning, "Template 7")) << "levels are kept apart";
        EXPECT_EQ(outer.Lines().size(), 3u);
    }
    engine::Log::OpenFile("");  // closes and flushes the file
    std::string text = engine::ReadFile(file).value_or("");
    EXPECT_NE(text.find("[info] Set new map 2"), std::string::npos) << text;
    EXPECT_NE(text.find("[warning] The file x.json is damaged"), std::string::npos) << text;
    EXPECT_NE(text.find("[error] Template 7 is missing"), std::string::npos) << text;
    engine::LogCapture after;
    engine::Log::Info("not in the file");
    // The file is read again because text was filled before this last line was logged and could
    // not show it.
    EXPECT_EQ(engine::ReadFile(file).value_or("").find("not in the file"), std::string::npos);
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // A null value removes the variable, which is different from setting it to an empty string.
    void Set(const char* name, const char* value) {
        // Only the first Set of a name saves the old value. A test that clears LANG and then sets
        // it to tr_TR.UTF-8 must get back what was there before the clearing, not the cleared
        // state.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The value is copied into a string because the pointer from getenv may stop being
            // valid once setenv or unsetenv changes the variable.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Runs on any exit from the test's scope, including the early return of a failed ASSERT, so
    // later tests in the same process see the old environment.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    // An empty optional means the variable did not exist, so the destructor unsets it instead of
    // leaving it present but empty.
    std::map<std::string, std::optional<std::string>> saved_;
};

// The language of the environment, by gettext's rules, over the languages the game offers.
TEST(ApplicationTest, TheLanguageFollowsGettextsRules) {
    struct Case {
        std::map<std::string, std::string> env;
        std::vector<std::string> preferred;  // the system's (SDL's) preferred locales
        const char* expected;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG, and an empty one counts as unset. LANGUAGE is a
    // list tried before that locale, but is ignored when the locale is C or POSIX, or when there
    // is none. For example, pt_BR:xx:de skips Portuguese (not offered) and xx (unknown) and gives
    // German. The system's preferred locales count only when the environment names no locale.
    const Case cases[] = {
        {{}, {}, "English"},
        {{{"LANG", "tr_TR.UTF-8"}}, {}, "Turkish"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "ar"}}, {}, "Arabic"},
        {{{"LC_ALL", "tr_TR"}, {"LANG", "de_DE"}}, {}, "Turkish"},
        {{{"LC_MESSAGES", "pl_PL.UTF-8"}, {"LANG", "de_DE"}}, {}, "Polish"},
        {{{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "pl_PL"}, {"LANG", "de_DE"}}, {}, "Italian"},
        {{{"LANGUAGE", "fr:de"}, {"LANG", "en_US"}}, {}, "French"},
        {{{"LANGUAGE", "pt_BR:xx:de"}, {"LANG", "en_US"}}, {}, "German"},
        {{{"LANGUAGE", "pt"}, {"LANG", "es_ES.UTF-8"}}, {}, "Spanish"},
        {{{"LC_ALL", "C"}, {"LANG", "ru_RU"}}, {}, "English"},
        {{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "fr"}}, {}, "English"},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "ru"}}, {}, "English"},
        {{{"LC_ALL", ""}, {"LANG", "ru_RU"}}, {}, "Russian"},
        {{{"LANG", "pt_PT.UTF-8"}}, {}, "Portuguese"},
        {{{"LANG", "de_DE@euro"}}, {"ar_EG"}, "German"},
        {{}, {"pt_BR", "ar_EG", "en"}, "Arabic"},
        {{{"LANGUAGE", "ru"}}, {"it"}, "Italian"},
    };
    // Portuguese is not in the set: lists pass over it, while LANG=pt_PT.UTF-8 alone still yields
    // it.
    const std::set<std::string> offered = {"English", "French",  "German",  "Italian", "Polish",
                                           "Russian", "Spanish", "Turkish", "Arabic"};
    for (const auto& c : cases) {
        std::string described;
        for (const auto& [name, value] : c.env) described += name + "=" + value + " ";
        for (const auto& code : c.preferred) described += "[" + code + "] ";
        // Stands in for getenv with the same contract, null for a missing name, so the cases run
        // without touching the process environment. The returned pointer stays valid because it
        // points into the case's own map.
        auto environment = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(engine::Application::ChooseLanguage(environment, c.preferred,
                                                      [&](const std::string& name) { return offered.count(name) > 0; }),
                  c.expected)
            << described;
    }
}

TEST(ApplicationTest, TheOverrideWinsAndTheProcessEnvironmentIsRead) {
    ScopedEnv env;
    // All four variables are cleared first, or the language of the machine running the tests would
    // decide the results.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) env.Set(v, nullptr);
    engine::Application app;
    app.SetPreferredLocales({"ar-EG"});
    EXPECT_EQ(app.SystemLanguage(), "Arabic") << "an environment that says nothing leaves it to the system";
    // The same Application object sees the change, so the environment is read at each call and not
    // kept from construction.
    env.Set("LANG", "tr_TR.UTF-8");
    EXPECT_EQ(app.SystemLanguage(), "Turkish");
    env.Set("LANGUAGE", "pt:pl");
    EXPECT_EQ(app.SystemLanguage(), "Portuguese") << "without an offer, the first known language";
    // The predicate refuses Portuguese, so the second entry of pt:pl is taken.
    EXPECT_EQ(app.SystemLanguage([](const std::string& name) { return name != "Portuguese"; }), "Polish");
    // LANG and LANGUAGE are still set here, so the override is tested against both.
    app.SetLanguageOverride("Russian");
    EXPECT_EQ(app.SystemLanguage(), "Russian") << "--language overrides everything";

    EXPECT_EQ(engine::Application::LanguageFromLocale("pl"), "Polish");
    // Letter case, the region and its separator do not matter, and neither does a modifier after
    // the @ sign.
    EXPECT_EQ(engine::Application::LanguageFromLocale("PL-pl"), "Polish");
    EXPECT_EQ(engine::Application::LanguageFromLocale("de_DE@euro"), "German");
    EXPECT_EQ(engine::Application::LanguageFromLocale("C"), "");
    EXPECT_EQ(engine::Application::LanguageFromLocale(""), "");
}

TEST(ApplicationTest, TheSystemsPreferredLocalesComeFromSdl) {
    ScopedEnv env;
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) env.Set(v, nullptr);
    env.Set("LANG", "C.UTF-8");
    EXPECT_TRUE(engine::detail::SdlPreferredLocales().empty()) << "a bare C locale prefers nothing";
    env.Set("LANG", "tr_TR.UTF-8");
    std::vector<std::string> locales = engine::detail::SdlPreferredLocales();
    // An ASSERT, because calling front() on an empty vector is undefined behaviour.
    ASSERT_FALSE(locales.empty());
    // The codeset is dropped: tr_TR.UTF-8 comes back as tr_TR.
    EXPECT_EQ(locales.front(), "tr_TR");
    engine::Application app;
    app.SetPreferredLocales(locales);
    EXPECT_EQ(app.SystemLanguage(), "Turkish");
}

TEST(ApplicationTest, OpeningAnAddressIsLoggedAndHandedToTheOpener) {
    engine::Application app;
    std::vector<std::string> opened;
    engine::LogCapture log;
    // No opener is set yet, so this address is only logged and recorded. It appears in OpenedURLs
    // below but not in the opener's own list.
    app.OpenURL("https://example.org/privacy");
    // The opener's result becomes the result of OpenURL; false stands for a system that could not
    // open the address.
    app.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return url.find("broken") == std::string::npos;
    });
    EXPECT_TRUE(app.OpenURL("https://example.org/store"));
    EXPECT_FALSE(app.OpenURL("https://example.org/broken")) << "the system refused it";
    // The record holds each address asked for, in order, including the refused one.
    EXPECT_EQ(app.OpenedURLs(), (std::vector<std::string>{"https://example.org/privacy", "https://example.org/store",
                                                          "https://example.org/broken"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/store", "https://example.org/broken"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "https://example.org/privacy"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "https://example.org/broken could not be opened"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "https://example.org/store"));
    EXPECT_FALSE(app.QuitRequested());
    // Quit only raises a flag to be read back; the call returns and the test goes on.
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
}

}  // namespace
