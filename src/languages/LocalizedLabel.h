#pragma once
// LocalizedLabel: shows one key's text on the text label of its object, in the current language,
// and follows every language change. Texts are shown as the sheets hold them: Arabic shaping
// (FixArabicLabel) is not applied here yet.
#include "platform/Component.h"

#include <string>

class LocalizedLabel : public engine::Component {
public:
    /// The key whose text the label shows ("Menu.Play"); set in the scene.
    std::string LocalizationKey;

    void Reflect(engine::FieldVisitor& v) override;

    /// First frame: shows the text, then follows the table's change event until destroyed.
    void Start() override;
    void OnDestroy() override;

    /// Writes the key's text in the current language to the text label on this object. When the
    /// current language has no text for the key, the English text is shown instead and the
    /// label's right-to-left flag is cleared, so that it reads left to right.
    void Localize();

private:
    bool reportedNoLabel_ = false;
};
