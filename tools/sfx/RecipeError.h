#pragma once
/// The error raised for a recipe that cannot be read or rendered.

#include <stdexcept>
#include <string>

namespace Regolith::Sfx {

/// A fault in a recipe, with the file and line it came from. `what()` reads
/// "FILE:LINE: MESSAGE" (or "FILE: MESSAGE" when the fault concerns the whole file, line 0).
class RecipeError : public std::runtime_error {
public:
    RecipeError(std::string file, int line, std::string message);

    const std::string& file() const { return m_File; }
    int line() const { return m_Line; }
    const std::string& message() const { return m_Message; }

private:
    std::string m_File;
    int m_Line;
    std::string m_Message;
};

}  // namespace Regolith::Sfx
