#include "ui/MultiTextLetterByLetter.h"

#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"

#include <optional>
#include <utility>

namespace {

// The length in bytes of the UTF-8 character starting at TEXT[I] (1 for a stray byte).
size_t CharacterLength(const std::string& text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + n > text.size()) return text.size() - i;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace

void MultiTextLetterByLetter::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "texts", texts);
    engine::Field(v, "letterDelay", letterDelay);
    engine::Field(v, "textDelay", textDelay);
}

void MultiTextLetterByLetter::StartPrinting() {
    // A printing still under way would share `current` with the new one: it ends here.
    StopAllCoroutines();
    current = 0;
    for (const auto& link : texts)
        if (engine::TextLabel* label = link.get()) label->SetEnabled(false);
    StartCoroutine(Print());
}

engine::Routine MultiTextLetterByLetter::Print() {
    while (current < static_cast<int>(texts.size())) {
        engine::TextLabel* label = texts[static_cast<size_t>(current)].get();
        if (label) {
            textToPrint = label->text;
            // A shaped text is typed in reading order, each part shaped as the whole was.
            std::optional<std::pair<bool, bool>> shaping;
            if (const engine::ShapedText* shaped = label->Shaped())
                shaping.emplace(shaped->ShowsTashkeel(), shaped->HinduNumbers());
            label->SetText("");
            label->SetEnabled(true);
            for (size_t i = 0; i < textToPrint.size();) {
                const size_t n = CharacterLength(textToPrint, i);
                // Looked up again after each wait: the label may have gone meanwhile.
                if (engine::TextLabel* l = texts[static_cast<size_t>(current)].get()) {
                    if (shaping)
                        l->SetText(engine::ArabicShaper::Shape(std::string_view(textToPrint).substr(0, i + n),
                                                               shaping->first, shaping->second));
                    else
                        l->text += textToPrint.substr(i, n);
                }
                i += n;
                co_await engine::WaitForSeconds{letterDelay};
            }
        }
        current += 1;
        co_await engine::WaitForSeconds{textDelay};
    }
    printingCompletedEvent.Raise();
    co_await engine::NextFrame{};
}
