// The include-cycle check of tools/checks: the game's folders form layers, and the check names
// a cycle (and the files that make it) when one appears.
#include "platform/FileIO.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// The script is reached through the content folder's parent, so tools/ and src/ must stay siblings
// of that folder.
const std::string kScript = std::string(REGOLITH_CONTENT_DIR) + "/../tools/checks/include_cycles.py";

// Runs the check on SRC: its exit status and what it printed.
std::pair<int, std::string> Check(const std::string& src) {
    std::string out;
    // The single quotes keep a path with spaces in one argument, and 2>&1 puts Python's own errors
    // into the text that a failing test prints.
    FILE* pipe = popen(("python3 '" + kScript + "' '" + src + "' 2>&1").c_str(), "r");
    if (!pipe) return {-1, "cannot run python3"};
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
    // The output is read to its end first, since closing the pipe early could kill the script in
    // mid-print and change its status.
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux exit(1) arrives as 256 and is
    // unpacked to 1. A script ended by a signal gives -1, which no test here expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// ASSERT_TRUE needs a void function and leaves only this one, so the calling test runs on after a
// failed write.
void Write(const testing_support::TempDir& dir, const std::string& file, const std::string& text) {
    const std::string path = dir.File(file);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(engine::WriteFileAtomic(path, text));
}

TEST(IncludeLayersTest, TheGamesFoldersIncludeEachOtherInNoCycle) {
    auto [status, out] = Check(std::string(REGOLITH_CONTENT_DIR) + "/../src");
    EXPECT_EQ(status, 0) << out;
}

// One tree is changed step by step, so each check also sees the files left by the steps before it.
TEST(IncludeLayersTest, ACycleIsNamedWithTheFilesThatMakeIt) {
    testing_support::TempDir dir;
    Write(dir, "platform/Engine.h", "#pragma once\n");
    Write(dir, "flow/GameManager.h", "#pragma once\n#include \"platform/Engine.h\"\n");
    Write(dir, "flow/GameManager.cpp", "#include \"flow/GameManager.h\"\n#include \"world/Ground.h\"\n");
    Write(dir, "world/Ground.h", "#pragma once\n");
    Write(dir, "world/Ground.cpp", "#include \"world/Ground.h\"\n");
    auto [clean, cleanOut] = Check(dir.path());
    EXPECT_EQ(clean, 0) << cleanOut << "flow above world is a layer, not a cycle";

    // GameManager.cpp still includes world/Ground.h, so this one include back into flow closes the
    // loop.
    Write(dir, "world/Ground.cpp", "#include \"world/Ground.h\"\n#include \"flow/GameManager.h\"\n");
    auto [status, out] = Check(dir.path());
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("include cycle between game folders: flow -> world -> flow"), std::string::npos) << out;
    EXPECT_NE(out.find("world/Ground.cpp includes flow/GameManager.h"), std::string::npos) << out;

    // Through the flow's seam header the world may reach up, as long as the seam stays light.
    Write(dir, "flow/GameFlow.h", "#pragma once\n#include \"platform/Engine.h\"\n");
    Write(dir, "world/Ground.cpp", "#include \"world/Ground.h\"\n#include \"flow/GameFlow.h\"\n");
    auto [seam, seamOut] = Check(dir.path());
    EXPECT_EQ(seam, 0) << seamOut;
    // Ground.cpp stays as it was; the seam's new include alone turns the result from 0 to 1.
    Write(dir, "flow/GameFlow.h", "#pragma once\n#include \"world/Ground.h\"\n");
    auto [heavy, heavyOut] = Check(dir.path());
    EXPECT_EQ(heavy, 1) << heavyOut;
    EXPECT_NE(heavyOut.find("flow/GameFlow.h: a seam header includes the game header world/Ground.h"),
              std::string::npos)
        << heavyOut;
}

}  // namespace
