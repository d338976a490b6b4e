#pragma once
// Layer rule — text/: fonts and shaping; over io/ only, knows nothing of the scene or drawing.
// Font assets: content/fonts/<name>.json names a font file and its default size.
//   {"version": 1, "family": "DejaVu Sans",
//    "file": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "size": 48}
// When the file is not at that path, the family is looked up with fontconfig.
#include "platform/text/Utf8.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct FontAsset {
    std::string name;    ///< the asset's name ("European")
    std::string family;  ///< for the fontconfig look-up
    std::string file;    ///< the font file found
    int size = 48;       ///< default size in canvas units
};

/// Reads content/fonts/NAME.json and finds its font file. Null with WHY naming the file and
/// field when the asset is broken or no font file can be found.
std::shared_ptr<const FontAsset> LoadFontAsset(const std::string& contentDir, const std::string& name,
                                               std::string& why);

/// For --check-content: every font asset under content/fonts/ reads and finds its font file.
void CheckFontAssets(const std::string& contentDir, std::vector<std::string>& errors);

/// The characters of UTF8 (code points) that the asset's font file has no glyph for; line
/// breaks and spaces are not counted. Empty also when the font cannot be opened (WHY is set).
std::u32string MissingGlyphs(const FontAsset& font, const std::string& utf8, std::string* why = nullptr);

}  // namespace engine
