// One running game per data directory.
#include "PlatformTestKit.h"

#include "platform/io/DirectoryLock.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <unistd.h>

using engine::DirectoryLock;
using platform_tests::RunRegolith;
using testing_support::TempDir;

// Both attempts come from one process, so the lock must also refuse its own process. A lock that
// the system grants per process, such as a POSIX record lock, would let the second one in.
TEST(DirectoryLockTest, ASecondLockOnTheSameFolderIsRefusedUntilTheFirstGoes) {
    TempDir dir;
    std::string why;
    auto first = DirectoryLock::TryLock(dir.path(), why);
    ASSERT_NE(first, nullptr) << why;
    auto second = DirectoryLock::TryLock(dir.path(), why);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(why.find("already running with the data directory " + dir.path()), std::string::npos) << why;
    // The holder is this test itself, hence its own process id.
    EXPECT_NE(why.find(std::to_string(::getpid())), std::string::npos) << "names the process holding it: " << why;

    TempDir other;
    EXPECT_NE(DirectoryLock::TryLock(other.path(), why), nullptr) << "another folder is another lock";
    // Destroying the lock object gives the folder free again, with no separate unlock call.
    first.reset();
    EXPECT_NE(DirectoryLock::TryLock(dir.path(), why), nullptr) << why;
}

TEST(DirectoryLockTest, ASecondGameOnTheSameDataDirectoryStopsAndSaysWhy) {
    TempDir dir;
    std::string why;
    auto running = DirectoryLock::TryLock(dir.path(), why);  // stands for a game that runs
    ASSERT_NE(running, nullptr) << why;
    auto r = RunRegolith({"--headless", "--frames", "5", "--data-dir", dir.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("already running with the data directory " + dir.path()), std::string::npos) << r.err;
    // Shows that the lock is taken before the game first saves, so a refused copy cannot overwrite
    // the progress of the running one.
    EXPECT_FALSE(engine::FileExists(dir.File("GameData.json"))) << "the second copy wrote nothing";

    running.reset();
    auto again = RunRegolith({"--headless", "--frames", "5", "--data-dir", dir.path()});
    EXPECT_EQ(again.status, 0) << again.err;
}

// No folder can be made under /proc, even by root, so the failure does not depend on who runs the
// test.
TEST(DirectoryLockTest, AFolderWhereNoLockCanBeMadeSaysSo) {
    std::string why;
    EXPECT_EQ(DirectoryLock::TryLock("/proc/no-such-folder", why), nullptr);
    EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
}
