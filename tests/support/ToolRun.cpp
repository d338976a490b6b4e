/*
 * Lets a test run a Python check script through the shell and build the file tree that script
 * looks at. A test writes its files with WriteTreeFile first, then passes the folder as the root
 * to RunCheckScript.
 */
#include "support/ToolRun.h"

#include "platform/io/FileIO.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>

namespace testing_support {

std::pair<int, std::string> RunCheckScript(const std::string& script, const std::string& root,
                                           const std::string& args) {
    const std::string path = std::string(REGOLITH_CONTENT_DIR) + "/../tools/checks/" + script;
    std::string out;
    // ARGS stands outside the quotes so that the shell splits it into separate arguments.
    FILE* pipe = popen(("python3 '" + path + "' '" + root + "' " + args + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, "cannot run python3"};
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
    const int status = pclose(pipe);
    // A script ended by a signal has no exit status to extract, so it reports -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

void WriteTreeFile(const TempDir& dir, const std::string& file, const std::string& text) {
    const std::string path = dir.File(file);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A failed ASSERT returns from this helper only; the calling test is marked failed but goes
    // on.
    ASSERT_TRUE(engine::WriteFileAtomic(path, text));
}

}  // namespace testing_support
