/// regolith_sfx: renders sound recipes (.sfx) to 16-bit mono WAV files, or to Ogg Vorbis files
/// for recipes that say `format ogg` (music, which the game streams).
///
///   regolith_sfx [--out DIR] [--check] [--quiet] RECIPE...
///
/// Each RECIPE becomes DIR/<recipe name>.wav or .ogg (DIR defaults to the current directory).
/// --check reads and renders without writing. A bad recipe is reported as FILE:LINE: message;
/// the other recipes are still made, an existing WAV of the bad one is left untouched, and the
/// exit status is 1. A wrong command line prints the usage and exits with status 2.

#include "RecipeError.h"
#include "RecipeParser.h"
#include "Synthesiser.h"
#include "VorbisWriter.h"
#include "WavWriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Usage(const std::string& problem) {
    std::cerr << "regolith_sfx: " << problem << "\n"
              << "usage: regolith_sfx [--out DIR] [--check] [--quiet] RECIPE...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Regolith::Sfx;
    std::filesystem::path outDir = ".";
    bool check = false;
    bool quiet = false;
    std::vector<std::filesystem::path> recipes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out") {
            if (i + 1 >= argc) {
                return Usage("--out needs a directory");
            }
            outDir = argv[++i];
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage("renders sound recipes to WAV files");
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else {
            recipes.emplace_back(arg);
        }
    }
    if (recipes.empty()) {
        return Usage("no recipe given");
    }
    if (!check) {
        std::error_code error;
        std::filesystem::create_directories(outDir, error);
        if (error) {
            std::cerr << outDir.string() << ": cannot create the output directory: " << error.message() << "\n";
            return 1;
        }
    }

    int status = 0;
    for (const auto& path : recipes) {
        try {
            const Recipe recipe = LoadRecipeFile(path);
            const RenderedSound sound = Render(recipe);
            const bool ogg = recipe.format == Recipe::Format::Ogg;
            const std::filesystem::path target = outDir / (path.stem().string() + (ogg ? ".ogg" : ".wav"));
            if (!check) {
                if (ogg) {
                    WriteVorbisFile(target, sound.samples, sound.sampleRate, recipe.quality);
                } else {
                    WriteWavFile(target, sound.samples, sound.sampleRate);
                }
                // A recipe that changed its format leaves no file of the other behind, which
                // the game would otherwise still find.
                std::error_code ignored;
                std::filesystem::remove(outDir / (path.stem().string() + (ogg ? ".wav" : ".ogg")), ignored);
            }
            if (!quiet) {
                char line[256];
                std::snprintf(line, sizeof line, "%s: %.3f s (%zu samples at %d Hz)%s, peak %.2f dBFS after %+.1f dB\n",
                              check ? path.string().c_str() : target.string().c_str(),
                              static_cast<double>(sound.samples.size()) / sound.sampleRate, sound.samples.size(),
                              sound.sampleRate, sound.loop ? ", loop" : "", PeakDbfs(sound.samples),
                              sound.normalisationDb);
                std::cout << line;
            }
        } catch (const RecipeError& error) {
            std::cerr << error.what() << "\n";
            status = 1;
        } catch (const std::exception& error) {
            std::cerr << path.string() << ": " << error.what() << "\n";
            status = 1;
        }
    }
    return status;
}
