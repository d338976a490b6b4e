/*
 * Shapes the string it is handed using the component's two options; the reflected text field takes
 * no part in the shaping.
 */
#include "languages/FixTextCS.h"

#include "platform/core/Reflect.h"
#include "platform/text/ArabicShaper.h"

void FixTextCS::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "text", text);
    engine::Field(v, "tashkeel", tashkeel);
    engine::Field(v, "hinduNumbers", hinduNumbers);
}

engine::ShapedText FixTextCS::FixArabicText(const std::string& value) const {
    return engine::ArabicShaper::Shape(value, tashkeel, hinduNumbers);
}
