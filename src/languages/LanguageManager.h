#pragma once
// The offered languages and the language browser's cursor. The settings screen moves the cursor
// with NextLanguage / PrevLanguage and applies the language under it with ChamgeLanguage; the
// cursor starts at entry 0 on every start, whatever language the table holds, so it says which
// language is browsed, not which one is applied. Callers that ask whether text reads right to
// left (CurrentLanguage().rtl) therefore follow the cursor.
//
// One manager lives for the whole run: the first copy becomes `instance` and survives scene
// loads, a later copy destroys its own object.
#include "languages/Language.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

class LanguageManager : public engine::Component {
public:
    LanguageManager() = default;
    LanguageManager(const LanguageManager& other) = default;
    ~LanguageManager() override;

    /// The live manager; null when there is none.

    std::vector<Language> languages;  ///< the offered languages in browsing order; set in the scene
    int index = 0;                    ///< the browsing cursor into `languages`

    void Reflect(engine::FieldVisitor& v) override;
    /// Becomes the instance (or destroys a second copy) and puts the cursor on entry 0.
    void Awake() override;
    void OnDestroy() override;

    /// Moves the cursor one entry on, from the last back to the first.
    void NextLanguage();
    /// Moves the cursor one entry back, from the first round to the last.
    void PrevLanguage();
    /// Makes the entry under the cursor the table's language; the table then raises its change
    /// event (also when that language is already applied), and every label reads its text again.
    void ChamgeLanguage();
    /// A copy of the entry under the cursor. With the cursor outside the list, logs the warning
    /// "LanguageManager: index out of range index=N" and answers with entry 0 (an English entry
    /// when the list is empty, which is a fault of the scene).
    Language CurrentLanguage() const;

    /// Whether the entry under the cursor of the live manager is written right to left; false
    /// when there is no manager.
    static bool CursorIsRightToLeft(engine::Engine& engine);
    /// Whether the offered language named LANGUAGE (as the sheets name it) is written right to
    /// left; without a manager in ENGINE, or for a language it does not offer, only "Arabic" is.
    static bool IsRightToLeft(engine::Engine& engine, const std::string& language);

private:
    bool duplicate_ = false;
};
