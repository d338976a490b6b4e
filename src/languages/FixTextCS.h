#pragma once
// FixTextCS: the same shaping options and operation as FixArabicLabel, for objects that shape a
// text of their own. No code looks it up; the game's panels and labels use FixArabicLabel.
#include "platform/core/Component.h"
#include "platform/text/ArabicShaper.h"

#include <string>

class FixTextCS : public engine::Component {
public:
    std::string text;          ///< a text set in the scene (not shown by this component)
    bool tashkeel = true;      ///< keep the diacritic marks
    bool hinduNumbers = true;  ///< write digits as Arabic-Indic digits

    void Reflect(engine::FieldVisitor& v) override;

    /// TEXT in visual order with contextual letter forms, shaped with this component's options.
    engine::ShapedText FixArabicText(const std::string& text) const;
};
