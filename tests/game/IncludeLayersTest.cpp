// The include check of tools/checks: the engine's folders keep their layers, the game's folders
// form layers over them, the tools stay in their folders, and the check names every fault with
// the file that makes it.
#include "support/TestEngine.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Runs the check on the tree at ROOT (its src/ and tools/): its exit status and what it printed.
std::pair<int, std::string> Check(const std::string& root) {
    return testing_support::RunCheckScript("include_cycles.py", root);
}

void Write(const testing_support::TempDir& dir, const std::string& file, const std::string& text) {
    testing_support::WriteTreeFile(dir, file, text);
}

TEST(IncludeLayersTest, TheGamesFoldersIncludeEachOtherInNoCycle) {
    auto [status, out] = Check(std::string(REGOLITH_CONTENT_DIR) + "/..");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("engine layers (lowest first)"), std::string::npos) << "the graph is printed: " << out;
}

TEST(IncludeLayersTest, ACycleIsNamedWithTheFilesThatMakeIt) {
    testing_support::TempDir dir;
    Write(dir, "src/platform/core/Engine.h", "#pragma once\n");
    Write(dir, "src/flow/GameManager.h", "#pragma once\n#include \"platform/core/Engine.h\"\n");
    Write(dir, "src/flow/GameManager.cpp", "#include \"flow/GameManager.h\"\n#include \"world/Ground.h\"\n");
    Write(dir, "src/world/Ground.h", "#pragma once\n");
    Write(dir, "src/world/Ground.cpp", "#include \"world/Ground.h\"\n");
    auto [clean, cleanOut] = Check(dir.path());
    EXPECT_EQ(clean, 0) << cleanOut << "flow above world is a layer, not a cycle";

    Write(dir, "src/world/Ground.cpp", "#include \"world/Ground.h\"\n#include \"flow/GameManager.h\"\n");
    auto [status, out] = Check(dir.path());
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("include cycle between folders: flow -> world -> flow"), std::string::npos) << out;
    EXPECT_NE(out.find("world/Ground.cpp includes flow/GameManager.h"), std::string::npos) << out;

    // No header is let through: one that includes only the engine closes the circle as well.
    Write(dir, "src/flow/FlowEvents.h", "#pragma once\n#include \"platform/core/Engine.h\"\n");
    Write(dir, "src/world/Ground.cpp", "#include \"world/Ground.h\"\n#include \"flow/FlowEvents.h\"\n");
    auto [light, lightOut] = Check(dir.path());
    EXPECT_EQ(light, 1) << lightOut;
    EXPECT_NE(lightOut.find("world/Ground.cpp includes flow/FlowEvents.h"), std::string::npos) << lightOut;
}

// Each fault the check knows, added to a clean tree one at a time, with what it must say.
struct LayerFault {
    const char* file;
    const char* text;
    const char* said;
};

TEST(IncludeLayersTest, AnUpwardOrHiddenIncludeIsRefusedAndNamed) {
    const LayerFault faults[] = {
        {"src/platform/core/Scene.cpp", "#include \"platform/render/Renderer.h\"\n",
         "platform/core/Scene.cpp: includes platform/render/Renderer.h: core/ may not reach render/ above it"},
        {"src/platform/input/detail/Pads.cpp", "#include \"platform/core/Engine.h\"\n",
         "input/detail/Pads.cpp: includes platform/core/Engine.h: input/ may not reach core/ above it"},
        {"src/platform/Loose.h", "#pragma once\n", "platform/Loose.h: every engine file belongs to a subsystem folder"},
        {"src/platform/widgets/Button.h", "#pragma once\n", "platform/widgets/: not one of the engine's layers"},
        {"src/ui/Hud.cpp", "#include \"platform/render/detail/SpriteCache.h\"\n",
         "ui/Hud.cpp: includes platform/render/detail/SpriteCache.h: the engine's detail/ is not for the game"},
        {"tools/sfx/Mix.cpp", "#include \"../../src/platform/core/Engine.h\"\n",
         "tools/sfx/Mix.cpp: includes ../../src/platform/core/Engine.h, which is not in tools/sfx/"},
    };
    for (const LayerFault& fault : faults) {
        testing_support::TempDir dir;
        Write(dir, "src/platform/core/Engine.h", "#pragma once\n");
        Write(dir, "src/platform/render/Renderer.h", "#pragma once\n#include \"platform/core/Engine.h\"\n");
        Write(dir, "src/platform/render/detail/SpriteCache.h", "#pragma once\n");
        Write(dir, "src/ui/Hud.h", "#pragma once\n#include \"platform/render/Renderer.h\"\n");
        Write(dir, "tools/sfx/Mix.h", "#pragma once\n");
        auto [clean, cleanOut] = Check(dir.path());
        EXPECT_EQ(clean, 0) << cleanOut;
        Write(dir, fault.file, fault.text);
        auto [status, out] = Check(dir.path());
        EXPECT_EQ(status, 1) << fault.file << "\n" << out;
        EXPECT_NE(out.find(fault.said), std::string::npos) << out;
    }
}

}  // namespace
