#include "ui/MenuText.h"

#include "languages/FixArabicLabel.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/render/TextLabel.h"
#include "progress/CashManager.h"

void MenuText::Localize(engine::Engine& engine, engine::TextLabel* text, const std::string& key,
                        const FixArabicLabel* fix) {
    if (!text) return;
    LocalizationTable& table = Localization::Table(engine);
    const std::string s = table.Localize(key);
    if (s.empty()) {
        text->SetText(table.GetDefaultTranslation(key));
        text->rtl = false;
    } else if (text->rtl) {
        text->SetText(FixArabicText(fix, s));
    } else {
        text->SetText(s);
    }
}

// The label's text is in reading order whether or not Localize shaped it (a shaped label keeps its
// source): this pass shapes that again with its own options and never turns a shaped text back.
void MenuText::Shape(engine::TextLabel* text) {
    if (text) text->SetText(engine::ArabicShaper::Shape(text->text, true, false));
}

void MenuText::LocalizeShaped(engine::Engine& engine, engine::TextLabel* text, const std::string& key,
                              const FixArabicLabel* fix) {
    Localize(engine, text, key, fix);
    Shape(text);
}

engine::ShapedText MenuText::FixArabicText(const FixArabicLabel* fix, const std::string& text) {
    if (fix) return fix->FixArabicText(text);
    return engine::ArabicShaper::Shape(text);
}

int MenuText::Cash(engine::Engine& engine) {
    const CashManager* cash = engine.Get<CashManager>();
    return cash ? cash->GetCash() : 0;
}
