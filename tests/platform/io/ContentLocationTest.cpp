// Where the game finds its content: an override, an installed copy, a build tree, the source tree.
#include "platform/io/ContentLocation.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using engine::FindContent;

namespace {

// A folder tree for one case: each listed path (relative to the temp root) is made as a folder.
struct Tree {
    testing_support::TempDir root;
    explicit Tree(std::initializer_list<const char*> folders) {
        // create_directories also makes the missing parents, so one entry stands for a whole chain
        // of folders.
        for (const char* f : folders) fs::create_directories(fs::path(root.path()) / f);
    }
    // Normalizing works on the text alone and never asks the disk, so it also serves for paths
    // that do not exist. The tests compare paths as strings, which needs one spelling for each
    // folder.
    std::string At(const char* rel) const { return (fs::path(root.path()) / rel).lexically_normal().string(); }
};

}  // namespace

// The order is the override, the installed copy, the build tree and last the source tree. Rows
// that hold two of these show which one wins.
TEST(ContentLocationTest, EachLayoutIsFoundInItsOrder) {
    // The folders to make, which of the optional places are offered to the search, and the two
    // folders it must return.
    struct Case {
        const char* what;
        std::initializer_list<const char*> folders;
        bool useOverride;
        bool useBuiltIn;
        const char* expectContent;    // relative to the root
        const char* expectGenerated;  // relative to the root
        // The default lets most rows leave this out; the Debian row sets usr/games. From either
        // folder, one step up leads to the same usr/share.
        const char* exe = "usr/bin";  // the executable's folder
    };
    const Case cases[] = {
        {"an installed copy beside bin/",
         {"usr/bin", "usr/share/games/regolith/content/scenes", "usr/share/games/regolith/generated/sounds"},
         false,
         true,
         "usr/share/games/regolith/content",
         "usr/share/games/regolith/generated"},
        {"a Debian game: the executable in games/",
         {"usr/games", "usr/share/games/regolith/content/scenes", "usr/share/games/regolith/generated/sounds"},
         false,
         false,
         "usr/share/games/regolith/content",
         "usr/share/games/regolith/generated",
         "usr/games"},
        {"a build tree",
         {"usr/bin/content/scenes", "usr/bin/generated/sounds"},
         false,
         true,
         "usr/bin/content",
         "usr/bin/generated"},
        {"the installed copy wins over a build tree",
         {"usr/bin/content/scenes", "usr/bin/generated", "usr/share/games/regolith/content/scenes",
          "usr/share/games/regolith/generated"},
         false,
         true,
         "usr/share/games/regolith/content",
         "usr/share/games/regolith/generated"},
        {"the source tree as the last resort",
         {"usr/bin", "src/content/scenes", "build/generated"},
         false,
         true,
         "src/content",
         "build/generated"},
        {"the override wins and keeps the installed sounds",
         {"usr/bin", "usr/share/games/regolith/content/scenes", "usr/share/games/regolith/generated", "broken/scenes"},
         true,
         true,
         "broken",
         "usr/share/games/regolith/generated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t(c.folders);
        // Kept in a variable because FindContent gets a pointer into it, which must stay valid
        // during the call.
        std::string over = t.At("broken");
        std::vector<std::string> searched;
        // A null override means that none was given, and an empty content path means that there is
        // no source tree to fall back on.
        auto found = FindContent(t.At(c.exe), c.useOverride ? over.c_str() : nullptr,
                                 c.useBuiltIn ? t.At("src/content") : "", t.At("build/generated"), searched);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->contentDir, t.At(c.expectContent));
        EXPECT_EQ(found->generatedDir, t.At(c.expectGenerated));
    }
}

// The list follows the search order and includes the installed folder that was looked at and
// turned down for lacking scenes. The empty content path adds no entry, which leaves two.
TEST(ContentLocationTest, NothingFoundNamesEveryPlaceItLooked) {
    Tree t({"usr/bin", "usr/share/games/regolith/content"});  // a content folder without scenes does not count
    std::vector<std::string> searched;
    auto found = FindContent(t.At("usr/bin"), nullptr, "", "", searched);
    EXPECT_FALSE(found.has_value());
    ASSERT_EQ(searched.size(), 2u);
    EXPECT_EQ(searched[0], t.At("usr/share/games/regolith/content"));
    EXPECT_EQ(searched[1], t.At("usr/bin/content"));
}

// A usable installed copy is present and must still not be taken, or a mistyped override would go
// unnoticed while the game ran with other content. Only the override is listed as searched.
TEST(ContentLocationTest, AnOverrideWithoutContentIsAnErrorNotAFallBack) {
    Tree t({"usr/bin", "usr/share/games/regolith/content/scenes"});
    std::string over = t.At("missing");
    std::vector<std::string> searched;
    auto found = FindContent(t.At("usr/bin"), over.c_str(), "", "", searched);
    EXPECT_FALSE(found.has_value());
    ASSERT_EQ(searched.size(), 1u);
    // Searched for and not compared whole, so the entry may say more than the path.
    EXPECT_NE(searched[0].find(over), std::string::npos);
}

// The answer depends on where the test program was built, so only its being a real folder can be
// checked.
TEST(ContentLocationTest, TheExecutableKnowsItsOwnFolder) {
    std::string dir = engine::ExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::is_directory(dir));
}
