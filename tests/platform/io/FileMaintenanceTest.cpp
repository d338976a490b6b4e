/*
 * Checks what happens to leftover temporary files and to a settings save that fails. Two tests
 * fill a temporary folder, call RemoveStaleTemporaryFiles and look at what survives; the process
 * id at the end of a name decides. The last test sends Settings through a save that cannot succeed
 * and follows its dirty mark.
 */
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/io/Settings.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using engine::FileExists;
using testing_support::TempDir;

namespace {

void Touch(const std::string& path) { ASSERT_TRUE(engine::WriteFileAtomic(path, "x")); }

pid_t DeadPid() {
    pid_t child = fork();
    // _exit ends the copy without running the test program's exit handlers or flushing its buffers
    // a second time.
    if (child == 0) _exit(0);
    int status = 0;
    // Until it is reaped, an ended child still counts as a process for kill(), so its id would not
    // yet pass for dead.
    waitpid(child, &status, 0);
    return child;  // reaped: no such process any more
}

}  // namespace

TEST(FileMaintenance, TemporaryFilesOfKilledWritersAreRemovedAndNothingElse) {
    TempDir dir;
    Touch(dir.File("GameData.json"));
    Touch(dir.File("settings.json"));
    std::string stale = dir.File("GameData.json.tmp-" + std::to_string(DeadPid()));
    // The parent is another process that is running, as a second writer would be.
    std::string live = dir.File("settings.json.tmp-" + std::to_string(getppid()));
    std::string damaged = dir.File("GameData.json.damaged-20261223-101010");
    Touch(stale);
    Touch(live);
    Touch(damaged);

    engine::RemoveStaleTemporaryFiles(dir.path());

    EXPECT_FALSE(FileExists(stale));
    EXPECT_TRUE(FileExists(live)) << "a running writer keeps its temporary file";
    EXPECT_TRUE(FileExists(damaged));
    EXPECT_TRUE(FileExists(dir.File("GameData.json")));
    EXPECT_TRUE(FileExists(dir.File("settings.json")));
}

TEST(FileMaintenance, TemporaryNamesThatAreNoProcessIdAreLeftAlone) {
    TempDir dir;
    // Too large for any number type, zero (which kill() reads as "my process group"), and a
    // number above the largest process id: none was written by a game, none may stop the start.
    const char* names[] = {"GameData.json.tmp-99999999999999999999", "settings.json.tmp-0",
                           "GameData.json.tmp-4294967296"};
    for (const char* n : names) Touch(dir.File(n));
    engine::RemoveStaleTemporaryFiles(dir.path());
    for (const char* n : names) EXPECT_TRUE(FileExists(dir.File(n))) << n;
}

TEST(FileMaintenance, AFailedSettingsSaveWaitsForTheNextChange) {
    TempDir dir;
    // The folder is missing, so the write fails whatever rights the test has.
    engine::Settings settings(dir.File("no-such-folder/settings.json"));
    settings.SetInt("MapToPlay", 2);
    EXPECT_TRUE(settings.Dirty());
    {
        engine::LogCapture log;
        EXPECT_FALSE(settings.Save());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "settings.json"));
    }
    EXPECT_FALSE(settings.Dirty()) << "the frame loop must not retry a failed save every frame";
    settings.SetInt("MapToPlay", 3);
    EXPECT_TRUE(settings.Dirty());
    EXPECT_EQ(settings.GetInt("MapToPlay"), 3);
}
