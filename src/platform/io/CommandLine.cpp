/*
 * Turns the program's arguments into CommandLineOptions by way of two tables: flags, which name a
 * bool member to set, and options with a value, which name a function that checks the text and
 * stores it. ParseCommandLine splits off a value attached with an equals sign, looks the name up
 * among the flags and then among the value options, and stops at the first error with its message
 * in ERROR. The rule that ties two options together is checked once all arguments are read. The
 * usage text is written by hand, apart from the tables, so a new option needs an entry in both.
 */
#include "platform/io/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <utility>

namespace engine {
namespace {

// Succeeds only when the whole text is a number that fits T: "60x" stops at the x and fails, and
// so do a leading space or plus sign and an overflow. OUT may already hold 60 after "60x", so the
// readers parse into a local variable and store it only on success.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string Usage() {
    return "usage: regolith [--headless] [--frames N] [--status-every N] [--data-dir DIR] [--language NAME]\n"
           "                [--seed N] [--autoplay [--undead]] [--input-script FILE] [--screenshot FILE]\n"
           "                [--window WxH] [--fullscreen] [--services URI] [--check-content] [--help]\n"
           "       regolith --version\n"
           "\n"
           "  --headless           no window and no audio device; frames have a fixed length of 1/60 s\n"
           "  --frames N           stop after N frames\n"
           "  --status-every N     headless: print a JSON status line every N frames (and one at the end)\n"
           "  --data-dir DIR       keep settings, saves and the log all in DIR (default: the XDG data,\n"
           "                       config and state folders, e.g. ~/.local/share/regolith)\n"
           "  --language NAME      the interface language, e.g. English, Polish, Arabic\n"
           "  --seed N             the first seed of the shared random generator (0 to 4294967295)\n"
           "  --autoplay           the game drives the vehicle itself and plays on through every screen\n"
           "  --undead             with --autoplay: the vehicle cannot die, so the game drives on through\n"
           "                       every stage and level (a soak test)\n"
           "  --input-script FILE  feed input from FILE: lines 'FRAME ACTION ARGS' (press, release, axis,\n"
           "                       click, call, screenshot)\n"
           "  --screenshot FILE    write a PNG of the last frame (also headless)\n"
           "  --window WxH         window size in pixels (default: as it was left, first 1280x720)\n"
           "  --fullscreen         start in fullscreen (F11 toggles)\n"
           "  --services URI       the game-services back end: sqlite:FILE or just FILE (a store file;\n"
           "                       default services.sqlite in the data folder), or memory: (nothing kept);\n"
           "                       two data folders sharing one store play two devices of one player\n"
           "  --check-content      validate all content files and exit (0 clean, 1 with every fault listed)\n"
           "  --version            print the version and exit\n"
           "  An option's value may also follow it after an equals sign: --frames=600, --data-dir=DIR.\n"
           "\n"
           "environment: REGOLITH_CONTENT_DIR=DIR reads the content from DIR instead of the installed one\n";
}

namespace {

// An option without a value: its name and the field it sets.
struct FlagOption {
    const char* name;
    // A pointer to member, so that one statement in ParseCommandLine can set whichever flag was
    // found.
    bool CommandLineOptions::*field;
};
constexpr FlagOption kFlags[] = {
    {"--headless", &CommandLineOptions::headless},
    {"--autoplay", &CommandLineOptions::autoplay},
    {"--undead", &CommandLineOptions::undead},
    {"--fullscreen", &CommandLineOptions::fullscreen},
    {"--check-content", &CommandLineOptions::checkContent},
    {"--help", &CommandLineOptions::help},
    {"-h", &CommandLineOptions::help},
    {"--version", &CommandLineOptions::version},
};

// An option with a value: reads V into OUT, or says in ERROR what is wrong with it.
struct ValueOption {
    const char* name;
    // A plain function pointer: the lambdas in the table convert to it only because they capture
    // nothing.
    bool (*read)(const std::string& v, CommandLineOptions& out, std::string& error);
};

// The result is false in every case, so a caller can set the message and fail in one return
// statement.
bool Refuse(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

// A value that must not be empty, kept as text in FIELD.
template <std::string CommandLineOptions::*Field>
bool ReadText(const char* option, const char* expected, const std::string& v, CommandLineOptions& out,
              std::string& error) {
    // An empty value can come from "--data-dir=" or from an empty argument. It is refused because
    // an empty field already means that the option was not given.
    if (v.empty()) return Refuse(error, std::string(option) + ": expected " + expected);
    out.*Field = v;
    return true;
}

// Zero frames is accepted. The type is signed, so "-5" parses and has to be turned down by the
// comparison.
bool ReadFrames(const std::string& v, CommandLineOptions& out, std::string& error) {
    long long n = 0;
    if (!ParseNumber(v, n) || n < 0)
        return Refuse(error, "--frames: expected a whole number of frames, got \"" + v + "\"");
    out.frames = n;
    return true;
}

// Zero is refused here, which leaves the field's default of 0 to mean that no status line was
// asked for.
bool ReadStatusEvery(const std::string& v, CommandLineOptions& out, std::string& error) {
    int n = 0;
    if (!ParseNumber(v, n) || n <= 0)
        return Refuse(error, "--status-every: expected a positive whole number, got \"" + v + "\"");
    out.statusEvery = n;
    return true;
}

// The unsigned 32-bit type does the range check: "4294967296" overflows and "-1" does not parse.
// The field is optional, so a seed of 0 differs from no seed.
bool ReadSeed(const std::string& v, CommandLineOptions& out, std::string& error) {
    std::uint32_t n = 0;
    if (!ParseNumber(v, n)) return Refuse(error, "--seed: expected a number from 0 to 4294967295, got \"" + v + "\"");
    out.seed = n;
    return true;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails on "720x2". The
// test for a missing x must come first: npos + 1 wraps to 0, so "1280" would otherwise be read as
// 1280x1280. The width may be 160 to 16384 and the height 90 to 16384.
bool ReadWindow(const std::string& v, CommandLineOptions& out, std::string& error) {
    auto x = v.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 160 ||
        h < 90 || w > 16384 || h > 16384)
        return Refuse(error, "--window: expected WIDTHxHEIGHT such as 1280x720, got \"" + v + "\"");
    out.windowWidth = w;
    out.windowHeight = h;
    // The defaults are a valid size too, so the numbers alone could not tell whether the option
    // was given.
    out.windowSizeGiven = true;
    return true;
}

const ValueOption kValueOptions[] = {
    {"--frames", ReadFrames},
    {"--status-every", ReadStatusEvery},
    {"--seed", ReadSeed},
    {"--data-dir",
     [](const std::string& v, CommandLineOptions& out, std::string& error) {
         return ReadText<&CommandLineOptions::dataDir>("--data-dir", "a folder", v, out, error);
     }},
    {"--language",
     [](const std::string& v, CommandLineOptions& out, std::string& error) {
         return ReadText<&CommandLineOptions::language>("--language", "a language name", v, out, error);
     }},
    {"--services",
     [](const std::string& v, CommandLineOptions& out, std::string& error) {
         return ReadText<&CommandLineOptions::services>(
             "--services", "a back end (sqlite:FILE, memory: or a file name)", v, out, error);
     }},
    {"--input-script",
     [](const std::string& v, CommandLineOptions& out, std::string&) {
         out.inputScript = v;
         return true;
     }},
    {"--screenshot",
     [](const std::string& v, CommandLineOptions& out, std::string& error) {
         return ReadText<&CommandLineOptions::screenshot>("--screenshot", "a file name", v, out, error);
     }},
    {"--window", ReadWindow},
};

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLineOptions& out, std::string& error) {
    // Starts from the defaults, whatever the caller passed in. After an error OUT keeps the
    // options read up to then. When an option is repeated, its last value wins.
    out = {};
    for (size_t i = 0; i < args.size(); ++i) {
        // "--frames=600" is "--frames 600".
        std::string a = args[i];
        // Optional rather than an empty string, so that "--frames=" counts as an empty value and
        // does not take the next argument.
        std::optional<std::string> attached;
        // Only the first equals sign splits, so "--data-dir=/a=b" gives the folder "/a=b". The
        // value is copied out before the name is cut short.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        }
        const auto flag =
            std::find_if(std::begin(kFlags), std::end(kFlags), [&](const FlagOption& f) { return a == f.name; });
        if (flag != std::end(kFlags)) {
            if (attached) return Refuse(error, a + " takes no value, got \"" + args[i] + "\"");
            out.*(flag->field) = true;
            continue;
        }
        const auto option = std::find_if(std::begin(kValueOptions), std::end(kValueOptions),
                                         [&](const ValueOption& o) { return a == o.name; });
        if (option == std::end(kValueOptions)) return Refuse(error, "unknown option \"" + a + "\"");
        // The next argument is taken as the value even if it begins with dashes: in "--frames
        // --headless" ReadFrames gets "--headless" and refuses it.
        std::string v;
        if (attached)
            v = *attached;
        else if (i + 1 < args.size())
            v = args[++i];
        else
            return Refuse(error, a + " needs a value");
        if (!option->read(v, out, error)) return false;
    }
    // Checked after the loop so that the two options may come in either order.
    if (out.undead && !out.autoplay)
        return Refuse(error, "--undead: only with --autoplay (a player's own vehicle keeps its lives)");
    return true;
}

}  // namespace engine
