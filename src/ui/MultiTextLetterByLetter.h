#pragma once
// Types a list of text labels out one letter at a time, in order, and announces when the last
// one is finished. Each label's text is read when its turn comes, so the texts written before
// StartPrinting are the ones printed. The waits are game time: a pause freezes the printing.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class TextLabel;
}

class MultiTextLetterByLetter : public engine::Component {
public:
    MultiTextLetterByLetter() = default;
    MultiTextLetterByLetter(const MultiTextLetterByLetter& other) = default;

    /// Set in the scene: the labels to print, in printing order.
    std::vector<engine::ComponentLink<engine::TextLabel>> texts;
    float letterDelay = 0.03f;  ///< set in the scene: seconds after each letter
    float textDelay = 0.2f;     ///< set in the scene: seconds after each finished label
    /// Raised once when the last label is finished.
    engine::Event<> printingCompletedEvent;
    int current = 0;          ///< index in texts of the label being printed
    std::string textToPrint;  ///< the full text of the label being printed

    void Reflect(engine::FieldVisitor& v) override;

    /// Hides every label and prints them again from the first (a printing under way ends). The
    /// first letter shows at once.
    void StartPrinting();
    /// The printing routine. A letter is one character (a whole UTF-8 sequence, never a part of
    /// one), in reading order; a label that shows shaped text shows each part shaped with the same
    /// options. An empty label is shown empty and followed by textDelay.
    engine::Routine Print();
};
