#pragma once
// The command line of the executable `regolith`.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLineOptions {
    bool headless = false;
    std::optional<long long> frames;  ///< stop after this many frames
    int statusEvery = 0;              ///< print a status line every N frames (headless)
    std::string dataDir;              ///< empty: the default data directory
    std::string language;             ///< overrides the device language
    std::optional<std::uint32_t> seed;
    bool autoplay = false;
    bool undead = false;  ///< with autoplay: the vehicle cannot die (soak runs)
    std::string inputScript;
    std::string screenshot;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool windowSizeGiven = false;  ///< --window was given (else the window opens as it was left)
    bool fullscreen = false;
    std::string services;  ///< the game-services back end (a URI or a file); empty: the setting or the default
    bool checkContent = false;
    bool help = false;
    bool version = false;  ///< print "regolith VERSION" and exit
};

/// Parses ARGS (without the program name). An option's value is the next argument or follows
/// an equals sign ("--frames=600"). False with a message naming the option on a wrong option or
/// value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLineOptions& out, std::string& error);

/// The usage text printed by --help and after a wrong option.
std::string Usage();

}  // namespace engine
