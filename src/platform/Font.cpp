/*
 * Loads a font description from a JSON file under the content folder's fonts/ and settles which
 * font file on disk it means. The description is checked field by field, then its file is tried,
 * and after that fontconfig is asked for the family through the fc-match command. A result is
 * returned only when its font file exists; otherwise the caller gets null and a reason in the
 * output string. Finished assets are shared from a cache that lasts as long as the process.
 */
#include "platform/Font.h"

#include "platform/FileIO.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <map>

namespace engine {

namespace {

// fontconfig's best match for FAMILY, or empty.
std::string FindWithFontconfig(const std::string& family) {
    // The family goes inside single quotes in a shell command, so only letters, digits, spaces and
    // hyphens pass; a quote would end the argument early. A name such as "A_B" yields no match.
    for (char c : family)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-')) return {};
    std::string command = "fc-match -f '%{file}' '" + family + ":style=Book' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::array<char, 512> buffer{};
    std::string out;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
    ::pclose(pipe);
    // The format given to fc-match has no newline, so the output serves as a path without
    // trimming.
    return out;
}

}  // namespace

std::shared_ptr<const FontAsset> LoadFontAsset(const std::string& contentDir, const std::string& name, std::string& why) {
    static std::map<std::string, std::shared_ptr<const FontAsset>> cache;
    std::string path = JoinPath(JoinPath(contentDir, "fonts"), name + ".json");
    // Keyed by the full path, so one name under two content folders gives two entries. A hit skips
    // reading the file, and later edits to it go unseen.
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
            // The type test comes first because get<int>() throws on a string. 12.0 is refused
            // too, as JSON holds it as a float.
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
    // A relative "a.ttf" becomes contentDir/fonts/a.ttf; a path starting with '/' is kept.
    if (!asset->file.empty() && asset->file.front() != '/') asset->file = JoinPath(JoinPath(contentDir, "fonts"), asset->file);
    if (asset->file.empty() || !FileExists(asset->file)) {
        std::string found = asset->family.empty() ? std::string() : FindWithFontconfig(asset->family);
        if (found.empty() || !FileExists(found)) {
            why = path + ": file: no font file " + (asset->file.empty() ? asset->family : asset->file) +
                  (asset->family.empty() ? "" : " and fontconfig has no \"" + asset->family + "\"");
            return nullptr;
        }
        asset->file = found;
    }
    // Stored only after every check has passed, so a failed load is tried afresh on the next call.
    cache[path] = asset;
    return asset;
}

}  // namespace engine
