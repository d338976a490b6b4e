/*
 * Copies SDL's locale list into strings of its own, then frees the list.
 */
#include "platform/io/detail/SdlLocales.h"

#include <SDL.h>

namespace engine::detail {

std::vector<std::string> SdlPreferredLocales() {
    std::vector<std::string> codes;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return codes;
    // The list ends at an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l)
        codes.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
    SDL_free(locales);
    return codes;
}

}  // namespace engine::detail
