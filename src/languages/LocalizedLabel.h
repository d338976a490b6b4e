#pragma once
// LocalizedLabel: shows one key's text on the text label of its object, in the current language,
// and follows every language change. While the language under the language browser's cursor
// reads right to left, and whenever the text holds Arabic letters, the text goes through the
// FixArabicLabel on the same object, when there is one (a label without it shows the text as the
// sheets hold it).
#include "languages/FixArabicLabel.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

class LocalizedLabel : public engine::Component {
public:
    /// The key whose text the label shows ("Menu.Play"); set in the scene.
    std::string LocalizationKey;
    /// The shaping component on the same object, looked up on the first frame; may be absent.
    engine::Ref<FixArabicLabel> fix;

    void Reflect(engine::FieldVisitor& v) override;

    /// First frame: shows the text, then follows the table's change event until destroyed.
    void Start() override;
    void OnDestroy() override;

    /// Writes the key's text in the current language to the text label on this object, shaped by
    /// `fix` while the cursor's language reads right to left or when the text is Arabic. When the current language has
    /// no text for the key, the English text is shown instead (never shaped) and the label's right-to-left flag is
    /// cleared, so that it reads left to right.
    void Localize();

private:
    bool reportedNoLabel_ = false;
};
