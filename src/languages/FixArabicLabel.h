#pragma once
// FixArabicLabel: the shaping options of a panel or a label, and the one operation that shapes a
// text with them (ArabicShaper). LocalizedLabel, the stage summary and the settings screens look
// it up on their own object and pass their right-to-left texts through it.
#include "platform/core/Component.h"
#include "platform/text/ArabicShaper.h"

#include <string>

class FixArabicLabel : public engine::Component {
public:
    std::string text;          ///< a text set in the scene (not shown by this component)
    bool tashkeel = true;      ///< keep the diacritic marks
    bool hinduNumbers = true;  ///< write digits as Arabic-Indic digits

    void Reflect(engine::FieldVisitor& v) override;

    /// TEXT in visual order with contextual letter forms, shaped with this component's options.
    engine::ShapedText FixArabicText(const std::string& text) const;
};
