/*
 * Keeps a text label in step with the localisation table. Start writes the text once and
 * subscribes Localize to the table's change event, so each later SetLanguage runs it again until
 * OnDestroy unsubscribes.
 */
#include "languages/LocalizedLabel.h"

#include "languages/LanguageManager.h"
#include "languages/Localization.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/io/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"

void LocalizedLabel::Reflect(engine::FieldVisitor& v) { engine::Field(v, "LocalizationKey", LocalizationKey); }

void LocalizedLabel::Start() {
    // Fetched before the first Localize, which needs it for shaping.
    fix = GetComponent<FixArabicLabel>();
    Localize();
    Localization::Table(engine()).languageChangedEvent.Subscribe(this, &LocalizedLabel::Localize);
}

void LocalizedLabel::OnDestroy() {
    if (!IsStarted()) return;  // it subscribes on its first frame
    Localization::Table(engine()).languageChangedEvent.Unsubscribe(this, &LocalizedLabel::Localize);
}

void LocalizedLabel::Localize() {
    auto* label = GetComponent<engine::TextLabel>();
    if (!label) {
        // Localize runs on every language change, so the flag limits this error to one per
        // component.
        if (!reportedNoLabel_)
            engine::Log::Errorf("LocalizedLabel on \"{}\": the object has no TextLabel to show \"{}\"",
                                gameObject().name, LocalizationKey);
        reportedNoLabel_ = true;
        return;
    }
    LocalizationTable& table = Localization::Table(engine());
    std::string s = table.Localize(LocalizationKey);
    // Empty means the key exists but has no text in the current language. A key missing from the
    // sheets comes back as itself and is shown by this branch.
    if (!s.empty()) {
        // Arabic is shaped also while the cursor is elsewhere (an Arabic device starts with the
        // cursor on English): unshaped, it would show unjoined and backwards.
        if (FixArabicLabel* shaper = fix.get();
            shaper && (LanguageManager::CursorIsRightToLeft(engine()) || engine::ArabicShaper::HasArabic(s)))
            label->SetText(shaper->FixArabicText(s));
        else
            label->SetText(std::move(s));
        return;
    }
    label->SetText(table.GetDefaultTranslation(LocalizationKey));
    label->rtl = false;
}
