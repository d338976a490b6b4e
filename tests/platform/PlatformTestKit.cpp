/*
 * Runs the game's executable as a child process and gives a test its exit status and output. The
 * child writes to files, which the parent reads only once it has ended, so long output cannot
 * stall on a full pipe.
 */
#include "PlatformTestKit.h"

#include "platform/io/FileIO.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace platform_tests {

ProcessResult RunRegolith(const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& env) {
    testing_support::TempDir io;
    const std::string outFile = io.File("stdout"), errFile = io.File("stderr");
    ProcessResult result;
    pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        return result;
    }
    // The child leaves only through execv or _exit, so it never returns into the test runner's
    // code or runs its exit handlers.
    if (pid == 0) {
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) ::_exit(127);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Applied after the dummy drivers, so that these entries win.
        for (const auto& [k, v] : env) {
            if (v.empty())
                ::unsetenv(k.c_str());
            else
                ::setenv(k.c_str(), v.c_str(), 1);
        }
        std::vector<char*> argv;
        std::string exe = REGOLITH_EXECUTABLE;
        argv.push_back(exe.data());
        // execv takes non-const pointers; argv points into these strings, so they must stay
        // unchanged until the call.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    // Death by signal 11 gives 139; 127 can also mean the executable never started.
    if (WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.status = 128 + WTERMSIG(status);
    result.out = engine::ReadFile(outFile).value_or("");
    result.err = engine::ReadFile(errFile).value_or("");
    return result;
}

// "a\n\nb\n" gives "a", "", "b": the last line end adds no empty line, and empty text gives none.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace platform_tests
