#include "platform/io/CommandLine.h"

#include <charconv>
#include <cstdint>

namespace engine {
namespace {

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
           "\n"
           "  --headless           no window and no audio device; frames have a fixed length of 1/60 s\n"
           "  --frames N           stop after N frames\n"
           "  --status-every N     headless: print a JSON status line every N frames (and one at the end)\n"
           "  --data-dir DIR       where settings, saves and logs live (default $XDG_DATA_HOME/regolith)\n"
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
           "\n"
           "environment: REGOLITH_CONTENT_DIR=DIR reads the content from DIR instead of the installed one\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLineOptions& out, std::string& error) {
    out = {};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            out.headless = true;
        else if (a == "--autoplay")
            out.autoplay = true;
        else if (a == "--undead")
            out.undead = true;
        else if (a == "--fullscreen")
            out.fullscreen = true;
        else if (a == "--check-content")
            out.checkContent = true;
        else if (a == "--help" || a == "-h")
            out.help = true;
        else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames: expected a whole number of frames, got \"" + v + "\"";
                return false;
            }
            out.frames = n;
        } else if (a == "--status-every") {
            int n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n <= 0) {
                error = "--status-every: expected a positive whole number, got \"" + v + "\"";
                return false;
            }
            out.statusEvery = n;
        } else if (a == "--seed") {
            std::uint32_t n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n)) {
                error = "--seed: expected a number from 0 to 4294967295, got \"" + v + "\"";
                return false;
            }
            out.seed = n;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
            if (out.dataDir.empty()) {
                error = "--data-dir: expected a folder";
                return false;
            }
        } else if (a == "--language") {
            if (!value(out.language)) return false;
            if (out.language.empty()) {
                error = "--language: expected a language name";
                return false;
            }
        } else if (a == "--services") {
            if (!value(out.services)) return false;
            if (out.services.empty()) {
                error = "--services: expected a back end (sqlite:FILE, memory: or a file name)";
                return false;
            }
        } else if (a == "--input-script") {
            if (!value(out.inputScript)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
            if (out.screenshot.empty()) {
                error = "--screenshot: expected a file name";
                return false;
            }
        } else if (a == "--window") {
            if (!value(v)) return false;
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 160 || h < 90 || w > 16384 || h > 16384) {
                error = "--window: expected WIDTHxHEIGHT such as 1280x720, got \"" + v + "\"";
                return false;
            }
            out.windowWidth = w;
            out.windowHeight = h;
            out.windowSizeGiven = true;
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    if (out.undead && !out.autoplay) {
        error = "--undead: only with --autoplay (a player's own vehicle keeps its lives)";
        return false;
    }
    return true;
}

}  // namespace engine
