#pragma once
// The application around the game: quitting, opening addresses, the device's language.
#include "platform/io/Environment.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Application {
public:
    /// Asks the main loop to end after the current frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// The world is only a backdrop (a menu over its attract stage): while the screen over it holds
    /// still and no input comes, the window's loop runs it at a lower rate (see RunSdlLoop).
    void SetWorldIsBackdrop(bool on) { worldIsBackdrop_ = on; }
    bool worldIsBackdrop() const { return worldIsBackdrop_; }

    /// Opens an address with the system's default handler (logged only when headless). False,
    /// with a warning in the log, when the system could not open it; the game goes on.
    bool OpenURL(const std::string& url);
    /// Every address asked for so far (tests read it).
    const std::vector<std::string>& OpenedURLs() const { return opened_; }
    /// What opens an address on this back end; it answers whether the system took it.
    void SetUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

    /// Whether the game offers a language, by its English name ("Polish").
    using LanguageOffer = std::function<bool(const std::string&)>;

    /// The device's language as an English name ("English", "Polish", "Arabic", ...): the
    /// --language override, else ChooseLanguage on the environment and the system's
    /// preferred locales. OFFERED picks the first offered entry of a list; none: the first known.
    std::string SystemLanguage(const LanguageOffer& offered = {}) const;
    void SetLanguageOverride(std::string name) { languageOverride_ = std::move(name); }
    /// The locale codes the system prefers, most preferred first ("pl_PL", "en").
    void SetPreferredLocales(std::vector<std::string> codes) { locales_ = std::move(codes); }
    /// Where the locale variables are read (the process's environment; tests give their own).
    void SetEnvironment(EnvironmentReader environment) { environment_ = std::move(environment); }

    /// The language by gettext's rules. The locale of messages is the first set of LC_ALL,
    /// LC_MESSAGES and LANG; "C" or "POSIX" is English, whatever else is set. Otherwise LANGUAGE,
    /// a colon list, names the languages in order of preference, and its first offered one wins;
    /// then the locale's own language. Only where none of these variables is set do the system's
    /// PREFERRED locales count (the first offered one). English when nothing is known.
    static std::string ChooseLanguage(const EnvironmentReader& environment, const std::vector<std::string>& preferred,
                                      const LanguageOffer& offered = {});

    /// Maps "pl_PL.UTF-8", "pl-PL" or "pl" to "Polish"; empty when unknown (also for "C").
    static std::string LanguageFromLocale(const std::string& code);
    /// The language codes known to LanguageFromLocale with their English names ("pl", "Polish").
    static const std::vector<std::pair<std::string, std::string>>& LanguageCodes();

private:
    bool quitRequested_ = false;
    bool worldIsBackdrop_ = false;
    std::vector<std::string> opened_;
    std::function<bool(const std::string&)> opener_;
    std::string languageOverride_;
    std::vector<std::string> locales_;
    EnvironmentReader environment_ = ProcessEnvironment;
};

}  // namespace engine
