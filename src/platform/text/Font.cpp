/*
 * Turns the JSON descriptions in the content's fonts folder into font assets whose file exists,
 * and finds which characters of a text a font cannot draw. Loading takes the named font file first
 * and asks fontconfig for the family only when there is no such file. Loaded assets stay in one
 * cache until the process ends. The check of the whole folder goes through the same loader, so it
 * reports the same errors and fills the same cache.
 */
#include "platform/text/Font.h"

#include "platform/io/FileIO.h"

#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>

namespace engine {

namespace {

// fontconfig's file for FAMILY, or empty. fontconfig always answers with something; an answer of
// another family (its fallback) does not count.
std::string FindWithFontconfig(const std::string& family) {
    // The name goes into a shell command between single quotes, so a quote in it would end the
    // argument early. "Foo_Bar" is refused too, for its underscore.
    for (char c : family)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-')) return {};
    std::string command = "fc-match -f '%{family}\\n%{file}' '" + family + ":style=Book' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::array<char, 512> buffer{};
    std::string out;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
    ::pclose(pipe);
    auto newline = out.find('\n');
    if (newline == std::string::npos) return {};
    auto lower = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    // The family line may list several names ("DejaVu Sans,DejaVu Sans Book").
    std::string families = "," + lower(out.substr(0, newline)) + ",";
    // The commas at both ends make only a whole name match: "dejavu" is not found in ",dejavu
    // sans,dejavu sans book,".
    if (families.find("," + lower(family) + ",") == std::string::npos) return {};
    return out.substr(newline + 1);
}

}  // namespace

// Returns null with WHY set on failure; on success WHY is left as it was. A cached asset is
// returned without reading its JSON again, so later edits to that file go unseen.
std::shared_ptr<const FontAsset> LoadFontAsset(const std::string& contentDir, const std::string& name,
                                               std::string& why) {
    static std::map<std::string, std::shared_ptr<const FontAsset>> cache;
    std::string path = JoinPath(JoinPath(contentDir, "fonts"), name + ".json");
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto text = ReadFile(path);
    if (!text) {
        why = path + ": the font asset cannot be read";
        return nullptr;
    }
    auto asset = std::make_shared<FontAsset>();
    asset->name = name;
    try {
        auto j = nlohmann::json::parse(*text);
        // The contains test must come first: operator[] on a missing key would add a null to the
        // object.
        if (!j.is_object() || !j.contains("version") || j["version"] != 1) {
            why = path + ": version: expected 1";
            return nullptr;
        }
        if (j.contains("family")) {
            if (!j["family"].is_string()) {
                why = path + ": family: expected a font family name";
                return nullptr;
            }
            asset->family = j["family"].get<std::string>();
        }
        if (j.contains("file")) {
            if (!j["file"].is_string()) {
                why = path + ": file: expected a font file path";
                return nullptr;
            }
            asset->file = j["file"].get<std::string>();
        }
        if (j.contains("size")) {
            // The type is tested before the range, so 12.5 is refused rather than cut to 12.
            // Without a size the asset keeps its default.
            if (!j["size"].is_number_integer() || j["size"].get<int>() < 1 || j["size"].get<int>() > 1000) {
                why = path + ": size: expected a whole number of pixels from 1 to 1000";
                return nullptr;
            }
            asset->size = j["size"].get<int>();
        }
    } catch (const nlohmann::json::exception& e) {
        why = path + ": not valid JSON: " + e.what();
        return nullptr;
    }
    if (asset->file.empty() && asset->family.empty()) {
        why = path + ": file: a font asset names a font file or a family";
        return nullptr;
    }
    if (!asset->file.empty() && asset->file.front() != '/')
        asset->file = JoinPath(JoinPath(contentDir, "fonts"), asset->file);
    // A named file that is missing is no error yet: the family, if given, may still supply one.
    if (asset->file.empty() || !FileExists(asset->file)) {
        std::string found = asset->family.empty() ? std::string() : FindWithFontconfig(asset->family);
        if (found.empty() || !FileExists(found)) {
            why = path + ": file: no font file " + (asset->file.empty() ? asset->family : asset->file) +
                  (asset->family.empty() ? "" : " and fontconfig has no \"" + asset->family + "\"");
            return nullptr;
        }
        asset->file = found;
    }
    // Stored only after the last check, so a failed asset is tried afresh at the next call.
    cache[path] = asset;
    return asset;
}

void CheckFontAssets(const std::string& contentDir, std::vector<std::string>& errors) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(contentDir) / "fonts";
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory iteration has no set order; sorting keeps the errors in the same order from run to
    // run.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        std::string why;
        if (!LoadFontAsset(contentDir, name, why)) errors.push_back(why);
    }
}

// Lists each missing character once, in order of first appearance. An empty result also comes from
// a failure, which only WHY tells apart.
std::u32string MissingGlyphs(const FontAsset& font, const std::string& utf8, std::string* why) {
    bool started = TTF_Init() == 0;  // counted, paired with the TTF_Quit below
    std::u32string missing;
    if (!started) {
        if (why) *why = TTF_GetError();
        return missing;
    }
    // The size does not matter here, since only the presence of glyphs is asked.
    TTF_Font* f = TTF_OpenFont(font.file.c_str(), 16);
    if (!f) {
        if (why) *why = font.file + ": " + TTF_GetError();
    } else {
        for (char32_t cp : DecodeUtf8(utf8)) {
            if (cp == U'\n' || cp == U'\r' || cp == U' ') continue;
            if (!TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) && missing.find(cp) == std::u32string::npos)
                missing.push_back(cp);
        }
        TTF_CloseFont(f);
    }
    TTF_Quit();
    return missing;
}

}  // namespace engine
