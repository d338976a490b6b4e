#pragma once
// The language row of the settings root: a cursor over the offered languages (LanguageManager)
// that shows the language under it, its flag and its own name in its own font, and applies it on
// demand. Moving the cursor changes no language; only ChangeLanguage does, after which every
// label follows the localisation table's change event.
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace engine {
class TextLabel;
class UIImage;
}  // namespace engine

class LanguageChooser : public engine::Component {
public:
    engine::ComponentLink<engine::TextLabel> languageText;  ///< scene: name of the language under the cursor
    engine::ComponentLink<engine::UIImage> languageFlag;    ///< scene: its flag

    void Reflect(engine::FieldVisitor& v) override;
    /// Shows the language under the cursor.
    void OnEnable() override;

    /// Move the cursor (wrapping around) and show the language under it.
    void NextLanguage();
    void PrevLanguage();
    /// Applies the language under the cursor.
    void ChangeLanguage();
    /// The flag, name and font of the language under the cursor.
    void ShowCursorLanguage();
};
