/*
 * Draws the language under LanguageManager's cursor and passes the row's buttons on to that
 * manager. The cursor lives in the manager, not here, so each move is followed by a redraw that
 * reads the entry back. Without a manager the row keeps what it showed.
 */
#include "ui/LanguageChooser.h"

#include "languages/FixArabicLabel.h"
#include "languages/Language.h"
#include "languages/LanguageManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/UIImage.h"
#include "ui/MenuText.h"

void LanguageChooser::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "languageText", languageText);
    engine::Field(v, "languageFlag", languageFlag);
}

void LanguageChooser::OnEnable() { ShowCursorLanguage(); }

void LanguageChooser::ShowCursorLanguage() {
    LanguageManager* languages = engine().Get<LanguageManager>();
    if (!languages) return;
    const Language entry = languages->CurrentLanguage();
    if (engine::UIImage* flag = languageFlag.get()) flag->SetSprite(entry.flag);
    if (engine::TextLabel* t = languageText.get()) {
        // Each language's name in its own font and, right to left, shaped.
        t->font = entry.font;
        // The name is shaped by the entry's own direction, not the label's; without a
        // FixArabicLabel among the parents the shaper's default options apply.
        if (entry.rtl)
            t->SetText(MenuText::FixArabicText(gameObject().GetComponentInParent<FixArabicLabel>(), entry.name));
        else
            t->SetText(entry.name);
    }
}

void LanguageChooser::NextLanguage() {
    if (LanguageManager* languages = engine().Get<LanguageManager>()) languages->NextLanguage();
    ShowCursorLanguage();
}

void LanguageChooser::PrevLanguage() {
    if (LanguageManager* languages = engine().Get<LanguageManager>()) languages->PrevLanguage();
    ShowCursorLanguage();
}

void LanguageChooser::ChangeLanguage() {
    // No redraw here: applying leaves the cursor to the manager, and the other labels are not this
    // row's to write.
    if (LanguageManager* languages = engine().Get<LanguageManager>()) languages->ChamgeLanguage();
}
