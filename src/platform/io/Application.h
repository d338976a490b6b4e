#pragma once
// The application around the game: quitting, opening addresses, the device's language.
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

    /// The device's language as an English name ("English", "Polish", "Arabic", ...): the
    /// --language override, else the system's preferred locales, else the environment, else English.
    std::string SystemLanguage() const;
    void SetLanguageOverride(std::string name) { languageOverride_ = std::move(name); }
    /// The locale codes the system prefers, most preferred first ("pl_PL", "en").
    void SetPreferredLocales(std::vector<std::string> codes) { locales_ = std::move(codes); }

    /// Maps "pl_PL.UTF-8", "pl-PL" or "pl" to "Polish"; empty when unknown.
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
};

}  // namespace engine
