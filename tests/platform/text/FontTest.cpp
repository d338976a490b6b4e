// Font assets: what a broken one reports, the fontconfig look-up, the glyph coverage check and
// the UTF-8 reading behind it.
#include "platform/text/Font.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Writes each broken asset into a temporary content folder and loads it by name. A load must
// return null and leave a message holding both the asset's path and the expected fragment.
TEST(FontAssetTest, BrokenAssetsNameTheFileAndField) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.File("fonts"));
    struct Case {
        const char* name;
        const char* text;
        const char* expected;  // part of the message
    };
    // Each entry should fail for its own reason, so the rest of its JSON stays valid. Missing
    // gives no family and so reports the path, while UnknownFamily adds one and so gets as far as
    // the fontconfig look-up.
    const Case cases[] = {
        {"NotJson", "{\"version\": 1, ", "not valid JSON"},
        {"OldVersion", R"({"version": 2, "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})", "version"},
        {"BadSize", R"({"version": 1, "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "size": 0})", "size"},
        {"NoFile", R"({"version": 1, "size": 20})", "file"},
        {"Missing", R"({"version": 1, "file": "/no/such/font.ttf"})", "no font file /no/such/font.ttf"},
        {"UnknownFamily", R"({"version": 1, "file": "/no/such.ttf", "family": "No Such Family 123"})", "fontconfig"},
    };
    for (const auto& c : cases) {
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and closed before the load below reads it.
        std::ofstream(content.File(std::string("fonts/") + c.name + ".json")) << c.text;
        std::string why;
        EXPECT_EQ(engine::LoadFontAsset(content.path(), c.name, why), nullptr) << c.name;
        EXPECT_NE(why.find(content.File(std::string("fonts/") + c.name + ".json")), std::string::npos) << why;
        EXPECT_NE(why.find(c.expected), std::string::npos) << c.name << ": " << why;
    }
    // The folder now holds just the six files written above, so checking it whole must give six
    // errors, one for each asset.
    std::vector<std::string> errors;
    engine::CheckFontAssets(content.path(), errors);
    EXPECT_EQ(errors.size(), std::size(cases));
}

TEST(FontAssetTest, AFamilyIsFoundWhenTheFileIsNotWhereItSays) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.File("fonts"));
    // The file path is stale but the family is real, so the load can succeed only through the
    // family. This needs DejaVu Sans to be known to fontconfig on the machine running the test.
    std::ofstream(content.File("fonts/Moved.json"))
        << R"({"version": 1, "family": "DejaVu Sans", "file": "/old/place/DejaVuSans.ttf", "size": 30})";
    std::string why;
    auto font = engine::LoadFontAsset(content.path(), "Moved", why);
    ASSERT_NE(font, nullptr) << why;
    EXPECT_NE(font->file.find("DejaVuSans"), std::string::npos) << font->file;
    EXPECT_EQ(font->size, 30);
}

TEST(FontAssetTest, TheShippedFontsCoverEveryScriptTheGameShows) {
    // The engine serves here only to give the content folder of the shipped assets.
    testing_support::TestEngineOptions o;
    o.systems = false;
    auto e = testing_support::MakeEngine(o);
    std::vector<std::string> errors;
    engine::CheckFontAssets(e->config().contentDir, errors);
    // ADD_FAILURE does not stop the test, so one run lists every broken asset.
    for (const auto& err : errors) ADD_FAILURE() << err;
    std::string why;
    auto european = engine::LoadFontAsset(e->config().contentDir, "European", why);
    auto arabic = engine::LoadFontAsset(e->config().contentDir, "Arabic", why);
    ASSERT_NE(european, nullptr) << why;
    ASSERT_NE(arabic, nullptr) << why;
    // Latin with Polish and Turkish letters, Cyrillic; the Arabic font has the presentation
    // forms (letters in every position, lam-alef) and the Latin digits of mixed lines.
    EXPECT_TRUE(engine::MissingGlyphs(*european, "AZaz09 ĄĆĘŁŃÓŚŹŻąćęłńóśźż ÇĞİÖŞÜçğıöşü АЯаяЁё").empty());
    EXPECT_TRUE(
        engine::MissingGlyphs(
            *arabic, "\uFE8D\uFE8E\uFE91\uFE92\uFE94\uFEA3\uFEAE\uFECC\uFEDF\uFEE3\uFEF4\uFEFB\uFEFC 0123456789")
            .empty());
    // Latin letters matter in the Arabic font too, since a line may mix both scripts.
    EXPECT_TRUE(engine::MissingGlyphs(*arabic, "Score 12").empty());
    // A character the font does not have is reported, once.
    EXPECT_EQ(engine::MissingGlyphs(*european, "a\u4E2Db\u4E2D"), std::u32string(U"\u4E2D"));
}

}  // namespace
