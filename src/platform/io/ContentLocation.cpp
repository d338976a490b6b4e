#include "platform/io/ContentLocation.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool HoldsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

bool IsFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir, ec);
}

}  // namespace

std::string ExecutableDirectory() {
    // SDL answers without being initialised; on Linux it reads /proc/self/exe.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string dir = base;
    SDL_free(base);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

std::optional<ContentLocation> FindContent(const std::string& exeDir, const char* environmentOverride,
                                           const std::string& builtInContent, const std::string& builtInGenerated,
                                           std::vector<std::string>& searched) {
    struct Candidate {
        fs::path content, generated;
    };
    std::vector<Candidate> candidates;
    if (!exeDir.empty()) {
        fs::path exe(exeDir);
        // bin/ or games/ beside share/: games keep their data in share/games.
        fs::path installed = exe.parent_path() / "share" / "games" / "regolith";
        candidates.push_back({installed / "content", installed / "generated"});
        candidates.push_back({exe / "content", exe / "generated"});
    }
    if (!builtInContent.empty()) candidates.push_back({builtInContent, builtInGenerated});

    // The generated sounds come from the first place that has them, also under an override.
    std::string generated;
    for (const auto& c : candidates)
        if (!c.generated.empty() && IsFolder(c.generated)) {
            generated = c.generated.lexically_normal().string();
            break;
        }
    if (generated.empty() && !builtInGenerated.empty()) generated = builtInGenerated;

    if (environmentOverride && *environmentOverride) {
        searched.push_back(std::string(environmentOverride) + " (REGOLITH_CONTENT_DIR)");
        if (!HoldsContent(environmentOverride)) return std::nullopt;
        return ContentLocation{environmentOverride, generated};
    }
    for (const auto& c : candidates) {
        searched.push_back(c.content.lexically_normal().string());
        if (!HoldsContent(c.content)) continue;
        // A folder that has the content but no generated sounds of its own keeps what was found.
        std::string gen = IsFolder(c.generated) ? c.generated.lexically_normal().string() : generated;
        return ContentLocation{c.content.lexically_normal().string(), gen};
    }
    return std::nullopt;
}

}  // namespace engine
