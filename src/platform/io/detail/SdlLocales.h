#pragma once
// The system's preferred locales, as SDL reports them.
#include <string>
#include <vector>

namespace engine::detail {

/// The locale codes the system prefers, most preferred first ("de_DE", "en"); empty when SDL
/// knows none (a "C" locale, for one).
std::vector<std::string> SdlPreferredLocales();

}  // namespace engine::detail
