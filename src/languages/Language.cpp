/*
 * Hands a visitor the five fields of a language entry by name.
 */
#include "languages/Language.h"

void Language::Reflect(engine::FieldVisitor& v) {
    engine::Field(v, "language", language);
    engine::Field(v, "flag", flag);
    engine::Field(v, "name", name);
    engine::Field(v, "rtl", rtl);
    engine::Field(v, "font", font);
}
