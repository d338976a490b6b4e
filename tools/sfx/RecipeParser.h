#pragma once
/// Turns recipe text into a Recipe, checking every line. See README.md for the format.

#include "Recipe.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Regolith::Sfx {

/// Parses a whole recipe. `fileName` appears in messages. Throws RecipeError naming the line
/// of the first fault; a recipe that parses is complete: every name it uses is defined, every
/// track fits its bars and every loop has a length.
Recipe ParseRecipe(std::string_view text, const std::string& fileName);

/// Reads and parses a recipe file. Throws RecipeError when the file cannot be read or is bad.
Recipe LoadRecipeFile(const std::filesystem::path& path);

}  // namespace Regolith::Sfx
