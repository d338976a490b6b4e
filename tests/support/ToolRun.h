#pragma once
// Runs one of the project's check scripts (tools/checks/*.py) through python3 on a tree, for
// the tests of the checks themselves.
#include "support/TestEngine.h"

#include <string>
#include <utility>

namespace testing_support {

/// Runs `python3 tools/checks/SCRIPT 'ROOT' ARGS`: its exit status (-1 when it could not run or
/// did not exit) and everything it printed, both streams.
std::pair<int, std::string> RunCheckScript(const std::string& script, const std::string& root,
                                           const std::string& args = "");

/// Writes TEXT to FILE under DIR, making the folders on the way (fails the test when it cannot).
void WriteTreeFile(const TempDir& dir, const std::string& file, const std::string& text);

}  // namespace testing_support
