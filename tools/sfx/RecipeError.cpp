/*
 * Builds the exception for a faulty recipe, with the text of what() put together from its three
 * parts.
 */
#include "RecipeError.h"

namespace Regolith::Sfx {

namespace {
std::string Describe(const std::string& file, int line, const std::string& message) {
    if (line > 0) {
        return file + ":" + std::to_string(line) + ": " + message;
    }
    return file + ": " + message;
}
}  // namespace

// The base class is initialised first, so Describe reads file and message before they are moved
// into the members.
RecipeError::RecipeError(std::string file, int line, std::string message)
    : std::runtime_error(Describe(file, line, message)),
      m_File(std::move(file)),
      m_Line(line),
      m_Message(std::move(message)) {}

}  // namespace Regolith::Sfx
