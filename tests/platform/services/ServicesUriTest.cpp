// The services' addresses: what --services and the configuration accept, and which back end an
// engine takes (the option, else the stored setting as a file, else the data folder's store).
#include "platform/core/Engine.h"
#include "platform/services/GameServices.h"
#include "platform/services/ServicesBackend.h"
#include "platform/services/ServicesUri.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using engine::ServicesUri;

TEST(ServicesUriTest, ReadsTheSchemesABarePathAndRefusesTheRestNamingTheValue) {
    // The text before the first colon is the scheme, in any letter case, so sqlite:a:b.sqlite
    // keeps a:b.sqlite as its path. A slash before the colon, as in ./a:b.sqlite, makes the whole
    // text a path, while a bare a:b.sqlite is refused for its scheme "a". The text :memory: starts
    // with its colon and stays an SQLite path, unlike memory:. The web schemes keep their two
    // slashes in the location and are refused without them.
    struct Case {
        const char* text;
        std::optional<ServicesUri::Scheme> scheme;  // none: refused
        const char* location;                       // refused: a part of the message
    } cases[] = {
        {"sqlite:/tmp/services.sqlite", ServicesUri::Scheme::Sqlite, "/tmp/services.sqlite"},
        {"SQLite:saves/a.sqlite", ServicesUri::Scheme::Sqlite, "saves/a.sqlite"},
        {"sqlite:a:b.sqlite", ServicesUri::Scheme::Sqlite, "a:b.sqlite"},
        {"/tmp/services.sqlite", ServicesUri::Scheme::Sqlite, "/tmp/services.sqlite"},
        {"shared.sqlite", ServicesUri::Scheme::Sqlite, "shared.sqlite"},
        {"./a:b.sqlite", ServicesUri::Scheme::Sqlite, "./a:b.sqlite"},
        {":memory:", ServicesUri::Scheme::Sqlite, ":memory:"},
        {"memory:", ServicesUri::Scheme::Memory, ""},
        {"memory:two-devices", ServicesUri::Scheme::Memory, "two-devices"},
        {"http://localhost:8080", ServicesUri::Scheme::Http, "//localhost:8080"},
        {"https://services.example.org/v1", ServicesUri::Scheme::Https, "//services.example.org/v1"},
        {"ftp://x", std::nullopt, "unknown scheme \"ftp\" in \"ftp://x\""},
        {"a:b.sqlite", std::nullopt, "unknown scheme \"a\" in \"a:b.sqlite\""},
        {"sqlite:", std::nullopt, "\"sqlite:\" names no store file"},
        {"http:", std::nullopt, "\"http:\" names no server"},
        {"https:/x", std::nullopt, "\"https:/x\" names no server"},
        {"", std::nullopt, "expected a game-services back end"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto uri = ServicesUri::Parse(c.text, error);
        // Stops the test on a mismatch, since the branch below dereferences the expected scheme,
        // which is empty for refused texts.
        ASSERT_EQ(uri.has_value(), c.scheme.has_value()) << c.text << ": " << error;
        if (uri) {
            EXPECT_EQ(uri->scheme, *c.scheme) << c.text;
            EXPECT_EQ(uri->location, c.location) << c.text;
            std::string again;
            // The written form has to carry its scheme: the location a:b.sqlite alone would be
            // refused when read back.
            auto reread = ServicesUri::Parse(uri->ToString(), again);
            ASSERT_TRUE(reread) << uri->ToString() << ": " << again;
            EXPECT_EQ(reread->location, uri->location) << "written out in full, it reads the same";
        } else {
            EXPECT_NE(error.find(c.location), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST(ServicesUriTest, ThisBuildServesFilesAndMemoryAndSaysItHasNoNetworkClientYet) {
    std::string error;
    EXPECT_TRUE(engine::ServicesBackendAvailable("sqlite:x.sqlite", error)) << error;
    EXPECT_TRUE(engine::ServicesBackendAvailable("x.sqlite", error)) << error;
    EXPECT_TRUE(engine::ServicesBackendAvailable("memory:", error)) << error;
    // This address parses well, as the table above shows; it is refused only because no back end
    // can serve it, and the message gives both the reason and the address.
    EXPECT_FALSE(engine::ServicesBackendAvailable("https://services.example.org", error));
    EXPECT_NE(error.find("no network client yet"), std::string::npos) << error;
    EXPECT_NE(error.find("https://services.example.org"), std::string::npos) << error;
    // Here the parsing itself fails, and the error still reaches the caller through the same
    // string.
    EXPECT_FALSE(engine::ServicesBackendAvailable("ftp://x", error));
    EXPECT_NE(error.find("ftp://x"), std::string::npos) << error;
}

TEST(ServicesUriTest, AnEngineTakesTheOptionThenTheStoredSettingAsAFileThenItsDataFolder) {
    testing_support::TempDir data;
    // An empty option or setting means none was given. The setting is taken as a file path even
    // with a colon in it, so /shared/a:b.sqlite gets the sqlite: prefix. With neither of them, the
    // data folder supplies services.sqlite, and without a folder the store is in memory.
    struct Case {
        const char* option;
        const char* setting;
        bool dataDir;
        std::string want;
    } cases[] = {
        {"", "", true, "sqlite:" + data.File("services.sqlite")},
        {"", "", false, "memory:"},
        {"", "/shared/a:b.sqlite", true, "sqlite:/shared/a:b.sqlite"},
        {"memory:", "/shared/store.sqlite", true, "memory:"},
        {"other.sqlite", "/shared/store.sqlite", true, "sqlite:other.sqlite"},
        {"sqlite:/x/y.sqlite", "", false, "sqlite:/x/y.sqlite"},
    };
    for (const auto& c : cases) {
        engine::EngineConfig config;
        if (c.dataDir) config.dataDir = data.path();
        config.services = c.option;
        engine::Engine e(config);
        // The setting is stored after the engine is built and before the address is asked for, so
        // GameServicesUri must look at the settings when called.
        if (*c.setting) e.settings().SetString("ServicesStore", c.setting);
        EXPECT_EQ(engine::GameServicesUri(e), c.want)
            << "option \"" << c.option << "\", setting \"" << c.setting << "\"";
    }
}

}  // namespace
